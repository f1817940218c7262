#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

#include "services/utils/serial_queue.h"

namespace corvanta {

// The one turn every review-plan operation of the process takes from its read until its save
// has completed, so that no operation saves over another's change.
SerialQueue& reviewPlanExclusiveQueue();

// Runs `body` (a callable giving a task) in that turn; its result or error comes back.
template <typename T, typename Body>
QCoro::Task<T> runReviewPlanExclusive(Body body) {
    auto result = std::make_shared<std::optional<T>>();
    QCoro::Task<> turn = reviewPlanExclusiveQueue().enqueue(
        [body = std::move(body), result]() -> QCoro::Task<> {
            QCoro::Task<T> work = body();
            *result = co_await std::move(work);
        });
    co_await std::move(turn);
    co_return std::move(**result);
}

}  // namespace corvanta
