#include <gtest/gtest.h>

#include <cmath>

#include "review_plan_test_support.h"

namespace corvanta {
namespace {

using namespace testing;

class ReviewStateTest : public ::testing::Test {
protected:
    ReviewPlanFixture f;
};

TEST_F(ReviewStateTest, PracticeDataWithoutReviewFieldsLoadsEmptyAndSavesNothing) {
    // GIVEN practice data with a book but no review fields
    f.storage->data["book"] = bookOf(Json::array());
    // WHEN the light load runs
    const ReviewPlanState state = awaitValue(f.service().loadOnly(true));
    // THEN the state is empty and nothing was written
    EXPECT_TRUE(state.planTests().isEmpty());
    EXPECT_EQ(state.wrongWordsCount(), 0);
    EXPECT_EQ(*state.reviewData, Json::object());
    EXPECT_TRUE(f.storage->saves.empty());
}

TEST_F(ReviewStateTest, SaveStampsTheTimestampsAsTextByTheStoredTimestamp) {
    const qint64 now = f.second();
    const struct {
        Json stored;
        qint64 expected;
    } cases[] = {{Json(std::to_string(now + 10)), now + 11},
                 {Json(now + 10), now + 11},
                 {Json(std::to_string(now)), now + 1},
                 {Json(std::to_string(now - 5)), now},
                 {Json(), now},
                 {Json("soon"), now}};
    for (const auto& c : cases) {
        SCOPED_TRACE(jsonDump(c.stored));
        f.storage->data = Json::object();
        if (!c.stored.is_null()) {
            f.storage->data["timestamp"] = c.stored;
        }
        // WHEN a change is saved
        awaitValue(f.service().removeWordsFromPlan({"apple"}));
        // THEN both stamps are decimal texts, and the change goes to the cloud
        ASSERT_FALSE(f.storage->saves.empty());
        const Json& review = f.storage->saves.back()["review_data"];
        EXPECT_EQ(review["timestamp"], Json(std::to_string(now)));
        EXPECT_EQ(review["corpus_timestamp"], Json(std::to_string(c.expected)));
        EXPECT_TRUE(f.storage->saveNotifies.back());
    }
}

TEST_F(ReviewStateTest, StatesCompareAsTheirSavedTextIgnoringTheTimestampsAndKeyOrder) {
    // Each case: review data and review book of two states, and whether they save the same.
    const struct {
        const char* name;
        const char* dataA;
        const char* dataB;
        const char* bookA;
        const char* bookB;
        bool same;
    } cases[] = {
        {"key order and stamps", R"({"timestamp":"1","corpus_timestamp":"2","w":[{"word":"a","id":"1"}],"x":{"b":1,"a":2}})",
         R"({"x":{"a":2,"b":1},"w":[{"id":"1","word":"a"}],"timestamp":"9"})",
         R"([{"chapter_name":"c","chapter_data":[]}])", R"([{"chapter_data":[],"chapter_name":"c"}])", true},
        {"a nested value", R"({"x":{"a":2}})", R"({"x":{"a":3}})", "[]", "[]", false},
        {"list order", R"({"w":["a","b"]})", R"({"w":["b","a"]})", "[]", "[]", false},
        {"a key more", R"({"x":{"a":1}})", R"({"x":{"a":1,"b":null}})", "[]", "[]", false},
        {"only stamps", R"({"timestamp":"1"})", "{}", "[]", "[]", true},
        {"the review book", "{}", "{}", R"([{"chapter_name":"c"}])", R"([{"chapter_name":"d"}])", false},
        // Numbers as written: an integer is no real, a real keeps its sign of zero.
        {"integer and real", R"({"n":1})", R"({"n":1.0})", "[]", "[]", false},
        {"zero signs", R"({"n":0.0})", R"({"n":-0.0})", "[]", "[]", false},
        {"text and number", R"({"n":"1"})", R"({"n":1})", "[]", "[]", false},
    };
    for (const auto& c : cases) {
        ReviewPlanState a{Json::object(), Json::parse(c.dataA), Json::parse(c.bookA)};
        ReviewPlanState b{Json::parse(R"({"other":1})"), Json::parse(c.dataB), Json::parse(c.bookB)};
        EXPECT_EQ(ReviewPlanService::sameReviewState(a, b), c.same) << c.name;
        EXPECT_EQ(ReviewPlanService::sameReviewState(b, a), c.same) << c.name;
    }
    // The kinds of integer and what is written as null, which JSON text alone cannot tell.
    ReviewPlanState u{Json::object(), Json{{"n", 5u}, {"m", std::nan("")}}, Json::array()};
    ReviewPlanState s{Json::object(), Json{{"n", 5}, {"m", nullptr}}, Json::array()};
    EXPECT_TRUE(ReviewPlanService::sameReviewState(u, s));
    // Broken UTF-8 is written with replacements: two broken texts can save alike.
    ReviewPlanState x{Json::object(), Json{{"t", std::string("a\xff")}}, Json::array()};
    ReviewPlanState y{Json::object(), Json{{"t", std::string("a\xfe")}}, Json::array()};
    EXPECT_EQ(ReviewPlanService::sameReviewState(x, y),
              jsonDump(x.reviewData) == jsonDump(y.reviewData));
}

TEST_F(ReviewStateTest, AStateComparesWithTheFieldsItWasReadFrom) {
    // GIVEN stored review fields with a list element that is no map
    ReviewPlanState state;
    state.corpus = SharedJson(Json::parse(
        R"({"review_data":{"timestamp":"1","w":[1]},"review_corpus":[7,{"chapter_name":"c"}]})"));
    state.reviewData = Json::parse(R"({"w":[1],"timestamp":"2"})");
    state.reviewCorpus = Json::parse(R"([{"chapter_name":"c"}])");
    // THEN the state as read is unchanged, and any change to it is seen
    EXPECT_TRUE(ReviewPlanService::unchangedSinceRead(state));
    state.reviewCorpus.edit().push_back(Json::object());
    EXPECT_FALSE(ReviewPlanService::unchangedSinceRead(state));
    state.reviewCorpus.edit().erase(1);
    state.reviewData.edit()["w"].push_back(2);
    EXPECT_FALSE(ReviewPlanService::unchangedSinceRead(state));
    // A stored review data that is no map reads as an empty one.
    ReviewPlanState empty;
    empty.corpus = SharedJson(Json::parse(R"({"review_data":[1]})"));
    EXPECT_TRUE(ReviewPlanService::unchangedSinceRead(empty));
}

Json practicedRecord(const char* corpus, const char* id, int chapter, int test,
                     const char* label = "old label") {
    Json record = Json::object();
    record["id"] = id;
    record["corpus_name"] = corpus;
    record["corpus_label"] = label;
    record["chapter_index"] = chapter;
    record["test_index"] = test;
    record["name"] = "Section";
    record["chapter_name"] = "Chapter";
    record["review_days"] = Json::object();
    return record;
}

TEST_F(ReviewStateTest, LightLoadPrunesRecordsWithoutSourceAndRelabelsWithoutCloudNotice) {
    // GIVEN records of a present book, a deleted book, a blank book and the review book, and
    // labels from the book info and the book index
    f.storage->data["book"] = bookOf(Json::parse(R"([{"id":"s1","name":"Section"}])"));
    f.storage->data["corpus_info"] =
        Json::parse(R"([{"corpus_name":"book","corpus_label":"My Book"},{"corpus_name":"gone","corpus_label":"GONE "}])");
    f.storage->bookLabels = {{"book", "Book From Index"}, {"other", " OTHER "}};
    Json records = Json::array();
    records.push_back(practicedRecord("book", "s1", 0, 0));
    records.push_back(practicedRecord("gone", "s1", 0, 0));
    records.push_back(practicedRecord(" ", "", 0, 0));
    records.push_back(practicedRecord("review_corpus", "20240310", 0, 0));
    f.storage->data["review_data"] = Json::object();
    f.storage->data["review_data"]["practiced_test"] = records;
    f.storage->data["review_data"]["kept_unknown"] = Json::parse(R"({"z":1,"a":[1.5,"2"]})");
    // WHEN the light load runs
    const ReviewPlanState state = awaitValue(f.service().loadOnly(false));
    // THEN only the present and the blank book's records stay, the index label wins, and the
    // save carries no cloud notice and keeps unknown keys as they were
    const Json& kept = (*state.reviewData)["practiced_test"];
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]["corpus_label"], "Book From Index");
    EXPECT_EQ(kept[1]["corpus_name"], " ");
    ASSERT_EQ(f.storage->saves.size(), 1u);
    EXPECT_FALSE(f.storage->saveNotifies.front());
    EXPECT_EQ(jsonDump(f.storage->data["review_data"]["kept_unknown"]), R"({"z":1,"a":[1.5,"2"]})");
    // A second load finds nothing to change.
    awaitValue(f.service().loadOnly(false));
    EXPECT_EQ(f.storage->saves.size(), 1u) << jsonDump(f.storage->saves.back());
}

