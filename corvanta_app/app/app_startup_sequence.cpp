/*
 * Runs the cold start as one coroutine over the steps its caller supplies, skipping those left
 * empty; only `progress` must be set. The locale and text steps are bounded in time and may fail
 * without stopping the rest, while a failure in the session part makes the result false.
 */
#include "app_startup_sequence.h"

#include "services/auth/app_startup_progress.h"
#include "services/utils/with_timeout.h"

namespace corvanta {

namespace {

// A step that fails or runs past its time is noted and start-up goes on with what it has.
QCoro::Task<> boundedStep(const AppStartupSteps& steps, const std::function<QCoro::Task<>()>& step,
                          QString stage) {
    if (!step) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        // `run` is taken by value so that the step's closure lives in this coroutine's frame: a
        // lambda coroutine reads its captures from the closure, even after a suspension.
        auto wrapped = [](std::function<QCoro::Task<>()> run) -> QCoro::Task<bool> {
            co_await run();
            co_return true;
        };
        co_await withTimeout(wrapped(step), AppStartupSteps::kStepTimeout, steps.timers);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        steps.progress->recordError(failure, QString(), stage);
    }
}

}  // namespace

QCoro::Task<bool> runAppStartupSequence(AppStartupSteps steps) {
    StartupProgressTracker* progress = steps.progress;
    if (!steps.timers) {
        steps.timers = qtTimerFactory();
    }
    progress->begin();
    co_await progress->waitUntilVisible();
    if (steps.startAppUpdate) {
        steps.startAppUpdate();
    }

    co_await boundedStep(steps, steps.initializeLocale, QStringLiteral("初始化语言设置"));
    progress->updateKey(QStringLiteral("startup.loading.interfaceText"));
    co_await boundedStep(steps, steps.initializeTexts, QStringLiteral("加载界面文案"));

    bool succeeded = false;
    std::exception_ptr failure;
    try {
        if (steps.setCrashPhase) {
            steps.setCrashPhase(QStringLiteral("startup.auth_restore"));
        }
        // No time limit applies here. If this throws, the crash upload is not configured and
        // `succeeded` stays false.
        if (steps.initializeSession) {
            co_await steps.initializeSession();
        }
        if (steps.configureCrashUpload) {
            steps.configureCrashUpload();
        }
        progress->updateKey(QStringLiteral("startup.loading.complete"));
        succeeded = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        progress->recordError(failure, QString(), QStringLiteral("应用启动初始化"));
        progress->showStartupError();
    }

    co_await progress->waitUntilVisible();
    // After a failure the tracker is left open, so the error shown above is not closed away.
    if (succeeded) {
        progress->close();
    }
    co_return succeeded;
}

}  // namespace corvanta
