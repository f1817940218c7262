#pragma once

#include <coroutine>
#include <deque>

namespace corvanta::test {

// Holds a fake's coroutine until the test lets it go: each `release` lets one `wait` through,
// the oldest waiting first, or the next one to come when none waits. No polling, no timers.
class TaskGate {
public:
    TaskGate() = default;
    TaskGate(const TaskGate&) = delete;
    TaskGate& operator=(const TaskGate&) = delete;

    auto wait() {
        struct Awaiter {
            TaskGate& gate;
            bool await_ready() {
                if (gate.m_permits > 0) {
                    --gate.m_permits;
                    return true;
                }
                return false;
            }
            void await_suspend(std::coroutine_handle<> handle) { gate.m_waiting.push_back(handle); }
            void await_resume() {}
        };
        return Awaiter{*this};
    }

    // Resumes the oldest waiter at once, inside this call.
    void release() {
        if (m_waiting.empty()) {
            ++m_permits;
            return;
        }
        const std::coroutine_handle<> next = m_waiting.front();
        m_waiting.pop_front();
        next.resume();
    }

    bool hasWaiter() const { return !m_waiting.empty(); }

private:
    std::deque<std::coroutine_handle<>> m_waiting;
    int m_permits = 0;
};

}  // namespace corvanta::test
