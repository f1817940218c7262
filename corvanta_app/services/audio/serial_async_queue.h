#pragma once

#include "services/utils/serial_queue.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// Runs asynchronous jobs one after another and hands each caller its own job's result or
// error; a failed job does not stop the ones queued after it. Built on SerialQueue.
class SerialAsyncQueue {
public:
    template <typename T>
    QCoro::Task<T> run(std::function<QCoro::Task<T>()> job) {
        auto value = std::make_shared<std::optional<T>>();
        // Named, not temporaries inside the co_await: this compiler mishandles those. The job
        // runs in a coroutine of its own whose frame owns its copies.
        SerialQueue::Job queued = [job, value]() { return keep<T>(job, value); };
        QCoro::Task<> turn = m_queue.enqueue(std::move(queued));
        co_await std::move(turn);
        co_return std::move(**value);
    }

    QCoro::Task<> run(std::function<QCoro::Task<>()> job) {
        QCoro::Task<> turn = m_queue.enqueue(std::move(job));
        co_await std::move(turn);
    }

private:
    template <typename T>
    static QCoro::Task<> keep(std::function<QCoro::Task<T>()> job,
                              std::shared_ptr<std::optional<T>> value) {
        QCoro::Task<T> task = job();
        T result = co_await std::move(task);
        value->emplace(std::move(result));
    }

    SerialQueue m_queue;
};

}  // namespace corvanta
