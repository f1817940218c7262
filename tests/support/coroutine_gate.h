#pragma once

#include <QTimer>

#include <coroutine>
#include <utility>
#include <vector>

namespace corvanta::testing {

// Where a fake parks the coroutines it holds until the test lets them go: a download that has
// not answered yet, a player still opening its source. Released coroutines resume from the
// event loop, never inside the test's own call.
class CoroutineGate {
public:
    struct Wait {
        CoroutineGate* gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { gate->m_parked.push_back(handle); }
        void await_resume() const noexcept {}
    };

    // Awaited by name (`auto wait = gate.wait(); co_await wait;`): this compiler mishandles
    // temporaries inside a co_await expression.
    Wait wait() { return Wait{this}; }

    void release() {
        for (const std::coroutine_handle<> handle : std::exchange(m_parked, {})) {
            QTimer::singleShot(0, [handle] { handle.resume(); });
        }
    }
    int parked() const { return static_cast<int>(m_parked.size()); }

private:
    std::vector<std::coroutine_handle<>> m_parked;
};

}  // namespace corvanta::testing
