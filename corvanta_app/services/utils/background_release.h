#pragma once

#include <QThreadPool>

#include "services/utils/shared_json.h"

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

// A SharedJson whose last holder lets a filled value go on the thread pool when it is destroyed
// or given another value: freeing a heavy learner's review plan takes a fifth of its refresh.
class BackgroundReleasedJson : public SharedJson {
public:
    using SharedJson::SharedJson;
    BackgroundReleasedJson() = default;
    BackgroundReleasedJson(const BackgroundReleasedJson&) = default;
    BackgroundReleasedJson(BackgroundReleasedJson&&) = default;
    BackgroundReleasedJson& operator=(const BackgroundReleasedJson& other) {
        if (shared() != other.shared()) {
            releaseIfLast();
            SharedJson::operator=(other);
        }
        return *this;
    }
    BackgroundReleasedJson& operator=(BackgroundReleasedJson&& other) noexcept {
        if (this != &other) {
            releaseIfLast();
            SharedJson::operator=(std::move(other));
        }
        return *this;
    }
    ~BackgroundReleasedJson() { releaseIfLast(); }

private:
    void releaseIfLast() {
        const std::shared_ptr<const Json>& value = shared();
        // A moved-from holder has none; a shared value is freed by its last holder.
        if (value && value.use_count() == 1 && value->is_structured() && !value->empty()) {
            releaseInBackground(take());
        }
    }
};

}  // namespace corvanta
