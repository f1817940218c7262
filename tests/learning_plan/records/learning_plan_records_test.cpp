// The plan records, the daily targets and the book language table.

#include <gtest/gtest.h>

#include <limits>

#include <QTimeZone>

#include <cstdlib>

#include "pages/learning_plan/learning_plan_language.h"
#include "pages/learning_plan/learning_plan_records.h"
#include "services/utils/json.h"

namespace corvanta {
namespace {

// Builds local midnight in whatever time zone the process has when it is called, so the
// daylight-saving tests must set TZ before they use it.
QDateTime day(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// One input and the target it must become. The two doubles are compared exactly, so a fraction has
// to be written as the same division the table uses: 1.0 / 3.0, not 0.333.
struct NormalizeCase {
    double value;
    double expected;
};

class DailyTargetNormalize : public ::testing::TestWithParam<NormalizeCase> {};

// Ties are the delicate part. 0.75 lies 0.25 from both 0.5 and 1 and must give 0.5; 1.5 lies
// midway between 1 and 2 and must give 1.
TEST_P(DailyTargetNormalize, givesTheNearestTableValueWithTiesToTheSmaller) {
    EXPECT_EQ(LearningPlanDailyTargets::normalize(GetParam().value), GetParam().expected);
}

// Values outside the table land on its ends: 9 becomes 5, while 0 and -3 become 0.2. Infinity and
// NaN have no usable distance to an entry, so they fall back to 1 instead of the largest target.
INSTANTIATE_TEST_SUITE_P(
    Table, DailyTargetNormalize,
    ::testing::Values(NormalizeCase{1.0 / 3.0, 1.0 / 3.0}, NormalizeCase{0.75, 0.5},
                      NormalizeCase{1.5, 1}, NormalizeCase{2.5, 2}, NormalizeCase{4.5, 4},
                      NormalizeCase{9, 5}, NormalizeCase{0, 0.2}, NormalizeCase{-3, 0.2},
                      NormalizeCase{std::numeric_limits<double>::infinity(), 1},
                      NormalizeCase{std::nan(""), 1}));

// The json member is raw JSON text, so a string case carries its own quotation marks inside the
// raw literal.
struct ParseCase {
    const char* json;
    double expected;
};

class DailyTargetParse : public ::testing::TestWithParam<ParseCase> {};

// Parsing ends in the same rounding as normalize: "3/2" is 1.5, a tie that goes to 1, and the
// number 7 is held at 5.
TEST_P(DailyTargetParse, readsNumbersFractionsAndTexts) {
    EXPECT_EQ(LearningPlanDailyTargets::parse(Json::parse(GetParam().json)), GetParam().expected);
}

// Input that yields no number gives 1, be it other text, a division by zero or JSON null. Blanks
// around a number are ignored, as in " 2 ".
INSTANTIATE_TEST_SUITE_P(Table, DailyTargetParse,
                         ::testing::Values(ParseCase{R"("1/3")", 1.0 / 3.0},
                                           ParseCase{R"("3/2")", 1}, ParseCase{R"("2/4")", 0.5},
                                           ParseCase{R"("abc")", 1}, ParseCase{R"("")", 1},
                                           ParseCase{R"("1/0")", 1}, ParseCase{R"(" 2 ")", 2},
                                           ParseCase{"7", 5}, ParseCase{"null", 1}));

// The dumped text is compared, not the number, because 2 and 2.0 are equal as numbers but differ
// in the stored file.
TEST(DailyTargets, storesWholeTargetsAsIntegersAndFractionsAsReals) {
    EXPECT_EQ(jsonDump(LearningPlanDailyTargets::storageValue(1.0 / 3.0)), "0.3333333333333333");
    EXPECT_EQ(jsonDump(LearningPlanDailyTargets::storageValue(2.0)), "2");
    EXPECT_EQ(LearningPlanDailyTargets::labelFor(1.0 / 3.0), "1/3");
    EXPECT_EQ(LearningPlanDailyTargets::indexOf(5), 8);
}

// The arguments are characters, sections and target. 2000 characters in 10 sections are 200 each;
// two sections a day make 400, hence 4 minutes. 30 characters at 0.2 come to far less than a
// minute and still give 1, 5,000,000 characters a day stop at 999, and a book without characters
// gives 0.
TEST(DailyTargets, dailyMinutesCountsHundredCharactersAMinuteWithinBounds) {
    EXPECT_EQ(LearningPlanDailyTargets::dailyMinutes(0, 10, 1), 0);
    EXPECT_EQ(LearningPlanDailyTargets::dailyMinutes(30, 10, 0.2), 1);
    EXPECT_EQ(LearningPlanDailyTargets::dailyMinutes(1000000, 1, 5), 999);
    EXPECT_EQ(LearningPlanDailyTargets::dailyMinutes(2000, 10, 2), 4);
}

// The offset is the queue position of the section that belongs to the date. It is not a count of
// sections handed out earlier: on the second day of a half target one has been handed out, yet the
// offset is still 0.
struct DayCase {
    double target;
    QDate date;
    int sections;
    int offset;
};

class DailyTargetDays : public ::testing::TestWithParam<DayCase> {};

// The start is midnight and the queried time 15:30, so the results must depend on the dates alone.
TEST_P(DailyTargetDays, handsOutSectionsByCalendarDayFromTheStart) {
    const QDateTime start = day(2025, 3, 1);
    const QDateTime date(GetParam().date, QTime(15, 30));
    EXPECT_EQ(LearningPlanDailyTargets::sectionsForDate(date, start, GetParam().target),
              GetParam().sections);
    EXPECT_EQ(LearningPlanDailyTargets::scheduledSectionOffsetForDate(date, start,
                                                                      GetParam().target),
              GetParam().offset);
}

// With 0.5 a cycle lasts two days: March 1 and 3 hand out a section, March 2 and 4 none, and the
// offset moves on at March 3. With 3 a day, March 5 is four days in, so 4 * 3 = 12 sections come
// before it. A date before the start gives 0 for both.
INSTANTIATE_TEST_SUITE_P(Table, DailyTargetDays,
                         ::testing::Values(DayCase{0.5, QDate(2025, 3, 1), 1, 0},
                                           DayCase{0.5, QDate(2025, 3, 2), 0, 0},
                                           DayCase{0.5, QDate(2025, 3, 3), 1, 1},
                                           DayCase{0.5, QDate(2025, 3, 4), 0, 1},
                                           DayCase{0.5, QDate(2025, 2, 28), 0, 0},
                                           DayCase{3, QDate(2025, 3, 5), 3, 12}));

// Daylight-saving days last 23 or 25 hours; the plan counts calendar days all the same.
class DailyTargetsAcrossDaylightSaving : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string before setenv runs, since the pointer from getenv may
        // no longer be valid afterwards.
        const char* old = std::getenv("TZ");
        m_oldTz = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library read TZ again; changing the variable alone need not affect local
        // time conversions.
        tzset();
    }
    // TZ belongs to the whole process, so without this step the tests that run later would compute
    // their dates in Berlin time.
    void TearDown() override {
        if (m_oldTz) {
            setenv("TZ", m_oldTz->c_str(), 1);
        } else {
            // A variable that was not set is removed again. Setting it to an empty text would be a
            // different state from having none.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_oldTz;
};

TEST_F(DailyTargetsAcrossDaylightSaving, countsTheShortAndTheLongDayAsOneDayEach) {
    // 2025-03-30 and 2025-10-26 are the changes in Berlin.
    const QDateTime springStart = day(2025, 3, 29);
    // From midnight on March 29 to midnight on March 31 only 47 hours pass. Dividing elapsed
    // seconds by 86400 and cutting off would give 1 day instead of 2.
    EXPECT_EQ(LearningPlanDailyTargets::scheduledSectionOffsetForDate(day(2025, 3, 31),
                                                                      springStart, 1),
              2);
    // Two calendar days after the start a half target begins its second cycle, so a section is
    // due; a count of one day would give 0.
    EXPECT_EQ(LearningPlanDailyTargets::sectionsForDate(day(2025, 3, 31), springStart, 0.5), 1);
    const QDateTime autumnStart = day(2025, 10, 25);
    // The autumn span is 49 hours, which catches a count that rounds partial days up to 3.
    EXPECT_EQ(LearningPlanDailyTargets::scheduledSectionOffsetForDate(day(2025, 10, 27),
                                                                      autumnStart, 1),
              2);
}

TEST(SavedPlanJson, readsLenientlyAndWritesSevenKeysInOrder) {
    const Json stored = Json::parse(R"({
        "book_id": " cet4 ", "daily_sections": "1/3", "completed_sections": "4",
        "start_date": "2025-03-01", "section_order": [" 0:1", "0:1", "", 7],
        "start_section_key": " 0:2", "filtered_section_keys": [" 0:1", "0:1", ""]})");
    const std::optional<SavedPlan> plan = SavedPlan::fromJson(stored);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->bookId(), "cet4");
    EXPECT_EQ(plan->completedSections(), 4);
    // The order trims its keys, drops blank ones and turns the number 7 into text, but keeps
    // duplicates; the filtered keys below lose theirs.
    EXPECT_EQ(plan->sectionOrder(), QStringList({"0:1", "0:1", "7"}));
    EXPECT_EQ(plan->filteredSectionKeys(), QStringList({"0:1"}));
    // Comparing the whole text fixes the key order as well as the values. The start section key
    // keeps its leading blank, unlike the keys in the two lists.
    EXPECT_EQ(jsonDump(plan->toJson()),
              R"({"book_id":"cet4","daily_sections":0.3333333333333333,"completed_sections":4,)"
              R"("start_date":"2025-03-01","section_order":["0:1","0:1","7"],)"
              R"("start_section_key":" 0:2","filtered_section_keys":["0:1"]})");
}

TEST(SavedPlanJson, dropsPlansWithoutBookAndReadsOddValues) {
    // A book id of blanks counts as missing, and a JSON array is no plan even if it holds the
    // right word. Both give no plan instead of an empty one.
    EXPECT_FALSE(SavedPlan::fromJson(Json::parse(R"({"book_id": "  "})")));
    EXPECT_FALSE(SavedPlan::fromJson(Json::parse(R"(["book_id"])")));
    // Each odd value falls back by itself without losing the plan: a section order that is text
    // and not a list becomes empty, and a blank start key becomes no key.
    const auto plan = SavedPlan::fromJson(Json::parse(
        R"({"book_id": "b", "completed_sections": "4.5", "start_date": "soon",
            "section_order": "0:1", "start_section_key": "  "})"));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->completedSections(), 0);
    // A start date that does not read is kept as today.
    EXPECT_EQ(plan->startDate().date(), QDate::currentDate());
    EXPECT_TRUE(plan->sectionOrder().isEmpty());
    EXPECT_FALSE(plan->startSectionKey());
    // A numeric 4.5 rounds away from zero to 5, and -4.5 to -5, whereas the text "4.5" above reads
    // as 0.
    EXPECT_EQ(learningPlanFeatureReadInt(Json(4.5)), 5);
    EXPECT_EQ(learningPlanFeatureReadInt(Json(-4.5)), -5);
}

// GIVEN a stored count beyond the integer range WHEN it is read and saved again THEN it is
// the nearest integer the count can hold, never a wrapped negative one.
TEST(SavedPlanJson, countsOutOfIntegerRangeSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // 4294967296 is 2^32, which a plain 32-bit cast would turn into 0, and 18446744073709551615
    // would become -1 if taken as signed. Digits in text saturate too, but the last case is too
    // long even for 64 bits and reads as 0.
    const struct {
        const char* stored;
        int read;
    } cases[] = {
        {"1e20", kMax},
        {"-1e20", kMin},
        {"2147483647.4", kMax},
        {"4294967296", kMax},
        {"-4294967296", kMin},
        {"18446744073709551615", kMax},
        {R"("4294967296")", kMax},
        {R"("99999999999999999999999")", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(learningPlanFeatureReadInt(Json::parse(c.stored)), c.read);
    }
    // The same limit has to hold on the way through a plan, so the count is read and written back,
    // not just converted.
    const auto plan = SavedPlan::fromJson(
        Json::parse(R"({"book_id": "b", "completed_sections": 1e20})"));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->toJson()["completed_sections"], Json(kMax));
}

// A title leaves out a part that repeats another one. With section and chapter both "U1" the name
// appears once, followed by the book.
TEST(TodaySection, titlesJoinSectionChapterAndBook) {
    LearningPlanTodaySection row;
    row.book.id = "b";
    row.book.label = "B";
    row.sectionName = "U1";
    row.chapterName = "U1";
    EXPECT_EQ(row.sectionTitle(), "U1");
    EXPECT_EQ(row.displayTitle(), "U1 · B");
    // Without a section name the chapter's name "B" takes its place. It equals the book's label,
    // so the book title is empty and the joined title shows no separator.
    row.sectionName = "";
    row.chapterName = "B";
    EXPECT_EQ(row.sectionTitle(), "B");
    EXPECT_EQ(row.bookTitle(), "");
    EXPECT_EQ(row.displayTitle(), "B");
}

// Of the two rows one counts: 12 practised against 10 words reaches the word count even though it
// overshoots. The completed flag on a row without counts adds nothing.
TEST(TodaySection, summaryCountsSectionsPractisedToTheirWordCount) {
    LearningPlanTodaySummary summary;
    LearningPlanTodaySection done;
    done.wordCount = 10;
    done.practicedCount = 12;
    LearningPlanTodaySection flagged;
    flagged.completed = true;
    summary.sections = {done, flagged};
    EXPECT_EQ(summary.completedSections(), 1);
    // The hour is written without a leading zero, the minutes with one.
    EXPECT_EQ(learningPlanFeatureFormatPlanTime(QDateTime(QDate(2025, 1, 1), QTime(9, 5))),
              "9:05");
}

// Both texts are UTF-8 and go through fromUtf8, since some cases contain characters outside ASCII.
struct LanguageCase {
    const char* value;
    const char* expected;
};

class LanguageCodes : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageCodes, normalizeToTheCanonicalName) {
    EXPECT_EQ(normalizeLearningPlanLanguageCode(QString::fromUtf8(GetParam().value)),
              QString::fromUtf8(GetParam().expected));
}

