// The editor's import drafts: their stored form and lenient reader, the section builders, and the
// store of every account's drafts under one preference key.
#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft.h"
#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft_store.h"

#include "memory_preference_store.h"
#include "services/storage/app_directories.h"
#include "services/storage/stored_data_damage.h"
#include "services/storage/stored_json_value.h"
#include "services/utils/text_semantics.h"
#include "set_aside_watch.h"
#include "stored_damage_kinds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"
#include "services/utils/json_parse.h"

#include <gtest/gtest.h>

#include "task_outcome.h"

namespace corvanta {
namespace {

// Checks import drafts from the bottom up: first a draft's JSON form and how it is read back, then
// the functions that build and split sections, and last the store that keeps the drafts. The
// section functions work on row indexes into the editor's word list, so most expectations there
// are lists of indexes. The store tests share one in-memory preference store, which holds the
// drafts of all accounts as a single JSON array. They look at it both through load, which filters
// by account and sorts, and through the raw stored value, which shows what was really written.
PersonalVocabularyImportDraft draftOf(const char* id, const char* account, const char* updatedAt,
                                      std::initializer_list<const char*> words = {"cat"}) {
    PersonalVocabularyImportDraft draft;
    draft.id = QString::fromUtf8(id);
    draft.accountIdentity = QString::fromUtf8(account);
    // The text has no zone, so Qt reads it as local time. Empty text gives an invalid time.
    draft.updatedAt = QDateTime::fromString(QString::fromUtf8(updatedAt), Qt::ISODate);
    for (const char* word : words) {
        draft.words.emplace_back(QString::fromUtf8(word));
    }
    return draft;
}

// Takes a count, not an end: range(0, 5) is 0, 1, 2, 3, 4.
std::vector<int> range(int from, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(from + i);
    }
    return out;
}

TEST(ImportDraft, RoundTripsThroughItsThirteenKeys) {
    PersonalVocabularyImportDraft draft =
        draftOf("lq3k", " Ann@Example.com", "2026-03-04T05:06:07", {"cat", " ", "dog"});
    draft.isChapterImport = true;
    draft.chapterName = QStringLiteral("Animals");
    draft.sectionName = QStringLiteral("Pets");
    draft.sectionSize = 2;
    draft.languageCode = QStringLiteral("english");
    draft.speakerNames = {QStringLiteral("en-US-Standard-D")};
    // Indexes point into words with the blank row counted, so 0 and 2 are "cat" and "dog" and 1 is
    // the blank one.
    draft.sections = {{QStringLiteral("Pets"), {0, 2}, QStringLiteral("0:1")},
                      {QStringLiteral("Rest"), {1}, std::nullopt}};

    const Json stored = draft.toJson();
    std::vector<std::string> keys;
    // Collected in the order they are stored, so the comparison below fixes the order of the keys
    // as well as their names.
    for (const auto& [key, value] : stored.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "id", "account_identity", "kind", "chapter_name", "section_name",
                        "target_chapter_name", "target_chapter_index", "section_size",
                        "language_code", "speaker_names", "words", "sections", "updated_at"}));
    EXPECT_EQ(stored["kind"], "chapter");
    // A missing target is written as null, so the key is there in either case, unlike a section's
    // missing key below.
    EXPECT_TRUE(stored["target_chapter_index"].is_null());
    EXPECT_EQ(stored["updated_at"], "2026-03-04T05:06:07.000");
    // A section without a key stores none.
    EXPECT_FALSE(stored["sections"][1].contains("source_section_key"));
    // The blank word is kept as a row but not counted: three words, count 2.
    EXPECT_EQ(draft.wordCount(), 2);

    const PersonalVocabularyImportDraft read = PersonalVocabularyImportDraft::fromJson(stored);
    // Comparing the JSON again covers every stored field at once, the blank row and the null
    // target included.
    EXPECT_EQ(read.toJson(), stored);
    EXPECT_EQ(read.updatedAt, draft.updatedAt);
    EXPECT_EQ(read.copyWith(QStringLiteral("b")).accountIdentity, QStringLiteral("b"));
}

