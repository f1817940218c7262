#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <stdexcept>

#include <QCoro/QCoroTask>

#include "app_processing_controller.h"
#include "overlay_fakes.h"

namespace corvanta {
namespace {

using testing::FakeFrames;
using testing::FakeTimers;

QCoro::Task<> catchRuntimeError(QCoro::Task<int> pending, bool& threw) {
    try {
        co_await std::move(pending);
    } catch (const std::runtime_error&) {
        threw = true;
    }
}

class AppProcessingControllerTest : public ::testing::Test {
protected:
    AppProcessingTaskPtr givenTask(const QString& message, AppProcessingOptions options = {}) {
        return controller.show(message, std::move(options));
    }

    FakeTimers timers;
    std::shared_ptr<FakeFrames> frames = std::make_shared<FakeFrames>();
    AppProcessingController controller{frames, timers.factory()};
};

TEST_F(AppProcessingControllerTest, OlderBlockingTaskReturnsWhenNewerCloses) {
    // GIVEN a blocking task A hidden by a newer task B
    AppProcessingOptions blocking;
    blocking.blocksInteraction = true;
    auto a = givenTask("A", blocking);
    auto b = givenTask("B");
    EXPECT_EQ(controller.state().message, "B");
    EXPECT_FALSE(controller.showsBarrier());
    EXPECT_FALSE(a->isClosed());

    // WHEN B closes
    b->close();

    // THEN A is shown again with its barrier, can be updated, and its caller still closes it
    EXPECT_TRUE(a->isShown());
    EXPECT_EQ(controller.state().message, "A");
    EXPECT_TRUE(controller.showsBarrier());
    AppProcessingUpdate change;
    change.message = "A, step 2";
    a->update(change);
    EXPECT_EQ(controller.state().message, "A, step 2");
    a->close();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(controller.entryCount(), 0);
}

TEST_F(AppProcessingControllerTest, ClosingAnOlderTaskKeepsTheNewerOneShown) {
    // GIVEN A then B
    auto a = givenTask("A");
    auto b = givenTask("B");
    QSignalSpy spy(&controller, &AppProcessingController::stateChanged);

    // WHEN A closes, twice
    a->close();
    a->close();

    // THEN B stays shown and nothing was republished
    EXPECT_TRUE(b->isShown());
    EXPECT_EQ(controller.state().message, "B");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(controller.entryCount(), 1);
}

TEST_F(AppProcessingControllerTest, HiddenTaskKeepsItsUpdatesForWhenItReturns) {
    // GIVEN A hidden by B
    auto a = givenTask("A");
    auto b = givenTask("B");
    QSignalSpy spy(&controller, &AppProcessingController::stateChanged);

    // WHEN A reports progress while hidden, then B ends
    AppProcessingUpdate change;
    change.progress = 0.5;
    a->update(change);
    EXPECT_EQ(spy.count(), 0);
    b->close();

    // THEN A returns with that progress
    EXPECT_EQ(controller.progressText(), "50%");
}

struct NormalisationCase {
    QString message;
    std::optional<double> progress;
    QString expectedMessage;
    QString expectedPercent;
};

class ProcessingNormalisation : public AppProcessingControllerTest,
                                public ::testing::WithParamInterface<NormalisationCase> {};

TEST_P(ProcessingNormalisation, ShowsTrimmedMessageAndClampedPercent) {
    // GIVEN / WHEN a task with the case's message and progress
    givenTask(GetParam().message, {.progress = GetParam().progress});

    // THEN the published texts follow the normalisation rules
    EXPECT_EQ(controller.message(), GetParam().expectedMessage);
    EXPECT_EQ(controller.progressText(), GetParam().expectedPercent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessingNormalisation,
    ::testing::Values(
        NormalisationCase{"  \u3000 ", std::nullopt, "common.processing", ""},
        NormalisationCase{" Saving ", 1.7, "Saving", "100%"},
        NormalisationCase{"Saving", -0.2, "Saving", "0%"},
        NormalisationCase{"Saving", 0.425, "Saving", "43%"},
        NormalisationCase{"Saving", std::numeric_limits<double>::quiet_NaN(), "Saving", ""},
        NormalisationCase{"Saving", std::numeric_limits<double>::infinity(), "Saving", ""}));

TEST_F(AppProcessingControllerTest, UpdateKeepsMessageOnBlankAndClearProgressWins) {
    // GIVEN a task with a progress
    auto task = givenTask("Loading", {.progress = 0.3});

    // WHEN it is updated with a blank message and clearProgress next to a progress
    AppProcessingUpdate change;
    change.message = "   ";
    change.progress = 0.9;
    change.clearProgress = true;
    task->update(change);

    // THEN the message stays and the percentage is gone
    EXPECT_EQ(controller.message(), "Loading");
    EXPECT_EQ(controller.progressText(), "");
}

TEST_F(AppProcessingControllerTest, CancelOwnerReachesHiddenTasksAndSkipsStrangers) {
    // GIVEN two tasks of one owner, the older one hidden, and a task of nobody
    int owner = 0;
    int stranger = 0;
    int cancelled = 0;
    auto a = givenTask("A", {.owner = &owner, .onCancel = [&] { ++cancelled; }});
    auto b = givenTask("B");
    auto c = givenTask("C", {.owner = &owner, .onCancel = [&] { ++cancelled; }});
    QSignalSpy spy(&controller, &AppProcessingController::stateChanged);

    // WHEN an owner without tasks is cancelled
    controller.cancelOwner(&stranger);
    // THEN nothing changes or notifies
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(controller.entryCount(), 3);

    // WHEN the owner is cancelled
    controller.cancelOwner(&owner);

    // THEN both of its tasks are cancelled once and B, still open, is shown
    EXPECT_EQ(cancelled, 2);
    EXPECT_TRUE(a->isCancelled() && a->isClosed());
    EXPECT_TRUE(c->isCancelled());
    EXPECT_TRUE(b->isShown());
    EXPECT_EQ(spy.count(), 1);
}

struct RouteCase {
    const char* name;
    AppProcessingOptions options;
    bool cancelled;
};

class ProcessingRouteRule : public AppProcessingControllerTest,
                            public ::testing::WithParamInterface<RouteCase> {};

TEST_P(ProcessingRouteRule, RouteChangeCancelsOnlyPageScopedBlockingTasks) {
    // GIVEN a task with the case's flags
    bool cancelCalled = false;
    AppProcessingOptions options = GetParam().options;
    options.onCancel = [&] { cancelCalled = true; };
    auto task = givenTask("Working", options);

    // WHEN the route changes
    controller.notifyRouteChanged();

    // THEN only a blocking task bound to the page is cancelled
    EXPECT_EQ(task->isCancelled(), GetParam().cancelled);
    EXPECT_EQ(cancelCalled, GetParam().cancelled);
    EXPECT_EQ(controller.isVisible(), !GetParam().cancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessingRouteRule,
    ::testing::Values(
        RouteCase{"blocking", {.blocksInteraction = true}, true},
        RouteCase{"nonBlocking", {}, false},
        RouteCase{"crossesRoutes", {.blocksInteraction = true, .crossesRoutes = true}, false},
        RouteCase{
            "startupPage", {.blocksInteraction = true, .showInStartupLoadingPage = true}, false},
        RouteCase{"fullScreenPage",
                  {.blocksInteraction = true, .showInFullScreenLoadingPage = true},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppProcessingControllerTest, CloseControlCancelsOnlyTheShownDismissibleTask) {
    // GIVEN a non-dismissible blocking task hidden by a dismissible one
    auto a = givenTask("A", {.dismissible = false, .blocksInteraction = true});
    auto b = givenTask("B");
    EXPECT_TRUE(controller.closeVisible());

    // WHEN the close control runs (it cancels the active task)
    controller.cancelActive();

    // THEN B alone is cancelled; A returns, and offers no close control
    EXPECT_TRUE(b->isCancelled());
    EXPECT_FALSE(a->isCancelled());
    EXPECT_TRUE(a->isShown());
    EXPECT_FALSE(controller.closeVisible());
    EXPECT_TRUE(controller.showsBarrier());
}

TEST_F(AppProcessingControllerTest, CancelAllCancelsEveryTaskDespiteAThrowingCallback) {
    // GIVEN three tasks, the first of whose onCancel throws
    int cancelled = 0;
    auto a = givenTask("A", {.onCancel = [] { throw std::runtime_error("boom"); }});
    auto b = givenTask("B", {.dismissible = false, .onCancel = [&] { ++cancelled; }});
    auto c = givenTask("C", {.onCancel = [&] { ++cancelled; }});

    // WHEN everything is cancelled
    controller.cancelAll();

    // THEN every task is cancelled and the overlay hides
    EXPECT_TRUE(a->isCancelled() && b->isCancelled() && c->isCancelled());
    EXPECT_EQ(cancelled, 2);
    EXPECT_FALSE(controller.isVisible());
    // and a late update of a cancelled task changes nothing
    AppProcessingUpdate change;
    change.message = "late";
    b->update(change);
    EXPECT_FALSE(controller.isVisible());
}

TEST_F(AppProcessingControllerTest, WhenShownCompletesOnTheFrameOrAfterSixteenMs) {
    // GIVEN two tasks waiting to be drawn
    auto first = givenTask("first");
    EXPECT_FALSE(first->hasBeenDrawn());

    // WHEN a frame is drawn
    frames->drawFrame();
    // THEN the wait is over
    EXPECT_TRUE(first->hasBeenDrawn());

    // WHEN no frame comes for 16 ms
    auto second = givenTask("second");
    timers.advance(15);
    EXPECT_FALSE(second->hasBeenDrawn());
    timers.advance(1);
    // THEN the timer ends the wait
    EXPECT_TRUE(second->hasBeenDrawn());
}

TEST_F(AppProcessingControllerTest, WhenShownWithoutAWindowIsAZeroLengthDelay) {
    // GIVEN no window to draw frames
    frames->available = false;

    // WHEN a task is shown and awaited
    auto task = givenTask("no window");
    QCoro::waitFor(task->whenShown());

    // THEN the wait has completed
    EXPECT_TRUE(task->hasBeenDrawn());
}

TEST_F(AppProcessingControllerTest, ChangesDuringAFrameNotifyOnceAfterIt) {
    // GIVEN a frame in progress
    frames->inFrame = true;
    QSignalSpy spy(&controller, &AppProcessingController::stateChanged);

    // WHEN a task is shown and updated during it
    auto task = givenTask("in build");
    AppProcessingUpdate change;
    change.progress = 0.2;
    task->update(change);

    // THEN one notification follows the frame, with the final state
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(controller.progressText(), "20%");
    frames->drawFrame();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(AppProcessingControllerTest, RunClosesItsTaskOnFailureAndOnSuccess) {
    frames->available = false;

    // GIVEN an action that throws WHEN it runs THEN the error reaches the caller and the task
    // is gone
    auto failing = controller.run("failing", [](AppProcessingTaskPtr) -> QCoro::Task<int> {
        throw std::runtime_error("broken");
        co_return 0;
    });
    bool threw = false;
    QCoro::waitFor(catchRuntimeError(std::move(failing), threw));
    EXPECT_TRUE(threw);
    EXPECT_EQ(controller.entryCount(), 0);

    // GIVEN an action that is overtaken by a newer task WHEN it completes THEN only its own
    // entry is closed
    AppProcessingTaskPtr newer;
    auto overtaken = controller.run("overtaken", [&](AppProcessingTaskPtr) -> QCoro::Task<int> {
        newer = controller.show("newer");
        co_return 7;
    });
    EXPECT_EQ(QCoro::waitFor(std::move(overtaken)), 7);
    EXPECT_TRUE(newer->isShown());
    EXPECT_EQ(controller.entryCount(), 1);
}

struct CardCase {
    double windowWidth;
    double maxWidth;
    double topOffset;
};

class ProcessingCardGeometry : public ::testing::TestWithParam<CardCase> {};

TEST_P(ProcessingCardGeometry, SizesTheCardForTheWindow) {
    EXPECT_DOUBLE_EQ(AppProcessingController::cardMaxWidth(GetParam().windowWidth),
                     GetParam().maxWidth);
    EXPECT_DOUBLE_EQ(AppProcessingController::cardTopOffset(GetParam().windowWidth),
                     GetParam().topOffset);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcessingCardGeometry,
                         ::testing::Values(CardCase{500, 404, 96}, CardCase{1000, 700, 66},
                                           CardCase{551, 455, 96}, CardCase{552, 520, 66},
                                           CardCase{20, 0, 96}, CardCase{-1, 668, 66}));

}  // namespace
}  // namespace corvanta
