#include <gtest/gtest.h>

#include <QCoreApplication>

#include "../overlay/overlay_fakes.h"
#include "app_processing_controller.h"
#include "auth/login_controller.h"
#include "services/auth/auth_session_controller.h"
#include "services/auth/app_startup_progress.h"
#include "startup_fakes.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing::FakeClock;
using testing::FakeFrames;

// The login page's requests after a start-up that failed while a newer task hid its own: each
// request that began a tracking run ends it, and one inside a running run leaves it alone.
class StartupLoginRunsTest : public ::testing::Test {
protected:
    StartupLoginRunsTest()
        : processing(frames, clock.timers()),
          progress(StartupProgressTracker::Options{clock.clock(), clock.timers(), &processing,
                                                    [](const QString& key) { return key; }}) {
        LoginController::Dependencies deps;
        deps.processing = &processing;
        deps.startupProgress = &progress;
        deps.clock = clock.clock();
        deps.timers = clock.timers();
        deps.showMessage = [](const QString&, AppInfoMessageType) {};
        login = std::make_unique<LoginController>(deps, LoginController::Flows{});
    }

    // One scoped request of the login page; reports whether tracking ran during its action.
    bool request(const QString& stageKey) {
        bool trackedDuringAction = false;
        auto running = login->runScopedRequest(
            [&](AppProcessingTaskPtr) -> QCoro::Task<> {
                trackedDuringAction = progress.isActive() && progress.stageKey() == stageKey;
                co_return;
            },
            [](bool) {}, {}, QStringLiteral("common.logging"), {}, stageKey);
        for (int i = 0; i < 3; ++i) {
            frames->drawFrame();
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(test::awaitOutcome(std::move(running)).error);
        return trackedDuringAction;
    }

    std::shared_ptr<FakeFrames> frames = std::make_shared<FakeFrames>();
    FakeClock clock;
    AppProcessingController processing;
    StartupProgressTracker progress;
    std::unique_ptr<LoginController> login;
};

TEST_F(StartupLoginRunsTest, eachRunIsClosedByTheCallThatBeganIt) {
    // GIVEN a start-up that failed after a newer task hid the start-up task
    progress.begin();
    const AppProcessingTaskPtr newer = processing.show(QStringLiteral("Checking"));
    progress.recordError(std::make_exception_ptr(std::runtime_error("restore failed")), QString(),
                         QStringLiteral("应用启动初始化"));
    progress.showStartupError();
    ASSERT_TRUE(progress.isTracking());
    ASSERT_FALSE(progress.isActive());

    // WHEN the learner signs in from the page: the request starts its own run and ends it
    EXPECT_TRUE(request(QStringLiteral("startup.loading.login")));
    EXPECT_FALSE(progress.isTracking());
    EXPECT_TRUE(progress.diagnostic().isEmpty());

    // AND a second attempt does the same
    EXPECT_TRUE(request(QStringLiteral("startup.loading.login")));
    EXPECT_FALSE(progress.isTracking());

    // AND inside a blocking run begun elsewhere (the session retry) a request only moves its
    // stage (its own task hides the run meanwhile); the run stays for its owner to close
    newer->close();
    progress.begin(QStringLiteral("startup.loading.localAccount"), false);
    EXPECT_FALSE(request(QStringLiteral("startup.loading.login")));
    EXPECT_TRUE(progress.isActive());
    EXPECT_EQ(progress.stageKey(), QStringLiteral("startup.loading.login"));
    progress.close();
    EXPECT_EQ(processing.entryCount(), 0);
}

}  // namespace
}  // namespace corvanta
