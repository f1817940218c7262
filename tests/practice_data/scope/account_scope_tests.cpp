// The account scope and the storage layout derived from it.
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

using namespace practice_layout;

QString sha256Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Needs a process in which nothing has bound the scope yet: the first checks expect unscoped keys
// and revision 0, and the binding is static state that outlives a test. The steps build on each
// other, so each expected revision depends on the binds before it.
TEST(PracticeDataAccountScope, KeysAndFoldersFollowTheBindingThroughItsThreeStates) {
    // GIVEN a fresh process THEN keys are unscoped and the folder is "legacy"
    EXPECT_EQ(PracticeDataAccountScope::keyFor(kManifestKey), kManifestKey);
    EXPECT_EQ(PracticeDataAccountScope::directoryName(), "legacy");
    EXPECT_FALSE(PracticeDataStorage::isActiveAccount(QStringLiteral("a@b.c")));
    EXPECT_EQ(PracticeDataAccountScope::revision(), 0);

    // WHEN bound with nobody signed in
    PracticeDataAccountScope::bind(std::nullopt);
    EXPECT_EQ(PracticeDataAccountScope::keyFor(kManifestKey), kManifestKey + "_guest");
    EXPECT_EQ(PracticeDataAccountScope::directoryName(), "guest");
    EXPECT_TRUE(PracticeDataAccountScope::isBoundWithoutAccount());
    // Going from unbound to guest counts as a change, although no account is involved in either
    // state.
    EXPECT_EQ(PracticeDataAccountScope::revision(), 1);
    PracticeDataAccountScope::bind(QStringLiteral("   "));  // blank is none: no change
    EXPECT_EQ(PracticeDataAccountScope::revision(), 1);

    // WHEN bound to an e-mail written with spaces and capitals
    PracticeDataAccountScope::bind(QStringLiteral("  Learner@Example.COM\u3000"));
    // The expected hash is of the address without its outer spaces, the trailing U+3000 or its
    // capitals. This pins that an address is normalised before it is hashed; otherwise one
    // person's spellings would lead to different keys and folders.
    const QString hash = sha256Hex(QStringLiteral("learner@example.com"));
    EXPECT_EQ(PracticeDataAccountScope::keyFor(kManifestKey), kManifestKey + "_account_" + hash);
    EXPECT_EQ(PracticeDataAccountScope::directoryName(), hash);
    EXPECT_EQ(PracticeDataAccountScope::revision(), 2);
    // The argument is normalised like a bound address, so a leading space and capitals still match
    // the active account.
    EXPECT_TRUE(PracticeDataStorage::isActiveAccount(QStringLiteral(" LEARNER@example.com")));
    EXPECT_FALSE(PracticeDataStorage::isActiveAccount(QStringLiteral("other@example.com")));

    // THEN the same account in another spelling changes nothing; none after it does
    PracticeDataAccountScope::bind(QStringLiteral("learner@example.com"));
    // The revision counts changes of the normalised account, not calls to bind, so it stays at 2
    // here and reaches 3 only when the account goes away.
    EXPECT_EQ(PracticeDataAccountScope::revision(), 2);
    PracticeDataAccountScope::bind(std::nullopt);
    EXPECT_EQ(PracticeDataAccountScope::revision(), 3);
}

// A token fixes the binding at its construction, while the static keyFor follows the current one.
// Work that began under one account can thus go on using that account's keys after a switch.
TEST(PracticeDataAccountScope, ATokenKeepsTheKeysOfTheBindingItWasTakenIn) {
    PracticeDataAccountScope::bind(QStringLiteral("first@example.com"));
    // Must be constructed between the two binds, because the moment of construction decides which
    // keys it gives.
    const PracticeDataScopeToken first;
    PracticeDataAccountScope::bind(std::nullopt);
    const PracticeDataScopeToken guest;
    PracticeDataAccountScope::bind(QStringLiteral("second@example.com"));

    // Two rebinds later the first token still yields the first account's key.
    EXPECT_EQ(first.keyFor(QStringLiteral("k")),
              "k_account_" + sha256Hex(QStringLiteral("first@example.com")));
    // The guest state is captured too: this token does not pick up the account bound after it.
    EXPECT_EQ(guest.keyFor(QStringLiteral("k")), "k_guest");
    // A token made now agrees with the static call, so the two differ only once the binding moves
    // on.
    EXPECT_EQ(PracticeDataScopeToken().keyFor(QStringLiteral("k")),
              PracticeDataAccountScope::keyFor(QStringLiteral("k")));
    EXPECT_EQ(PracticeDataAccountScope::keyFor(QStringLiteral("k")),
              "k_account_" + sha256Hex(QStringLiteral("second@example.com")));
}