TEST_F(ReviewStateTest, LabelEqualToItsNameApartFromCaseIsNeverWritten) {
    f.storage->data["book"] = bookOf(Json::parse(R"([{"id":"s1"}])"));
    f.storage->bookLabels = {{"book", " BOOK "}};
    f.storage->data["review_data"]["practiced_test"] = Json::array();
    f.storage->data["review_data"]["practiced_test"].push_back(practicedRecord("book", "s1", 0, 0, "Label"));
    awaitValue(f.service().loadOnly(false));
    EXPECT_TRUE(f.storage->saves.empty());
    // A failing book index leaves the labels of the book info.
    f.storage->bookIndexFails = true;
    f.storage->data["corpus_info"] = Json::parse(R"([{"corpus_name":"book","label":"Info Label"}])");
    const ReviewPlanState state = awaitValue(f.service().loadOnly(false));
    EXPECT_EQ((*state.reviewData)["practiced_test"][0]["corpus_label"], "Info Label");
}

TEST_F(ReviewStateTest, SourceSectionIsFoundByPositionWhenNamesAgreeOrByIdAnywhere) {
    ReviewPlanState state;
    state.corpus.edit()["book"] = Json::parse(R"([
        {"chapter_name":"Ch1","chapter_data":[{"name":"Plain","chapter_name":"Ch1"},{"id":"moved","name":"Moved"}]},
        {"chapter_name":"Ch2","chapterData":[{"id":"deep","name":"Deep"}]}])");
    const struct {
        const char* name;
        const char* record;
        const char* found;  // the section's name, or "" for none
    } cases[] = {
        {"positional legacy", R"({"corpus_name":"book","chapter_index":0,"test_index":0,"name":"Plain","chapter_name":"Ch1"})", "Plain"},
        {"positional id", R"({"corpus_name":" book ","id":"0:0","chapter_index":0,"test_index":0})", "Plain"},
        {"name contradicts", R"({"corpus_name":"book","chapter_index":0,"test_index":0,"name":"Other"})", ""},
        {"chapter contradicts", R"({"corpus_name":"book","chapter_index":0,"test_index":0,"chapter_name":"Ch9"})", ""},
        {"id found after a move", R"({"corpus_name":"book","id":"deep","chapter_index":0,"test_index":0})", "Deep"},
        {"id at its place", R"({"corpus_name":"book","id":"moved","chapter_index":0,"test_index":1})", "Moved"},
        {"unknown id", R"({"corpus_name":"book","id":"none","chapter_index":5,"test_index":0})", ""},
        {"no such book", R"({"corpus_name":"gone","chapter_index":0,"test_index":0})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = ReviewPlanService::sourceTestForPracticedTest(state, Json::parse(c.record));
        EXPECT_EQ(source ? QString::fromStdString((*source)["name"]) : QString(), QString(c.found));
    }
}

