#pragma once

#include <QThreadPool>

#include "services/utils/shared_json.h"

#include <qcoro/qcorotask.h>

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

// Whether the caller runs on the application's UI thread.
bool onUiThread();

// A shared value whose last holder, on the UI thread, lets it go on the thread pool: a heavy
// learner's practice data lives on in every list of words read from it, and whichever list goes
// last frees it, which takes longer than a frame.
template <typename T>
std::shared_ptr<T> makeSharedReleasedOffUiThread(T value) {
    return std::shared_ptr<T>(new T(std::move(value)), [](T* held) {
        if (onUiThread()) {
            releaseInBackground(std::unique_ptr<T>(held));
        } else {
            delete held;
        }
    });
}

// A copy of `value` whose object's members (or, for an object of one member, that member's) are
// copied side by side: one after another, the copies of a heavy learner's books took a third of
// an upload. For the worker that would copy the value anyway.
Json copyJsonSideBySide(const Json& value);

// A copy of `value` made on the thread pool, which only reads it: copying a heavy learner's data
// takes longer than a frame. Nothing may change the value until the task has finished.
QCoro::Task<Json> copyInBackground(std::shared_ptr<const Json> value);

// While one lives, the values BackgroundReleasedJson lets go wait on their worker: a heavy
// learner's review plan freed while the next one is built shares the allocator's lock with that
// build and made it up to twice as long. A build holds one while it runs; it must not await.
class BackgroundReleaseHold {
public:
    BackgroundReleaseHold();
    ~BackgroundReleaseHold();
    BackgroundReleaseHold(const BackgroundReleaseHold&) = delete;
    BackgroundReleaseHold& operator=(const BackgroundReleaseHold&) = delete;
};

// Frees `value` on the thread pool piece by piece, waiting while a BackgroundReleaseHold lives;
// at most two such releases wait at a time, so that builds back to back keep no more alive.
void releaseJsonInBackground(std::shared_ptr<Json> value);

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
            if (madeByAHolder()) {
                releaseJsonInBackground(std::const_pointer_cast<Json>(take()));
            } else {
                releaseInBackground(take());
            }
        }
    }
};

}  // namespace corvanta
