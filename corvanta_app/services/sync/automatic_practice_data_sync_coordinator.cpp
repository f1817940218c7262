/*
 * Uploads local practice-data changes in the background once the learner has paused. A mutation
 * sets m_pending and restarts a debounce timer; the timer queues startDrain(), which waits for
 * idle input and then starts runDrain(), and observeDrain() either schedules another round or
 * completes the waiting requests. m_running holds the latch of the one upload in progress, and
 * uploadReplacedData() occupies the same slot, so the two never overlap. Coroutines that use the
 * object after a suspension check a QPointer first, as it may be gone by then.
 */
#include "services/sync/automatic_practice_data_sync_coordinator.h"

#include "services/practice_data/practice_data_storage.h"
#include "services/sync/cloud_practice_data_sync_service.h"
#include "services/utils/background_release.h"
#include "services/utils/text_semantics.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QGuiApplication>
#include <QWindow>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <vector>

namespace corvanta {

namespace {

std::vector<QPointer<AutomaticPracticeDataSyncCoordinator>>& liveInstances() {
    static std::vector<QPointer<AutomaticPracticeDataSyncCoordinator>> instances;
    return instances;
}

void dropDeadInstances() {
    std::erase_if(liveInstances(), [](const auto& instance) { return instance.isNull(); });
}

bool hasEmail(const std::optional<LoginUser>& user) {
    return user && !jsIsBlank(user->email);
}

// No user has no identity, so signing in and signing out both count as a change of account in
// setUser().
std::optional<QString> identityOf(const std::optional<LoginUser>& user) {
    return user ? std::optional(user->accountIdentity()) : std::nullopt;
}

}  // namespace

bool UserInteractionEventFilter::eventFilter(QObject* watched, QEvent* event) {
    // Only what reaches a window from the input devices: the hover events Qt Quick makes up
    // after every frame under a resting pointer are not the learner's doing. The watched object
    // is compared with the windows, never called: events also reach objects still under
    // construction and the web engine's own items, whose type cannot be read from here.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            for (const QWindow* window : QGuiApplication::allWindows()) {
                if (static_cast<const QObject*>(window) == watched) {
                    PracticeDataSyncCoordinator::reportUserInteraction();
                    break;
                }
            }
            break;
        default:
            break;
    }
    // The base class returns false, so the filter only observes and the event goes on to its
    // receiver.
    return QObject::eventFilter(watched, event);
}

AutomaticPracticeDataSyncCoordinator::AutomaticPracticeDataSyncCoordinator(Options options,
                                                                           QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    if (!m_options.timers) {
        m_options.timers = qtTimerFactory();
    }
    if (!m_options.sync) {
        m_options.sync = [](LoginUser user) {
            return CloudPracticeDataSyncService::syncLatestLettingGo(std::move(user), {});
        };
    }
    if (!m_options.uploadReplaced) {
        m_options.uploadReplaced = [](LoginUser user) -> QCoro::Task<> {
            co_await CloudPracticeDataSyncService::uploadReplacedDataInBackground(std::move(user));
        };
    }
    dropDeadInstances();
    liveInstances().push_back(this);
    m_mutationConnection = connect(&PracticeDataStorage::revisions(),
                                   &PracticeDataRevisions::localMutationRevisionChanged, this,
                                   [this] { handleLocalMutation(); });
    // The filter sits on the application object because that sees the events of all windows;
    // without an application there is nothing to install it on.
    if (m_options.listenToPointerEvents && QCoreApplication::instance()) {
        m_pointerRoute = new UserInteractionEventFilter(this);
        QCoreApplication::instance()->installEventFilter(m_pointerRoute);
    }
}

AutomaticPracticeDataSyncCoordinator::~AutomaticPracticeDataSyncCoordinator() {
    dispose();
}

// With no interaction recorded yet the learner counts as idle, and so does a pause of exactly
// kIdleMs.
bool AutomaticPracticeDataSyncCoordinator::isUserIdle() {
    const std::optional<QDateTime> last = lastUserInteractionAt();
    return !last || last->msecsTo(interactionNow()) >= kIdleMs;
}