TEST_F(ReviewStateTest, AutoMarkMarksADayOnlyWhenEveryStillWrongWordWasAnsweredThatDay) {
    const qint64 day = localSecond(QDate(2024, 3, 9), QTime(23, 30));
    const qint64 nextDay = localSecond(QDate(2024, 3, 10), QTime(0, 30));
    // GIVEN a section whose wrong words were answered on 9 March (one right word later)
    Json words = Json::array();
    words.push_back(answeredWord("a", false, day));
    words.push_back(answeredWord("b", false, day));
    words.push_back(answeredWord("c", true, nextDay));
    f.storage->data["book"] = bookOf(Json::parse("[]"));
    f.storage->data["book"][0]["chapter_data"].push_back(sectionOf(words));
    Json record = practicedRecord("book", "s1", 0, 0);
    record["review_days"] = Json::parse(R"({"20240309":{"practiced":false},"20240310":{"practiced":"0"},"2024039":{"practiced":false},"20240311":{}})");
    f.storage->data["review_data"]["practiced_test"] = Json::array();
    f.storage->data["review_data"]["practiced_test"].push_back(record);
    // WHEN the light load marks reviewed days
    const ReviewPlanState state = awaitValue(f.service().loadOnly(true));
    // THEN only 9 March is marked: the right word's day does not count, short keys never do
    const Json& days = (*state.reviewData)["practiced_test"][0]["review_days"];
    EXPECT_EQ(days["20240309"]["practiced"], true);
    EXPECT_EQ(days["20240310"]["practiced"], "0");
    EXPECT_EQ(days["2024039"]["practiced"], false);
    EXPECT_EQ(days["20240311"], Json::object());
    // Without marking allowed nothing changes.
    f.storage->saves.clear();
    f.storage->data["review_data"]["practiced_test"][0] = record;
    awaitValue(f.service().loadOnly(false));
    EXPECT_TRUE(f.storage->saves.empty());
}

