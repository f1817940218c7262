#pragma once

#include "kit_timer.h"

#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace corvanta {

// A bounded step did not answer in time.
class TaskTimedOut : public std::runtime_error {
public:
    TaskTimedOut() : std::runtime_error("the operation timed out") {}
};

// Awaits `task` for at most `limit`, then raises TaskTimedOut. The task is left to end on its
// own; its late result is dropped. The timer comes from `timers` so that tests fire it by hand.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit,
                           const tessera::KitTimerFactory& timers) {
    struct State {
        bool done = false;
        bool timedOut = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
        std::unique_ptr<tessera::KitTimer> timer;
        void finish() {
            if (waiter) {
                // Resumed from the event loop, never inside the finishing coroutine.
                QTimer::singleShot(0, [handle = std::exchange(waiter, {})] { handle.resume(); });
            }
        }
    };
    struct Wait {
        State* state;
        bool await_ready() const noexcept { return state->done || state->timedOut; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
        void await_resume() const noexcept {}
    };
    auto state = std::make_shared<State>();
    auto drive = [](QCoro::Task<T> inner, std::shared_ptr<State> shared) -> QCoro::Task<> {
        try {
            shared->value.emplace(co_await std::move(inner));
        } catch (...) {
            shared->error = std::current_exception();
        }
        if (shared->timedOut) {
            co_return;
        }
        shared->done = true;
        if (shared->timer) {
            shared->timer->stop();
        }
        shared->finish();
    };
    drive(std::move(task), state);
    if (!state->done) {
        state->timer = timers();
        std::weak_ptr<State> weak = state;
        state->timer->start(static_cast<int>(limit.count()), false, [weak] {
            if (const auto shared = weak.lock(); shared && !shared->done) {
                shared->timedOut = true;
                shared->finish();
            }
        });
    }
    Wait wait{state.get()};
    co_await wait;
    if (state->timer) {
        state->timer->stop();
    }
    if (!state->done) {
        throw TaskTimedOut();
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    T value = std::move(*state->value);
    co_return value;
}

}  // namespace corvanta
