/*
 * Drives a summary state through two injected loaders, with no real store behind them. A test
 * starts loads with reload(), lets the waiting ones finish through the gate, and turns the event
 * loop until loadCount() shows that a result was taken. Each data load carries a figure made from
 * its place in the starting order, so the figure on show tells which load it came from.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdexcept>

#include "task_gate.h"
#include "tools_overview_summary_state.h"

namespace corvanta {
namespace {

// The summary state over gated loaders: each learning-data load waits for the test, and the
// statistics load fails unless told otherwise.
class OverviewSummaryTest : public ::testing::Test {
protected:
    OverviewSummaryTest()
        : state(
              [this]() -> QCoro::Task<std::optional<LearningStatisticsState>> {
                  ++statisticsLoads;
                  throw std::runtime_error("statistics store unreadable");
                  // Never reached, but a co_return makes the lambda a coroutine: the exception
                  // then travels in the task instead of leaving the call itself.
                  co_return std::nullopt;
              },
              [this](LoginUser) -> QCoro::Task<ToolsOverviewRedesignFeatureLearningData> {
                  // Numbered before the wait, so the figure follows the order of starting: the
                  // first load gives 10, the second 20.
                  const int figure = ++dataLoads;
                  co_await gate.wait();
                  ToolsOverviewRedesignFeatureLearningData data;
                  data.studyWordCount = figure * 10;
                  co_return data;
              }) {
        LoginUser user;
        user.email = QStringLiteral("summary@example.com");
        state.setLearner(user);
    }

    // Waits for a total since construction, not for further loads. It gives up silently after 1000
    // turns, so callers check loadCount() themselves.
    void settle(int loads) {
        for (int turn = 0; turn < 1000 && state.loadCount() < loads; ++turn) {
            QCoreApplication::processEvents();
        }
    }

    // The gate and the counters stand before the state because its loaders use them through this:
    // members are destroyed in reverse order, so the state goes first.
    test::TaskGate gate;
    int dataLoads = 0;
    int statisticsLoads = 0;
    ToolsOverviewSummaryState state;
};

TEST_F(OverviewSummaryTest, onlyTheNewestLoadReachesTheScreenAndAFailedStatisticsLoadLeavesItsPartEmpty) {
    state.reload();
    EXPECT_TRUE(state.loading());
    state.reload();

    // The older load ends first and is dropped; the newer one shows.
    gate.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(state.loadCount(), 0);
    EXPECT_TRUE(state.loading());
    gate.release();
    settle(1);
    EXPECT_EQ(state.loadCount(), 1);
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.learningData().value(QStringLiteral("studyWordCount")).toLongLong(), 20);
    EXPECT_FALSE(state.hasStatistics());
    // Both reloads asked for statistics, and neither failure kept the learning data from showing.
    EXPECT_EQ(statisticsLoads, 2);
    // One more turn, to catch a dropped load that would be counted late.
    QCoreApplication::processEvents();
    EXPECT_EQ(state.loadCount(), 1);
}

TEST_F(OverviewSummaryTest, aVisitorWithoutAnAccountSeesTheEmptySummaryAndIsNotLoading) {
    state.setLearner(std::nullopt);
    state.reload();
    EXPECT_FALSE(state.loading());
    settle(1);
    EXPECT_EQ(state.loadCount(), 1);
    // The empty summary counts as a load although no data loader ran, so the gate needs no release
    // here.
    EXPECT_EQ(dataLoads, 0);
    EXPECT_EQ(state.progress(), 0.0);
    EXPECT_TRUE(state.learningData().value(QStringLiteral("noteCount")).isNull());
}

}  // namespace
}  // namespace corvanta
