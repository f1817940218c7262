// The five plan fields as a save writes them and as the restore reads them back.

#include <gtest/gtest.h>

#include "pages/learning_plan/learning_plan_language.h"
#include "pages/learning_plan/session/learning_plan_state.h"

namespace corvanta {
namespace {

// The fixed counts of 3, 30 and 900 come back in the expected rows as corpus_number, words_number
// and char_number. The category is the first tag, or empty without tags.
PlanBook book(const char* id, const char* label, const char* kind, QStringList tags = {}) {
    PlanBook b;
    b.id = id;
    b.label = label;
    b.kind = kind;
    b.tags = tags;
    b.category = tags.isEmpty() ? QString() : tags.first();
    b.language = "english";
    b.sectionCount = 3;
    b.wordCount = 30;
    b.charCount = 900;
    return b;
}

// A planned word book, a personal article book, a stored plan of a book this device does not
// know, an entry written by the listening pages and one by an older save.
class PlanSave : public ::testing::Test {
protected:
    // The state and the stored map overlap only in part: cet4 is in both, novel only in the state,
    // and other, foreign and listen_1 only in the map. A save that simply replaced the map, or one
    // that left old rows alone, would show up in the expected texts.
    void SetUp() override {
        state.books = {book("cet4", "CET-4", "vocabulary", {"exam", "core"}),
                       book("novel", "Novel", "article")};
        state.plans = {SavedPlan("cet4", 2, 1, QDateTime(QDate(2025, 3, 1), QTime(8, 0)), {},
                                 std::nullopt, {})};
        state.personalBooks = {state.books[1]};
        state.currentBook = state.books[0];
        // The map has no cet4 key, so these online chapters are the only ones the save can take
        // for it.
        state.onlineCorpusData["cet4"] = Json::parse(R"([{"chapter_data": [{"id": "s1"}]}])");
        data = Json::parse(R"({
            "corpus_info": [
                {"corpus_name": "review_corpus", "type": "info"},
                {"corpus_name": "cet4", "corpus_label": "old"},
                {"name": "foreign", "corpus_label": "F"},
                "not a map"],
            "article_corpus_info": [{"corpus_name": "listen_1", "type": "article"}],
            "learning_plans": {"version": 1, "book_order": ["other"], "plans": [
                {"book_id": "other", "daily_sections": 0.5, "completed_sections": 0,
                 "start_date": "2025-01-02", "section_order": [], "start_section_key": null,
                 "filtered_section_keys": []}]},
            "personal_book_ids": ["gone"],
            "gone": [{"chapter_data": [{"id": "g1"}]}],
            "review_data": {"kept": true}})");
    }