void AutomaticPracticeDataSyncCoordinator::handleLocalMutation() {
    // A QCoro task starts at once and runs on after its handle is dropped, so the timer is already
    // set when this returns.
    QCoro::Task<> ignored = requestAutomaticUpload();
    Q_UNUSED(ignored);
}

void AutomaticPracticeDataSyncCoordinator::cancelTimer() {
    m_timer.reset();
}

// All requests made before the work is finished share one latch, which opens when no change is
// left pending or the pending work is dropped. A request made during an upload therefore also
// waits for the round that follows it.
QCoro::Task<> AutomaticPracticeDataSyncCoordinator::requestAutomaticUpload() {
    if (m_disposed || !hasEmail(m_user)) {
        co_return;
    }
    m_pending = true;
    if (!m_waitingRequest) {
        m_waitingRequest.emplace();
    }
    const CompletionLatch request = *m_waitingRequest;
    // Every new change restarts the debounce, so the drain is scheduled kDebounceMs after the last
    // change of a burst. A drain already queued needs no timer: it will find m_pending set.
    cancelTimer();
    if (!m_drainScheduled) {
        m_timer = m_options.timers();
        m_timer->start(kDebounceMs, false, [this] {
            // Reset first, because scheduleDrain() does nothing while m_timer is set.
            m_timer.reset();
            scheduleDrain();
        });
    }
    co_await request.wait();
}

void AutomaticPracticeDataSyncCoordinator::scheduleDrain() {
    // During an upload this does nothing, and observeDrain() calls it again at the end. If a
    // debounce is still counting then, its own callback schedules the drain.
    if (m_disposed || !m_pending || m_running || m_drainScheduled || m_timer) {
        return;
    }
    m_drainScheduled = true;
    // Queued with this object as context: the drain starts from the event loop, and Qt drops the
    // call if the object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { startDrain(); }, Qt::QueuedConnection);
}

void AutomaticPracticeDataSyncCoordinator::startDrain() {
    // Cleared before the checks, so that an early return does not block later scheduling. The
    // state is checked again because it may have changed while the call was queued.
    m_drainScheduled = false;
    if (m_disposed || !m_pending || m_running) {
        return;
    }
    if (isUserIdle()) {
        const quint64 id = ++m_runningId;
        m_running.emplace();
        QCoro::Task<> running = runDrain(id);
        Q_UNUSED(running);
        return;
    }
    m_timer = m_options.timers();
    // The wait is a full kIdleMs, whatever part of the pause has passed: with the last input
    // kIdleMs/2 ago, the next look comes 1.5 times kIdleMs after it.
    m_timer->start(kIdleMs, false, [this] {
        m_timer.reset();
        startDrain();
    });
}

QCoro::Task<> AutomaticPracticeDataSyncCoordinator::runDrain(quint64 id) {
    QPointer self(this);
    // Copied while the object surely exists, so that those waiting on this run are released even
    // if it is destroyed during the upload.
    CompletionLatch done = *m_running;
    try {
        co_await drain();
    } catch (...) {
    }
    done.open();
    if (self) {
        observeDrain(id);
    }
}

QCoro::Task<> AutomaticPracticeDataSyncCoordinator::drain() {
    if (m_disposed || !m_pending) {
        co_return;
    }
    // Cleared before the first suspension: a change made during the upload sets it again and so
    // gets a round of its own.
    m_pending = false;
    if (!hasEmail(m_user)) {
        co_return;
    }
    QPointer self(this);
    const QString identity = m_user->accountIdentity();
    // The automatic upload never reports: the dirty keys still name what was not sent.
    try {
        if (m_options.idleWait) {
            co_await m_options.idleWait();
        }
        // The account may have changed during the idle wait; data is not sent under an identity
        // other than the one the drain began with.
        if (!self || m_disposed || !m_user || m_user->accountIdentity() != identity) {
            co_return;
        }
        // The local copy keeps the function object alive for its coroutine even if this object and
        // its options go away meanwhile.
        const BackgroundSync sync = m_options.sync;
        co_await sync(*m_user);
    } catch (...) {
    }
}

