#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <optional>

#include "fake_timers.h"
#include "practice_account_fixture.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "tools_overview_learning_data.h"

namespace corvanta {
namespace {

using Loader = ToolsOverviewRedesignFeatureLearningDataLoader;
using LearningData = ToolsOverviewRedesignFeatureLearningData;

LearningData counted(const Json& data, std::optional<ReviewPlanState> review = std::nullopt) {
    const auto [total, practiced] = Loader::personalWordProgressFromRaw(
        data.contains("personal_corpus") ? data["personal_corpus"] : Json());
    return Loader::fromStoredData(practiced, total, review, data);
}

Json chapters(Json sections) { return Json::array({Json{{"chapter_data", std::move(sections)}}}); }

TEST(HomeLearningDataCounting, countsBooksArticlesPersonalWordsAndReviewOverOneFixture) {
    // GIVEN a word book with two words of which one is practised by "correct" only, a word
    // book listed with 120 words and no local sections, a section with only a count and a
    // practised index, an article book, and personal words stored under "chapters"/"wordsData"
    const Json data = Json::parse(R"({
        "timestamp": "1700000000",
        "corpus_info": [{"corpus_name": "Everyday"}, {"corpus_name": "Remote", "words_number": 120}],
        "article_corpus_info": [{"corpus_name": "Stories", "type": "Book ", "article_number": 0}],
        "Everyday": [{"chapter_data": [
            {"words_data": [{"word": "apple", "correct": true},
                            {"word": "pear", "practiced": "true"},
                            {"word": "  ", "practiced": true}]},
            {"words_number": 20, "practiced_index": 4},
            "not a section"]}],
        "Stories": [{"chapter_data": [
            {"type": "book", "practiced": true, "words_data": [{"word": "once"}]},
            {"type": "book"}]}],
        "personal_corpus": [
            {"chapters": [{"wordsData": [{"word": "kiwi", "time": "t"}, {"word": "lime"}]},
                          {"words_number": "3", "practice": true}]},
            "junk"],
        "review_corpus": [{"chapter_data": [
            {"words_data": [{"word": "a", "input_history": ["x"]}]},
            {"words_number": 4, "practice": true}]}]
    })");

    const LearningData record = counted(data);

