/*
 * Drives word-image search from a served index to the pictures set on words: normalising text,
 * parsing the index, matching it, refreshing and storing it, and linking the matches. The network
 * is a gateway with queued replies and the storage lives in memory, so a test decides both what is
 * served and what was kept. Replies have to be queued before the refresh that uses them, because a
 * fetch that finds the queue empty counts as a failed request. In the service fixture the store
 * reads the time from the `now` member, so moving it changes the next stamp.
 */
#include <QDateTime>

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include "case_names.h"
#include "memory_preference_store.h"
#include "practice_json.h"
#include "services/network/network_errors.h"
#include "task_outcome.h"
#include "word_image_link_service.h"
#include "word_image_search_index.h"
#include "word_image_search_service.h"
#include "word_image_search_text.h"

namespace corvanta {
namespace {

using testing_json::j;

// Answers each fetch with the next canned reply on a later turn of the event loop; records what
// it was asked.
class CannedGateway : public WordImageSearchGateway {
public:
    struct Request {
        QString language;
        QString version;
    };

    // The request is recorded before the suspension and the reply is taken after it, so `requests`
    // already counts fetches that are still open. Both strings come in by value, which keeps them
    // alive in the coroutine frame across the wait. An empty queue throws, and that is how the
    // tests play a failed request.
    QCoro::Task<Json> fetchIndex(QString language, QString version) override {
        requests.push_back({language, version});
        // Even a wait of zero milliseconds goes through the event loop. Without it the fetch would
        // finish inside the call itself, and the test of concurrent refreshes could no longer
        // count on an open request to share.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (replies.empty()) {
            throw FormatException(QStringLiteral("offline"));
        }
        // Copied out before the erase, since a reference to the front element would then name the
        // next reply, or nothing.
        Json reply = replies.front();
        replies.erase(replies.begin());
        co_return reply;
    }

    std::vector<Json> replies;
    std::vector<Request> requests;
};

// Without a second argument the word starts with an empty image source, which the matcher is free
// to fill.
WordData wordOf(const QString& text, const QString& imageSrc = {}) {
    WordData word;
    word.word = text;
    word.setImageSrc(imageSrc);
    return word;
}

// An empty path becomes the id plus ".png", so "cat0" is served as "cat0.png".
Json itemJson(const std::string& id, const Json& terms, const std::string& path = "") {
    return Json{{"id", id}, {"path", path.empty() ? id + ".png" : path}, {"terms", terms}};
}

// The parse result is dereferenced unchecked, so a caller must pass a version that is not blank;
// tryParse gives no index for a blank one.
WordImageSearchIndex indexOf(const Json& items, const std::string& version = "v1") {
    return *WordImageSearchIndex::tryParse(
        Json{{"language", "english"}, {"version", version}, {"items", items}});
}

// One row of the language table: `value` is the raw input and `language` the expected result,
// where nullopt means that no index language fits.
struct LanguageCase {
    std::string name;
    QString value;
    std::optional<QString> language;
};

class NormalizeLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(NormalizeLanguageTest, namesTheIndexLanguage) {
    EXPECT_EQ(WordImageSearchText::normalizeLanguage(GetParam().value), GetParam().language);
}

// The rows cover a region after an underscore, after a dash and in brackets, a script and region
// together, a padded code and a name in its own script. An unlisted language and a blank text both
// give nullopt; neither falls back to English.
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeLanguageTest,
                         ::testing::Values(LanguageCase{"EN_us", "EN_us", "english"},
                                           LanguageCase{"en_US_dash", "en-US", "english"},
                                           LanguageCase{"English_UK", "English (UK)", "english"},
                                           LanguageCase{"Francais", "Français", std::nullopt},
                                           LanguageCase{"zh_Hant_TW", "zh_Hant_TW", "chinese"},
                                           LanguageCase{"bokmal", " nb ", "norwegian"},
                                           LanguageCase{"chinese_name", "粵語", "chinese"},
                                           LanguageCase{"blank", "  ", std::nullopt}),
                         testing::NameOfCase{});

TEST(SearchTagTest, foldsFullwidthFormsAndSpaces) {
    // Fullwidth letters have code points of their own, so lower-casing alone would never make them
    // equal to "cat"; they have to be folded to ASCII as well.
    EXPECT_EQ(WordImageSearchText::normalizeSearchTag(QStringLiteral("ＣＡＴ")), "cat");
    // The run between the words is an ideographic space, a plain space and a tab. It shrinks to
    // one space, and the blanks at both ends go.
    EXPECT_EQ(WordImageSearchText::normalizeSearchTag(QStringLiteral(" Big\u3000 \tApple ")),
              "big apple");
    // QString compares a null and an empty string as equal, so this holds whichever of the two
    // comes back.
    EXPECT_EQ(WordImageSearchText::normalizeSearchTag(QString()), QString());
}

