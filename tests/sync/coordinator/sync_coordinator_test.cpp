#include "coroutine_gate.h"
#include "eventually.h"
#include "fake_timers.h"
#include "practice_account_fixture.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/sync/automatic_practice_data_sync_coordinator.h"
#include "task_outcome.h"

#include <QCoreApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta::testing {
namespace {

LoginUser userWith(const QString& email) {
    LoginUser user;
    user.email = email;
    return user;
}

// A coordinator on fake time whose background sync is recorded and can be held at a gate.
class SyncCoordinator : public ::testing::Test {
protected:
    void SetUp() override {
        PracticeDataSyncCoordinator::setInteractionClock(timers.clock());
        PracticeDataSyncCoordinator::setLastUserInteractionAt(std::nullopt);
        AutomaticPracticeDataSyncCoordinator::Options options;
        options.timers = timers.timers();
        options.listenToPointerEvents = false;
        options.idleWait = []() -> QCoro::Task<> { co_return; };
        options.sync = [this](LoginUser user) -> QCoro::Task<> {
            synced << user.email;
            if (holdSyncs) {
                auto wait = gate.wait();
                co_await wait;
            }
        };
        options.uploadReplaced = [this](LoginUser user) -> QCoro::Task<> {
            synced << QStringLiteral("replaced ") + user.email;
            if (failReplaced) {
                throw std::runtime_error("offline");
            }
            co_return;
        };
        coordinator = std::make_unique<AutomaticPracticeDataSyncCoordinator>(std::move(options));
        coordinator->setUser(userWith("learner@corvanta.test"));
    }
    void TearDown() override {
        coordinator.reset();
        PracticeDataSyncCoordinator::setInteractionClock(nullptr);
        PracticeDataSyncCoordinator::setLastUserInteractionAt(std::nullopt);
    }

    // Moves fake time and lets queued starts and resumed syncs run.
    void advance(qint64 ms) {
        for (qint64 step = 0; step < ms; step += 100) {
            timers.advance(std::min<qint64>(100, ms - step));
            QCoreApplication::processEvents();
        }
    }
    static void localChange() { PracticeDataStorage::notifyLocalMutation(); }