    LearningPlanState state;
    Json data;
};

TEST_F(PlanSave, writesThePlanFieldsInTheirOrderAndKeepsForeignEntries) {
    // The last argument lists the books the user removed; their chapters are deleted from the map.
    learningPlanFeatureApplySave(state, data, {"gone"});

    // Compared as text, so that key order counts as well. The stored plan of other stays in front,
    // and cet4 and novel follow in the order. The plan's time of 08:00 is lost because only the
    // date is written, and a whole target is written as 2, not 2.0.
    EXPECT_EQ(jsonDump(data["learning_plans"]),
              R"({"version":1,"book_order":["other","cet4","novel"],"plans":[)"
              R"({"book_id":"other","daily_sections":0.5,"completed_sections":0,)"
              R"("start_date":"2025-01-02","section_order":[],"start_section_key":null,)"
              R"("filtered_section_keys":[]},)"
              R"({"book_id":"cet4","daily_sections":2,"completed_sections":1,)"
              R"("start_date":"2025-03-01","section_order":[],"start_section_key":null,)"
              R"("filtered_section_keys":[]}]})");
    // The entry that is not a map is dropped, while the map without corpus_name is kept as it was.
    // The review row is rewritten in full and the missing personal row is added at the end. The
    // cet4 row keeps its place but takes its label from the state, "CET-4" instead of "old", and
    // its two tags are also joined into one text.
    EXPECT_EQ(jsonDump(data["corpus_info"]),
              R"([{"corpus_name":"review_corpus","corpus_label":"复习计划","language":"brimwell",)"
              R"("words_number":0,"char_number":0,"corpus_number":"","tag":"","selected":false,)"
              R"("disabled":false,"type":"info"},)"
              R"({"corpus_name":"cet4","corpus_label":"CET-4","language":"english",)"
              R"("words_number":30,"char_number":900,"corpus_number":3,"tag":"exam、core",)"
              R"("tags":["exam","core"],"abstract":"","selected":true,"disabled":true,)"
              R"("type":"vocabulary"},)"
              R"({"name":"foreign","corpus_label":"F"},)"
              R"({"corpus_name":"personal_corpus","corpus_label":"个人词库","language":"brimwell",)"
              R"("words_number":0,"char_number":0,"corpus_number":"","tag":"","selected":false,)"
              R"("disabled":false,"type":"info"}])");
    // The book's kind decides the list: novel is an article and lands here, in front of the
    // listening entry, which is passed through unchanged.
    EXPECT_EQ(jsonDump(data["article_corpus_info"]),
              R"([{"corpus_name":"novel","corpus_label":"Novel","language":"english",)"
              R"("words_number":30,"char_number":900,"corpus_number":3,"tag":"","tags":[],)"
              R"("abstract":"","selected":false,"disabled":false,"type":"article"},)"
              R"({"corpus_name":"listen_1","type":"article"}])");
    EXPECT_EQ(data["selected_corpus_name"], "cet4");
    // The ids are replaced rather than merged: "gone" was stored, but only novel is a personal
    // book in the state.
    EXPECT_EQ(data["personal_book_ids"], Json::parse(R"(["novel"])"));
    // The removed book's chapters go; the planned book takes the online chapters it lacked.
    EXPECT_FALSE(data.contains("gone"));
    EXPECT_EQ(data["cet4"], state.onlineCorpusData["cet4"]);
    EXPECT_EQ(data["review_data"], Json::parse(R"({"kept": true})"));
}

TEST_F(PlanSave, withoutPlansDropsTheSelectionAndEmptyPersonalIds) {
    state.plans.clear();
    state.personalBooks.clear();
    // The stored fields have to go as well as the state's lists, because a save carries over
    // stored plans it doesn't know, as the plan of other shows above.
    data.erase("learning_plans");
    data.erase("personal_book_ids");
    learningPlanFeatureApplySave(state, data, {});
    // Without plans the key is removed altogether, not stored as null or as an empty text.
    EXPECT_FALSE(data.contains("selected_corpus_name"));
    EXPECT_FALSE(data.contains("personal_book_ids"));
    // The two special rows are written even when nothing is planned, the review row first and the
    // personal row last.
    EXPECT_EQ(data["corpus_info"].front()["corpus_name"], "review_corpus");
    EXPECT_EQ(data["corpus_info"].back()["corpus_name"], "personal_corpus");
}

// A plan whose book id equals one of the map's own field names must not have its chapters stored
// under that key, or it would overwrite the user's review data.
TEST_F(PlanSave, neverWritesChaptersOverAReservedField) {
    state.plans.append(SavedPlan("review_data", 1, 0, QDateTime::currentDateTime(), {},
                                 std::nullopt, {}));
    state.onlineCorpusData["review_data"] = Json::array({Json::object()});
    // The array is empty while the online copy holds one element, so any copying would show in the
    // comparison.
    data["review_data"] = Json::array();
    learningPlanFeatureApplySave(state, data, {});
    EXPECT_EQ(data["review_data"], Json::array());
}

// Each field has a wrong shape: a text for the plans and for the ids, a number among the rows, and
// a map where a list belongs. None of them may throw.
TEST(PlanRestore, malformedFieldsRestoreToTheKnownBooks) {
    LearningPlanState state;
    state.books = {book("a", "A", "vocabulary"), book("b", "B", "vocabulary")};
    const Json data = Json::parse(R"({
        "learning_plans": "broken", "personal_book_ids": "a",
        "corpus_info": [3, {"corpus_name": "b"}, {"corpus_name": "review_corpus"}],
        "article_corpus_info": {"corpus_name": "a"}})");
    // Also fills the book order. b comes first because a readable row names it, and a follows as a
    // known book without a row; the special review_corpus is skipped. With no usable plan or id,
    // both known books count as personal.
    learningPlanFeatureRestorePersonalBooks(state, data);
    EXPECT_TRUE(learningPlanFeaturePlansFromCorpusData(data).isEmpty());
    EXPECT_EQ(state.bookOrder, QStringList({"b", "a"}));
    ASSERT_EQ(state.personalBooks.size(), 2);
    EXPECT_EQ(state.personalBooks[0].id, "b");
}

