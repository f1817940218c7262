#include "services/utils/serial_queue.h"

#include <QTimer>

#include <exception>
#include <utility>

namespace corvanta {

SerialQueue::SerialQueue() : m_state(std::make_shared<State>()) {}

bool SerialQueue::Turn::await_ready() const noexcept {
    if (state->running) {
        return false;
    }
    state->running = true;
    return true;
}

void SerialQueue::Turn::await_suspend(std::coroutine_handle<> handle) {
    state->waiting.push_back(handle);
}

QCoro::Task<> SerialQueue::enqueue(Job job) {
    return run(m_state, std::move(job));
}

QCoro::Task<> SerialQueue::whenIdle() {
    return run(m_state, [] { return []() -> QCoro::Task<> { co_return; }(); });
}

int SerialQueue::pendingCount() const {
    return m_state->pending;
}

QCoro::Task<> SerialQueue::run(std::shared_ptr<State> state, Job job) {
    ++state->pending;
    Turn turn{state.get()};
    co_await turn;
    std::exception_ptr error;
    try {
        co_await job();
    } catch (...) {
        error = std::current_exception();
    }
    --state->pending;
    if (state->waiting.empty()) {
        state->running = false;
    } else {
        // The next job takes over the turn; it starts from the event loop so a long chain of
        // jobs that finish at once does not nest on the stack.
        const std::coroutine_handle<> next = state->waiting.front();
        state->waiting.pop_front();
        QTimer::singleShot(0, [next] { next.resume(); });
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

}  // namespace corvanta
