/*
 * Checks which stored words count as wrong answers worth exporting and how corpus JSON turns into
 * chapters, sections and entries. Parameterised tests cover the word rule and the progress
 * rounding. The remaining tests feed small JSON literals to WrongWordExportDataService and follow
 * the results down to single entries. Indexes are zero-based in the data and in selection keys,
 * while fallback names shown to the user count from one. Expected interface texts are looked up
 * through UiI18n with the same keys, so no wording is hard-coded.
 */
#include "l10n/uii18n.h"
#include "services/wrong_words/wrong_word_export_data.h"
#include "services/wrong_words/wrong_words_page_data_service.h"

#include "practice_json.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing_json::j;

// --- the export rule against the collection's rule ---

struct RuleCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores, or googletest rejects the suite.
    const char* name;
    const char* word;
    bool exportEntry;
    bool collected;  // found in a book by the wrong-word collection
};

class ExportRuleTest : public ::testing::TestWithParam<RuleCase> {};

// Runs the same word through both rules. The export judges a single parsed WordData, while the
// collection walks a whole corpus, so the raw JSON is also wrapped in a minimal book with one
// chapter and one section.
TEST_P(ExportRuleTest, exportDecidesByTheCorrectFlagPlusAnySignOfPractice) {
    const RuleCase& c = GetParam();
    const Json map = j(c.word);
    EXPECT_EQ(WrongWordExportDataService::isPracticedWrongWord(WordData::fromJson(map)),
              c.exportEntry);
    Json data = j(R"({"book":[{"chapter_data":[{"words_data":[]}]}]})");
    data["book"][0]["chapter_data"][0]["words_data"].push_back(map);
    EXPECT_EQ(collectAllWrongWordsSynchronously(data, 0).words.size(), c.collected ? 1 : 0);
}