    PracticeAccountFixture account{QStringLiteral("learner@corvanta.test")};
    FakeTimers timers;
    CoroutineGate gate;
    bool holdSyncs = false;
    bool failReplaced = false;
    QStringList synced;
    std::unique_ptr<AutomaticPracticeDataSyncCoordinator> coordinator;
};

TEST_F(SyncCoordinator, threeChangesASecondApartGiveOneSyncFiveSecondsAfterTheLast) {
    // GIVEN an idle learner WHEN three changes come 1 s apart
    localChange();
    advance(1000);
    localChange();
    advance(1000);
    localChange();

    // THEN nothing runs until 5 s after the third, and then one sync
    advance(4900);
    EXPECT_TRUE(synced.isEmpty());
    advance(200);
    EXPECT_EQ(synced, QStringList{"learner@corvanta.test"});
    advance(10000);
    EXPECT_EQ(synced.size(), 1);
}

TEST_F(SyncCoordinator, aMovingPointerHoldsTheSyncUntilTwoQuietSeconds) {
    // GIVEN a change WHEN the learner keeps pointing past the debounce
    localChange();
    for (int i = 0; i < 8; ++i) {
        advance(1000);
        PracticeDataSyncCoordinator::reportUserInteraction();
    }

    // THEN the sync waits, re-checking every 2 s, and runs once 2 s are quiet
    EXPECT_TRUE(synced.isEmpty());
    EXPECT_TRUE(coordinator->isPending());
    advance(1900);
    EXPECT_TRUE(synced.isEmpty());
    advance(2200);
    EXPECT_EQ(synced.size(), 1);
}

TEST_F(SyncCoordinator, aChangeDuringADrainGetsItsOwnDrainAfterIt) {
    // GIVEN a drain whose sync is held
    holdSyncs = true;
    localChange();
    advance(5100);
    ASSERT_EQ(synced.size(), 1);
    ASSERT_TRUE(coordinator->isDraining());

    // WHEN a change arrives meanwhile and the sync ends
    localChange();
    advance(6000);
    EXPECT_EQ(synced.size(), 1);
    holdSyncs = false;
    gate.release();
    QCoreApplication::processEvents();
    advance(200);

    // THEN a second drain runs for that change
    EXPECT_EQ(synced.size(), 2);
}

TEST_F(SyncCoordinator, anotherAccountDropsPendingWorkAndTheSameAccountKeepsIt) {
    // GIVEN a pending change WHEN the same account comes as a new object
    localChange();
    coordinator->setUser(userWith("learner@corvanta.test"));
    advance(5100);
    // THEN it still syncs
    EXPECT_EQ(synced.size(), 1);

    // AND WHEN another account is set during the debounce THEN the change is dropped
    localChange();
    coordinator->setUser(userWith("other@corvanta.test"));
    advance(10000);
    EXPECT_EQ(synced.size(), 1);
    EXPECT_FALSE(coordinator->isPending());
}

TEST_F(SyncCoordinator, waitForIdleDuringTheDebounceCompletesAtOnceWithoutASync) {
    // GIVEN a change in its debounce and a request waiting for it
    localChange();
    bool served = false;
    const auto watch = [&]() -> QCoro::Task<> {
        co_await coordinator->requestAutomaticUpload();
        served = true;
    };
    QCoro::Task<> watching = watch();

    // WHEN an explicit sync waits for idle
    const auto idle = test::awaitOutcome(coordinator->waitForIdle(), std::chrono::seconds(2));

    // THEN it completes, the waiting request is served and no sync runs for the change
    EXPECT_TRUE(idle.value);
    QCoreApplication::processEvents();
    EXPECT_TRUE(served);
    advance(10000);
    EXPECT_TRUE(synced.isEmpty());
}

TEST_F(SyncCoordinator, cancellingEverywhereLeavesARunningDrainToFinish) {
    // GIVEN a running drain with a further change waiting
    holdSyncs = true;
    localChange();
    advance(5100);
    ASSERT_TRUE(coordinator->isDraining());
    bool served = false;
    const auto watch = [&]() -> QCoro::Task<> {
        co_await coordinator->requestAutomaticUpload();
        served = true;
    };
    QCoro::Task<> watching = watch();

    // WHEN all pending uploads are cancelled
    AutomaticPracticeDataSyncCoordinator::cancelAllPendingUploads();
    QCoreApplication::processEvents();

    // THEN the drain runs on; its end serves the request and no second sync follows
    EXPECT_TRUE(coordinator->isDraining());
    EXPECT_FALSE(served);
    gate.release();
    advance(200);
    EXPECT_TRUE(served);
    advance(10000);
    EXPECT_EQ(synced.size(), 1);
}

TEST_F(SyncCoordinator, replacedDataGoesUpAfterTheRunningDrainAndInPlaceOfWhatWaited) {
    // GIVEN a running drain and a change in its debounce
    holdSyncs = true;
    localChange();
    advance(5100);
    ASSERT_TRUE(coordinator->isDraining());
    localChange();

    // WHEN a restore sends its data
    bool sent = false;
    const auto send = [&]() -> QCoro::Task<> {
        co_await coordinator->uploadReplacedData();
        sent = true;
    };
    QCoro::Task<> sending = send();
    QCoreApplication::processEvents();

    // THEN it waits for the drain, then goes up once; the change from before is not sent again
    EXPECT_FALSE(sent);
    gate.release();
    advance(200);
    EXPECT_EVENTUALLY(sent, 2000);
    EXPECT_EQ(synced, (QStringList{"learner@corvanta.test", "replaced learner@corvanta.test"}));
    advance(10000);
    EXPECT_EQ(synced.size(), 2);

    // AND a failure reaches the caller, while a later change syncs as usual
    failReplaced = true;
    const auto failed = test::awaitOutcome(coordinator->uploadReplacedData());
    EXPECT_TRUE(failed.error);
    holdSyncs = false;
    localChange();
    advance(5100);
    EXPECT_EQ(synced.size(), 4);
}

TEST_F(SyncCoordinator, afterDisposeChangesAreIgnored) {
    // GIVEN a disposed coordinator WHEN the learner changes something
    coordinator->dispose();
    localChange();
    advance(10000);
    // THEN nothing is pending or synced
    EXPECT_FALSE(coordinator->isPending());
    EXPECT_TRUE(synced.isEmpty());
}

}  // namespace
}  // namespace corvanta::testing

namespace corvanta::testing {
namespace {

// GIVEN the application-wide filter WHEN a hover event reaches an item and a mouse move reaches
// a window THEN only the window's event counts: Qt Quick makes up hover events after every frame
// under a resting pointer, which must not keep the learner "busy" for ever.
TEST(UserInteractionFilter, countsWhatReachesAWindowAndNotMadeUpHovers) {
    PracticeDataSyncCoordinator::setLastUserInteractionAt(std::nullopt);
    UserInteractionEventFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    QObject item;
    QHoverEvent hover(QEvent::HoverMove, QPointF(5, 5), QPointF(5, 5), QPointF(4, 4));
    QCoreApplication::sendEvent(&item, &hover);
    EXPECT_FALSE(PracticeDataSyncCoordinator::lastUserInteractionAt());

    QWindow window;
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_TRUE(PracticeDataSyncCoordinator::lastUserInteractionAt());
    QCoreApplication::instance()->removeEventFilter(&filter);
    PracticeDataSyncCoordinator::setLastUserInteractionAt(std::nullopt);
}

}  // namespace
}  // namespace corvanta::testing
