#pragma once

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvanta {

namespace detail {

// What a worker hands back: the value or the exception it threw, so the awaiting side sees the
// callback's own exception type rather than Qt's wrapper around it.
template <typename R>
struct BackgroundOutcome {
    std::optional<R> value;
    std::exception_ptr error;
};

template <>
struct BackgroundOutcome<void> {
    std::exception_ptr error;
};

}  // namespace detail

// Runs `callback(message)` on the thread pool and resumes the caller on its own thread. The
// callback is a plain function so it cannot capture UI objects; `message` is moved over.
template <typename R, typename M>
QCoro::Task<R> runBackgroundTask(R (*callback)(M), M message) {
    // The outcome travels behind a pointer: a future hands out copies of its result, and the
    // results are often large documents.
    auto future = QtConcurrent::run([callback, message = std::move(message)]() mutable {
        auto outcome = std::make_shared<detail::BackgroundOutcome<R>>();
        try {
            if constexpr (std::is_void_v<R>) {
                callback(std::move(message));
            } else {
                outcome->value.emplace(callback(std::move(message)));
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
    const std::shared_ptr<detail::BackgroundOutcome<R>> outcome = co_await future;
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    if constexpr (!std::is_void_v<R>) {
        co_return std::move(*outcome->value);
    }
}

// Lets queued UI events (repaints, input) run before the caller continues: completes after a
// zero-length timer.
QCoro::Task<> yieldToUiIdle();

}  // namespace corvanta
