#pragma once

#include <QTimer>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace corvanta {

// A signal that completes once and that any number of coroutines await; copies share it.
// Waiters resume from the event loop, never inside the call that opened it.
class CompletionLatch {
public:
    CompletionLatch() : m_state(std::make_shared<State>()) {}

    bool isOpen() const { return m_state->open; }
    bool isSameAs(const CompletionLatch& other) const { return m_state == other.m_state; }

    // Later calls do nothing.
    void open() {
        if (m_state->open) {
            return;
        }
        m_state->open = true;
        for (const std::coroutine_handle<> handle : std::exchange(m_state->waiters, {})) {
            QTimer::singleShot(0, [handle, state = m_state] { handle.resume(); });
        }
        for (std::function<void()>& callback : std::exchange(m_state->callbacks, {})) {
            QTimer::singleShot(0, std::move(callback));
        }
    }

    // Runs `callback` from the event loop once open; at the next turn when open already.
    void whenOpen(std::function<void()> callback) const {
        if (m_state->open) {
            QTimer::singleShot(0, std::move(callback));
        } else {
            m_state->callbacks.push_back(std::move(callback));
        }
    }

    // Completes with true once open.
    QCoro::Task<bool> wait() const {
        const std::shared_ptr<State> state = m_state;
        // Awaited by name: this compiler destroys a braced temporary operand of co_await twice.
        Wait waiting{state.get()};
        co_await waiting;
        co_return true;
    }

private:
    struct State {
        bool open = false;
        std::vector<std::coroutine_handle<>> waiters;
        std::vector<std::function<void()>> callbacks;
    };
    struct Wait {
        State* state;
        bool await_ready() const noexcept { return state->open; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    std::shared_ptr<State> m_state;
};

}  // namespace corvanta