// Seven entries go in and two survive. A parent step, a backslash, a bare "..", an empty id and a
// plain string each cost only their own entry, not the whole index.
TEST(SearchIndexParseTest, keepsSafeItemsAndListsEachItemOncePerTerm) {
    // GIVEN an index whose items have unsafe paths, no id and terms as text with repeats
    const auto index = WordImageSearchIndex::tryParse(j(R"({
        "language":"EN","version":" 7 ","total":"12","items":[
            {"id":" Cat-1 ","path":"cat.png","terms":"Cat, cat ,dog，"},
            {"id":"up","path":"../up.png","terms":["up"]},
            {"id":"back","path":"a\\b.png","terms":["back"]},
            {"id":"dots","path":"..","terms":["dots"]},
            {"id":"","path":"x.png","terms":["x"]},
            {"id":"pup","path":"pup.png","terms":"[\"Dog\",\" \",\"dog\"]"},
            "not an item"]})"));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->language(), "english");
    EXPECT_EQ(index->version(), "7");
    // The total is the served figure, here written as text, and not the number of kept items,
    // which is two.
    EXPECT_EQ(index->total(), 12);
    // THEN only the safe items stay, ids lower-cased, terms trimmed and unique
    ASSERT_EQ(index->items().size(), 2);
    EXPECT_EQ(index->items()[0].id, "cat-1");
    // The text splits at the ASCII comma and at the fullwidth one, and the empty piece after the
    // last comma is dropped. Uniqueness is by exact spelling here, so "Cat" and "cat" both stay;
    // they fold together only in the lookup of exact terms.
    EXPECT_EQ(index->items()[0].terms, (QStringList{"Cat", "cat", "dog"}));
    // These terms came as a text that itself holds a JSON array. It is read as a list, not split
    // at its commas, and its blank element is dropped.
    EXPECT_EQ(index->items()[1].terms, (QStringList{"Dog", "dog"}));
    // AND "Cat" and "cat" make one term listing the item once; "dog" lists both in order
    ASSERT_EQ(index->exactTerms().value("cat").size(), 1);
    const auto dogs = index->exactTerms().value("dog");
    ASSERT_EQ(dogs.size(), 2);
    EXPECT_EQ(dogs[0].id, "cat-1");
    EXPECT_EQ(dogs[1].id, "pup");

    // AND no language, or no version, is no index
    EXPECT_FALSE(WordImageSearchIndex::tryParse(j(R"({"language":"klingon","version":"1"})")));
    // The version is trimmed before the check, so blanks count as no version.
    EXPECT_FALSE(WordImageSearchIndex::tryParse(j(R"({"language":"en","version":"  "})")));
    // The second argument supplies the language when the JSON names none, and it is normalised in
    // the same way: "ja" becomes "japanese".
    EXPECT_EQ(WordImageSearchIndex::tryParse(j(R"({"version":"1","total":3.9})"), "ja")->language(),
              "japanese");
    // A fractional total is cut, not rounded: 3.9 gives 3.
    EXPECT_EQ(WordImageSearchIndex::tryParse(j(R"({"version":"1","total":3.9})"), "ja")->total(),
              3);
}

class MatcherTest : public ::testing::Test {
protected:
    WordImageSearchMatcher matcher;
};

// Ten items share one term. The first of them in index order supplies the source, id and path of
// the word, and the list of sources stops at nine, leaving out "cat9".
TEST_F(MatcherTest, wholeTextMatchesStopAtNine) {
    Json items = Json::array();
    for (int i = 0; i < 10; ++i) {
        items.push_back(itemJson("cat" + std::to_string(i), j(R"(["cat"])")));
    }
    const auto words = matcher.attachToWords({wordOf(QStringLiteral("ＣＡＴ"))}, indexOf(items));
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(words[0].imageSrc(), "secure-image:cat0");
    EXPECT_EQ(words[0].imageId(), "cat0");
    EXPECT_EQ(words[0].imagePath(), "cat0.png");
    EXPECT_EQ(words[0].imageSources().size(), 9);
    // The token list holds one source per token, not the nine candidates, so a one-token word has
    // a single entry.
    EXPECT_EQ(words[0].tokenImageSources(), QStringList{"secure-image:cat0"});
}