TEST(ImportDraft, TheReaderTakesWhatItCanAndDefaultsTheRest) {
    const Json stored = jsonParse(R"({
        "id": 7, "kind": "Chapter", "target_chapter_index": "3", "section_size": "0",
        "speaker_names": "en-US", "words": [{"word": "cat"}, "dog", null],
        "sections": [{"name": "A", "word_indexes": [1, "2", "x", null]}, 3],
        "updated_at": "yesterday"})");
    const PersonalVocabularyImportDraft draft = PersonalVocabularyImportDraft::fromJson(stored);
    EXPECT_EQ(draft.id, QStringLiteral("7"));
    EXPECT_FALSE(draft.isChapterImport);  // only "chapter" itself is a chapter import
    // A whole number given as text is read as that number.
    EXPECT_EQ(draft.targetChapterIndex, 3);
    // Zero was stated and readable, so it stays 0; the default of 100 is for a size that is
    // missing or does not read.
    EXPECT_EQ(draft.sectionSize, 0);
    // A lone string is not taken as a list of one.
    EXPECT_TRUE(draft.speakerNames.isEmpty());
    // Only the object counts as a word; the bare string and the null are skipped without failing
    // the draft.
    ASSERT_EQ(draft.words.size(), 1u);
    ASSERT_EQ(draft.sections.size(), 1u);
    // Each index is read by itself: 1 and "2" are kept, "x" and null are dropped. The entry 3
    // beside the section is no object and is dropped too.
    EXPECT_EQ(draft.sections[0].wordIndexes, (std::vector<int>{1, 2}));
    EXPECT_FALSE(draft.sections[0].sourceSectionKey.has_value());
    // An unreadable time becomes the epoch, so the draft ranks as older than any draft with a
    // present-day time.
    EXPECT_EQ(draft.updatedAt.toMSecsSinceEpoch(), 0);

    struct Case {
        const char* json;
        std::optional<int> targetIndex;
        int sectionSize;
    };
    // The text "3.0" does not read as an index and leaves no target. A negative size passes
    // through the reader unchanged, so code that uses the size can't rely on it being positive.
    const Case cases[] = {
        {R"({"target_chapter_index": 4, "section_size": 30})", 4, 30},
        {R"({"target_chapter_index": "3.0"})", std::nullopt, 100},
        {R"({"target_chapter_index": null, "section_size": "x"})", std::nullopt, 100},
        {R"({"section_size": -2})", std::nullopt, -2},
    };
    for (const Case& c : cases) {
        const auto read = PersonalVocabularyImportDraft::fromJson(jsonParse(c.json));
        EXPECT_EQ(read.targetChapterIndex, c.targetIndex) << c.json;
        EXPECT_EQ(read.sectionSize, c.sectionSize) << c.json;
    }
}

// Builds a section as the batch parser would hand it over. The header index is what marks pieces
// of one section as belonging together.
BatchVocabularyImportSection parsed(const char* chapter, const char* name, int header, bool titled,
                                    std::initializer_list<const char*> words) {
    BatchVocabularyImportSection section;
    section.chapterName = QString::fromUtf8(chapter);
    section.sectionName = QString::fromUtf8(name);
    section.headerIndex = header;
    section.hasTitle = titled;
    for (const char* word : words) {
        section.words.emplace_back(QString::fromUtf8(word));
    }
    return section;
}

TEST(ImportSections, ParsedSectionsBecomeDraftsKeyedByTheirHeader) {
    // The parser cut header 1 into two pieces; an empty section moves nothing.
    const auto drafts = buildImportSectionDraftsFromParsedSections(
        5,
        {parsed("C", "Animals", 1, true, {"cat", "dog"}), parsed("C", "Animals", 1, true, {"cow"}),
         parsed("C", "Empty", 2, true, {" "}), parsed("C", "Food", 3, true, {"rice"})});
    ASSERT_TRUE(drafts.has_value());
    // Four parsed sections give two drafts: the two pieces of header 1 are joined and the blank
    // section is left out.
    ASSERT_EQ(drafts->size(), 2u);
    // Rows are numbered from the start index 5, so "cat", "dog" and "cow" become 5, 6 and 7. The
    // key is that start index and the header: "5:1".
    EXPECT_EQ((*drafts)[0], (BatchImportSectionDraft{
                                QStringLiteral("Animals"), {5, 6, 7}, QStringLiteral("5:1")}));
    // The blank word took no index, so "rice" is row 8 and not 9. The key still begins with 5, the
    // start of the whole import, not the section's own first row.
    EXPECT_EQ((*drafts)[1],
              (BatchImportSectionDraft{QStringLiteral("Food"), {8}, QStringLiteral("5:3")}));
    // Without any title the rows join the editor's last section instead.
    EXPECT_FALSE(buildImportSectionDraftsFromParsedSections(0, {parsed("", "", 0, false, {"cat"})})
                     .has_value());
}

