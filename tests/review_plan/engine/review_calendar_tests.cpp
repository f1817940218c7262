/*
 * Checks the review calendar of practised sections: how a month's practice cycle gets its start,
 * how a refresh turns running cycles into records with review days, and how those records become
 * the columns and rows of a month. The tests set the fixture's clock, put JSON into its storage or
 * build a state in memory, then compare what the service returns or stores. Three of them share
 * the four records of calendarState and rely on their positions, 0 to 3. Dates are local Berlin
 * dates, so the expected keys depend on the zone set in the support header.
 */
#include <gtest/gtest.h>

#include "review_plan_test_support.h"

namespace corvanta {
namespace {

using namespace testing;

class ReviewCalendarTest : public ::testing::Test {
protected:
    ReviewPlanFixture f;

    // Returns a copy, so a record kept from one refresh is not altered by the next.
    Json records() const { return f.storage->data["review_data"]["practiced_test"]; }
};

TEST_F(ReviewCalendarTest, ACycleStartsWithTheFirstPracticeOfEachMonth) {
    Json section = Json::object();
    f.setNow(QDate(2024, 3, 5));
    EXPECT_TRUE(f.service().recordPracticeCycleStart(section));
    const Json march = section;
    EXPECT_EQ(march["review_cycle_month"], "202403");
    EXPECT_EQ(march["review_cycle_start_second"], f.second());
    // Practised again in March: the start never moves.
    f.setNow(QDate(2024, 3, 31), QTime(23, 59));
    EXPECT_FALSE(f.service().recordPracticeCycleStart(section));
    EXPECT_EQ(section, march);
    // On 1 April a new cycle starts.
    f.setNow(QDate(2024, 4, 1), QTime(0, 1));
    // Taken as Berlin time, 00:01 on 1 April is still 22:01 UTC on 31 March, so the month key has
    // to come from the local date.
    EXPECT_TRUE(f.service().recordPracticeCycleStart(section));
    EXPECT_EQ(section["review_cycle_month"], "202404");
    // A month without a start second starts again.
    Json stale = Json::parse(R"({"review_cycle_month":"202404","review_cycle_start_second":0})");
    // The month already matches the clock; the start second of 0 alone makes the cycle count as
    // unrecorded.
    EXPECT_TRUE(f.service().recordPracticeCycleStart(stale));
}

TEST_F(ReviewCalendarTest, RefreshRecordsRunningCyclesAndANewMonthReplacesTheOldRecord) {
    // GIVEN a section whose March cycle is recorded, and a section practised 31 days ago
    f.setNow(QDate(2024, 4, 2));
    // Noon leaves room for the clock change of 31 March: 15 days of 86400 seconds end at 13:00 on
    // 4 April, still the expected date.
    const qint64 marchStart = localSecond(QDate(2024, 3, 20));
    Json sections = Json::array();
    Json practised = Json::parse(R"({"id":"s1","name":"One","words_number":3})");
    practised["review_cycle_month"] = "202403";
    practised["review_cycle_start_second"] = marchStart;
    sections.push_back(practised);
    Json old = Json::parse(R"({"name":"Two"})");
    // This section has no cycle fields, just a practice time. The last review day comes 30 days
    // after the start, so 31 days back its cycle is over and it gets no record.
    old["record_time"] = localTime(f.second() - 31 * 86400).toStdString();
    sections.push_back(old);
    f.storage->data["book"] = bookOf(sections);
    awaitValue(f.service().loadAndRefresh());
    ASSERT_EQ(records().size(), 1u);
    const Json march = records()[0];
    EXPECT_EQ(march["id"], "s1");
    EXPECT_EQ(march["record_second"], marchStart);
    EXPECT_EQ(march["record_time"], localTime(marchStart).toStdString());
    // The days lie 1, 2, 4, 7, 15 and 30 days after the start on 20 March, and run on into April
    // although the cycle belongs to March.
    EXPECT_EQ(keysOf(march["review_days"]),
              QStringList({"20240321", "20240322", "20240324", "20240327", "20240404", "20240419"}));
    // Compared as dumped text, so the order of the keys counts as well as their values.
    EXPECT_EQ(jsonDump(march["review_days"]["20240321"]),
              R"({"practiced":false,"second":)" + std::to_string(marchStart + 86400) + R"(,"date":"20240321"})");
    // WHEN the section is practised on 2 April: its April cycle replaces the March record
    f.storage->data["book"][0]["chapter_data"][0]["review_cycle_month"] = "202404";
    f.storage->data["book"][0]["chapter_data"][0]["review_cycle_start_second"] = f.second();
    awaitValue(f.service().loadAndRefresh());
    // Still one record: the April cycle of s1 takes the place of the March one instead of standing
    // beside it.
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0]["review_cycle_month"], "202404");
}

