#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "services/backend/backend_interface_text.h"
#include "services/practice_data/learning_plan_practice_data.h"
#include "case_names.h"
#include "practice_json.h"

namespace corvanta {
namespace {

using namespace testing_json;

QDateTime local(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// A practice-data map with one book of one chapter holding the given sections.
Json bookWith(const std::string& sections) {
    return bookData(listOf(chapterWith(j(sections))));
}

struct CompletionCase {
    const char* name;
    const char* section;
    bool inCompletedDates;
    bool expectedCompleted;
};

// Readable, stable test names.
void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.name;
}

class SectionCompletionTest : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(SectionCompletionTest, FirstApplyingRuleDecides) {
    const CompletionCase& c = GetParam();
    QHash<QString, QDateTime> completed;
    if (c.inCompletedDates) {
        completed.insert("0:0", local("2024-03-01T08:00:00"));
    }
    const auto practices = LearningPlanPracticeData::sectionPractices(
        bookWith("[" + std::string(c.section) + "]"), "book", completed);
    ASSERT_EQ(practices.size(), 1);
    EXPECT_EQ(practices[0].completed, c.expectedCompleted) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SectionCompletionTest,
    ::testing::Values(
        CompletionCase{"override text false beats the dates",
                       R"({"learning_plan_completion_override":"false","practice":true})", true,
                       false},
        CompletionCase{"override number 1", R"({"learning_plan_completion_override":1})", false,
                       true},
        CompletionCase{"override null does not count",
                       R"({"learning_plan_completion_override":null})", true, true},
        CompletionCase{"completed dates", R"({})", true, true},
        CompletionCase{"practice flag", R"({"practice":"yes"})", false, true},
        CompletionCase{"last word practised",
                       R"({"words_data":[{},{"practiced":false},{"is_practiced":1}]})", false,
                       true},
        CompletionCase{"last word history", R"({"words_data":[{},{"input_history":"[{}]"}]})",
                       false, true},
        CompletionCase{"earlier word only", R"({"words_data":[{"practiced":true},{}]})", false,
                       false},
        CompletionCase{"last element no map", R"({"words_data":[{"practiced":true},3]})", false,
                       false},
        CompletionCase{"no words, index at end", R"({"words_number":10,"practiced_index":9})",
                       false, true},
        CompletionCase{"no words, index short", R"({"words_number":10,"practiced_index":"8"})",
                       false, false},
        CompletionCase{"no words, no count", R"({"words_number":0,"practiced_index":9})", false,
                       false},
        CompletionCase{"no words, no index", R"({"word_number":1})", false, false}),
    testing::NameOfCase());

TEST(SectionPracticesTest, StudyingCountAndCompletionTimePerSection) {
    // GIVEN a book whose chapters and sections include non-maps, and sections in every state
    const Json data = bookData(jsonDump(j(R"([
            "not a chapter",
            {"chapterData":[
                {"words_data":[{"practiced":true,"time":"2024-03-02 09:00:00"}],
                 "record_time":"2024-03-01 09:00:00"},
                7,
                {"words_number":4,"record_time":"2024-03-05 10:00:00"},
                {"words_data":"[{}, {}]"},
                {"practice":true,"record_time":"2024-03-06  11:00:00"}
            ]}
        ])")));
    QHash<QString, QDateTime> completed{{"1:4", local("2024-04-01T00:00:00")}};
    // WHEN its practices are listed with one section entered
    const auto practices =
        LearningPlanPracticeData::sectionPractices(data, "book", completed, {"1:3"});
    // THEN positions count every element, and each section reports its own state
    ASSERT_EQ(practices.size(), 4);
    EXPECT_EQ(practices[0].chapterIndex, 1);
    EXPECT_EQ(practices[0].sectionIndex, 0);
    EXPECT_TRUE(practices[0].completed);
    EXPECT_EQ(practices[0].completedAt, local("2024-03-02T09:00:00"));
    EXPECT_EQ(practices[1].sectionIndex, 2);
    EXPECT_EQ(practices[1].wordCount, 4);
    EXPECT_FALSE(practices[1].completed);
    EXPECT_TRUE(practices[1].studying);  // a record time means practice
    EXPECT_FALSE(practices[1].completedAt.has_value());
    EXPECT_EQ(practices[2].wordCount, 2);
    EXPECT_TRUE(practices[2].studying);  // entered
    EXPECT_FALSE(practices[2].completed);
    EXPECT_TRUE(practices[3].completed);
    EXPECT_EQ(practices[3].completedAt, local("2024-04-01T00:00:00"));

    EXPECT_TRUE(LearningPlanPracticeData::sectionPractices(data, "missing").isEmpty());
}

TEST(SectionPracticesTest, PlaceholderRecordTimeIsNoPractice) {
    const QString placeholder = BackendInterfaceText::tr("practice.label");
    Json section = j(R"({"words_number":3})");
    section["record_time"] = " " + placeholder.toStdString() + " ";
    const auto practices = LearningPlanPracticeData::sectionPractices(
        bookData(listOf(chapterWith(listOf(section)))), "book");
    ASSERT_EQ(practices.size(), 1);
    EXPECT_FALSE(practices[0].studying);
}

struct PercentCase {
    const char* correctRate;  // JSON
    double expected;
};

// Readable, stable test names.
void PrintTo(const PercentCase& c, std::ostream* os) {
    *os << c.correctRate;
}

class SectionPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(SectionPercentTest, StoredRateWinsAsPercentElseComputed) {
    // Two practised words, one correct: computed 50 %; one more word not practised.
    Json section = j(R"({"words_data":[{"practiced":true,"correct":true},)"
                     R"({"practiced":true,"is_correct":false},{}]})");
    section["correct_rate"] = j(GetParam().correctRate);
    const LearningPlanSectionStats stats = LearningPlanPracticeData::sectionStats(section);
    EXPECT_EQ(stats.wordCount, 3);
    EXPECT_EQ(stats.practicedCount, 2);
    EXPECT_EQ(stats.correctCount, 1);
    EXPECT_DOUBLE_EQ(stats.percent(), GetParam().expected) << GetParam().correctRate;
}

INSTANTIATE_TEST_SUITE_P(Rates, SectionPercentTest,
                         ::testing::Values(PercentCase{R"("0.5")", 50}, PercentCase{"50", 50},
                                           PercentCase{"150", 100}, PercentCase{"1", 100},
                                           PercentCase{R"(" 85 ")", 85},
                                           PercentCase{R"("n/a")", 50}, PercentCase{"null", 50}));

TEST(SectionStatsTest, LatestTimeAndStoredCountWithoutWords) {
    const LearningPlanSectionStats stats = LearningPlanPracticeData::sectionStats(
        j(R"({"record_time":"2024-03-01 09:00:00","words_data":[{"time":"2024-03-01T10:00:00Z"},)"
          R"({"time":"garbage"},{"time":"20240301T0800"}]})"));
    EXPECT_EQ(stats.lastPracticedAt, QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(stats.practicedCount, 0);
    EXPECT_DOUBLE_EQ(stats.percent(), 0);

    const LearningPlanSectionStats empty =
        LearningPlanPracticeData::sectionStats(j(R"({"word_number":"12"})"));
    EXPECT_EQ(empty.wordCount, 12);
    EXPECT_FALSE(empty.lastPracticedAt.has_value());
}

TEST(MostRecentPositionTest, LatestPractisedWordWinsAndTiesKeepTheFirst) {
    const Json data = bookWith(R"([
        {"words_data":[{"practiced":true,"time":"2024-03-02 09:00:00"},{"practiced":true}]},
        {"practiced_index":1,"words_data":[{"practiced":true,"time":"2024-03-02 09:00:00"},{}]},
        {"practiced_index":40,"words_number":5,"record_time":"2024-03-01 09:00:00"}
    ])");
    const auto position = LearningPlanPracticeData::mostRecentPosition(data, "book");
    ASSERT_TRUE(position.has_value());
    // The first section reaches the same latest time; without practiced_index its position is
    // its last practised word.
    EXPECT_EQ(*position, (LearningPlanPracticePosition{0, 0, 1, local("2024-03-02T09:00:00")}));

    // Without word times, practiced_index is clamped to the word count, and a missing index
    // takes the last practised word.
    const auto clamped = LearningPlanPracticeData::mostRecentPosition(
        bookWith(R"([{"practiced_index":40,"words_number":5,"record_time":"2024-03-01 09:00"}])"),
        "book");
    ASSERT_TRUE(clamped.has_value());
    EXPECT_EQ(clamped->wordIndex, 4);
    const auto lastPractised = LearningPlanPracticeData::mostRecentPosition(
        bookWith(R"([{"record_time":"2024-03-01 09:00","words_data":[{},{"practiced":1},{}]}])"),
        "book");
    ASSERT_TRUE(lastPractised.has_value());
    EXPECT_EQ(lastPractised->wordIndex, 1);
}

TEST(MostRecentPositionTest, SectionsWithoutAnyTimeAreSkipped) {
    Json section = j(R"({"words_data":[{"practiced":true}]})");
    section["record_time"] = BackendInterfaceText::tr("practice.label").toStdString();
    const Json data = bookData(listOf(chapterWith(listOf(section))));
    EXPECT_FALSE(LearningPlanPracticeData::mostRecentPosition(data, "book").has_value());
    // It still counts as practised.
    EXPECT_TRUE(LearningPlanPracticeData::sectionPractices(data, "book")[0].studying);
    EXPECT_FALSE(LearningPlanPracticeData::mostRecentPosition(data, "missing").has_value());
}

TEST(DictationAccuracyTest, CountsPractisedWordsWhateverTheirCorrectness) {
    const Json data = bookWith(R"([
        {"words_data":[{"practiced":true,"correct":false},{"practiced":true,"correct":true},{}]},
        {"words":"[{\"is_practiced\":\"yes\"},{}]"},
        "skipped"
    ])");
    EXPECT_EQ(LearningPlanPracticeData::dictationAccuracy(data, "book").practicedCount, 3);
    EXPECT_EQ(LearningPlanPracticeData::dictationAccuracy(data, "missing").practicedCount, 0);
    EXPECT_EQ(
        LearningPlanPracticeData::dictationAccuracy(j(R"({"book":5})"), "book").practicedCount, 0);
}

TEST(LearningPlanAsBoolTest, ReadsFlagsAsStored) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true},       {"1", true},      {"-2.5", true},       {"0", false},
        {R"(" YES ")", true}, {R"("1")", true}, {R"("y")", false},    {R"("on")", false},
        {"null", false},      {"[1]", false},   {R"("false")", false}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(LearningPlanPracticeData::asBool(j(value)), expected) << value;
    }
}

}  // namespace
}  // namespace corvanta