TEST_F(MatcherTest, longSentencesGetTokenImagesOnlyAndPhrasesTheirOwn) {
    const auto index = indexOf(j(R"([{"id":"cat","path":"cat.png","terms":["cat","black cat"]},
                                     {"id":"mat","path":"mat.png","terms":"mat"}])"));
    // GIVEN a six-word sentence with an image of its own, a two-word phrase that is a term, and
    // a word with its own image
    const auto words =
        matcher.attachToWords({wordOf("The cat sat on the mat.", "secure-image:own"),
                               wordOf("black cat"), wordOf("cat", "https://example.test/cat.png")},
                              index);
    // THEN the sentence loses its whole-word image and gets one source per token
    EXPECT_EQ(words[0].imageSrc(), "");
    // Positions must line up with the tokens, so a token without a match keeps an empty entry. The
    // six words and the full stop make seven: "cat" is at index 1, "mat" at index 5, and the full
    // stop has the last, empty one.
    EXPECT_EQ(words[0].tokenImageSources(),
              (QStringList{"", "secure-image:cat", "", "", "", "secure-image:mat", ""}));
    // AND the phrase gets the phrase's image, the word keeps its own
    EXPECT_EQ(words[1].imageSrc(), "secure-image:cat");
    // Tokens are looked up one by one, apart from the phrase: "black" is no term by itself, while
    // "cat" is.
    EXPECT_EQ(words[1].tokenImageSources(), (QStringList{"", "secure-image:cat"}));
    // A term "cat" exists, yet the word's own web picture is not replaced, and the word gets no
    // token sources either.
    EXPECT_EQ(words[2].imageSrc(), "https://example.test/cat.png");
    EXPECT_TRUE(words[2].tokenImageSources().isEmpty());
    // AND without an index the words come back as they were
    EXPECT_EQ(matcher.attachToWords(words, std::nullopt)[1].imageSrc(), "secure-image:cat");
}

class SearchServiceTest : public ::testing::Test {
protected:
    // A plain function that hands on the service's task; it is no coroutine and adds no suspended
    // frame of its own.
    QCoro::Task<std::optional<WordImageSearchIndex>> refresh(const QString& language) {
        return service.refreshIndex(language);
    }

    // Takes the task by value because QCoro tasks can only be moved. A refresh is expected to turn
    // failures into a stored index or none, so an exception fails the test here. The outcome wraps
    // an optional in an optional, and value_or flattens both kinds of absence into one empty
    // result.
    std::optional<WordImageSearchIndex> run(QCoro::Task<std::optional<WordImageSearchIndex>> task) {
        auto outcome = test::awaitOutcome(std::move(task));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(std::nullopt);
    }

    // A preference that was never written reads as JSON null, so the parse still succeeds. Once
    // written, the object is keyed by the normalised language name.
    Json storedPreference() const {
        return j(preferences.getString(WordImageSearchIndexStore::kPreferenceKey)
                     .value_or("null")
                     .toStdString());
    }

    // Members are built in the order they are declared, so `preferences` has to come before the
    // store, and the store and gateway before the service that takes them. The fixed UTC time
    // makes the expected stamps exact.
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    MemoryPreferenceStore preferences;
    // Shared with the service, so a test can go on queuing replies and reading the requests.
    std::shared_ptr<CannedGateway> gateway = std::make_shared<CannedGateway>();
    std::shared_ptr<WordImageSearchIndexStore> store =
        std::make_shared<WordImageSearchIndexStore>(preferences, [this] { return now; });
    WordImageSearchService service{store, gateway};
};

