#include <gtest/gtest.h>

#include <functional>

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

// Every review-plan operation of the process takes the one turn: whichever holds it, the other
// reads only once it has saved, and a failed one hands the turn on.
using ReviewOperation = std::function<QCoro::Task<>(ReviewPlanService)>;

struct ExclusivePair {
    const char* name;
    ReviewOperation first;
    ReviewOperation second;
};

void PrintTo(const ExclusivePair& pair, std::ostream* out) {
    *out << pair.name;
}

// Each awaits a named task: GCC mishandles braced lists and temporaries inside co_await.
QCoro::Task<> refreshing(ReviewPlanService service) {
    QCoro::Task<ReviewPlanState> running = service.loadAndRefresh(false);
    co_await std::move(running);
}
QCoro::Task<> removingApple(ReviewPlanService service) {
    const QStringList words{QStringLiteral("apple")};
    QCoro::Task<ReviewPlanState> running = service.removeWordsFromPlan(words);
    co_await std::move(running);
}
QCoro::Task<> restoringApple(ReviewPlanService service) {
    const QStringList words{QStringLiteral("apple")};
    QCoro::Task<ReviewPlanState> running = service.restoreRemovedWords(words);
    co_await std::move(running);
}
QCoro::Task<> addingKiwi(ReviewPlanService service) {
    WordData kiwi;
    kiwi.word = QStringLiteral("kiwi");
    const QList<WordData> words{kiwi};
    QCoro::Task<ReviewPlanState> running = service.addWordsToPlan(words);
    co_await std::move(running);
}
QCoro::Task<> deletingADay(ReviewPlanService service) {
    const QStringList days{QStringLiteral("20240310")};
    QCoro::Task<ReviewPlanState> running = service.deletePlans(days);
    co_await std::move(running);
}
QCoro::Task<> preparingADay(ReviewPlanService service) {
    QCoro::Task<std::optional<ReviewPreparedPlan>> running =
        service.preparePlanForDictation(QStringLiteral("20240310"));
    co_await std::move(running);
}
QCoro::Task<> markingADay(ReviewPlanService service) {
    QCoro::Task<ReviewPlanState> running =
        service.setCalendarPracticed(std::nullopt, QStringLiteral("20240310"), true, 0);
    co_await std::move(running);
}

// Two stores: the turn is the process's, whatever each operation works on.
class ReviewExclusivePairTest : public ::testing::TestWithParam<ExclusivePair> {
protected:
    void SetUp() override {
        for (ReviewPlanFixture* fixture : {&held, &waiting}) {
            Json& data = fixture->storage->data;
            data["review_data"]["wrong_words"] = Json::parse(
                R"([{"word":"apple","id":"1","plan_start_time":)" +
                std::to_string(fixture->second() - 60) + R"(,"plan_end_time":9999999999}])");
            Json words = Json::array();
            words.push_back(answeredWord("pear", false, fixture->second() - 30, "per", "2"));
            Json sections = Json::array();
            sections.push_back(sectionOf(words));
            data["book"] = bookOf(sections);
        }
    }
    ReviewPlanFixture held;
    ReviewPlanFixture waiting;
};

TEST_P(ReviewExclusivePairTest, theSecondReadsOnlyOnceTheFirstHasFinished) {
    test::TaskGate reads;
    held.storage->readGate = &reads;
    // GIVEN the first operation holding the turn at its read
    QCoro::Task<> first = GetParam().first(held.service());
    ASSERT_EQ(held.storage->reads, 1);
    // WHEN the second starts
    QCoro::Task<> second = GetParam().second(waiting.service());
    // THEN it waits for the turn, and runs once the first has finished
    EXPECT_EQ(waiting.storage->reads, 0);
    for (int i = 0; i < 4; ++i) {
        reads.release();
    }
    EXPECT_FALSE(test::awaitOutcome(std::move(first)).error);
    EXPECT_FALSE(test::awaitOutcome(std::move(second)).error);
    EXPECT_GE(waiting.storage->reads, 1);
}

TEST_P(ReviewExclusivePairTest, aFailedFirstHandsTheTurnToTheSecond) {
    struct FailingStorage : FakeReviewPlanStorage {
        test::TaskGate* gate = nullptr;
        QCoro::Task<std::shared_ptr<const Json>> readCorpusData() override {
            ++reads;
            auto wait = gate->wait();
            co_await wait;
            throw std::runtime_error("unreadable");
        }
    };
    test::TaskGate failingRead;
    auto failing = std::make_shared<FailingStorage>();
    failing->gate = &failingRead;
    ReviewPlanService broken(failing, [] { return QDateTime::currentDateTime(); },
                             reviewPlanKeyText);
    // GIVEN the first operation holding the turn over a store whose read will fail
    QCoro::Task<> first = GetParam().first(broken);
    QCoro::Task<> second = GetParam().second(waiting.service());
    EXPECT_EQ(waiting.storage->reads, 0);
    // WHEN its read fails
    failingRead.release();
    EXPECT_TRUE(test::awaitOutcome(std::move(first)).error);
    // THEN the second runs to its end
    EXPECT_FALSE(test::awaitOutcome(std::move(second)).error);
    EXPECT_GE(waiting.storage->reads, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ReviewExclusivePairTest,
    ::testing::Values(ExclusivePair{"removeThenRestore", removingApple, restoringApple},
                      ExclusivePair{"addThenRemove", addingKiwi, removingApple},
                      ExclusivePair{"restoreThenDelete", restoringApple, deletingADay},
                      ExclusivePair{"markThenRefresh", markingADay, refreshing},
                      ExclusivePair{"prepareThenAdd", preparingADay, addingKiwi},
                      ExclusivePair{"deleteThenMark", deletingADay, markingADay},
                      ExclusivePair{"refreshThenPrepare", refreshing, preparingADay}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
