#pragma once

#include "services/utils/timers.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace corvanta {

class StartupProgressTracker;

// The steps of a cold start, passed in by the router controller, so that tests drive the order
// and the time-outs with their own.
struct AppStartupSteps {
    static constexpr std::chrono::milliseconds kStepTimeout{8000};

    StartupProgressTracker* progress = nullptr;
    TimerFactory timers;
    // Started, not awaited.
    std::function<void()> startAppUpdate;
    std::function<QCoro::Task<>()> initializeLocale;
    std::function<QCoro::Task<>()> initializeTexts;
    std::function<void(const QString& phase)> setCrashPhase;
    std::function<QCoro::Task<>()> initializeSession;
    // Hands the crash reporter its uploader for the signed-in account; not awaited.
    std::function<void()> configureCrashUpload;
};

// Language, interface texts, then the session, under one blocking start-up progress. Answers
// whether the start-up succeeded; after a failure the progress stays open on the error stage.
QCoro::Task<bool> runAppStartupSequence(AppStartupSteps steps);

}  // namespace corvanta
