#include <gtest/gtest.h>

#include <QTest>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "fake_timers.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_flush_scheduler.h"

namespace corvanta {
namespace {

using testing::FakeTimers;

class PracticeDataFlushSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PracticeDataAccountScope::bind(QStringLiteral("learner@example.com"));
        m_scheduler.setFlush([this](bool notify) -> QCoro::Task<> {
            m_flushes.push_back(notify);
            if (m_failFlush) {
                throw std::runtime_error("disk full");
            }
            co_return;
        });
    }

    PracticeDataFlushScheduler::AfterFlush afterFlush(const char* name) {
        return [this, name]() -> QCoro::Task<> {
            m_afterFlushes.push_back(name);
            co_return;
        };
    }

    // Fires the armed timer and waits for the flush it starts.
    void fireAndAwaitFlush() {
        const std::size_t before = m_flushes.size();
        m_timers.latest().fire();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_flushes.size() > before; }, 5000));
    }

    FakeTimers m_timers;
    PracticeDataFlushScheduler m_scheduler{m_timers.factory()};
    std::vector<bool> m_flushes;
    std::vector<std::string> m_afterFlushes;
    bool m_failFlush = false;
};

TEST_F(PracticeDataFlushSchedulerTest, ArmsAOneShotTimerThatFlushesThenRunsTheOperation) {
    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("saved"), true);
    ASSERT_TRUE(m_scheduler.hasScheduledFlush());
    EXPECT_EQ(m_timers.latest().intervalMs, 1500);
    EXPECT_FALSE(m_timers.latest().repeating);

    fireAndAwaitFlush();
    EXPECT_EQ(m_flushes, std::vector<bool>{true});
    EXPECT_EQ(m_afterFlushes, std::vector<std::string>{"saved"});
    EXPECT_FALSE(m_scheduler.hasScheduledFlush());
    EXPECT_FALSE(m_scheduler.pendingFlushNotifiesCloudSync());
}

TEST_F(PracticeDataFlushSchedulerTest, PostponingRestartsOnlyARunningTimer) {
    // Without a running timer a recorded word starts none.
    m_scheduler.postponeScheduledPendingPracticeDataFlush();
    EXPECT_TRUE(m_timers.records().empty());

    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("saved"), false);
    const int starts = m_timers.latest().starts;
    for (int word = 0; word < 3; ++word) {
        m_scheduler.postponeScheduledPendingPracticeDataFlush();
    }
    EXPECT_EQ(m_timers.latest().starts, starts + 3);
    EXPECT_EQ(m_timers.latest().intervalMs, 1500);

    // The postponed timer keeps the pending operation.
    fireAndAwaitFlush();
    EXPECT_EQ(m_afterFlushes, std::vector<std::string>{"saved"});
    m_scheduler.postponeScheduledPendingPracticeDataFlush();
    EXPECT_FALSE(m_scheduler.hasScheduledFlush());
}

struct NoticeCase {
    const char* name;
    bool first;
    bool cancelBetween;
    bool second;
    bool expectedNotice;
};

// Readable, stable test names.
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class FlushNoticeTest : public PracticeDataFlushSchedulerTest,
                        public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(FlushNoticeTest, CloudSyncNoticeIsStickyUntilCancelled) {
    const NoticeCase& c = GetParam();
    m_scheduler.schedulePendingPracticeDataFlush(nullptr, c.first);
    if (c.cancelBetween) {
        m_scheduler.cancelScheduledPendingPracticeDataFlush();
        EXPECT_FALSE(m_scheduler.hasScheduledFlush());
    }
    m_scheduler.schedulePendingPracticeDataFlush(nullptr, c.second);
    fireAndAwaitFlush();
    EXPECT_EQ(m_flushes, std::vector<bool>{c.expectedNotice}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FlushNoticeTest,
                         ::testing::Values(NoticeCase{"kept", true, false, false, true},
                                           NoticeCase{"cancelled", true, true, false, false},
                                           NoticeCase{"asked later", false, false, true, true},
                                           NoticeCase{"never", false, false, false, false}));

TEST_F(PracticeDataFlushSchedulerTest, LatestOperationRunsOnceAndACancelForgetsIt) {
    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("first"), false);
    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("second"), false);
    m_scheduler.schedulePendingPracticeDataFlush(nullptr, false);  // keeps "second"
    fireAndAwaitFlush();
    EXPECT_EQ(m_afterFlushes, std::vector<std::string>{"second"});

    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("dropped"), false);
    m_scheduler.cancelScheduledPendingPracticeDataFlush();
    m_scheduler.schedulePendingPracticeDataFlush(nullptr, false);
    fireAndAwaitFlush();
    EXPECT_EQ(m_afterFlushes, std::vector<std::string>{"second"});
}

TEST_F(PracticeDataFlushSchedulerTest, OpenDictationHoldsTheTimerBackButKeepsThePendingState) {
    // GIVEN a running timer WHEN a dictation opens and a flush is asked for
    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("saved"), true);
    m_scheduler.beginInteractivePracticeSession();
    m_scheduler.beginInteractivePracticeSession();
    m_scheduler.schedulePendingPracticeDataFlush(nullptr, false);
    // THEN the timer is cancelled and none runs
    EXPECT_EQ(m_scheduler.interactiveSessionCount(), 2);
    EXPECT_FALSE(m_scheduler.hasScheduledFlush());

    // Ending the sessions starts nothing and never goes below zero.
    for (int i = 0; i < 3; ++i) {
        m_scheduler.endInteractivePracticeSession();
    }
    EXPECT_EQ(m_scheduler.interactiveSessionCount(), 0);
    EXPECT_FALSE(m_scheduler.hasScheduledFlush());

    // The next schedule flushes with the state kept meanwhile.
    m_scheduler.schedulePendingPracticeDataFlush(nullptr, false);
    fireAndAwaitFlush();
    EXPECT_EQ(m_flushes, std::vector<bool>{true});
    EXPECT_EQ(m_afterFlushes, std::vector<std::string>{"saved"});
}

TEST_F(PracticeDataFlushSchedulerTest, TimerOfAFormerAccountFiresIntoNothing) {
    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("saved"), true);
    PracticeDataAccountScope::bind(QStringLiteral("other@example.com"));
    m_timers.latest().fire();  // the run stops before its first wait
    EXPECT_TRUE(m_flushes.empty());
    EXPECT_TRUE(m_afterFlushes.empty());
}

TEST_F(PracticeDataFlushSchedulerTest, NobodySignedInSchedulesNothing) {
    PracticeDataAccountScope::bind(std::nullopt);
    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("saved"), true);
    EXPECT_FALSE(m_scheduler.hasScheduledFlush());
    EXPECT_FALSE(m_scheduler.pendingFlushNotifiesCloudSync());
}

TEST_F(PracticeDataFlushSchedulerTest, FailedFlushIsSwallowedAndSkipsTheOperation) {
    m_failFlush = true;
    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("saved"), false);
    fireAndAwaitFlush();
    EXPECT_TRUE(m_afterFlushes.empty());

    // The scheduler keeps working afterwards.
    m_failFlush = false;
    m_scheduler.schedulePendingPracticeDataFlush(afterFlush("again"), false);
    fireAndAwaitFlush();
    EXPECT_EQ(m_afterFlushes, std::vector<std::string>{"again"});
}

}  // namespace
}  // namespace corvanta
