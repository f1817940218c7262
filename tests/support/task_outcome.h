#pragma once

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace corvanta::test {

// QCoro::waitFor never returns from a task that throws: these run a task to its end and hand
// back its value or its error.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

// Runs `task` to its end on a local event loop, bounded so that a hang fails the test.
template <typename T>
Outcome<T> awaitOutcome(QCoro::Task<T> task,
                        std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    Outcome<T> outcome;
    QEventLoop loop;
    bool done = false;
    auto runner = [&](QCoro::Task<T> inner) -> QCoro::Task<> {
        try {
            outcome.value.emplace(co_await std::move(inner));
        } catch (...) {
            outcome.error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    runner(std::move(task));
    if (!done) {
        QTimer::singleShot(bound, &loop, [&] {
            ADD_FAILURE() << "task did not finish within the bound";
            loop.quit();
        });
        loop.exec();
    }
    if (!done) {
        std::abort();
    }
    return outcome;
}

// A task without a value: the outcome's value is true when it completed.
inline Outcome<bool> awaitOutcome(QCoro::Task<> task,
                                  std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    auto completed = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    return awaitOutcome<bool>(completed(std::move(task)), bound);
}

// The value of `task`; with a failure of the running test and a T{} when it raised.
template <typename T>
T awaitValue(QCoro::Task<T> task, std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    Outcome<T> outcome = awaitOutcome(std::move(task), bound);
    if (outcome.error) {
        ADD_FAILURE() << "the task raised";
        return T{};
    }
    return std::move(*outcome.value);
}
// A task without a value, failing the running test when it raised.
inline void awaitValue(QCoro::Task<> task,
                       std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    EXPECT_FALSE(awaitOutcome(std::move(task), bound).error) << "the task raised";
}

template <typename E, typename T>
std::optional<E> errorAs(const Outcome<T>& outcome) {
    if (!outcome.error) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(outcome.error);
    } catch (const E& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

// Starts a task without waiting for it, for tests that drive time or frames by hand while it
// runs: `done()` turns true when it has ended, `error` holds what it threw.
class TaskProbe {
public:
    explicit TaskProbe(QCoro::Task<> task) : m_state(std::make_shared<State>()) {
        watch(std::move(task), m_state);
    }
    bool done() const { return m_state->done; }
    std::exception_ptr error() const { return m_state->error; }

private:
    struct State {
        bool done = false;
        std::exception_ptr error;
    };
    static QCoro::Task<> watch(QCoro::Task<> task, std::shared_ptr<State> state) {
        try {
            co_await std::move(task);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }
    std::shared_ptr<State> m_state;
};

}  // namespace corvanta::test

