#pragma once

#include "services/auth/practice_data_sync_interface.h"
#include "services/utils/completion_latch.h"
#include "services/utils/timers.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// Feeds every pointer event that reaches a window of the application to reportUserInteraction.
class UserInteractionEventFilter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Brings local practice changes to the cloud without disturbing the learner: 5 s after the
// last change, once nobody has pointed or typed for 2 s, one background sync at a time.
class AutomaticPracticeDataSyncCoordinator final : public QObject,
                                                   public PracticeDataSyncCoordinator {
    Q_OBJECT
public:
    using BackgroundSync = std::function<QCoro::Task<>(LoginUser user)>;

    static constexpr int kDebounceMs = 5000;
    static constexpr int kIdleMs = 2000;

    struct Options {
        IdleWait idleWait;
        // None: CloudPracticeDataSyncService::syncLatestInBackground with default options.
        BackgroundSync sync;
        // None: CloudPracticeDataSyncService::uploadReplacedDataInBackground.
        BackgroundSync uploadReplaced;
        TimerFactory timers;
        // Off in tests that feed interactions by hand.
        bool listenToPointerEvents = true;
    };

    explicit AutomaticPracticeDataSyncCoordinator(Options options, QObject* parent = nullptr);
    ~AutomaticPracticeDataSyncCoordinator() override;

    void setUser(const std::optional<LoginUser>& user) override;
    QCoro::Task<> requestAutomaticUpload();
    QCoro::Task<> waitForIdle() override;
    QCoro::Task<> uploadReplacedData() override;
    void dispose() override;

    static bool isUserIdle();
    static void cancelAllPendingUploads();

    bool isPending() const { return m_pending; }
    bool isDraining() const { return m_running.has_value(); }

private:
    void handleLocalMutation();
    void cancelTimer();
    void scheduleDrain();
    void startDrain();
    QCoro::Task<> runDrain(quint64 id);
    QCoro::Task<> drain();
    void observeDrain(quint64 id);
    void completeWaitingRequest();
    void dropPending();

    Options m_options;
    std::optional<LoginUser> m_user;
    bool m_pending = false;
    bool m_drainScheduled = false;
    bool m_disposed = false;
    std::unique_ptr<Timer> m_timer;
    std::optional<CompletionLatch> m_running;
    quint64 m_runningId = 0;
    std::optional<CompletionLatch> m_waitingRequest;
    QMetaObject::Connection m_mutationConnection;
    UserInteractionEventFilter* m_pointerRoute = nullptr;
};

}  // namespace corvanta
