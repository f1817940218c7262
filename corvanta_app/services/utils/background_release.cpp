/*
 * Frees and copies large JSON values on the global thread pool. Holds raise a shared counter;
 * release workers look at it before they start and every so many steps, sleep while it is above
 * zero, and are woken when the last hold goes. Copying spreads an object's members over several
 * threads and joins them again in their old order.
 */
#include "services/utils/background_release.h"

#include "services/utils/background_task.h"
#include "services/utils/json_object_room.h"
#include "services/utils/parallel_for.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace corvanta {

namespace {

// More releases than this go on while held: each waiting one keeps a whole plan alive.
constexpr int kMostWaiting = 2;
// Values freed between two looks at the holds; a look is one atomic load when nothing holds.
constexpr int kStepsBetweenLooks = 256;
// Values this deep are freed whole: the plan's words (about twenty blocks each) are steps.
constexpr int kWholeDepth = 2;

// `count` is atomic so that a look needs no lock; `waiting` is read and changed only under
// `mutex`.
struct Holds {
    std::atomic<int> count = 0;
    std::mutex mutex;
    std::condition_variable released;
    int waiting = 0;
};

Holds& holds() {
    static Holds shared;
    return shared;
}

void waitWhileHeld() {
    Holds& h = holds();
    if (h.count.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::unique_lock lock(h.mutex);
    // A small machine's pool keeps a thread for other work.
    const int most = std::min(kMostWaiting, QThreadPool::globalInstance()->maxThreadCount() - 1);
    // On a pool of four threads two releases may wait, on a pool of one none; a release beyond the
    // limit goes on freeing despite the hold.
    if (h.waiting >= most) {
        return;
    }
    ++h.waiting;
    // The count is read again on each wake-up, since a new hold may have begun in the meantime.
    h.released.wait(lock, [&h] { return h.count.load(std::memory_order_acquire) == 0; });
    --h.waiting;
}

class SteppedRelease {
public:
    // Empties `value` down to kWholeDepth; the caller frees what is left. A root with 3 members of
    // 100 entries each makes 1 + 3 + 300 = 304 steps, hence one look, at step 256.
    void release(Json& value, int depth) {
        if (depth < kWholeDepth) {
            // From the back: an ordered map is a vector, and popping its last pair moves nothing.
            if (value.is_array()) {
                Json::array_t& array = value.get_ref<Json::array_t&>();
                while (!array.empty()) {
                    release(array.back(), depth + 1);
                    array.pop_back();
                }
            } else if (value.is_object()) {
                Json::object_t& object = value.get_ref<Json::object_t&>();
                while (!object.empty()) {
                    release(object.back().second, depth + 1);
                    object.pop_back();
                }
            }
        }
        if (++m_steps % kStepsBetweenLooks == 0) {
            waitWhileHeld();
        }
    }

private:
    int m_steps = 0;
};

}  // namespace

bool onUiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

BackgroundReleaseHold::BackgroundReleaseHold() {
    holds().count.fetch_add(1, std::memory_order_acq_rel);
}

BackgroundReleaseHold::~BackgroundReleaseHold() {
    Holds& h = holds();
    // fetch_sub returns the count before the subtraction, so 1 means this was the last hold.
    if (h.count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Without the lock, a worker that has just read a non-zero count but is not asleep yet
        // would miss the notification and sleep on.
        std::lock_guard lock(h.mutex);
        h.released.notify_all();
    }
}

// `value` must not be null, and is emptied in place, so nobody else may still be using it.
void releaseJsonInBackground(std::shared_ptr<Json> value) {
    QThreadPool::globalInstance()->start([value = std::move(value)]() mutable {
        waitWhileHeld();
        SteppedRelease().release(*value, 0);
        value.reset();
    });
}

namespace {

constexpr std::size_t kCopyThreads = 8;

// With `unwrap`, an object of one member passes the work one level down: {"corpus_data": {a, b,
// c}} has a, b and c copied side by side. The inner call gets false, so this happens once at most.
Json copyMembers(const Json& value, bool unwrap) {
    const auto* object = value.get_ptr<const Json::object_t*>();
    if (object == nullptr || object->empty()) {
        return value;
    }
    std::vector<const Json*> children;
    children.reserve(object->size());
    for (const auto& member : *object) {
        children.push_back(&member.second);
    }
    std::vector<Json> copies(children.size());
    if (children.size() == 1 && unwrap) {
        copies[0] = copyMembers(*children[0], false);
    } else {
        // Each index writes its own slot of a vector already at full size, so the threads need no
        // lock.
        forEachInParallel(children.size(), kCopyThreads,
                          [&](std::size_t i) { copies[i] = *children[i]; });
    }
    Json copy = Json::object();
    reserveJsonObject(copy.get_ref<Json::object_t&>(), children.size());
    std::size_t i = 0;
    for (const auto& member : *object) {
        // `copies` follows the object's own order, so walking it again pairs each key with its
        // copy.
        copy.get_ref<Json::object_t&>().emplace_back(member.first, std::move(copies[i++]));
    }
    return copy;
}

// A null pointer gives a null value.
Json copyOnWorker(std::shared_ptr<const Json> value) {
    return value ? copyJsonSideBySide(*value) : Json();
}

}  // namespace

Json copyJsonSideBySide(const Json& value) {
    return copyMembers(value, true);
}

QCoro::Task<Json> copyInBackground(std::shared_ptr<const Json> value) {
    QCoro::Task<Json> copying = runBackgroundTask(&copyOnWorker, std::move(value));
    co_return co_await std::move(copying);
}

}  // namespace corvanta