std::vector<QString> namesOf(const std::vector<BatchImportSectionDraft>& sections) {
    std::vector<QString> names;
    for (const auto& section : sections) {
        names.push_back(section.name);
    }
    return names;
}

TEST(ImportSections, SplittingCutsAtTheSizeAndJoinsPiecesAgain) {
    const std::vector<BatchImportSectionDraft> animals{
        {QStringLiteral("Animals"), range(0, 5), QStringLiteral("0:1")}};
    // Five rows at size 2 are cut into 2, 2 and 1. The first piece keeps the plain name and the
    // later ones are numbered from 2.
    const auto once = splitImportSectionsByOriginalBoundary({}, true, animals, 2, range(0, 5));
    EXPECT_EQ(namesOf(once),
              (std::vector<QString>{QStringLiteral("Animals"), QStringLiteral("Animals 2"),
                                    QStringLiteral("Animals 3")}));
    EXPECT_EQ(once[2].wordIndexes, (std::vector<int>{4}));
    // Every piece has to carry the key of the section it came from; a later split finds the pieces
    // that belong together by it.
    EXPECT_EQ(once[2].sourceSectionKey, QStringLiteral("0:1"));
    // Again with 3: the three pieces share their key and join first.
    const auto twice = splitImportSectionsByOriginalBoundary({}, true, once, 3, range(0, 5));
    // Joined, the five rows are cut into 0 to 2 and 3 to 4. Without the join, pieces of 2, 2 and 1
    // would each fit in size 3 and three sections would remain.
    EXPECT_EQ(namesOf(twice),
              (std::vector<QString>{QStringLiteral("Animals"), QStringLiteral("Animals 2")}));
    EXPECT_EQ(twice[1].wordIndexes, (std::vector<int>{3, 4}));
}

TEST(ImportSections, SplittingKeepsEachRowOnceAndNamesBlankSections) {
    // Row 1 is listed twice (the first keeps it), row 3 went blank, row 4 is in no section.
    const std::vector<BatchImportSectionDraft> sections{{QStringLiteral(" "), {0, 1}, std::nullopt},
                                                        {QString(), {1, 2, 3}, std::nullopt}};
    const std::vector<int> valid{0, 1, 2, 4};
    // At size 1 the first section gives rows 0 and 1. The second gives only row 2, since 1 is
    // taken and 3 is not valid. Row 4 follows in a section of its own. The number in "Test n" runs
    // on over all the pieces.
    const auto chapter = splitImportSectionsByOriginalBoundary({}, true, sections, 1, valid);
    EXPECT_EQ(namesOf(chapter),
              (std::vector<QString>{QStringLiteral("Test 1"), QStringLiteral("Test 2"),
                                    QStringLiteral("Test 3"), QStringLiteral("Test 4")}));
    EXPECT_EQ(chapter[3].wordIndexes, (std::vector<int>{4}));
    // Outside a chapter import the given section name stands for all rows and the sections' own
    // bounds are ignored: 0, 1, 2, 4 at size 2 become {0, 1} and {2, 4}.
    const auto section =
        splitImportSectionsByOriginalBoundary(QStringLiteral("Unit"), false, sections, 2, valid);
    EXPECT_EQ(namesOf(section),
              (std::vector<QString>{QStringLiteral("Unit"), QStringLiteral("Unit 2")}));
    EXPECT_EQ(section[1].wordIndexes, (std::vector<int>{2, 4}));

    // No rows give no sections, not one empty section with the name.
    EXPECT_TRUE(
        splitImportSectionsByOriginalBoundary(QStringLiteral("Unit"), false, {}, 5, {}).empty());
    // A size of zero could never use up the rows, so it is refused with an exception instead of
    // being replaced by a default.
    EXPECT_THROW(splitImportSectionsByOriginalBoundary({}, true, {}, 0, {0}),
                 std::invalid_argument);
}