TEST(ReviewDayStatusTest, StatusFollowsPractisedSectionsAndToday) {
    const QDate today(2024, 3, 10);
    using S = ReviewPlanFeatureReviewDayStatus;
    const struct {
        const char* key;
        int sections;
        int practiced;
        S status;
    } cases[] = {{"20240309", 0, 0, S::none},    {"20240309", 3, 3, S::completed},
                 {"20240309", 3, 2, S::missed},  {"20240310", 3, 2, S::pending},
                 {"20240311", 1, 0, S::pending}, {"soon", 1, 0, S::missed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ((ReviewPlanFeatureDayReviewSummary{c.key, 5, c.sections, c.practiced}.status(today)),
                  c.status);
    }
}

TEST_F(ReviewStateTest, RoundTripOfASampleKeepsEveryNumberForm) {
    // GIVEN review data as another client stored it: text stamps, an integer and a text
    // correct rate, reals, unknown keys in their order
    const qint64 start = f.second() - 3600;
    const std::string sample = R"({"wrong_words":[{"word":"apple","phonetic":"","audio_src":"","trans_str":"","correct_rate":0.5,"history_count":2,"wrong_count":1,"id":"w1","plan_start_time":)" +
                               std::to_string(start) + R"(,"plan_end_time":)" + std::to_string(start + 2592000) +
                               R"(,"last_time":)" + std::to_string(start) + R"(,"last_error_time":)" + std::to_string(start) +
                               R"(,"time":")" + std::to_string(start) + R"(","input_history":[],"input_value":"x","review_days":{"20240311":1},"zeta":1.0}],"filter_wrong_words":[],"practiced_test":[],"words_number":1,"timestamp":"1","corpus_timestamp":"2","future_key":{"b":2.25,"a":"7"}})";
    f.storage->data["review_data"] = Json::parse(sample);
    f.storage->data["review_corpus"] = Json::parse(R"([{"chapter_name":"c","chapter_data":[{"id":"20240311","words_data":[{"word":"apple","correct":true,"extra":3.0}],"words_number":1,"correct_rate":"66.67","custom":0}],"chapter_correct_rate":12.5,"chapter_words_number":1}])");
    // WHEN the full refresh rewrites it
    awaitValue(f.service().loadAndRefresh());
    ASSERT_FALSE(f.storage->saves.empty());
    const std::string review = jsonDump(f.storage->data["review_data"]);
    const std::string corpus = jsonDump(f.storage->data["review_corpus"]);
    // THEN every number keeps its form and unknown keys stay
    EXPECT_NE(review.find(R"("correct_rate":0.5)"), std::string::npos) << review;
    EXPECT_NE(review.find(R"("zeta":1.0)"), std::string::npos);
    EXPECT_NE(review.find(R"("future_key":{"b":2.25,"a":"7"})"), std::string::npos);
    EXPECT_NE(review.find(R"("time":")" + std::to_string(start) + "\""), std::string::npos);
    EXPECT_NE(corpus.find(R"("chapter_correct_rate":12.5)"), std::string::npos) << corpus;
    EXPECT_NE(corpus.find(R"("correct_rate":"66.67","custom":0)"), std::string::npos);
    EXPECT_NE(corpus.find(R"("extra":3.0)"), std::string::npos);
}

}  // namespace
}  // namespace corvanta
