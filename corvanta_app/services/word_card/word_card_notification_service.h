#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/word_card_data.h"
#include "services/utils/serial_queue.h"
#include "services/utils/shared_task.h"
#include "services/word_card/notification_backend.h"

namespace corvanta {

// The word card as a system notification: shown now (nothing is scheduled for later), removed
// whenever the schedule settings change, and opened in its pop-up when tapped.
class WordCardNotificationService : public QObject {
    Q_OBJECT
public:
    static constexpr int kNotificationId = 24131;
    static constexpr const char* kPayloadType = "corvanta.word_card";

    // Where the service meets the running application: the pop-up opens after the next frame,
    // once the navigator can show it. Until installed a tapped card stays pending.
    struct AppHooks {
        std::function<void(std::function<void()>)> afterNextFrame;
        std::function<bool()> hasNavigatorContext;
        std::function<void(const WordCardData&)> openPopup;
    };

    // The process's service, over the desktop's notification server.
    static WordCardNotificationService& instance();

    explicit WordCardNotificationService(std::shared_ptr<NotificationBackend> backend,
                                         QObject* parent = nullptr);

    void setAppHooks(AppHooks hooks);

    // Runs once; later calls share the first answer. False when there is no notification server.
    QCoro::Task<bool> initialize();
    QCoro::Task<bool> requestPermissions();
    QCoro::Task<> showWordCardNow(WordCardData card);
    QCoro::Task<> cancelWordCardNotification();
    void onAppReady();
    // A tapped notification's payload.
    void handleNotificationResponse(const QString& payload);

    bool isInitialized() const { return m_initialized; }
    const std::optional<WordCardData>& pendingCard() const { return m_pendingCard; }
    // Completes when the cancellations queued by schedule changes so far have run.
    QCoro::Task<> whenScheduleTasksIdle() { return m_tasks.whenIdle(); }

    static QString encodePayload(const WordCardData& card);
    static std::optional<WordCardData> decodePayload(const QString& payload);
    static QString notificationTitle(const WordCardData& card);
    static QString notificationBody(const WordCardData& card);

private:
    QCoro::Task<bool> initializeOnce();
    void handleScheduleSettingsChanged();

    std::shared_ptr<NotificationBackend> m_backend;
    AppHooks m_hooks;
    SharedTask<bool> m_initialization;
    SerialQueue m_tasks;
    bool m_initialized = false;
    bool m_listeningToSchedule = false;
    bool m_permissionGranted = false;
    std::optional<WordCardData> m_pendingCard;
};

}  // namespace corvanta
