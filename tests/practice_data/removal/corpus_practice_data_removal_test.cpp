/*
 * Checks how a book's traces leave the practice data, from removing the book itself down to its
 * calendar marks. The removal and clearing functions edit the JSON in place, so these tests parse
 * a document, call one function and compare what is left. The calendar function returns a changed
 * copy of the statistics instead. Clearing the stored calendar runs as a task through a writer
 * installed for the whole process, which that test puts in place and takes out again.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/practice_data/corpus_practice_data_removal.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

Json j(const std::string& text) {
    return Json::parse(text);
}

// Comparing dumped text also pins down key order, which a comparison of single values would miss.
std::string text(const Json& value) {
    return jsonDump(value);
}

// The removed book "old" (words "Apple" id a1 and "pear" id p1, section s1) beside review data
// that mixes its traces with those of the book "keep".
Json givenPracticeData() {
    // The padded names, the mixed case and the entries that are no objects are deliberate: they
    // show that matching trims and ignores case, and that odd entries survive.
    return j(R"({
        "selected_corpus_name":"old",
        "old":[{"chapter_data":[{"id":" s1 ","words_data":[
            {"id":"a1","word":" Apple ","input_history":[{"id":"h1"},"x"]},
            {"id":"p1","word":"pear"}]}]}, "junk"],
        "keep":[{"chapter_data":[{"id":"k1","words_data":[{"id":"k-apple","word":"apple"}]}]}],
        "review_data":{
            "other":1,
            "words_number":9,
            "wrong_words":[
                {"corpus_name":"old","id":"zz","word":"nothing"},
                {"corpus_name":"keep","id":"k-apple","word":"APPLE"},
                {"corpus_name":"keep","word":"pear"},
                {"corpus_name":"keep","id":"h1","word":"other"},
                {"corpus_name":"keep","id":"k2","word":"kiwi"},
                "raw"],
            "filter_wrong_words":[{"corpus_name":" old ","word":"plum"},{"corpus_name":"keep","id":"k3","word":"fig"}],
            "practiced_test":[{"corpus_name":"old","id":"x"},{"corpus_name":"keep","id":"s1"},
                              {"corpus_name":"keep","id":"k1"},5]},
        "review_corpus":[
            {"chapter_words_number":99,"chapter_data":[
                {"words_data":[{"corpus_name":"old","word":"w"}],"words_number":1},
                {"words_data":[{"corpus_name":"keep","id":"k-apple","word":"apple"},
                               {"corpus_name":"keep","word":"Pear"},
                               {"corpus_name":"keep","id":"k9","word":"plum"},
                               {"corpus_name":"keep","id":"k2","word":"kiwi"},
                               "raw"],"words_number":5},
                {"words_number":"3"},
                7]},
            {"chapter_data":[{"words_data":[{"corpus_name":"old","word":"z"}]}]},
            "raw chapter"]
    })");
}

TEST(RemoveCorpusPracticeDataTest, RemovesTheBookAndWhatItLeftInTheReviewData) {
    Json data = givenPracticeData();
    // The result holds the ids of the removed book's sections, trimmed, so " s1 " comes back as
    // "s1". The "junk" chapter adds nothing to it.
    const QSet<QString> sectionIds =
        LearningPlanPracticeData::removeCorpusPracticeData(data, "old");

    EXPECT_EQ(sectionIds, QSet<QString>{"s1"});
    EXPECT_FALSE(data.contains("old"));
    EXPECT_FALSE(data.contains("selected_corpus_name"));
    EXPECT_TRUE(data.contains("keep"));

    const Json& review = data["review_data"];
    // Removed: the book's own entry, a word without id sharing a text, an id from the
    // removed book's answer history. Kept: a word of another book that has its own id.
    EXPECT_EQ(text(review["wrong_words"]),
              R"([{"corpus_name":"keep","id":"k-apple","word":"APPLE"},)"
              R"({"corpus_name":"keep","id":"k2","word":"kiwi"},"raw"])");
    // The count is taken again from the list and does not trust the stored 9. Two words and the
    // "raw" entry remain, which makes 3, so entries that are no objects count too.
    EXPECT_EQ(review["words_number"], 3);
    // "plum" leaves because its book name " old " is trimmed before it is compared.
    EXPECT_EQ(text(review["filter_wrong_words"]),
              R"([{"corpus_name":"keep","id":"k3","word":"fig"}])");
    // The entry of "keep" with id "s1" leaves although its book stays, because s1 is the id of a
    // removed section. The bare 5 has no id to match and is kept.
    EXPECT_EQ(text(review["practiced_test"]), R"([{"corpus_name":"keep","id":"k1"},5])");
    EXPECT_EQ(review["other"], 1);
}

TEST(RemoveCorpusPracticeDataTest, ReviewBookKeepsOtherBooksWordsThatOnlyShareAText) {
    Json data = givenPracticeData();
    LearningPlanPracticeData::removeCorpusPracticeData(data, "old");
    // "apple" of "keep" has its own id and stays although the removed book has an "apple";
    // "Pear" (no id) and "plum" (text of a removed wrong word) leave; emptied sections and
    // chapters go, and the counts follow.
    EXPECT_EQ(text(data["review_corpus"]),
              R"([{"chapter_words_number":6,"chapter_data":[)"
              R"({"words_data":[{"corpus_name":"keep","id":"k-apple","word":"apple"},)"
              R"({"corpus_name":"keep","id":"k2","word":"kiwi"},"raw"],"words_number":3},)"
              R"({"words_number":"3"},7]},"raw chapter"])");
}

// The selection is dropped only when it names the removed book.
TEST(RemoveCorpusPracticeDataTest, OtherSelectedBookStays) {
    Json data = givenPracticeData();
    data["selected_corpus_name"] = "keep";
    LearningPlanPracticeData::removeCorpusPracticeData(data, "old");
    EXPECT_EQ(data["selected_corpus_name"], "keep");
}

// Without the book's own word list, the review book is matched by book name and by the texts of
// the wrong words just removed. "Fig" of "old" leaves the wrong words while "fig" of "keep" stays
// there, yet "FIG" then leaves the review book, even with an id, because it equals the removed
// text when case is ignored.
TEST(DeleteCorpusReviewDataTest, WithoutSourcesMatchesByBookAndRemovedWrongWordTexts) {
    Json data = j(R"({
        "review_data":{"wrong_words":[{"corpus_name":"old","word":"Fig"},{"corpus_name":"keep","word":"fig"}]},
        "review_corpus":[{"chapter_data":[{"words_data":[{"corpus_name":"keep","id":"k","word":"FIG"},
                                                          {"corpus_name":"keep","word":"date"}]}]}]
    })");
    LearningPlanPracticeData::deleteCorpusReviewData(data, "old");
    EXPECT_EQ(text(data["review_data"]["wrong_words"]), R"([{"corpus_name":"keep","word":"fig"}])");
    EXPECT_EQ(text(data["review_corpus"][0]["chapter_data"][0]["words_data"]),
              R"([{"corpus_name":"keep","word":"date"}])");
}

TEST(DeleteCorpusReviewDataTest, ReviewBookAloneGetsAnEmptyReviewData) {
    // A review book that is a list is enough to have an empty review_data object added after it.
    Json data = j(R"({"review_corpus":[]})");
    LearningPlanPracticeData::deleteCorpusReviewData(data, "old");
    EXPECT_EQ(text(data), R"({"review_corpus":[],"review_data":{}})");

    // Here both keys are present with the wrong type, a list and an object, and both come back
    // unchanged.
    Json nothing = j(R"({"review_data":[1],"review_corpus":{}})");
    LearningPlanPracticeData::deleteCorpusReviewData(nothing, "old");
    EXPECT_EQ(text(nothing), R"({"review_data":[1],"review_corpus":{}})");
}

TEST(ClearCorpusPracticeDataTest, KeepsTheBookAndIgnoresBlankNames) {
    Json data = givenPracticeData();
    // A name that is blank after trimming matches no book, so the whole document must stay as it
    // was.
    LearningPlanPracticeData::clearCorpusPracticeData(data, "  ");
    EXPECT_EQ(text(data), text(givenPracticeData()));

    // Clearing differs from removing: the book and its selection stay, while the review data is
    // cleaned in the same way, again going from 9 to 3 words.
    LearningPlanPracticeData::clearCorpusPracticeData(data, " old ");
    EXPECT_TRUE(data.contains("old"));
    EXPECT_EQ(data["selected_corpus_name"], "old");
    EXPECT_EQ(data["review_data"]["words_number"], 3);
}

TEST(ClearCorpusCalendarDaysTest, ClearsSectionMarksOfThatBookOnlyAndRestamps) {
    const Json statistics = j(R"({
        "version":3,"initialized":true,"corpus_data_timestamp":"100",
        "corpora":{
            "old":{"20240301":{"started_section_keys":["0:0"],"completed_section_keys":["0:0"],
                               "learned_word_keys":["old/s/id:1"],"reviewed_word_keys":["r"],
                               "pending_review_words":4,"practice_duration_seconds":30},
                   "20240302":"junk"},
            "keep":{"20240301":{"started_section_keys":["1:1"],"pending_review_words":2}}}
    })");
    // Section marks are emptied and pending reviews set to 0, but learned words, reviewed words
    // and practice time remain. A day that is no object passes through untouched.
    const Json cleared = clearCorpusCalendarDays(statistics, "old", " 200 ", 7);
    EXPECT_EQ(text(cleared["corpora"]["old"]["20240301"]),
              R"({"started_section_keys":[],"completed_section_keys":[],)"
              R"("learned_word_keys":["old/s/id:1"],"reviewed_word_keys":["r"],)"
              R"("pending_review_words":0,"practice_duration_seconds":30})");
    EXPECT_EQ(cleared["corpora"]["old"]["20240302"], "junk");
    EXPECT_EQ(text(cleared["corpora"]["keep"]), text(statistics["corpora"]["keep"]));
    // The new stamp is trimmed before it is stored, and the revision is added although the input
    // had none.
    EXPECT_EQ(cleared["corpus_data_timestamp"], "200");
    EXPECT_EQ(cleared["corpus_data_replacement_revision"], 7);

    // A blank stamp leaves the earlier "100" in place.
    EXPECT_EQ(clearCorpusCalendarDays(statistics, "old", " ", 8)["corpus_data_timestamp"], "100");
}

// Stands in for the statistics store and notes the names it is handed. The name is taken by value
// because a coroutine's body may run after the caller's string is gone.
class RecordingCalendarWriter final : public CorpusCalendarDataWriter {
public:
    QStringList cleared;
    QCoro::Task<void> clearCorpusCalendarData(QString corpusId) override {
        cleared.append(corpusId);
        co_return;
    }
};

TEST(ClearCorpusCalendarDataTest, GoesToTheInstalledStatisticsWriter) {
    // The test keeps its own shared pointer, so the record can still be read after the writer is
    // uninstalled.
    const auto writer = std::make_shared<RecordingCalendarWriter>();
    setCorpusCalendarDataWriter(writer);
    EXPECT_FALSE(
        test::awaitOutcome((LearningPlanPracticeData::clearCorpusCalendarData(" old ")))
            .error);
    EXPECT_FALSE(
        test::awaitOutcome((LearningPlanPracticeData::clearCorpusCalendarData("  ")))
            .error);
    // The padded name arrives trimmed, and the blank one never reaches the writer.
    EXPECT_EQ(writer->cleared, QStringList{"old"});

    // Without a statistics store it completes doing nothing.
    setCorpusCalendarDataWriter(nullptr);
    EXPECT_FALSE(
        test::awaitOutcome((LearningPlanPracticeData::clearCorpusCalendarData("old")))
            .error);
    // Still one entry, so the call made without a writer did not fall back to the earlier one.
    EXPECT_EQ(writer->cleared.size(), 1);
}

}  // namespace
}  // namespace corvanta
