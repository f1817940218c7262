#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "services/utils/timers.h"

namespace corvanta {

// The one-shot timer behind scheduled practice-data flushes, and the count of open interactive
// dictation sessions, during which no background flush runs. UI thread only.
class PracticeDataFlushScheduler {
public:
    static constexpr int kFlushDelayMs = 1500;

    using AfterFlush = std::function<QCoro::Task<>()>;
    using Flush = std::function<QCoro::Task<>(bool notifyCloudSync)>;

    // The process-wide scheduler the practice-data store uses.
    static PracticeDataFlushScheduler& instance();

    explicit PracticeDataFlushScheduler(TimerFactory timers);
    ~PracticeDataFlushScheduler();
    PracticeDataFlushScheduler(const PracticeDataFlushScheduler&) = delete;
    PracticeDataFlushScheduler& operator=(const PracticeDataFlushScheduler&) = delete;

    // The practice-data flush a fired timer runs; until one is installed it does nothing.
    void setFlush(Flush flush);

    // (Re)arms the timer unless a dictation is open. The cloud-sync notice, once asked for,
    // stays until the timer fires or is cancelled; the latest after-flush operation wins.
    void schedulePendingPracticeDataFlush(AfterFlush afterFlush, bool notifyCloudSync);
    // Restarts a running timer; without one nothing happens.
    void postponeScheduledPendingPracticeDataFlush();
    void cancelScheduledPendingPracticeDataFlush();

    void beginInteractivePracticeSession();
    // Never below 0.
    void endInteractivePracticeSession();

    int interactiveSessionCount() const { return m_interactiveSessionCount; }
    bool hasScheduledFlush() const { return m_timer && m_timer->isActive(); }
    bool pendingFlushNotifiesCloudSync() const { return m_pendingFlushNotifiesCloudSync; }

private:
    void stopTimer();
    QCoro::Task<> runScheduledFlush(AfterFlush afterFlush, bool notifyCloudSync, int scopeRevision);

    TimerFactory m_timers;
    std::unique_ptr<Timer> m_timer;
    Flush m_flush;
    AfterFlush m_pendingFlushCallback;
    bool m_pendingFlushNotifiesCloudSync = false;
    int m_interactiveSessionCount = 0;
    // Shared with running flushes, which may outlive a scheduler in tests.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace corvanta