// Chapter and test index are the same in every record, so the book name and the section id tell
// records apart.
Json recordOf(const char* corpus, const char* id, const Json& days, const char* time = "2024-03-01 08:00:00") {
    Json record = Json::object();
    record["id"] = id;
    record["corpus_name"] = corpus;
    record["corpus_label"] = "Label";
    record["chapter_index"] = 0;
    record["test_index"] = 0;
    record["record_time"] = time;
    record["chapter_name"] = "Ch";
    record["review_days"] = days;
    return record;
}

// Position 0 is a/s1 with a March and an April day, 1 belongs to a book absent from the corpus, 2
// is b/s1 with two odd day entries, and 3 is a/s2 with an April day only. Changing the order
// breaks the indexes expected below.
ReviewPlanState calendarState() {
    ReviewPlanState state;
    state.corpus.edit()["a"] = bookOf(Json::parse(R"([{"id":"s1"},{"id":"s2"}])"));
    state.corpus.edit()["b"] = bookOf(Json::parse(R"([{"id":"s1"}])"));
    Json records = Json::array();
    records.push_back(recordOf("a", "s1", Json::parse(R"({"20240302":{"practiced":true},"20240405":{"practiced":false}})"), "2024-03-01 09:00:00"));
    records.push_back(recordOf("gone", "s1", Json::parse(R"({"20240303":{"practiced":false}})")));
    records.push_back(recordOf("b", "s1", Json::parse(R"({"20240304":{"practiced":"true"},"20240302":{}})"), "2024-03-01 08:00:00"));
    records.push_back(recordOf("a", "s2", Json::parse(R"({"20240405":{"practiced":false}})")));
    state.reviewData.edit()["practiced_test"] = records;
    return state;
}

TEST_F(ReviewCalendarTest, CalendarHasColumnsForReviewDaysOfAvailableRecordsOnly) {
    const ReviewPlanState state = calendarState();
    const ReviewCalendarData march = f.service().buildCalendar(state, "202403");
    // The deleted book's day adds no column; "practiced" counts only as the boolean true.
    EXPECT_EQ(march.dateKeys, QStringList({"20240302", "20240304"}));
    ASSERT_EQ(march.rows.size(), 2);
    EXPECT_EQ(march.rows[0].index, 0);
    // The index is the position in the stored list, not in the visible rows: position 1 is skipped
    // for its absent book but still counted, and position 3 has no day in March.
    EXPECT_EQ(march.rows[1].index, 2);
    // The empty object under 20240302 leaves both flags false, as if no review were planned; the
    // text "true" under 20240304 sets the first flag but not the second.
    EXPECT_EQ(march.rows[1].cells,
              (QList<ReviewCalendarCell>{{"20240302", false, false}, {"20240304", true, false}}));
    EXPECT_EQ(march.rows[0].source(), "Label-Ch");
    // With a book given, its rows keep their positions in the whole list.
    const ReviewCalendarData aprilA = f.service().buildCalendar(state, "202404", " a ");
    // The spaces around the book name are ignored, and the March days of position 0 add no column
    // to April.
    EXPECT_EQ(aprilA.dateKeys, QStringList({"20240405"}));
    ASSERT_EQ(aprilA.rows.size(), 2);
    EXPECT_EQ(aprilA.rows[1].index, 3);
    EXPECT_TRUE(f.service().buildCalendar(state, "202405").rows.isEmpty());
    EXPECT_TRUE(f.service().buildCalendar(state, "202405").dateKeys.isEmpty());
    EXPECT_THROW(f.service().buildCalendar(state, "2024-3"), std::invalid_argument);
    EXPECT_EQ(ReviewPlanService::datesOfMonth("202402").size(), 29);
}

