#pragma once

#include "fake_timers.h"
#include "task_outcome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvanta::test {

// Runs a task to its end on fake timers, moving them by `stepMs` whenever the task waits; a task
// that never ends after 5000 steps fails the test and stops the program.
template <typename T>
Outcome<T> runOnFakeTimers(QCoro::Task<T> task, testing::FakeTimers& timers, int stepMs) {
    Outcome<T> outcome;
    bool done = false;
    auto runner = [&outcome, &done](QCoro::Task<T> inner) -> QCoro::Task<> {
        try {
            outcome.value.emplace(co_await std::move(inner));
        } catch (...) {
            outcome.error = std::current_exception();
        }
        done = true;
    };
    auto running = runner(std::move(task));
    for (int i = 0; i < 5000 && !done; ++i) {
        QCoreApplication::processEvents();
        if (!done) {
            timers.advance(stepMs);
        }
    }
    EXPECT_TRUE(done) << "the task did not end";
    if (!done) {
        std::abort();
    }
    return outcome;
}

}  // namespace corvanta::test