    // Study words: 2 + 20 (Everyday) + 120 (Remote) + 5 personal; practised 1 + 5 + 0 + 4.
    EXPECT_EQ(record.studyWordTotal, 147);
    EXPECT_EQ(record.studyWordCount, 147);
    EXPECT_EQ(record.practicedStudyWordCount, 10);
    EXPECT_EQ(record.remainingStudyWordCount, 137);
    // The article book's one word counts only in the all-word figures.
    EXPECT_EQ(record.allWordCount, 148);
    EXPECT_EQ(record.allPracticedWordCount, 10);
    EXPECT_EQ(record.personalWordCount, 5);
    // "Book " with a blank is book-type; no article number takes the section count.
    EXPECT_EQ(record.articleSectionCount, 2);
    EXPECT_EQ(record.practicedArticleSectionCount, 1);
    EXPECT_EQ(record.bookCount, 2);
    EXPECT_EQ(record.articleCount, 0);
    // Review from "review_corpus": both sections practised, 1 + 4 words of 1 + 4.
    EXPECT_EQ(record.reviewSectionCount, 2);
    EXPECT_EQ(record.practicedReviewSectionCount, 2);
    EXPECT_EQ(record.practicedReviewWordCount, 5);
    EXPECT_EQ(record.reviewWordCount, 5);
    EXPECT_FALSE(record.noteCount.has_value());
}

struct SectionCase {
    const char* name;
    Json section;
    qint64 practiced;
};

class HomeLearningDataSectionCounts : public ::testing::TestWithParam<SectionCase> {};

TEST_P(HomeLearningDataSectionCounts, countsPractisedWordsOfASectionWithoutWords) {
    const Json data = {{"Book", chapters(Json::array({GetParam().section}))}};
    const LearningData record = counted(data);
    EXPECT_EQ(record.studyWordCount, 20);
    EXPECT_EQ(record.practicedStudyWordCount, GetParam().practiced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HomeLearningDataSectionCounts,
    ::testing::Values(
        SectionCase{"indexFour", {{"words_number", 20}, {"practiced_index", 4}}, 5},
        SectionCase{"indexZero", {{"words_number", 20}, {"practiced_index", 0}}, 0},
        SectionCase{"practiced", {{"words_number", 20}, {"practiced", true}}, 20},
        SectionCase{"practicedText", {{"words_number", 20}, {"practiced", "true"}}, 0},
        SectionCase{"numberAboveWords", {{"words_number", "20"}, {"practiced_number", 99}}, 20},
        SectionCase{"decimalTextUnreadable",
                    {{"words_number", 20}, {"practiced_number", "3.5"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HomeLearningDataCounting, findsArticleBooksByTheirSectionsWhenNoneIsListedAndLeavesCountsMissingWithoutAny) {
    const Json withArticles = {
        {"News", chapters(Json::array({Json{{"type", "article"}, {"practiced_number", 1}},
                                       Json{{"type", "Book"}}}))},
        {"review_corpus", chapters(Json::array({Json{{"type", "article"}}}))}};
    const LearningData found = counted(withArticles);
    EXPECT_EQ(found.articleSectionCount, 2);
    EXPECT_EQ(found.articleCount, 1);
    EXPECT_EQ(found.bookCount, 1);
    EXPECT_EQ(found.practicedArticleSectionCount, 1);
    EXPECT_EQ(found.studyWordCount, 0);

    const LearningData none = counted(Json{{"Words", chapters(Json::array({Json{{"words_number", 3}}}))}});
    EXPECT_FALSE(none.articleCount.has_value());
    EXPECT_FALSE(none.bookCount.has_value());
}

TEST(HomeLearningDataRecord, fractionsFallBackAndRemoteCountsReplaceOnlyWhenKnown) {
    LearningData empty;
    empty.wrongWordRatio = 0.25;
    EXPECT_EQ(empty.historyProgress(), 0.0);
    EXPECT_EQ(empty.wrongWordsProgress(), 0.25);
    EXPECT_EQ(empty.reviewProgress(), 0.0);

    LearningData local;
    local.articleCount = 7;
    local.allWordCount = 10;
    local.allPracticedWordCount = 4;
    local.wrongWordCount = 30;
    EXPECT_DOUBLE_EQ(local.historyProgress(), 0.4);
    EXPECT_EQ(local.wrongWordsProgress(), 1.0);

    ToolsOverviewFeatureRemoteStatistics remote;
    remote.articleCount = 0;
    remote.noteCount = 3;
    const LearningData merged = Loader::applyRemote(local, remote);
    EXPECT_EQ(merged.articleCount, 0);
    EXPECT_EQ(merged.noteCount, 3);
    EXPECT_FALSE(merged.bookCount.has_value());
    EXPECT_EQ(Loader::applyRemote(local, ToolsOverviewFeatureRemoteStatistics{}).articleCount, 7);
    EXPECT_EQ(Loader::applyRemote(local, std::nullopt), local);
}

// The loader over a signed-in account's stored data, a gated remote load and fake timers.
class HomeLearningDataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::PracticeAccountFixture::givenStored(
            "Everyday", chapters(Json::array({Json{{"words_number", 8}, {"practiced", true}}})),
            true);
    }

    Loader makeLoader() {
        return Loader(
            [this](LoginUser) -> QCoro::Task<ToolsOverviewFeatureRemoteStatistics> {
                ++remoteCalls;
                if (holdRemote) {
                    co_await remoteGate.wait();
                }
                ToolsOverviewFeatureRemoteStatistics remote;
                remote.noteCount = 4;
                co_return remote;
            },
            timers.timers(), nullptr);
    }

    // Runs a load to its end on the event loop.
    std::optional<LearningData> load(Loader& loader) {
        std::optional<LearningData> result;
        auto run = [&]() -> QCoro::Task<> { result = co_await loader.load(false, learner); };
        run();
        spin([&] { return result.has_value(); });
        return result;
    }

    // Bounded by time, not by turns: with no event pending a turn returns at once, and the
    // stored data is read on a worker that a busy machine may keep waiting for seconds.
    template <typename Done>
    static void spin(Done done) {
        QTest::qWaitFor(done, 20000);
    }

    testing::PracticeAccountFixture account{QStringLiteral("home@example.com")};
    testing::FakeTimers timers;
    test::TaskGate remoteGate;
    bool holdRemote = false;
    int remoteCalls = 0;
    LoginUser learner = [] {
        LoginUser user;
        user.email = QStringLiteral("home@example.com");
        return user;
    }();
};

TEST_F(HomeLearningDataLoaderTest, noLearnerGivesTheEmptyRecordWithoutAnyRemoteLoad) {
    Loader loader = makeLoader();
    const auto outcome = test::awaitOutcome(loader.load(true, learner));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(*outcome.value, LearningData{});
    EXPECT_EQ(remoteCalls, 0);
    EXPECT_EQ(loader.computeCount(), 0);
}

TEST_F(HomeLearningDataLoaderTest, reusesTheCountUntilTheTimestampOrAReplacementChanges) {
    Loader loader = makeLoader();
    const auto first = load(loader);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->studyWordCount, 8);
    EXPECT_EQ(first->noteCount, 4);

    ASSERT_TRUE(load(loader));
    EXPECT_EQ(loader.computeCount(), 1);
    EXPECT_EQ(remoteCalls, 2);

    // The same timestamp but a raised replacement revision counts again.
    PracticeDataRevisions::instance().bumpReplacement();
    ASSERT_TRUE(load(loader));
    EXPECT_EQ(loader.computeCount(), 2);

    // A new save with a new timestamp misses too.
    testing::PracticeAccountFixture::givenStored(
        "Other", chapters(Json::array({Json{{"words_number", 2}}})), true);
    const auto after = load(loader);
    ASSERT_TRUE(after);
    EXPECT_EQ(loader.computeCount(), 3);
    EXPECT_EQ(after->studyWordCount, 10);
}

TEST_F(HomeLearningDataLoaderTest, anotherAccountWithTheSameTimestampIsCountedAgain) {
    // GIVEN the home counted for one account
    Loader loader = makeLoader();
    const auto first = load(loader);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->studyWordCount, 8);
    const std::optional<QString> timestamp =
        test::awaitOutcome(PracticeDataStorage::readCorpusTimestamp()).value.value_or(std::nullopt);
    ASSERT_TRUE(timestamp && !timestamp->isEmpty());

    // WHEN another account signs in whose data carries the very same timestamp
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    Json data = Json::object();
    data["Other"] = chapters(Json::array({Json{{"words_number", 2}, {"practiced", true}}}));
    data["timestamp"] = timestamp->toStdString();
    PracticeDataStorage storage;
    ASSERT_TRUE(test::awaitOutcome(storage.saveCorpusData(data)).value.value_or(false));
    ASSERT_EQ(test::awaitOutcome(PracticeDataStorage::readCorpusTimestamp()).value.value_or(std::nullopt),
              timestamp);

    // THEN its own words are counted, not the first account's
    const auto other = load(loader);
    ASSERT_TRUE(other);
    EXPECT_EQ(loader.computeCount(), 2);
    EXPECT_EQ(other->studyWordCount, 2);
}

TEST_F(HomeLearningDataLoaderTest, waitsAtMostTwoHundredMillisecondsForTheRemoteCounts) {
    // GIVEN a remote load that does not answer
    holdRemote = true;
    Loader loader = makeLoader();
    std::optional<LearningData> result;
    auto run = [&]() -> QCoro::Task<> { result = co_await loader.load(false, learner); };
    run();
    spin([&] { return timers.activeTimers(Loader::kRemoteWaitMs) > 0; });

    // WHEN 199 ms pass the load still waits; at 200 ms it gives the local figures
    timers.advance(Loader::kRemoteWaitMs - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    timers.advance(1);
    spin([&] { return result.has_value(); });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->studyWordCount, 8);
    EXPECT_FALSE(result->noteCount.has_value());

    // The slow load still runs to its end.
    remoteGate.release();
}

}  // namespace
}  // namespace corvanta