// Region suffixes are dropped with either separator and in any letter case, while "Taiwan_Chinese"
// is a full name and keeps its underscore. Codes the table does not know pass through, and blanks
// become empty.
INSTANTIATE_TEST_SUITE_P(Table, LanguageCodes,
                         ::testing::Values(LanguageCase{"zh_CN", "chinese"},
                                           LanguageCase{"EN-AU", "english"},
                                           LanguageCase{"Taiwan_Chinese", "taiwan_chinese"},
                                           LanguageCase{"English", "english"},
                                           LanguageCase{"xx-yy", "xx-yy"},
                                           LanguageCase{"   ", ""},
                                           LanguageCase{"粵語-Cantonese", "cantonese"},
                                           LanguageCase{"Español", "spanish"},
                                           LanguageCase{"12", "12"}));

// The fallbacks differ: an unknown code is shown in capitals as a label but kept as it is for a
// book, and a book without a language counts as English while an empty label stays empty.
TEST(LanguageCodes, labelsAndBookCodesFallBack) {
    EXPECT_EQ(learningPlanBookLanguageLabel("xx"), "XX");
    EXPECT_EQ(learningPlanBookLanguageLabel(""), "");
    PlanBook book;
    EXPECT_EQ(learningPlanBookLanguageCode(book), "english");
    book.language = "xx";
    EXPECT_EQ(learningPlanBookLanguageCode(book), "xx");
}

}  // namespace
}  // namespace corvanta