// Binds an account that appears in none of the expected values, so a result that used the current
// binding instead of the argument would show.
TEST(PracticeDataAccountScope, AccountKeysDoNotDependOnTheBinding) {
    PracticeDataAccountScope::bind(QStringLiteral("someone@else.org"));
    // A blank address, here a space and a tab, means guest. It gives neither the unscoped key nor
    // a hash of the blank text.
    EXPECT_EQ(PracticeDataAccountScope::keyForAccount(QStringLiteral("k"), QStringLiteral(" \t")),
              "k_guest");
    EXPECT_EQ(PracticeDataAccountScope::directoryNameForAccount(QStringLiteral(" ")), "guest");
    EXPECT_EQ(PracticeDataAccountScope::keyForAccount(QStringLiteral("k"), QStringLiteral("A@B.C")),
              "k_account_" + sha256Hex(QStringLiteral("a@b.c")));
}

TEST(PracticeDataLayout, BookKeysAreTrimmedAndBase64UrlWithoutPadding) {
    // "书?" has bytes that need the URL-safe alphabet and padding in plain base64.
    const QString id = bookStorageId(QStringLiteral("  书?>  "));
    // The inner text is five UTF-8 bytes, which encode to seven characters; plain base64 would add
    // one "=" to reach eight. The outer spaces must be gone before encoding, or they would become
    // part of the id.
    EXPECT_EQ(id, QString::fromLatin1(QStringLiteral("书?>").toUtf8().toBase64(
                      QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    EXPECT_FALSE(id.contains('=') || id.contains('+') || id.contains('/'));
    // Both spellings of the id must lead to the same shard, or a book saved under one could not be
    // found under the other.
    EXPECT_EQ(sectionShardBase(QStringLiteral(" b "), 2, 5),
              sectionShardBase(QStringLiteral("b"), 2, 5));
    // "b" is the single byte 0x62, which encodes to "Yg" once the two "=" are left off. The two
    // indexes follow in the order they are passed.
    EXPECT_EQ(sectionShardBase(QStringLiteral("b"), 2, 5), "corvanta_corpus_section_Yg_2_5");
    EXPECT_EQ(sectionManifestBase(QStringLiteral("b")), "corvanta_corpus_section_manifest_Yg");
}

// One manifest entry and the pair it must parse to; nullopt means the entry is refused.
struct EntryCase {
    const char* entry;
    std::optional<std::pair<int, int>> expected;
};

class SectionManifestEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SectionManifestEntry, CountsOnlyTwoIntegerParts) {
    EXPECT_EQ(parseSectionManifestEntry(QString::fromUtf8(GetParam().entry)), GetParam().expected);
}

// A leading zero is accepted, so "02:1" gives (2, 1). "1:2:3" and "7" have the wrong number of
// parts, while "a:1" and "1:" have two parts of which one is no integer.
INSTANTIATE_TEST_SUITE_P(Entries, SectionManifestEntry,
                         ::testing::Values(EntryCase{"2:5", std::make_pair(2, 5)},
                                           EntryCase{"02:1", std::make_pair(2, 1)},
                                           EntryCase{"1:2:3", std::nullopt},
                                           EntryCase{"7", std::nullopt},
                                           EntryCase{"a:1", std::nullopt},
                                           EntryCase{"1:", std::nullopt}));

// Builds a section with words w0, w1 and so on. The stored count is 99 on purpose, unlike the real
// number of words, so a test can tell a count that was kept from one that was computed.
Json section(int words, bool withCount) {
    Json test = {{"id", "s"}, {"words_data", Json::array()}};
    for (int i = 0; i < words; ++i) {
        test["words_data"].push_back({{"word", "w" + std::to_string(i)}});
    }
    if (withCount) {
        test["words_number"] = 99;
    }
    return test;
}

TEST(PracticeDataLayout, SectionShardKeepsOnlyItsOwnWordsAndEveryCount) {
    // GIVEN a chapter of three sections, the first with a stored count
    const Json chapter = {
        {"name", "c"},
        {"chapter_data", Json::array({section(2, true), section(3, false), section(4, false)})}};
    const Json book = Json::array({chapter});

    const SectionShards shards = encodeCorpusSectionShards(book);

    // Entries are zero-based "chapter:section" pairs, and texts[i] is the shard that manifest[i]
    // names.
    ASSERT_EQ(shards.manifest, (QStringList{"0:0", "0:1", "0:2"}));
    const Json middle = parseJsonText(shards.texts[1]);
    // Each shard repeats the chapter's own fields beside the sections.
    EXPECT_EQ(middle["name"], "c");
    const Json& sections = middle["chapter_data"];
    // The other sections stay in the list with their words emptied, so a section has the same
    // index in its shard as in the book.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0]["words_data"], Json::array());
    // A stored count wins over the real one: the section has 2 words but keeps 99.
    EXPECT_EQ(sections[0]["words_number"], 99);
    EXPECT_EQ(sections[1]["words_data"].size(), 3u);
    // The shard's own section is written as it was; a count is added only where words are taken
    // out.
    EXPECT_FALSE(sections[1].contains("words_number"));
    EXPECT_EQ(sections[2]["words_data"], Json::array());
    // This section had no stored count, so its 4 words are counted before the list is emptied.
    // Without that number the shard could not tell how long the section is.
    EXPECT_EQ(sections[2]["words_number"], 4);
}

TEST(PracticeDataLayout, SkippedChaptersKeepTheirPositionsAndTextSectionsCount) {
    // GIVEN a first element that is no chapter, and a chapter keeping its sections as JSON text
    const Json sections = Json::array({section(1, false)});
    const Json book = Json::array({"not a chapter", {{"chapterData", jsonDump(sections)}}});

    const SectionShards shards = encodeCorpusSectionShards(book);

    // The chapter number is the position in the book, not a running count of valid chapters, so
    // the skipped string still uses up index 0.
    ASSERT_EQ(shards.manifest, QStringList{"1:0"});
    const Json shard = parseJsonText(shards.texts[0]);
    EXPECT_TRUE(shard.contains("chapterData"));  // the original key stays beside chapter_data
    // The JSON text has been parsed, and the shard holds its sections as a real list under
    // chapter_data.
    EXPECT_EQ(shard["chapter_data"][0]["words_data"].size(), 1u);
}

// A book save writes the book and its section shards from one encoding: every byte must be
// what encoding each of them on its own gives, for every shape a stored book can have.
TEST(PracticeDataLayout, OneEncodingOfABookGivesTheSameBytesAsEncodingEachFile) {
    // The member after chapter_data puts the sections in the middle of the chapter, so whatever
    // follows them must also come out unchanged.
    const Json plain = {{"name", "c"},
                        {"chapter_data", Json::array({section(2, true), section(3, false)})},
                        {"after", {{"k", "v"}}}};
    // The quote and line break in the key and the control character in the value all need
    // escaping. The list mixes a real section with a string, a number and an object that has no
    // words.
    const Json odd = {{"na\"me\n", "引号\u0001"},
                      {"chapter_data", Json::array({section(1, false), "not a section", 7,
                                                    Json::object({{"name", "no words"}})})}};
    // chapter_data is present but null, so the sections have to be found under chapterData.
    const Json alias = {{"chapter_data", nullptr},
                        {"chapterData", Json::array({section(2, false)})}};
    const Json asText = {{"chapter_data", jsonDump(Json::array({section(1, false)}))}};
    const std::vector<std::pair<const char*, Json>> books{
        {"plain chapters", Json::array({plain, plain})},
        {"escaped keys, odd sections", Json::array({odd})},
        {"no chapter, empty sections", Json::array({"x", Json::object(), {{"chapter_data", Json::array()}}})},
        {"sections under an alias key", Json::array({plain, alias})},
        {"sections kept as text", Json::array({asText, plain})},
        {"a book as one text", Json(jsonDump(Json::array({plain})))},
    };
    for (const auto& [name, book] : books) {
        const EncodedBook encoded = encodeBookWithSectionShards(book);
        // Encoding the shards separately gives the reference that both combined encoders are held
        // to.
        const SectionShards apart = encodeCorpusSectionShards(book);
        EXPECT_EQ(encoded.text, jsonDump(book)) << name;
        EXPECT_EQ(encoded.sections.manifest, apart.manifest) << name;
        EXPECT_EQ(encoded.sections.texts, apart.texts) << name;
        EXPECT_EQ(encoded.digest, contentDigest(jsonDump(book))) << name;
        // A book held as one JSON string has no elements to hand out by index, so the
        // chapter-by-chapter encoder does not apply to it.
        if (!book.is_array()) {
            continue;
        }
        // Chapters made on the encoding threads give the same book and the same bytes.
        Json made;
        // The callback returns chapter c, and the assembled book is left in made, which is checked
        // as well as the encoded bytes.
        const EncodedBook fromMade = encodeMadeBookWithSectionShards(
            book.size(), [&](std::size_t c) { return book[c]; }, made);
        EXPECT_EQ(jsonDump(made), jsonDump(book)) << name;
        EXPECT_EQ(fromMade.text, encoded.text) << name;
        EXPECT_EQ(fromMade.sections.manifest, apart.manifest) << name;
        EXPECT_EQ(fromMade.sections.texts, apart.texts) << name;
        EXPECT_EQ(fromMade.digest, encoded.digest) << name;
        // Chapters whose fingerprints match the stored ones wait for the digest; any other
        // book gets it still in the making, the same digest once done.
        const auto make = [&](std::size_t c) { return book[c]; };
        const EncodedBook printed =
            encodeMadeBookWithSectionShards(book.size(), make, made, {}, {.wanted = true});
        // Without the joined flag the result must carry no fingerprints, so there is nothing to
        // compare in the steps below.
        if (!printed.joined) {
            EXPECT_TRUE(printed.chapterFingerprints.empty()) << name;
            continue;
        }
        // Must be fatal: other.back() below needs a non-empty list, which this guarantees because
        // every array in the table has at least one element.
        ASSERT_EQ(printed.chapterFingerprints.size(), book.size()) << name;
        std::vector<QByteArray> other = printed.chapterFingerprints;
        other.back() = QByteArray("other");
        // Three stored lists: an equal one, one that differs only in its last chapter, and an
        // empty one. Only the first counts as a match.
        const std::vector<std::vector<QByteArray>> storedOnes{
            printed.chapterFingerprints, other, {}};
        for (const std::vector<QByteArray>& stored : storedOnes) {
            const bool same = stored == printed.chapterFingerprints;
            const EncodedBook again = encodeMadeBookWithSectionShards(
                book.size(), make, made, {}, {.wanted = true, .stored = stored});
            EXPECT_EQ(again.text, encoded.text) << name;
            EXPECT_EQ(again.chapterFingerprints, printed.chapterFingerprints) << name;
            // A digest is pending exactly when the stored list differs. The check is fatal because
            // the next one dereferences pendingDigest in that case.
            ASSERT_EQ(again.pendingDigest.has_value(), !same) << name;
            EXPECT_EQ(same ? again.digest : again.pendingDigest->result(), encoded.digest) << name;
        }
    }
}

// The digest's thread waits for the chapters in order: a chapter that fails must not leave it
// waiting for one that is never made.
TEST(PracticeDataLayout, AChapterThatFailsToBeMadeEndsTheEncoding) {
    const Json chapter = {{"name", "c"}, {"chapter_data", Json::array({section(2, true)})}};
    // Of the 12 chapters the first, one in the middle and the last fail in turn, so the digest's
    // thread is tried with none, some and nearly all of the chapters before the failure.
    for (const std::size_t failing : {std::size_t{0}, std::size_t{5}, std::size_t{11}}) {
        Json made;
        // The callback's exception must reach the caller with its type intact. A thread left
        // waiting would show as a test that hangs, not as a failed check.
        EXPECT_THROW(encodeMadeBookWithSectionShards(
                         12,
                         [&](std::size_t c) -> Json {
                             if (c == failing) {
                                 throw std::runtime_error("no chapter");
                             }
                             return chapter;
                         },
                         made),
                     std::runtime_error)
            << failing;
    }
}

TEST(PracticeDataLayout, OnlyListsWithSectionsAreBooks) {
    const Json withSections = Json::array({{{"chapter_data", Json::array({section(1, false)})}}});
    EXPECT_TRUE(looksLikeCorpusBookValue(withSections));
    // Sections may be JSON text under the chapters key; "[{}]" counts because it holds one
    // element.
    EXPECT_TRUE(looksLikeCorpusBookValue(Json::array({{{"chapters", "[{}]"}}})));
    // Refused in turn: a whole book as text, an empty list, chapters whose sections are empty or
    // blank, and an object that is not inside a list.
    for (const Json& value :
         {Json(jsonDump(withSections)), Json::array(),
          Json::array({{{"chapter_data", Json::array()}}, {{"chapter_data", "  "}}}),
          Json::object({{"chapter_data", Json::array({1})}})}) {
        EXPECT_FALSE(looksLikeCorpusBookValue(value)) << value.dump();
    }
}

TEST(PracticeDataLayout, AssemblyPutsShardsOverMetadataAndDropsBrokenShards) {
    // Each pair is a field name and its raw text, with the metadata first because the shards are
    // laid over it.
    const std::vector<std::pair<std::string, QString>> raw = {
        {"metadata", R"({"timestamp":"5","review_data":{"old":true}})"},
        {"review_data", R"({"new":true})"},
        {"broken", "{not json"},
        {"book", "[1,2]"}};
    const Json map = assembleShardedCorpus(raw);
    // The shard replaces review_data as a whole, so "old" is gone and not merged with "new", and
    // the field keeps its place. The unreadable shard leaves no entry, while book is appended at
    // the end.
    EXPECT_EQ(jsonDump(map), R"({"timestamp":"5","review_data":{"new":true},"book":[1,2]})");
}

}  // namespace
}  // namespace corvanta
