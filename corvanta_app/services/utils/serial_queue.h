#pragma once

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

namespace corvanta {

// Runs queued jobs one at a time, in the order they were queued: a save chain where a later
// write must never overtake or interleave with an earlier one. A failing job does not stop
// the ones after it. Jobs already queued still run if the queue is destroyed first; a job
// guards its own objects.
class SerialQueue {
public:
    using Job = std::function<QCoro::Task<>()>;

    SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Completes once `job` has run, with its error if it threw; need not be awaited.
    QCoro::Task<> enqueue(Job job);

    // Completes when every job queued so far has run.
    QCoro::Task<> whenIdle();

    // Jobs queued or running.
    int pendingCount() const;
    bool isBusy() const { return pendingCount() > 0; }

private:
    struct State {
        bool running = false;
        int pending = 0;
        std::deque<std::coroutine_handle<>> waiting;
    };

    // Holds a plain pointer and is awaited by name: this compiler destroys a braced temporary
    // operand of co_await twice.
    struct Turn {
        State* state;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}
    };

    static QCoro::Task<> run(std::shared_ptr<State> state, Job job);

    std::shared_ptr<State> m_state;
};

}  // namespace corvanta
