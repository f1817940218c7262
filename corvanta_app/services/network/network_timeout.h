#pragma once

#include "services/network/network_errors.h"

#include <QObject>

#include <qcoro/qcorotask.h>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace corvanta {

// Wakes one waiting coroutine on the next `notify`, from the event loop. Several notifications
// before the wake-up resume it once; a notification with nobody waiting is dropped, so a
// waiter checks its condition before it waits.
class ChangeNotifier : public QObject {
public:
    struct Awaiter {
        ChangeNotifier* notifier;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept {
            notifier->m_waiting = handle;
        }
        void await_resume() const noexcept {}
    };

    Awaiter nextChange() { return Awaiter{this}; }
    void notify();

private:
    std::coroutine_handle<> m_waiting;
    bool m_posted = false;
};

namespace detail {

template <typename T>
struct TimeoutRaceState {
    ChangeNotifier notifier;
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<> runTimeoutRaceEntrant(QCoro::Task<T> task,
                                    std::shared_ptr<TimeoutRaceState<T>> state) {
    try {
        state->value.emplace(co_await std::move(task));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    state->notifier.notify();
}

}  // namespace detail

// Awaits `task` for at most `timeout`. When the time runs out, `onTimeout` runs (it aborts the
// exchange, so nothing lands late) and NetworkTimeoutException is raised; the task's own
// later failure is dropped.
template <typename T>
QCoro::Task<T> withNetworkTimeout(QCoro::Task<T> task, std::chrono::milliseconds timeout,
                                  std::function<void()> onTimeout) {
    auto state = std::make_shared<detail::TimeoutRaceState<T>>();
    auto entrant = detail::runTimeoutRaceEntrant(std::move(task), state);
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &state->notifier, [&timedOut, state] {
        timedOut = true;
        state->notifier.notify();
    });
    timer.start(timeout);
    while (!state->done && !timedOut) {
        co_await state->notifier.nextChange();
    }
    timer.stop();
    if (!state->done) {
        if (onTimeout) {
            onTimeout();
        }
        throw NetworkTimeoutException(
            QStringLiteral("Request timed out after %1 ms").arg(timeout.count()));
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    co_return std::move(*state->value);
}

}  // namespace corvanta