// Gives each test an empty preference store and a draft store over it. The helpers wait for the
// asynchronous calls, so the tests read as plain sequences.
class ImportDraftStoreTest : public ::testing::Test {
protected:
    std::vector<PersonalVocabularyImportDraft> load(const char* account) {
        return test::awaitOutcome(store.load(QString::fromUtf8(account))).value.value();
    }
    // A failed assertion here returns from this helper only; the test is marked as failed but goes
    // on.
    void save(PersonalVocabularyImportDraft draft) {
        ASSERT_FALSE(test::awaitOutcome(store.save(std::move(draft))).error);
    }
    // Shows the account exactly as stored, spaces and case included, so that adoption and
    // untrimmed identities are visible in the expectations.
    std::vector<QString> idsOf(const std::vector<PersonalVocabularyImportDraft>& drafts) {
        std::vector<QString> ids;
        for (const auto& draft : drafts) {
            ids.push_back(draft.id + u'@' + draft.accountIdentity);
        }
        return ids;
    }
    // Reads the whole value past the store, so it shows the drafts of every account in their
    // stored order.
    Json stored() const {
        return jsonParse(preferences.getString(PersonalVocabularyImportDraftStore::kStorageKey)
                             .value_or(QString())
                             .toStdString());
    }

    // Declared before the store, which reaches it through the callback, so it is still there while
    // the store is destroyed.
    MemoryPreferenceStore preferences;
    PersonalVocabularyImportDraftStore store{[this]() -> PreferenceStore& { return preferences; }};
};

// The drafts' value damaged while the program was closed: two starts load them.
class DamagedImportDraftsTest : public ImportDraftStoreTest,
                                public ::testing::WithParamInterface<testing::StoredDamage> {
protected:
    testing::SetAsideWatch watch;
};

TEST_P(DamagedImportDraftsTest, AreKeptAsideAndToldOnceAndTheNextSaveStartsAfresh) {
    // GIVEN two accounts' drafts and another stored value, then the drafts' text damaged
    save(draftOf("a", "ann", "2026-01-01T00:00:00"));
    save(draftOf("b", "bob", "2026-01-02T00:00:00"));
    preferences.setString(QStringLiteral("other"), QStringLiteral("kept"));
    const QString key = PersonalVocabularyImportDraftStore::kStorageKey;
    // The damage works on UTF-8 bytes, while preferences hold text, so the value is turned into
    // bytes and back. Bytes that are not valid UTF-8 come back as replacement characters.
    preferences.setString(
        key, QString::fromUtf8(GetParam().apply(preferences.getString(key)->toUtf8())));
    const QString text = *preferences.getString(key);
    const std::string name = GetParam().name;
    // Blank text is no drafts; a byte that did not decode was replaced on its way into the
    // store's text, so those drafts may still read.
    const bool mayRead = name == "InvalidUtf8" || name == "Empty";

    // WHEN two starts load the drafts
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        watch.listen();
        // A new store object stands for each start, so nothing the previous one held in memory can
        // affect the result.
        PersonalVocabularyImportDraftStore restarted{
            [this]() -> PreferenceStore& { return preferences; }};
        const auto ann = test::awaitOutcome(restarted.load(QStringLiteral("ann"))).value.value();

        // THEN the other value stays; damaged drafts are kept aside, told once, never read
        EXPECT_EQ(preferences.getString(QStringLiteral("other")), QStringLiteral("kept"));
        if (!mayRead) {
            EXPECT_TRUE(ann.empty());
        }
        // Ann had a draft before the damage, so text that is not blank but gives her none could
        // not be read. In that case it must have been set aside; blank text leaves nothing worth
        // keeping.
        const bool setAside = ann.empty() && !jsIsBlank(text);
        if (setAside) {
            // The damaged text has left the drafts' key, so the next save does not build on it.
            EXPECT_FALSE(preferences.contains(key));
        }
        // A fatal failure inside the helper would only return from the helper; the wrapper ends
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(watch.expectSetAside(setAside, text));
    }

    // AND a save afterwards holds only the new draft
    save(draftOf("c", "ann", "2026-01-03T00:00:00"));
    EXPECT_FALSE(load("ann").empty());
}

