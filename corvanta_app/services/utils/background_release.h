#pragma once

#include <QThreadPool>

#include <memory>
#include <utility>

namespace corvanta {

// Lets `value` go on the thread pool: freeing a heavy learner's documents or key sets takes
// longer than a frame.
template <typename T>
void releaseInBackground(T value) {
    auto held = std::make_shared<T>(std::move(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

}  // namespace corvanta
