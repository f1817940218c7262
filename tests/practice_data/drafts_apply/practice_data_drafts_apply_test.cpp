/*
 * Builds drafts and book data as JSON, applies the drafts through a snapshot and checks what
 * changed in words, sections and rates. The helpers feed one path: a draft is made with its
 * identity fields, filed in a snapshot under the key derived from them, and applied to a book,
 * which yields new data and the set of keys that took effect. The later tests turn to the steps
 * around that path: applying one draft to a single section read, merging a newer draft onto an
 * older one, and trimming a word's state to what a draft keeps. Many results are compared as JSON
 * text, so key order and the difference between a string and a number count as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "services/practice_data/practice_data_draft.h"
#include "services/practice_data/practice_data_drafts_apply.h"
#include "practice_json.h"

namespace corvanta {
namespace {

using namespace testing_json;

// Starts from a new draft and lays the fields of extra over it, so a key given in extra replaces
// the default, even an identity field. The default "{}" leaves the new draft as it is.
Json draft(const std::string& corpus, int chapter, int test, const std::string& testId,
           const std::string& extra = "{}") {
    Json d = newPracticeDataDraft(QString::fromStdString(corpus), chapter, test,
                                  QString::fromStdString(testId));
    const Json fields = j(extra);
    for (const auto& [key, value] : fields.items()) {
        d[key] = value;
    }
    return d;
}

// Files each draft under a key rebuilt from its own four identity fields, which must therefore be
// present with the right types. Two drafts of the same section share a key, and the later one
// replaces the earlier.
PracticeDataDraftSnapshot snapshotOf(std::initializer_list<Json> drafts) {
    Json map = Json::object();
    for (const Json& d : drafts) {
        map[practiceDataDraftKey(QString::fromStdString(d["corpus_name"].get<std::string>()),
                                 d["chapter_index"].get<int>(), d["test_index"].get<int>(),
                                 QString::fromStdString(d["test_id"].get<std::string>()))
                .toStdString()] = d;
    }
    return PracticeDataDraftSnapshot(map);
}

// A book of one chapter with three sections "s0", "s1", "s2" of three words each.
Json givenBook() {
    // Word ids combine section and word position, so "w02" is the third word of section 0. The
    // words start without any answer fields, which lets a test take the presence of input_value as
    // proof that a draft landed there.
    Json chapter = j(R"({"name":"c0","chapter_data":[]})");
    for (int t = 0; t < 3; ++t) {
        Json section = {{"id", "s" + std::to_string(t)}, {"words_data", Json::array()}};
        for (int w = 0; w < 3; ++w) {
            section["words_data"].push_back(
                {{"id", "w" + std::to_string(t) + std::to_string(w)}, {"word", "x"}});
        }
        chapter["chapter_data"].push_back(section);
    }
    return bookData(listOf(chapter));
}

// Looks only into chapter 0 of "book". The result refers into data, so it must not outlive it:
// with a temporary such as givenBook() it may be used only within the same expression.
const Json& sectionAt(const Json& data, int t) {
    return data["book"][0]["chapter_data"][t];
}

TEST(PracticeDataDraftKeyTest, JoinsItsPartsWithBars) {
    EXPECT_EQ(practiceDataDraftKey("book", 2, 5, "abc"), "book|2|5|abc");
    // An empty test id still gets its bar, so the key keeps four parts.
    EXPECT_EQ(practiceDataDraftKey("book", 0, 1, ""), "book|0|1|");
}

// A case's name, with underscores for spaces, as the test's name.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in the name of a parameterized test.
    // Spaces are the only characters converted here, so a case name with a hyphen or a comma would
    // be rejected when the tests are registered.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

struct TargetCase {
    const char* name;
    int testIndex;
    const char* testId;
    int expectedSection;  // -1: not applied
};

// Readable, stable test names.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class DraftTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(DraftTargetTest, FindsTheSectionByIdThenByIndex) {
    const TargetCase& c = GetParam();
    // The draft carries no word_ids, so its word "0" goes by position to the first word of
    // whichever section is chosen.
    const Json d =
        draft("book", 0, c.testIndex, c.testId, R"({"words":{"0":{"input_value":"y"}}})");
    QSet<QString> applied;
    const Json data = applyPracticeDataDrafts(givenBook(), snapshotOf({d}), applied);
    // Looking at all three sections catches an answer written to a wrong section as well as one
    // that is missing. With expectedSection -1 no t matches, so each section must be unchanged.
    for (int t = 0; t < 3; ++t) {
        const bool changed = sectionAt(data, t)["words_data"][0].contains("input_value");
        EXPECT_EQ(changed, t == c.expectedSection) << c.name << " section " << t;
    }
    EXPECT_EQ(applied.size(), c.expectedSection >= 0 ? 1 : 0) << c.name;
}

// In the first case index 0 and id "s2" disagree and section 2 gets the answer. An id that no
// section has, or an empty one, leaves the index to decide. Index 7 lies beyond the three
// sections, so with the unknown id "zz" nothing is changed and no key is reported.
INSTANTIATE_TEST_SUITE_P(Cases, DraftTargetTest,
                         ::testing::Values(TargetCase{"id wins over index", 0, "s2", 2},
                                           TargetCase{"unknown id falls back", 1, "zz", 1},
                                           TargetCase{"no id uses index", 1, "", 1},
                                           TargetCase{"index outside", 7, "zz", -1}),
                         caseName<TargetCase>);

TEST(ApplyPracticeDataDraftsTest, WordsFollowTheirIdsAndTheRestIsUnapplied) {
    // GIVEN a draft whose word 0 carries the id of word 2, and one whose words all miss
    const Json moved =
        draft("book", 0, 0, "s0",
              R"({"words":{"0":{"input_value":"y","status":9}},"word_ids":{"0":"w02"}})");
    // Position 5 lies outside the three words and "a" is no number, so neither entry finds a word.
    const Json missing = draft("book", 0, 1, "s1", R"({"words":{"5":{"input_value":"y"},"a":{}}})");
    QSet<QString> applied;
    const Json data = applyPracticeDataDrafts(givenBook(), snapshotOf({moved, missing}), applied);
    // THEN the answer lands on word 2, cleaned for storage, and the other draft is not reported
    const Json& word = sectionAt(data, 0)["words_data"][2];
    EXPECT_EQ(word["input_value"], "y");
    EXPECT_FALSE(word.contains("status"));
    // The position "0" must not receive a second copy: the id "w02" alone decides where the answer
    // goes.
    EXPECT_FALSE(sectionAt(data, 0)["words_data"][0].contains("input_value"));
    // Only the draft that changed something is reported, so a caller can tell it from one that
    // found no word.
    EXPECT_EQ(applied, QSet<QString>{"book|0|0|s0"});
    // The whole section is compared, so a draft whose words all miss may not leave metadata or a
    // recomputed rate behind either.
    EXPECT_EQ(text(sectionAt(data, 1)), text(sectionAt(givenBook(), 1)));
}

TEST(ApplyPracticeDataDraftsTest, MetadataOnlyDraftSetsTheSectionState) {
    // The draft has no answers, yet it counts as applied. Its word_index of 2 becomes the
    // section's practiced_index, and practice comes out true although test_state does not mention
    // it.
    const Json d = draft("book", 0, 1, "s1",
                         R"({"word_index":2,"completed":true,"test_state":)"
                         R"({"record_time":"2024-05-01 10:00:00","correct_rate":"80.00"}})");
    QSet<QString> applied;
    const Json data = applyPracticeDataDrafts(givenBook(), snapshotOf({d}), applied);
    const Json& section = sectionAt(data, 1);
    EXPECT_EQ(section["record_time"], "2024-05-01 10:00:00");
    EXPECT_EQ(section["practiced_index"], 2);
    EXPECT_EQ(section["practice"], true);
    EXPECT_EQ(section["correct_rate"], "80.00");
    EXPECT_EQ(applied.size(), 1);
}

TEST(ApplyPracticeDataDraftsTest, AnswersKeepTheKeysOfTheirOwnBook) {
    // Answered words of the two special books keep main_word and frequency.
    for (const char* corpus : {"179-538_corpus", "brimwell_listen_corpus", "book"}) {
        Json data = Json::object();
        // The word has both extra keys in each of the three books, so a missing key in the result
        // was removed while the draft was applied. Plain "book" must lose both.
        data[corpus] = j(R"([{"chapter_data":[{"id":"s","words_data":[)"
                         R"({"word":"a","main_word":"A","frequency":4}]}]}])");
        const Json d = draft(corpus, 0, 0, "s", R"({"words":{"0":{"correct":true}}})");
        QSet<QString> applied;
        // The word is copied out because the data returned by the call is a temporary that ends
        // with this statement; a reference into it would dangle.
        const Json word = applyPracticeDataDrafts(
            data, snapshotOf({d}), applied)[corpus][0]["chapter_data"][0]["words_data"][0];
        EXPECT_EQ(word.contains("main_word"), std::string(corpus) == "179-538_corpus") << corpus;
        EXPECT_EQ(word.contains("frequency"), std::string(corpus) == "brimwell_listen_corpus")
            << corpus;
    }
}

struct RateCase {
    const char* name;
    const char* book;   // the chapter's sections
    const char* extra;  // draft fields for section 0
    // Both expected rates are JSON text: "\"25.00\"" with its quotes is a string, while a bare 70
    // is a number that was left as it stood.
    const char* expectedSectionRate;
    const char* expectedChapterRate;
};

// Readable, stable test names.
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class ChapterRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(ChapterRateTest, RecomputesTheChapterRateUnlessTheDraftHasBothRates) {
    const RateCase& c = GetParam();
    Json chapter = Json::object();
    // The value "old" marks a chapter rate that nothing has replaced, which the last case relies
    // on.
    chapter["chapter_correct_rate"] = "old";
    chapter["chapter_data"] = j(c.book);
    const Json data = bookData(listOf(chapter));
    // The sections of these cases have no ids, so the empty test id makes the draft address
    // section 0 by its index.
    Json d = draft("book", 0, 0, "", c.extra);
    QSet<QString> applied;
    const Json result = applyPracticeDataDrafts(data, snapshotOf({d}), applied);
    EXPECT_EQ(text(result["book"][0]["chapter_data"][0]["correct_rate"]), c.expectedSectionRate)
        << c.name;
    EXPECT_EQ(text(result["book"][0]["chapter_correct_rate"]), c.expectedChapterRate) << c.name;
}

// In the first case true and "yes" count as correct and the draft's 0 does not, which gives 2 / 3
// = 66.67. In the fraction case the stored "0.5" is read as 50 %, so the chapter again gets (4 x
// 25 + 6 x 50) / 10 = 40.00. With both rates given, 90 and 12.5 are taken as they are, although
// the single correct word would compute to 100.00. A section without word data keeps its stored 70
// unformatted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterRateTest,
    ::testing::Values(
        RateCase{"two of three", R"([{"words_data":[{"correct":true},{"correct":"yes"},{}]}])",
                 R"({"chapter_correct_rate":null,"words":{"2":{"correct":0}}})", R"("66.67")",
                 R"("66.67")"},
        // (4 x 25 + 6 x 50) / 10
        RateCase{"weighted by words",
                 R"([{"words_data":[{"correct":true},{},{},{}]},)"
                 R"({"words_number":6,"correct_rate":50}])",
                 R"({"chapter_correct_rate":null,"words":{"1":{"correct":false}}})", R"("25.00")",
                 R"("40.00")"},
        RateCase{"stored fraction",
                 R"([{"words_data":[{"correct":true},{},{},{}]},)"
                 R"({"words_number":6,"correct_rate":"0.5"}])",
                 R"({"chapter_correct_rate":null})", R"("25.00")", R"("40.00")"},
        RateCase{"both rates given", R"([{"words_data":[{"correct":true}]}])",
                 R"({"chapter_correct_rate":"12.5","test_state":{"correct_rate":"90"}})", R"("90")",
                 R"("12.5")"},
        // Only the chapter rate: the sections decide.
        RateCase{"only the chapter rate", R"([{"words_data":[{"correct":true}]}])",
                 R"({"chapter_correct_rate":"12.5"})", R"("100.00")", R"("100.00")"},
        // Nothing to compute from: the draft's rate, else the chapter keeps its own.
        RateCase{"no words anywhere", R"([{"words_number":3,"correct_rate":70}])",
                 R"({"chapter_correct_rate":"12.5"})", "70", R"("12.5")"},
        RateCase{"no rate at all", R"([{"words_number":3,"correct_rate":70}])",
                 R"({"chapter_correct_rate":null})", "70", R"("old")"}),
    caseName<RateCase>);

TEST(ApplyPracticeDataDraftsTest, OnePercentStaysOnePercentInTheChapter) {
    // GIVEN a section of 100 words of which the draft makes exactly one correct
    Json words = Json::array();
    // All words start as false, so the draft's single correct answer gives exactly 1 / 100.
    for (int i = 0; i < 100; ++i) {
        words.push_back(j(R"({"correct":false})"));
    }
    Json section = Json::object();
    section["words_data"] = words;
    const Json data = bookData(listOf(chapterWith(listOf(section))));
    const Json d =
        draft("book", 0, 0, "", R"({"chapter_correct_rate":null,"words":{"0":{"correct":true}}})");
    QSet<QString> applied;
    const Json result = applyPracticeDataDrafts(data, snapshotOf({d}), applied);
    // THEN the computed rate of 1 % is not read back as a fraction
    EXPECT_EQ(result["book"][0]["chapter_data"][0]["correct_rate"], "1.00");
    // A stored "0.5" stands for 50 %, so 1 is the doubtful value: taken as a fraction, the
    // section's "1.00" would make the chapter 100.00.
    EXPECT_EQ(result["book"][0]["chapter_correct_rate"], "1.00");
}

// Both drafts address the same book, which starts out as text. The second must work on the parsed
// result of the first; if it parsed the original text again, the answer "a" in section 0 would be
// lost.
TEST(ApplyPracticeDataDraftsTest, LaterDraftsSeeEarlierOnesAndTextBooksAreRead) {
    Json data = givenBook();
    data["book"] = jsonDump(data["book"]);  // a legacy book stored as JSON text
    const Json first = draft("book", 0, 0, "s0", R"({"words":{"0":{"input_value":"a"}}})");
    const Json second = draft("book", 0, 2, "s2", R"({"words":{"1":{"input_value":"b"}}})");
    QSet<QString> applied;
    const Json result = applyPracticeDataDrafts(data, snapshotOf({first, second}), applied);
    // This has to hold before sectionAt indexes into the book, since a book that is still a string
    // cannot be indexed by position.
    ASSERT_TRUE(result["book"].is_array());
    EXPECT_EQ(sectionAt(result, 0)["words_data"][0]["input_value"], "a");
    EXPECT_EQ(sectionAt(result, 2)["words_data"][1]["input_value"], "b");
    EXPECT_EQ(applied.size(), 2);
}

TEST(ApplyPracticeDataDraftsTest, EmptySnapshotOrUnknownBookLeavesTheDataAlone) {
    QSet<QString> applied;
    EXPECT_EQ(
        text(applyPracticeDataDrafts(givenBook(), PracticeDataDraftSnapshot::empty(), applied)),
        text(givenBook()));
    // One draft names a book that the data does not have, the other chapter 4 of a book with one
    // chapter. Neither may create the missing place.
    const Json elsewhere = draft("other", 0, 0, "", R"({"words":{"0":{"input_value":"a"}}})");
    const Json outside = draft("book", 4, 0, "", R"({"words":{"0":{"input_value":"a"}}})");
    EXPECT_EQ(text(applyPracticeDataDrafts(givenBook(), snapshotOf({elsewhere, outside}), applied)),
              text(givenBook()));
    // The same set went through both calls, so this covers the empty snapshot as well as the two
    // drafts without a target.
    EXPECT_TRUE(applied.isEmpty());
}

TEST(ApplyPracticeDataDraftToSectionTest, TakesTheDraftRateWithoutRecomputing) {
    // GIVEN a section read of the book's chapter
    const Json sectionData = {{"chapter", givenBook()["book"][0]}, {"corpus_info", "info"}};
    const Json d = draft("book", 0, 1, "s1",
                         R"({"chapter_correct_rate":null,"words":{"0":{"correct":true}}})");
    const PracticeDataDraftSnapshot snapshot = snapshotOf({d});
    // WHEN the draft is applied without a chapter rate
    const Json result = applyPracticeDataDraftToSection(sectionData, snapshot, "book|0|1|s1");
    // THEN the section changes, the chapter rate is not computed, the rest stays
    EXPECT_EQ(result["chapter"]["chapter_data"][1]["correct_rate"], "33.33");
    EXPECT_FALSE(result["chapter"].contains("chapter_correct_rate"));
    EXPECT_EQ(result["corpus_info"], "info");

    Json withRate = d;
    withRate["chapter_correct_rate"] = "55";
    const Json rated =
        applyPracticeDataDraftToSection(sectionData, snapshotOf({withRate}), "book|0|1|s1");
    // A rate that the draft does carry is copied as given, without being formatted to two
    // decimals.
    EXPECT_EQ(rated["chapter"]["chapter_correct_rate"], "55");

    // The snapshot has no draft under this key, so the section read comes back unchanged.
    EXPECT_EQ(text(applyPracticeDataDraftToSection(sectionData, snapshot, "book|0|0|s0")),
              text(sectionData));
}

// The completed flag is the exception to newer values winning: once true on either side it stays
// true, while practice inside test_state may go back from true to false.
TEST(PracticeDataDraftMergeTest, MergesWordsAndMapsAndNeverReopensACompletedSection) {
    // GIVEN a persisted completed draft and a newer in-process draft of the same section
    Json older = draft("book", 0, 0, "s",
                       R"({"completed":true,"word_index":3,)"
                       R"("test_state":{"record_time":"r","practice":true},)"
                       R"("words":{"0":{"input_value":"a","correct":true},"1":{"correct":false}},)"
                       R"("word_ids":{"0":"w0"}})");
    const Json newer = draft("book", 0, 0, "s",
                             R"({"word_index":4,"test_state":{"practice":false},)"
                             R"("words":{"0":{"input_value":"b"},"2":{"input_value":"c"}},)"
                             R"("word_ids":{"2":"w2"}})");
    // WHEN the newer one is merged onto the older one
    mergePracticeDataDraftInPlace(older, newer);
    // THEN words merge field by field, maps key by key, and the section stays completed
    EXPECT_EQ(older["word_index"], 4);
    EXPECT_EQ(older["completed"], true);
    // Word 0 takes the newer input_value "b" but keeps its correct flag, word 1 is absent from the
    // newer draft and stays, and word 2 is added.
    EXPECT_EQ(text(older["words"]),
              R"({"0":{"input_value":"b","correct":true},"1":{"correct":false},)"
              R"("2":{"input_value":"c"}})");
    EXPECT_EQ(text(older["test_state"]), R"({"record_time":"r","practice":false})");
    EXPECT_EQ(text(older["word_ids"]), R"({"0":"w0","2":"w2"})");

    // A newer completion is taken over as well.
    Json open = draft("book", 0, 0, "s");
    mergePracticeDataDraftInPlace(open, draft("book", 0, 0, "s", R"({"completed":true})"));
    EXPECT_EQ(open["completed"], true);
}

// The three JSON fields are source texts: older is merged with newer, and the result must print
// exactly as expected.
struct MergeCase {
    const char* name;
    const char* older;
    const char* newer;
    const char* expected;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class DraftMergeShapeTest : public ::testing::TestWithParam<MergeCase> {};

// The merge changes the older draft where it stands: every key keeps its place, a new one comes
// last, and a side that is not a map is replaced as a whole.
TEST_P(DraftMergeShapeTest, KeepsEachKeyWhereItStands) {
    const MergeCase& c = GetParam();
    Json older = j(c.older);
    mergePracticeDataDraftInPlace(older, j(c.newer));
    // Comparing the printed text, not just the values, is what catches a key that has moved.
    EXPECT_EQ(text(older), c.expected);
}

// In the field by field case word 0 goes from a=1, b=2 to a=9, b=2, c=3: a changes in place and c
// is appended. Word 2 comes after word 1 although the newer draft lists it first. An empty word in
// the newer draft is not a merge of nothing: it clears word 1. A null or a list given for a map
// replaces that map, but when the newer draft as a whole is a list, it is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DraftMergeShapeTest,
    ::testing::Values(
        MergeCase{
            "new keys come last in the newer order", R"({"a":1})",
            R"({"word_ids":{"0":"w"},"words":{"0":{"v":1}},"test_state":{"x":1},"b":2})",
            R"({"a":1,"word_ids":{"0":"w"},"words":{"0":{"v":1}},"test_state":{"x":1},"b":2})"},
        MergeCase{"words field by field and in place",
                  R"({"words":{"0":{"a":1,"b":2},"1":{"a":1}},"z":0})",
                  R"({"words":{"2":{"c":3},"0":{"c":3,"a":9}}})",
                  R"({"words":{"0":{"a":9,"b":2,"c":3},"1":{"a":1},"2":{"c":3}},"z":0})"},
        MergeCase{"a word that is empty or no map is replaced",
                  R"({"words":{"0":{},"1":{"a":1},"2":5,"3":{"a":1}}})",
                  R"({"words":{"0":{"a":1},"1":{},"2":{"a":1},"3":"t"}})",
                  R"({"words":{"0":{"a":1},"1":{},"2":{"a":1},"3":"t"}})"},
        MergeCase{"words that are no map on either side", R"({"words":[1],"z":0,"word_ids":null})",
                  R"({"word_ids":{"1":"w"},"words":{"1":{"p":true}}})",
                  R"({"words":{"1":{"p":true}},"z":0,"word_ids":{"1":"w"}})"},
        MergeCase{"a newer side that is no map replaces the map",
                  R"({"words":{"0":{"a":1}},"test_state":{"x":1},"word_ids":{"0":"w"}})",
                  R"({"words":null,"test_state":"s","word_ids":[]})",
                  R"({"words":null,"test_state":"s","word_ids":[]})"},
        MergeCase{"maps key by key", R"({"test_state":{"x":1,"y":2},"word_ids":{"0":"a"}})",
                  R"({"test_state":{"y":3,"z":4},"word_ids":{"1":"b","0":"c"}})",
                  R"({"test_state":{"x":1,"y":3,"z":4},"word_ids":{"0":"c","1":"b"}})"},
        MergeCase{"completion stays in its place", R"({"completed":true,"word_index":1})",
                  R"({"word_index":2,"completed":false})", R"({"completed":true,"word_index":2})"},
        MergeCase{"a newer side that is no map changes nothing", R"({"a":1})", R"([1])",
                  R"({"a":1})"},
        MergeCase{"an older side that is no map is replaced", R"([1])", R"({"a":1})",
                  R"({"a":1})"}),
    caseName<MergeCase>);

// The output has a key order of its own, whatever the input order was. In input_history a missing
// p is written as null while a missing r is left out, unknown keys such as x are dropped, and the
// entry 7, being no object, disappears.
TEST(PracticeDataDraftTest, CompactStateKeepsOnlyTheDraftFields) {
    const Json state = j(R"({"status":1,"time":"t","input_history":[{"v":"a","t":1,"x":0},)"
                         R"({"t":2,"v":"b","p":1,"r":true},7],"show_words":[{"letter":"a","x":1}],)"
                         R"("practiced":true})");
    EXPECT_EQ(text(compactPracticeWordState(state)),
              R"({"practiced":true,"input_history":[{"t":1,"v":"a","p":null},)"
              R"({"t":2,"v":"b","p":1,"r":true}],"show_words":[{"letter":"a"}],"time":"t"})");
    // A history that is no list is left out entirely instead of being stored as an empty one.
    EXPECT_FALSE(compactPracticeWordState(j(R"({"input_history":"x"})")).contains("input_history"));
    // A correct_rate of null is kept, so a key that is present with null stays distinct from one
    // that is absent.
    EXPECT_EQ(text(practiceDataDraftTestState(j(R"({"x":1,"correct_rate":null,"practice":true})"))),
              R"({"practice":true,"correct_rate":null})");
}

}  // namespace
}  // namespace corvanta
