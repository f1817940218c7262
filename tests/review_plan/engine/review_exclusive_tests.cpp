#include <gtest/gtest.h>

#include "review_plan_test_support.h"

namespace corvanta {
namespace {

using namespace testing;

TEST(ReviewExclusiveTest, RemovalAndFullRefreshInterleavedOnAGatedStoreBothSurvive) {
    ReviewPlanFixture f;
    test::TaskGate reads;
    f.storage->readGate = &reads;
    // GIVEN a planned word and a new wrong answer of another word that only a refresh picks up
    f.storage->data["review_data"]["wrong_words"] = Json::parse(
        R"([{"word":"apple","id":"1","plan_start_time":)" + std::to_string(f.second() - 60) +
        R"(,"plan_end_time":9999999999}])");
    Json words = Json::array();
    words.push_back(answeredWord("pear", false, f.second() - 30, "per", "2"));
    Json sections = Json::array();
    sections.push_back(sectionOf(words));
    f.storage->data["book"] = bookOf(sections);
    // WHEN a refresh has started reading and a removal (of another service object) follows it
    bool refreshed = false;
    bool removed = false;
    auto refresh = [&]() -> QCoro::Task<> {
        ReviewPlanService service = f.service();
        QCoro::Task<ReviewPlanState> running = service.loadAndRefresh(false);
        co_await std::move(running);
        refreshed = true;
    };
    auto remove = [&]() -> QCoro::Task<> {
        ReviewPlanService service = f.service();
        QCoro::Task<ReviewPlanState> running = service.removeWordsFromPlan({"apple"});
        co_await std::move(running);
        removed = true;
    };
    QCoro::Task<> first = refresh();
    QCoro::Task<> second = remove();
    // THEN the removal does not read before the refresh has saved
    EXPECT_EQ(f.storage->reads, 1);
    reads.release();
    EXPECT_TRUE(test::awaitOutcome(std::move(first)).value.value_or(false));
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(f.storage->saves.size(), 1u);
    reads.release();
    EXPECT_TRUE(test::awaitOutcome(std::move(second)).value.value_or(false));
    EXPECT_TRUE(removed);
    // AND the stored plan holds both changes
    EXPECT_EQ(wordsOf(f.storage->data["review_data"]["wrong_words"]), QStringList({"pear"}));
    EXPECT_EQ(wordsOf(f.storage->data["review_data"]["filter_wrong_words"]), QStringList({"apple"}));
}

TEST(ReviewExclusiveTest, AFailedOperationReleasesTheTurn) {
    ReviewPlanFixture f;
    struct FailingStorage : FakeReviewPlanStorage {
        QCoro::Task<std::shared_ptr<const Json>> readCorpusData() override {
            throw std::runtime_error("unreadable");
            co_return std::shared_ptr<const Json>();
        }
    };
    ReviewPlanService failing(std::make_shared<FailingStorage>(), [] { return QDateTime::currentDateTime(); },
                              reviewPlanKeyText);
    EXPECT_TRUE(test::awaitOutcome(failing.loadOnly(false)).error);
    EXPECT_FALSE(test::awaitOutcome(f.service().removeWordsFromPlan({"kiwi"})).error);
    EXPECT_EQ(f.storage->saves.size(), 1u);
}

}  // namespace
}  // namespace corvanta
