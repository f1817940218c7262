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
        co_await m_queue.enqueue([job = std::move(job), value]() -> QCoro::Task<> {
            value->emplace(co_await job());
        });
        co_return std::move(**value);
    }

    QCoro::Task<> run(std::function<QCoro::Task<>()> job) {
        co_await m_queue.enqueue(std::move(job));
    }

private:
    SerialQueue m_queue;
};

}  // namespace corvanta