// `id` must name the latest run, so a late call from an earlier one cannot clear the slot of its
// successor.
void AutomaticPracticeDataSyncCoordinator::observeDrain(quint64 id) {
    if (id != m_runningId || !m_running) {
        return;
    }
    m_running.reset();
    if (m_disposed || !m_pending || !m_user) {
        completeWaitingRequest();
        return;
    }
    scheduleDrain();
}

void AutomaticPracticeDataSyncCoordinator::completeWaitingRequest() {
    if (m_waitingRequest) {
        m_waitingRequest->open();
        m_waitingRequest.reset();
    }
}

// New details for the same account replace the user and keep the pending upload; another account
// drops it.
void AutomaticPracticeDataSyncCoordinator::setUser(const std::optional<LoginUser>& user) {
    if (m_disposed) {
        return;
    }
    const std::optional<QString> before = identityOf(m_user);
    m_user = user;
    if (before != identityOf(user)) {
        dropPending();
    }
}

void AutomaticPracticeDataSyncCoordinator::dropPending() {
    cancelTimer();
    m_pending = false;
    // With an upload running the requests stay open, and observeDrain() completes them when it
    // ends.
    if (!m_running) {
        completeWaitingRequest();
    }
}

// Waits out the running upload and any that follows it, then drops what is still pending, changes
// made during the wait included.
QCoro::Task<> AutomaticPracticeDataSyncCoordinator::waitForIdle() {
    QPointer self(this);
    cancelTimer();
    while (self && m_running) {
        const CompletionLatch running = *m_running;
        co_await running.wait();
        if (!self) {
            co_return;
        }
        // Goes through the event loop once, so that the finished run can get from opening its
        // latch to observeDrain(), which clears m_running, before the loop tests it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (!self) {
        co_return;
    }
    cancelTimer();
    m_pending = false;
    completeWaitingRequest();
}

QCoro::Task<> AutomaticPracticeDataSyncCoordinator::uploadReplacedData() {
    QPointer self(this);
    // What was still waiting to go up belongs to the data that was replaced: the running drain
    // is not followed by another for it.
    cancelTimer();
    m_pending = false;
    co_await waitForIdle();
    if (!self || m_disposed || !hasEmail(m_user)) {
        co_return;
    }
    // Counts as a drain: changes made meanwhile wait for it and go up after it.
    const quint64 id = ++m_runningId;
    m_running.emplace();
    CompletionLatch done = *m_running;
    const BackgroundSync upload = m_options.uploadReplaced;
    std::exception_ptr failure;
    try {
        co_await upload(*m_user);
    } catch (...) {
        // Held back until the latch is open and observeDrain() has freed the slot; a set m_running
        // would block all later drains. Unlike in runDrain(), the caller gets the error.
        failure = std::current_exception();
    }
    done.open();
    if (self) {
        observeDrain(id);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Uploads already running are not stopped; only work that has not started is dropped.
void AutomaticPracticeDataSyncCoordinator::cancelAllPendingUploads() {
    dropDeadInstances();
    for (const QPointer<AutomaticPracticeDataSyncCoordinator>& instance : liveInstances()) {
        if (instance && !instance->m_disposed) {
            instance->dropPending();
        }
    }
}

void AutomaticPracticeDataSyncCoordinator::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    cancelTimer();
    m_pending = false;
    m_drainScheduled = false;
    // When called from the destructor, this object's QPointer is not null yet, so it is found by
    // address.
    std::erase_if(liveInstances(),
                  [this](const auto& instance) { return instance.isNull() || instance == this; });
    disconnect(m_mutationConnection);
    if (m_pointerRoute && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(m_pointerRoute);
    }
    if (!m_running) {
        completeWaitingRequest();
    }
}

}  // namespace corvanta