TEST_F(SearchServiceTest, storesANewIndexAndKeepsItWhileTheVersionHolds) {
    // GIVEN a reply without "changed"
    gateway->replies.push_back(
        j(R"({"version":"v1","items":[{"id":"a","path":"a.png","terms":["apple"]}]})"));
    const auto first = run(refresh(" EN "));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cachedAt(), "") << "the index as served; the stored copy is stamped";
    EXPECT_EQ(storedPreference()["english"]["cached_at"], "2026-03-01T08:00:00.000Z");
    // WHEN the next refresh is told nothing changed
    now = now.addSecs(60);
    // The version is padded on purpose: it has to be trimmed before it is compared with the stored
    // "v1".
    gateway->replies.push_back(j(R"({"changed":false,"version":" v1 "})"));
    const auto second = run(refresh("english"));
    // THEN it asked with the stored version and got the stored index, not stamped again
    ASSERT_EQ(gateway->requests.size(), 2u);
    EXPECT_EQ(gateway->requests[1].version, "v1");
    ASSERT_TRUE(second);
    // A non-empty stamp shows that this index came out of the store, since the one returned
    // straight from a reply has none.
    EXPECT_EQ(second->cachedAt(), "2026-03-01T08:00:00.000Z");
    EXPECT_EQ(second->items().size(), 1);
    // AND "unchanged" for another version, or any failure, falls back to the stored index
    gateway->replies.push_back(j(R"({"changed":false,"version":"v2"})"));
    // "Unchanged" is only believed for the version that was sent. A reply naming v2 does not
    // relabel the stored items, which stay v1.
    EXPECT_EQ(run(refresh("english"))->version(), "v1");
    EXPECT_EQ(run(refresh("english"))->version(), "v1") << "no reply left: the request fails";
}

TEST_F(SearchServiceTest, aFailureWithNothingStoredGivesNoIndex) {
    // No reply is queued, so the gateway throws, and there is no stored index to fall back to.
    EXPECT_FALSE(run(refresh("english")));
    gateway->replies.push_back(j(R"({"changed":true,"version":""})"));
    EXPECT_FALSE(run(refresh("english"))) << "a malformed index is a failure too";
    EXPECT_FALSE(run(refresh("klingon")));
    EXPECT_EQ(gateway->requests.size(), 2u) << "an unsupported language asks nothing";
}

TEST_F(SearchServiceTest, concurrentRefreshesShareOneRequestAndLanguagesAreStoredTogether) {
    // Replies are handed out in queue order, so English has to ask first to get "e1" and Japanese
    // second to get "j1".
    gateway->replies.push_back(j(R"({"version":"e1","items":[]})"));
    gateway->replies.push_back(j(R"({"version":"j1","items":[]})"));
    // WHEN two refreshes of English and one of Japanese run at once
    auto both = [&]() -> QCoro::Task<QStringList> {
        // QCoro tasks start running when they are called, so the three refreshes are under way
        // before the first co_await below. Awaiting each one right after its call would run them
        // one after another and share nothing.
        auto a = refresh("english");
        auto b = refresh("en");
        auto c = refresh("ja");
        const auto first = co_await std::move(a);
        const auto second = co_await std::move(b);
        const auto third = co_await std::move(c);
        co_return QStringList{first->version(), second->version(), third->version()};
    };
    const auto outcome = test::awaitOutcome(both());
    ASSERT_TRUE(outcome.value);
    // THEN English was asked once and both callers share its answer
    EXPECT_EQ(*outcome.value, (QStringList{"e1", "e1", "j1"}));
    EXPECT_EQ(gateway->requests.size(), 2u);
    // AND the one preference holds both languages, which a fresh store reads back
    const Json stored = storedPreference();
    EXPECT_EQ(stored["english"]["version"], "e1");
    EXPECT_EQ(stored["japanese"]["version"], "j1");
    // A second store over the same preferences has nothing in memory from the first, so its answer
    // has to come from the stored text.
    WordImageSearchIndexStore fresh(preferences);
    EXPECT_EQ(run(fresh.read("japanese"))->version(), "j1");
}

struct LegacyCase {
    std::string name;
    QString imageId;
    QString imageSrc;
    QStringList imageSources;
    QString expectedSrc;
    QStringList expectedSources;
};

class LegacyImageTest : public ::testing::TestWithParam<LegacyCase> {};

// No index is fetched or passed in, so whatever changes on the word comes from upgrading its id
// and not from matching.
TEST_P(LegacyImageTest, upgradesStableIdsToSecureImages) {
    WordData word = wordOf("w", GetParam().imageSrc);
    word.setImageId(GetParam().imageId);
    word.setImageSources(GetParam().imageSources);
    MemoryPreferenceStore preferences;
    WordImageSearchService service(std::make_shared<WordImageSearchIndexStore>(preferences),
                                   std::make_shared<CannedGateway>());
    const auto words = WordImageLinkService(service).attachToWords({word});
    EXPECT_EQ(words[0].imageSrc(), GetParam().expectedSrc);
    EXPECT_EQ(words[0].imageSources(), GetParam().expectedSources);
}

// Exactly 32 hexadecimal digits in upper case; the reference below has the same digits in lower
// case, which is the form an upgrade writes.
const QString kUpperId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString kLowerRef = QStringLiteral("secure-image:0123456789abcdef0123456789abcdef");