TEST_F(ReviewCalendarTest, RowsForADayPutDueRowsFirstThenEarlierPractice) {
    const ReviewCalendarData march = f.service().buildCalendar(calendarState(), "202403");
    const auto indexes = [](const ReviewCalendarData& data) {
        QList<int> list;
        for (const ReviewCalendarRow& row : data.rows) {
            list.append(row.index);
        }
        return list;
    };
    EXPECT_EQ(indexes(march.orderedForDate(QStringLiteral("20240304"))), QList<int>({2, 0}));
    // Row 2 holds only an empty object for this day, so row 0 is the due one and leads, although
    // its record time of 09:00 is later than 08:00.
    EXPECT_EQ(indexes(march.orderedForDate(QStringLiteral("20240302"))), QList<int>({0, 2}));
    // Without a date the rows stay in stored order; sorting by record time would give 2, 0.
    EXPECT_EQ(indexes(march.orderedForDate(std::nullopt)), QList<int>({0, 2}));
    EXPECT_FALSE(march.rows[0].cellForDate("20240399"));
}

TEST_F(ReviewCalendarTest, MarkingADaySavesOnlyAChangeAndFindsTheRecordByItsCycleKey) {
    f.storage->data = *calendarState().corpus;
    f.storage->data["review_data"] = *calendarState().reviewData;
    const ReviewPlanState snapshot = awaitValue(f.service().loadOnly(false));
    // Forget anything saved so far, so that the counts below cover the marking calls alone.
    f.storage->saves.clear();
    // Already practised: nothing saved; unknown day: nothing saved.
    awaitValue(f.service().setCalendarPracticed(snapshot, "20240302", true, 0));
    awaitValue(f.service().setCalendarPracticed(snapshot, "20240309", true, 0));
    // Position 9 is past the end of the list; the call must finish without an error and without a
    // save.
    awaitValue(f.service().setCalendarPracticed(snapshot, "20240302", true, 9));
    EXPECT_TRUE(f.storage->saves.empty());
    // WHEN another change moved the records after the snapshot was taken
    Json moved = f.storage->data["review_data"]["practiced_test"];
    Json first = moved[0];
    // The record seen at position 0 goes to the end, so writing by the snapshot's position would
    // now change another record.
    moved.erase(moved.begin());
    moved.push_back(first);
    f.storage->data["review_data"]["practiced_test"] = moved;
    // AND the learner clears the day of the row read at position 0
    const ReviewPlanState after = awaitValue(f.service().setCalendarPracticed(snapshot, "20240302", false, 0));
    // THEN that very record is changed where it now is
    ASSERT_EQ(f.storage->saves.size(), 1u);
    const Json stored = f.storage->data["review_data"]["practiced_test"];
    EXPECT_EQ(stored.back()["corpus_name"], "a");
    EXPECT_EQ(stored.back()["review_days"]["20240302"]["practiced"], false);
    // The record of the absent book stood ahead of "b" in calendarState; it no longer does in the
    // saved list.
    EXPECT_EQ(stored[0]["corpus_name"], "b");
    // The returned state follows the stored order, not that of the older snapshot.
    EXPECT_EQ((*after.reviewData)["practiced_test"], stored);
}

TEST_F(ReviewCalendarTest, MonthOptionsSpan14MonthsBackAnd8AheadAcrossYearEnds) {
    f.setNow(QDate(2024, 1, 15));
    const QList<ReviewCalendarMonth> months = f.service().monthOptions();
    // 14 months back, the current month and 8 ahead make 23, which puts January 2024 at index 14.
    ASSERT_EQ(months.size(), 23);
    EXPECT_EQ(months.first().key, "202211");
    EXPECT_EQ(months.at(13).key, "202312");
    EXPECT_EQ(months.at(14).key, "202401");
    EXPECT_EQ(months.last().key, "202409");
}

}  // namespace
}  // namespace corvanta
