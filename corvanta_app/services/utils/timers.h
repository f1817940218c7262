#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <chrono>

#include <functional>
#include <memory>

namespace corvanta {

// A timer behind an interface, so that tests move time by hand.
class Timer {
public:
    virtual ~Timer() = default;
    // Calls fire once after intervalMs, or every intervalMs when repeating; a new start replaces
    // the previous one.
    virtual void start(int intervalMs, bool repeating, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

using TimerFactory = std::function<std::unique_ptr<Timer>()>;

// Timers on the Qt event loop.
TimerFactory qtTimerFactory();

// Resumes after `delay` on a timer made by `timers` (a fake one in tests), without a nested loop.
QCoro::Task<> delayFor(std::chrono::milliseconds delay, TimerFactory timers);

// The time of day, behind a function so that tests fix it.
using Clock = std::function<QDateTime()>;

// `clockNow` (time_of_day.h): the system's time of day, moved by the test clock in a build
// with tests.
Clock systemClock();

// Milliseconds on a clock that never goes back (not the time of day), for elapsed-time rules
// that a system clock set back must not break.
using MonotonicClock = std::function<qint64()>;

MonotonicClock systemMonotonicClock();

}  // namespace corvanta