// Blank strings are no sign of practice: "unanswered" has a single space as input and as time and
// is left out. In "onlyTime" a real time is enough without any answer. The last two rows are where
// the rules part, so aligning one rule with the other breaks them.
INSTANTIATE_TEST_SUITE_P(
    ExportData, ExportRuleTest,
    ::testing::Values(
        RuleCase{"correctWithTypedValue", R"({"word":"a","correct":true,"input_value":"a"})", false,
                 false},
        RuleCase{"unanswered", R"({"word":"a","input_value":" ","time":" "})", false, false},
        RuleCase{"onlyTime", R"({"word":"a","time":"2024-01-01"})", true, true},
        // Wrong once, right later and now marked correct: the collection keeps it.
        RuleCase{"wrongThenRight",
                 R"({"word":"a","correct":true,"input_history":[{"t":2,"v":"a"},{"t":1,"v":"b"}]})",
                 false, true},
        // Not marked correct, only right answers: the export keeps it.
        RuleCase{"onlyRightAnswers", R"({"word":"a","input_history":[{"t":1,"v":"a"}]})", true,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The word "a" stands twice in one section and both copies must survive, so entries are not merged
// by spelling. The filter entry for "a" under review_data removes neither of them.
TEST(ExportData, keepsEveryOccurrenceAndThePersonalVocabulary) {
    const Json data = j(R"({
        "personal_corpus":[{"chapter_data":[{"name":"s","words_data":[
            {"word":"a","practiced":true},{"word":"a","practiced":true}]}]}],
        "review_data":{"filter_wrong_words":[{"word":"a","suppressed_until":0}]}})");
    const QList<WrongWordChapter> chapters = WrongWordExportDataService::fromCorpusData(data);
    ASSERT_EQ(chapters.size(), 1);
    EXPECT_EQ(chapters[0].corpusLabel, UiI18n::tr("common.my.vocabulary"));
    EXPECT_EQ(chapters[0].sections[0].entries.size(), 2);
}

// --- progress ---

struct ProgressCase {
    qint64 completed;
    qint64 total;
    int percent;
};

class ProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTest, roundsHalvesAwayFromZeroAndClamps) {
    const WrongWordExportProgress progress{GetParam().completed, GetParam().total};
    EXPECT_EQ(progress.displayPercent(), GetParam().percent);
    EXPECT_EQ(progress.percentLabel(), QString::number(GetParam().percent) + "%");
}

// 1 of 8 is 12.5 and gives 13, and 1 of 200 is 0.5 and gives 1, so halves go up. 5 of 4 is held at
// 100 and -1 of 4 at 0. A zero or negative total gives 0 rather than a division.
INSTANTIATE_TEST_SUITE_P(ExportData, ProgressTest,
                         ::testing::Values(ProgressCase{0, 0, 0}, ProgressCase{1, 3, 33},
                                           ProgressCase{2, 3, 67}, ProgressCase{1, 8, 13},
                                           ProgressCase{5, 4, 100}, ProgressCase{-1, 4, 0},
                                           ProgressCase{1, 200, 1}, ProgressCase{3, -2, 0}));

// --- labels and chapters ---

TEST(ExportData, labelsComeFromCorpusInfoWithArticlesWinning) {
    // Names are trimmed before use, so " a " and "a" share a key and the later "A2" wins. The
    // label falls back from corpus_label to label to the name, but only when the key is absent:
    // "d" keeps its empty corpus_label. Blank names and items that are not objects, such as 7, are
    // skipped.
    const QMap<QString, QString> labels = WrongWordExportDataService::labelsFromInfo(j(R"([
        {"corpus_name":" a ","corpus_label":"A"},
        {"corpus_name":"b","label":"B"},
        {"corpus_name":"c"},
        {"corpus_name":"d","corpus_label":"","label":"ignored"},
        {"corpus_name":"  ","corpus_label":"blank"},
        7,
        {"corpus_name":"a","corpus_label":"A2"}])"));
    EXPECT_EQ(labels, (QMap<QString, QString>{{"a", "A2"}, {"b", "B"}, {"c", "c"}, {"d", ""}}));
    // A single object in place of the list yields no labels.
    EXPECT_TRUE(WrongWordExportDataService::labelsFromInfo(j(R"({"corpus_name":"a"})")).isEmpty());

    // For "book" the article list overrides the general one, "unnamed" falls back to its own key,
    // and personal_corpus keeps the translated label even though corpus_info offers "Other".
    // Chapters with empty chapter_data still appear.
    const QList<WrongWordChapter> chapters = WrongWordExportDataService::fromCorpusData(j(R"({
        "corpus_info":[{"corpus_name":"book","corpus_label":"Info"},
                       {"corpus_name":"personal_corpus","corpus_label":"Other"}],
        "article_corpus_info":[{"corpus_name":"book","corpus_label":"Article"}],
        "book":[{"chapter_data":[]}],
        "unnamed":[{"chapter_data":[]}],
        "personal_corpus":[{"chapter_data":[]}]})"));
    // ASSERT rather than EXPECT, because the indexing below would run past the list if a chapter
    // were absent.
    ASSERT_EQ(chapters.size(), 3);
    EXPECT_EQ(chapters[0].corpusLabel, "Article");
    EXPECT_EQ(chapters[1].corpusLabel, "unnamed");
    EXPECT_EQ(chapters[2].corpusLabel, UiI18n::tr("common.my.vocabulary"));
}

// Only "book" contributes chapters. "texts" holds plain strings, "map" is not a list, and
// "version" is passed over although its content has the shape of a corpus.
TEST(ExportData, chapterIndexesArePositionsAndGapsStay) {
    const QList<WrongWordChapter> chapters = WrongWordExportDataService::fromCorpusData(j(R"({
        "book":[{"chapter_name":"","chapter_data":[
                    {"name":"one","words_data":[{"word":"x","practiced":true},{"word":"y"}]},
                    {},{},{},
                    {"name":"","words_number":0,"record_time":"2024-01-01 10:00"}]},
                "not a map",
                {"chapter_name":"broken","chapter_data":[{"words_data":[{"word":"z","input_history":5}]}]},
                {"chapter_name":"third","chapter_data":[]}],
        "texts":["a","b"],
        "map":{"chapter_data":[]},
        "version":[{"chapter_data":[]}]})"));
    // The broken chapter is dropped whole; its neighbours keep their positions.
    ASSERT_EQ(chapters.size(), 2);
    EXPECT_EQ(chapters[0].chapterIndex, 0);
    EXPECT_EQ(chapters[0].chapterName, UiI18n::tr("chapter.value", {1}));
    EXPECT_EQ(chapters[0].selectionKey(), "book:0");
    // "third" is the fourth item in the stored list, so it keeps index 3 although it is second in
    // the result. Renumbering would make selection keys point at other chapters.
    EXPECT_EQ(chapters[1].chapterIndex, 3);
    EXPECT_EQ(chapters[1].chapterName, "third");

    const WrongWordSection& first = chapters[0].sections[0];
    ASSERT_EQ(first.entries.size(), 1);
    EXPECT_EQ(first.entries[0].word.word, "x");
    // Entries carry the names as stored.
    EXPECT_EQ(first.entries[0].chapterName, "");
    // Counts both stored words, although only "x" shows practice and becomes an entry.
    EXPECT_EQ(first.wordCount, 2);
    EXPECT_TRUE(first.hasWords);

    // The three empty objects before it still occupy positions 1 to 3, so this section has index 4
    // in its key and 5 in its fallback name.
    const WrongWordSection& fifth = chapters[0].sections[4];
    EXPECT_EQ(fifth.sectionName, UiI18n::tr("common.small.part.value", {5}));
    EXPECT_EQ(fifth.selectionKey(), "book:0:4");
    EXPECT_EQ(fifth.wordCount, 0);
    EXPECT_EQ(fifth.correctRate, 0);
    EXPECT_FALSE(fifth.hasWords);
    EXPECT_TRUE(fifth.entries.isEmpty());
    EXPECT_EQ(fifth.recordTime, "2024-01-01 10:00");
}

TEST(ExportData, sectionFromSelectionAndSelectionEntries) {
    TestData test = TestData::fromJson(j(R"({"name":"","words_data":[
        {"word":"a","practiced":true},{"word":"b"},{"word":"c","input_value":"k"}]})"));
    // Test index 1 with an empty name gives part 2. "b" has no sign of practice and drops out,
    // which moves "c" to entry 1.
    const WrongWordExportSection section =
        WrongWordExportDataService::sectionFromSelection("book", "Book", 2, "Chapter", 1, test);
    EXPECT_EQ(section.sectionName, UiI18n::tr("common.small.part.value", {2}));
    ASSERT_EQ(section.entries.size(), 2);
    EXPECT_EQ(section.entries[1].word.word, "c");
    // Here the entries take the resolved section name, unlike those from fromCorpusData, which
    // keep the stored one.
    EXPECT_EQ(section.entries[1].sectionName, section.sectionName);
    EXPECT_EQ(section.entries[1].corpusLabel, "Book");

    WrongWordExportSection other = section;
    other.entries = {section.entries[0]};
    const WrongWordExportSelection selection{{section, other}};
    // Sections are joined in order without removing repeats: two entries plus one give three, and
    // "a" turns up again at the end.
    const QList<WrongWordEntry> all = selection.entries();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2].word.word, "a");
    EXPECT_TRUE(WrongWordExportSelection{}.entries().isEmpty());
}

TEST(ExportData, entryMapsRoundTripWithDefaults) {
    // Initialised by position, so the order of the fields matters: 3 is the chapter index and 4
    // the test index.
    const WrongWordEntry entry{
        "c", "C", "ch", "s", 3, 4, WordData::fromJson(j(R"({"word":"w","practiced":true})"))};
    const WrongWordEntry back = WrongWordEntry::fromMap(entry.toMap());
    EXPECT_EQ(back.corpusName, "c");
    EXPECT_EQ(back.testIndex, 4);
    EXPECT_EQ(back.word.word, "w");
    // Keys absent from the map become empty strings and zeros.
    const WrongWordEntry empty = WrongWordEntry::fromMap(j(R"({"word":{"word":"x"}})"));
    EXPECT_EQ(empty.corpusLabel, "");
    EXPECT_EQ(empty.chapterIndex, 0);
}

}  // namespace
}  // namespace corvanta
