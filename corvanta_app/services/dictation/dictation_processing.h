#pragma once

#include <QElapsedTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

#include "services/utils/timers.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

struct DictationProcessingOptions {
    bool blocksInteraction = true;
    bool crossesRoutes = false;
    bool dismissible = true;
    const void* owner = nullptr;
    // The overlay; the process-wide one when null.
    AppProcessingController* controller = nullptr;
    // Milliseconds since the start, and the timer of the remaining wait; tests pass fakes.
    std::function<qint64()> elapsedMs;
    TimerFactory timers;
};

// The overlay stays at least this long, so that a quick step does not flash.
inline constexpr int kDictationProcessingMinimumMs = 500;

QString dictationProcessingMessage();
// Waits until `elapsed` ms have reached the minimum (at once when they have).
QCoro::Task<> waitForDictationProcessingMinimum(qint64 elapsed, const TimerFactory& timers);

// Runs `action` behind the processing overlay: shown and drawn first, closed after at least
// 500 ms whether the action succeeds or fails; its error then reaches the caller.
template <typename T>
QCoro::Task<T> runDictationProcessing(std::function<QCoro::Task<T>()> action,
                                      DictationProcessingOptions options = {}) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    const auto elapsed = options.elapsedMs ? options.elapsedMs
                                           : std::function<qint64()>([stopwatch] {
                                                 return stopwatch.elapsed();
                                             });
    AppProcessingController* controller =
        options.controller ? options.controller : AppProcessingController::instance();
    AppProcessingOptions shown;
    shown.dismissible = options.dismissible;
    shown.blocksInteraction = options.blocksInteraction;
    shown.crossesRoutes = options.crossesRoutes;
    shown.owner = options.owner;
    const AppProcessingTaskPtr task = controller->show(dictationProcessingMessage(), shown);
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    try {
        co_await task->whenShown();
        if constexpr (std::is_void_v<T>) {
            co_await action();
        } else {
            result.emplace(co_await action());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Named before the await: this compiler destroys a temporary of the operand twice.
    const TimerFactory timers = options.timers ? options.timers : qtTimerFactory();
    co_await waitForDictationProcessingMinimum(elapsed(), timers);
    task->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<T>) {
        co_return std::move(*result);
    }
}

}  // namespace corvanta
