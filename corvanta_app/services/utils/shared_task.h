#pragma once

#include <QTimer>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvanta {

// One in-flight result that several callers await: a QCoro::Task can be awaited only once.
// Every caller gets a copy of the value, or the same error. Waiters resume from the event
// loop, so a caller that starts new work in its continuation never nests inside another.
template <typename T>
class SharedTask {
public:
    SharedTask() = default;

    // Starts `task` at once; it runs to its end even when nobody awaits it.
    static SharedTask start(QCoro::Task<T> task) {
        SharedTask shared;
        shared.m_state = std::make_shared<State>();
        drive(std::move(task), shared.m_state);
        return shared;
    }

    bool isValid() const { return m_state != nullptr; }
    bool isDone() const { return m_state && m_state->done; }
    bool isSameAs(const SharedTask& other) const { return m_state == other.m_state; }

    QCoro::Task<T> result() const {
        const std::shared_ptr<State> state = m_state;
        // Awaited by name: this compiler destroys a braced temporary operand of co_await twice.
        Wait wait{state.get()};
        co_await wait;
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        // A copy of its own: the promise may move from what it is given.
        T value = *state->value;
        co_return value;
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Wait {
        State* state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    static QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<State> state) {
        try {
            state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        for (const std::coroutine_handle<> waiter : std::exchange(state->waiters, {})) {
            QTimer::singleShot(0, [waiter, state] { waiter.resume(); });
        }
    }

    std::shared_ptr<State> m_state;
};

}  // namespace corvanta
