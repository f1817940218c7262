/*
 * Collects requests for a background flush into one delayed run. Each request restarts the timer
 * and merges into the pending callback and notice, which the firing timer takes out and hands to
 * `runScheduledFlush`. The account revision is noted when the timer is armed, and the run gives up
 * if it no longer matches.
 */
#include "services/practice_data/practice_data_flush_scheduler.h"

#include "services/practice_data/practice_data_account_scope.h"
#include "services/utils/background_task.h"

#include <utility>

namespace corvanta {

namespace {

bool scopeStillCurrent(int scopeRevision) {
    return PracticeDataAccountScope::revision() == scopeRevision &&
           !PracticeDataAccountScope::isBoundWithoutAccount();
}

}  // namespace

PracticeDataFlushScheduler& PracticeDataFlushScheduler::instance() {
    // Never destroyed, so its Qt timer is not torn down after the application object.
    static auto* scheduler = new PracticeDataFlushScheduler(qtTimerFactory());
    return *scheduler;
}

PracticeDataFlushScheduler::PracticeDataFlushScheduler(TimerFactory timers)
    : m_timers(std::move(timers)) {}

// Running flushes hold their own share of this flag and can still read it once the scheduler is
// gone.
PracticeDataFlushScheduler::~PracticeDataFlushScheduler() {
    *m_alive = false;
}

void PracticeDataFlushScheduler::setFlush(Flush flush) {
    m_flush = std::move(flush);
}

void PracticeDataFlushScheduler::stopTimer() {
    if (m_timer) {
        m_timer->stop();
    }
}

void PracticeDataFlushScheduler::schedulePendingPracticeDataFlush(AfterFlush afterFlush,
                                                                  bool notifyCloudSync) {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        return;
    }
    // A notice asked for once is kept: true followed by a request with false still gives true.
    m_pendingFlushNotifiesCloudSync = m_pendingFlushNotifiesCloudSync || notifyCloudSync;
    if (afterFlush) {
        m_pendingFlushCallback = std::move(afterFlush);
    }
    // Runs before the session check, so a request made during a dictation also stops a timer armed
    // earlier, while the callback and notice stay pending.
    stopTimer();
    if (m_interactiveSessionCount > 0) {
        // The dictation flushes at its own boundaries; the pending state waits for later.
        return;
    }
    if (!m_timer) {
        m_timer = m_timers();
    }
    const int scopeRevision = PracticeDataAccountScope::revision();
    m_timer->start(kFlushDelayMs, false, [this, scopeRevision] {
        // Both are emptied before the run starts, so requests arriving while it is under way
        // collect for the next timer.
        AfterFlush callback = std::exchange(m_pendingFlushCallback, nullptr);
        const bool notify = std::exchange(m_pendingFlushNotifiesCloudSync, false);
        runScheduledFlush(std::move(callback), notify, scopeRevision);
    });
}

void PracticeDataFlushScheduler::postponeScheduledPendingPracticeDataFlush() {
    if (hasScheduledFlush()) {
        // The callback is passed as a copy, so storing it back into the same member loses nothing.
        schedulePendingPracticeDataFlush(m_pendingFlushCallback, m_pendingFlushNotifiesCloudSync);
    }
}

void PracticeDataFlushScheduler::cancelScheduledPendingPracticeDataFlush() {
    stopTimer();
    m_pendingFlushNotifiesCloudSync = false;
    m_pendingFlushCallback = nullptr;
}

void PracticeDataFlushScheduler::beginInteractivePracticeSession() {
    ++m_interactiveSessionCount;
}

// Does not arm the timer; what is pending waits for the next request.
void PracticeDataFlushScheduler::endInteractivePracticeSession() {
    if (m_interactiveSessionCount > 0) {
        --m_interactiveSessionCount;
    }
}

QCoro::Task<> PracticeDataFlushScheduler::runScheduledFlush(AfterFlush afterFlush,
                                                            bool notifyCloudSync,
                                                            int scopeRevision) {
    // A timer armed for another account fires into nothing.
    if (!scopeStillCurrent(scopeRevision)) {
        co_return;
    }
    // Copied before the wait, because `this` may be destroyed during it. Members may be read only
    // after the flag has been checked.
    const std::shared_ptr<bool> alive = m_alive;
    co_await yieldToUiIdle();
    if (!*alive || !scopeStillCurrent(scopeRevision)) {
        co_return;
    }
    // From here on the run uses just this copy and its own arguments, so a new `setFlush` or the
    // end of the scheduler does not pull the function away mid-run.
    const Flush flush = m_flush;
    try {
        if (flush) {
            co_await flush(notifyCloudSync);
        }
        if (afterFlush && scopeStillCurrent(scopeRevision)) {
            co_await afterFlush();
        }
    } catch (...) {
        // A background flush has nobody to report to; the drafts stay for the next one.
    }
}

}  // namespace corvanta