// Only an id of exactly 32 digits, once trimmed, is upgraded; 31 or 33 leave "old.png" in place.
// In the first row the new reference also takes the place of "old.png" in the list of sources, and
// "b.png" stays second. A word that is already linked gets no list entry added.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyImageTest,
    ::testing::Values(
        LegacyCase{"upper_case_id",
                   " " + kUpperId + " ",
                   "old.png",
                   {"old.png", "b.png"},
                   kLowerRef,
                   {kLowerRef, "b.png"}},
        LegacyCase{"already_linked", kUpperId, kLowerRef, {}, kLowerRef, {}},
        LegacyCase{"thirty_one_digits", kUpperId.left(31), "old.png", {}, "old.png", {}},
        LegacyCase{"thirty_three_digits", kUpperId + "0", "old.png", {}, "old.png", {}}),
    testing::NameOfCase{});

TEST_F(SearchServiceTest, cachedMatchingClearsOnlyTheImagesAnEarlierMatchSet) {
    // GIVEN words matched against an index that named "apple" and "pear"
    gateway->replies.push_back(j(R"({"version":"v1","items":[
        {"id":"apple","path":"apple.png","terms":["apple"]},
        {"id":"pear","path":"pear.png","terms":["pear"]}]})"));
    ASSERT_TRUE(run(refresh("english")));
    WordImageLinkService links(service);
    WordData legacy = wordOf("kiwi");
    legacy.setImageId(kUpperId);
    // This first pass uses no index and upgrades only the legacy word. The plum's secure image
    // comes from elsewhere and looks just like a match, so the later passes have to tell the two
    // apart by more than the prefix.
    QList<WordData> words = links.attachToWords(
        {wordOf("apple"), wordOf("pear"), wordOf("plum", "secure-image:section-plum"), legacy});
    auto matched = test::awaitOutcome(links.attachToWordsFromCache(words, "english"));
    ASSERT_TRUE(matched.value);
    EXPECT_EQ((*matched.value)[0].imageSrc(), "secure-image:apple");
    EXPECT_EQ((*matched.value)[1].imageSrc(), "secure-image:pear");

    // WHEN the index no longer names "pear" and the words are matched again
    gateway->replies.push_back(
        j(R"({"version":"v2","items":[{"id":"apple","path":"apple.png","terms":["apple"]}]})"));
    // The refresh replaces the stored index, and the cached matching below reads that stored copy,
    // so v2 has to be in place first.
    ASSERT_TRUE(run(refresh("english")));
    // The output of the first match is fed back in, so words still carrying an earlier match are
    // what gets cleaned here.
    auto again = test::awaitOutcome(links.attachToWordsFromCache(*matched.value, "english"));
    ASSERT_TRUE(again.value);
    const QList<WordData>& result = *again.value;
    // THEN the earlier match of "pear" is gone, with its id, path and sources
    EXPECT_EQ(result[0].imageSrc(), "secure-image:apple");
    EXPECT_EQ(result[1].imageSrc(), "");
    EXPECT_EQ(result[1].imageId(), "");
    EXPECT_TRUE(result[1].imageSources().isEmpty());
    // The word still has one token, so the list keeps one empty entry; it does not become empty.
    EXPECT_EQ(result[1].tokenImageSources(), QStringList{""});
    // AND the section's own secure image and the upgraded legacy id stay
    EXPECT_EQ(result[2].imageSrc(), "secure-image:section-plum");
    EXPECT_EQ(result[3].imageSrc(), kLowerRef);
    // The upgrade rewrites the source only. The id keeps its upper-case spelling, so comparing it
    // with the reference needs case folding.
    EXPECT_EQ(result[3].imageId(), kUpperId);
    EXPECT_TRUE(WordImageLinkService::isTemporaryImageSource(result[3].imageSrc()));
    EXPECT_FALSE(WordImageLinkService::isTemporaryImageSource("https://example.test/a.png"));
}

TEST_F(SearchServiceTest, cachedMatchingWithoutAnIndexLeavesTheWordsUnmatched) {
    WordImageLinkService links(service);
    auto outcome = test::awaitOutcome(links.attachToWordsFromCache({wordOf("apple")}, "english"));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ((*outcome.value)[0].imageSrc(), "");
    EXPECT_TRUE(gateway->requests.empty()) << "the cache is read without the network";
}

}  // namespace
}  // namespace corvanta