TEST(PlanRestore, bookOrderDropsUnknownAndSpecialIds) {
    LearningPlanState state;
    state.books = {book("a", "A", "vocabulary")};
    const Json data = Json::parse(R"({"learning_plans": {"book_order":
        ["ghost", "review_corpus", " a ", "a"], "plans": [{"book_id": "p"}, 4]}})");
    // ghost is unknown, review_corpus is special, and " a " is trimmed so that the second a is a
    // duplicate. p is unknown to the state as well, but it stays because a stored plan uses it;
    // the 4 in the plan list is skipped.
    learningPlanFeatureRestoreBookOrder(state, data);
    EXPECT_EQ(state.bookOrder, QStringList({"a", "p"}));
}

// Six rows go in and three books come out: the special name, the name of a map field and the blank
// name are skipped.
TEST(PracticeDataBooks, readsConfiguredRowsAndSkipsReservedIds) {
    const Json data = Json::parse(R"({
        "corpus_info": [{"corpus_name": "personal_corpus"}, {"corpus_name": "learning_plans"},
                        {"corpus_name": " cet4 ", "corpus_label": "CET-4", "tag": "exam,core",
                         "corpus_number": "2", "words_number": 20, "language": "en_US"},
                        {"corpus_name": "  "}],
        "article_corpus_info": [{"corpus_name": "novel", "type": "BOOK"},
                                {"corpus_name": "talk", "type": "listening"}],
        "cet4": [{"chapter_data": [{}, {}, {}]}]})");
    QList<PlanBook> books;
    learningPlanFeatureAppendCorpusBooksFromData(books, data);
    ASSERT_EQ(books.size(), 3);
    EXPECT_EQ(books[0].id, "cet4");
    // The row says "2", but three sections are stored under cet4, and the stored chapters win over
    // the row's number.
    EXPECT_EQ(books[0].sectionCount, 3);
    EXPECT_EQ(books[0].wordCount, 20);
    EXPECT_EQ(books[0].tags, QStringList({"exam", "core"}));
    // The language code en_US is mapped to the name the plan pages use.
    EXPECT_EQ(books[0].language, "english");
    // The type is matched without regard to case, and "listening" in the article list is read as
    // an article.
    EXPECT_EQ(books[1].kind, "book");
    EXPECT_EQ(books[2].kind, "article");
    EXPECT_EQ(books[2].colorSeed, ColorSeed::purple);
}

// The personal list has two entries, one with a blank word and one with an empty text, so it
// counts as having no words and is left out. The review list is stored as JSON inside a text and
// has to be decoded first.
TEST(PracticeDataBooks, priorityEntriesNeedWordsAndCountReviewSectionsById) {
    const Json data = Json::parse(R"({
        "personal_corpus": [{"chapter_data": [{"words_data": [{"word": " "}, {"text": ""}]}]}],
        "review_corpus": "[{\"chapter_data\": [{}, {\"id\": \"r1\", \"words_number\": 12}]}]"})");
    const QList<PlanDictationEntry> entries = learningPlanFeaturePriorityDictationEntries(data);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].book.id, "review_corpus");
    // The count comes from the section's own words_number, as it lists no words itself.
    EXPECT_EQ(entries[0].book.wordCount, 12);
    // The first section has no id and is passed over, but it still holds its position, so r1 is at
    // index 1 and not 0.
    EXPECT_EQ(entries[0].sectionIndex, 1);
}

}  // namespace
}  // namespace corvanta