// The kind's name becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedImportDraftsTest,
                         ::testing::ValuesIn(testing::kStoredDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportDraftStoreTest, TheFirstAccountToLoadAdoptsUnassignedDraftsAndKeepsTheNewest) {
    // GIVEN drafts written before the account was known, one id twice, and a draft of Bob's.
    preferences.setString(PersonalVocabularyImportDraftStore::kStorageKey,
                          QString::fromStdString(jsonDump(Json::array(
                              {draftOf("x", "", "2026-01-01T00:00:00", {"old"}).toJson(),
                               draftOf("other", "bob", "2026-01-03T00:00:00").toJson(),
                               draftOf("x", " ANN ", "2026-01-05T00:00:00", {"new"}).toJson(),
                               draftOf("y", "", "2026-01-02T00:00:00").toJson()}))));

    // WHEN Ann loads THEN both unassigned drafts are hers (her identity trimmed), and the newer
    // "x" won at the first one's place.
    const auto drafts = load(" Ann ");
    // The "x" that won was already Ann's by a loose match and keeps its " ANN ", while the adopted
    // "y" gets the trimmed "Ann". The list is newest first: 5 January, then 2 January.
    EXPECT_EQ(idsOf(drafts),
              (std::vector<QString>{QStringLiteral("x@ ANN "), QStringLiteral("y@Ann")}));
    EXPECT_EQ(drafts[0].words[0].word, QStringLiteral("new"));
    // Loading writes its result back: four entries became three, the two with id "x" merged into
    // one.
    ASSERT_EQ(stored().size(), 3u);
    // The stored array keeps its own order; newest first applies only to what load returns. Bob's
    // draft is newer than "y" and older than "x", and it stays second, where it was.
    EXPECT_EQ(stored()[0]["id"], "x");
    EXPECT_EQ(stored()[1]["account_identity"], "bob");
    // Bob's draft stays Bob's, and a later account finds nothing left to adopt.
    EXPECT_EQ(idsOf(load("bob")), (std::vector<QString>{QStringLiteral("other@bob")}));
    // Adoption happens once: "y" now has an owner, so Cy gets nothing.
    EXPECT_TRUE(load("cy").empty());
}

TEST_F(ImportDraftStoreTest, SavesReplaceByIdAndRemovesMatchTheAccountLoosely) {
    save(draftOf("a", "", "2026-01-01T00:00:00"));
    // An unassigned draft with the id is replaced, not joined by a second one.
    save(draftOf("a", "ann", "2026-01-02T00:00:00"));
    save(draftOf("b", "ann", "2026-01-04T00:00:00"));
    PersonalVocabularyImportDraft undated = draftOf("c", "ann", "");
    undated.updatedAt = QDateTime();
    save(undated);
    // Four saves leave three drafts, as both saves of "a" share one entry.
    EXPECT_EQ(stored().size(), 3u);
    // Newest first; a draft without a readable time comes last.
    EXPECT_EQ(idsOf(load("ann")),
              (std::vector<QString>{QStringLiteral("b@ann"), QStringLiteral("a@ann"),
                                    QStringLiteral("c@ann")}));

    // The account is matched trimmed and without regard to case, so "  ANN " removes a draft of
    // "ann".
    ASSERT_FALSE(
        test::awaitOutcome(store.remove(QStringLiteral("  ANN "), QStringLiteral("b"))).error);
    // The id exists but belongs to Ann, so Bob's remove leaves it alone and reports no error.
    ASSERT_FALSE(
        test::awaitOutcome(store.remove(QStringLiteral("bob"), QStringLiteral("a"))).error);
    EXPECT_EQ(idsOf(load("ann")),
              (std::vector<QString>{QStringLiteral("a@ann"), QStringLiteral("c@ann")}));
}

TEST_F(ImportDraftStoreTest, AFailedWriteFailsItsCallerOnly) {
    preferences.setFailWrites(true);
    EXPECT_TRUE(test::awaitOutcome(store.save(draftOf("a", "ann", "2026-01-01T00:00:00"))).error);
    // Nothing is stored under this id, yet the caller still learns that the write failed.
    EXPECT_TRUE(test::awaitOutcome(store.remove(QStringLiteral("ann"), QStringLiteral("a"))).error);
    preferences.setFailWrites(false);
    save(draftOf("b", "ann", "2026-01-01T00:00:00"));
    // Only "b" is there: the failed save of "a" left nothing behind for the next write to carry
    // along, and did not block that write.
    EXPECT_EQ(idsOf(load("ann")), (std::vector<QString>{QStringLiteral("b@ann")}));
}

}  // namespace
}  // namespace corvanta
