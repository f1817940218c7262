// The learning calendar's counts: completions from the plan progress win over the practice
// data, statistics days are copied, reserved keys are never books, and lookups by date.

#include <gtest/gtest.h>

#include "pages/learning_plan/calendar/learning_plan_calendar_data_service.h"
#include "practice_account_fixture.h"
#include "services/practice_data/practice_data_storage.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// The time is local, in the middle of the morning, so turning it back into a local date gives the
// same day in whichever time zone the test runs.
qint64 ms(const QDate& date) {
    return QDateTime(date, QTime(9, 0)).toMSecsSinceEpoch();
}

LearningStatisticsDay statisticsDay(qint64 learned, qint64 reviewed, qint64 seconds) {
    LearningStatisticsDay day;
    day.learnedWords = learned;
    day.reviewedWords = reviewed;
    day.practiceSeconds = seconds;
    return day;
}

// A section with its single word practised and correct, so it counts as completed. Only the record
// time varies, and text that is no date, such as "never", leaves the completion without a day.
Json practiced(const char* recordTime) {
    Json section = Json::parse(R"({"practice": true, "correct_rate": 100,
        "words_data": [{"word": "a", "practiced": true, "correct": true}]})");
    section["record_time"] = recordTime;
    return section;
}

class CalendarData : public ::testing::Test {
protected:
    void SetUp() override {
        Json data = Json::object();
        // b1: 0:0 completed on 3 March by the progress, 5 March by the practice; 0:1 on 5 March.
        data["b1"] = Json::array({Json{{"chapter_data",
            Json::array({practiced("2025-03-05 10:00:00"), practiced("2025-03-05 11:00:00")})}}});
        // b2: completed on 5 March, no progress record; 0:1 completed without a usable time.
        data["b2"] = Json::array({Json{{"chapter_data",
            Json::array({practiced("2025-03-05 12:00:00"), practiced("never")})}}});
        // This section looks completed on 5 March too, but its key is reserved. If it were taken
        // for a book, that day would count 3 instead of 2.
        data["review_corpus"] = Json::array({Json{{"chapter_data",
            Json::array({practiced("2025-03-05 12:00:00")})}}});
        data["timestamp"] = 1741000000;
        data["notes_map"] = Json::object();
        Json progress = Json::object();
        // The keys of `completed_sections` read "chapter:section", both from zero. Only "0:0" is
        // recorded, so the day of "0:1" has to come from the practice data.
        progress["b1"] = Json{{"chapter_index", 0}, {"test_index", 0}, {"word_index", 0},
                              {"last_practiced_at", ms(QDate(2025, 3, 3))},
                              {"completed_sections", Json{{"0:0", ms(QDate(2025, 3, 3))}}}};
        data["learning_plan_progress"] = progress;
        PracticeDataSaveOptions options;
        options.notifyCloudSync = false;
        ASSERT_TRUE(awaitOutcome(PracticeDataStorage().saveCorpusData(data, options))
                        .value.value_or(false));
        // The loader is shared by the whole process and captures this fixture, so `TearDown` has
        // to reset it before the fixture goes. It returns the same two days whatever ids it gets
        // and only records what was asked.
        setLearningStatisticsCalendarDaysLoader(
            [this](std::optional<QStringList> ids) -> QCoro::Task<LearningStatisticsCalendarDays> {
                askedFor.append(ids);
                co_return LearningStatisticsCalendarDays{{"20250301", statisticsDay(3, 1, 120)},
                                                         {"20250305", statisticsDay(2, 0, 60)}};
            });
    }
    void TearDown() override { setLearningStatisticsCalendarDaysLoader({}); }

    // No value means every book, while an empty list means none. The check is an `EXPECT` because
    // `ASSERT` cannot be used in a function that returns a value; a failed load then goes on with
    // empty data.
    LearningPlanCalendarData load(std::optional<QStringList> ids = std::nullopt) {
        const auto outcome = awaitOutcome(LearningPlanCalendarDataService().load(std::move(ids)));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(LearningPlanCalendarData());
    }

    testing::PracticeAccountFixture account{"calendar@example.com"};
    QList<std::optional<QStringList>> askedFor;
};

TEST_F(CalendarData, completionsAreCountedOncePerBookOnTheirDay) {
    const LearningPlanCalendarData data = load();
    // The numbers in each row are completed sections, learned words, reviewed words and seconds.
    // On 5 March the two completions are 0:1 of "b1" and 0:0 of "b2"; 0:0 of "b1" went to 3 March,
    // and the section without a usable time counts nowhere.
    const struct {
        QDate date;
        LearningPlanCalendarDay day;
    } cases[] = {
        {QDate(2025, 3, 1), {0, 3, 1, 120}},
        {QDate(2025, 3, 3), {1, 0, 0, 0}},
        {QDate(2025, 3, 5), {2, 2, 0, 60}},
        {QDate(2025, 3, 4), {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const LearningPlanCalendarDay& day = data.dayFor(c.date);
        EXPECT_EQ(day.completedSections, c.day.completedSections);
        EXPECT_EQ(day.learnedWords, c.day.learnedWords);
        EXPECT_EQ(day.reviewedWords, c.day.reviewedWords);
        EXPECT_EQ(day.practiceSeconds, c.day.practiceSeconds);
    }
    EXPECT_EQ(data.dayFor(QDateTime(QDate(2025, 3, 5), QTime(23, 59))), data.dayFor(QDate(2025, 3, 5)));
    // Only the three days with data are held. 4 March is read as zeros without being stored.
    EXPECT_EQ(data.days().size(), 3u);
    ASSERT_EQ(askedFor.size(), 1);
    // With no set given, the statistics loader is also asked without a limit.
    EXPECT_FALSE(askedFor[0]);
}

TEST_F(CalendarData, aGivenSetLimitsTheBooks) {
    EXPECT_EQ(load(QStringList{"b2"}).dayFor(QDate(2025, 3, 5)).completedSections, 1);
    const LearningPlanCalendarData none = load(QStringList{});
    EXPECT_EQ(none.dayFor(QDate(2025, 3, 3)).completedSections, 0);
    // An empty set removes the completions but not the statistics, because the fake loader ignores
    // the ids. The list itself has to reach the loader as empty, not as missing.
    EXPECT_EQ(none.dayFor(QDate(2025, 3, 1)).learnedWords, 3);
    EXPECT_EQ(askedFor.last(), QStringList{});
}

TEST(CalendarBooks, reservedKeysAndNonListsAreNoBooks) {
    // "timestamp" is a list here so that only its reserved name can exclude it, while "m" is
    // excluded for being an object. Ids are kept exactly as written, spaces included, since they
    // are the keys of the data.
    const Json data = Json::parse(R"({"timestamp": [1], "review_corpus": [], "b": [],
        "corpus_info": [], "m": {}, " spaced ": []})");
    EXPECT_EQ(LearningPlanCalendarDataService::corpusBookIds(data), QStringList({"b", " spaced "}));
    EXPECT_EQ(LearningPlanCalendarDataService::asMap(Json::array()), Json::object());
}

}  // namespace
}  // namespace corvanta
