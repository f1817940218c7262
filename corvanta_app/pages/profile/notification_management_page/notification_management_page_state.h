#pragma once

#include "models/learning_schedule_settings.h"
#include "models/word_card_data.h"
#include "services/utils/serial_queue.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>

class QQmlComponent;

namespace corvanta {

enum class AppInfoMessageType;

// The word-card pop-ups' page: the system notification and its time, the floating desktop card
// and its interval, their previews, the permission and a test notification. Every change shows
// at once; the saves of the whole schedule record run one after another.
class NotificationManagementPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool requestingPermission READ requestingPermission NOTIFY changed)
    Q_PROPERTY(bool wordCardPopupEnabled READ wordCardPopupEnabled NOTIFY changed)
    Q_PROPERTY(bool desktopWordCardEnabled READ desktopWordCardEnabled NOTIFY changed)
    Q_PROPERTY(int notificationHour READ notificationHour NOTIFY changed)
    Q_PROPERTY(int notificationMinute READ notificationMinute NOTIFY changed)
    Q_PROPERTY(QString notificationTimeValue READ notificationTimeValue NOTIFY changed)
    Q_PROPERTY(QString intervalValue READ intervalValue NOTIFY changed)
    // The interval dialog's options: {seconds, label, checked}.
    Q_PROPERTY(QVariantList intervalOptions READ intervalOptions NOTIFY changed)
    Q_PROPERTY(QQuickItem* contextItem MEMBER m_contextItem NOTIFY changed)

public:
    struct Services {
        std::function<QCoro::Task<LearningScheduleSettings>()> load;
        std::function<QCoro::Task<>(LearningScheduleSettings)> save;
        std::function<QCoro::Task<bool>()> requestPermissions;
        std::function<QCoro::Task<>(WordCardData)> showWordCardNow;
        std::function<QCoro::Task<>()> initializeDesktopCard;
        std::function<void(WordCardData)> showDesktopPreview;
        std::function<QCoro::Task<>(QQuickItem*, WordCardData)> showWordCardPopup;
        std::function<void(const QString& text, AppInfoMessageType type)> showMessage;
    };

    explicit NotificationManagementPageState(QObject* parent = nullptr);

    // Tests replace the storage, the word-card services and the messages.
    void setServices(Services services);

    // "07:05".
    static QString formatTime(int hour, int minute);
    // 15, 30, 60, 120 and 300 seconds, in that order.
    static const QList<int>& offeredIntervals();
    // The card the previews and the test notification show, made afresh for each use.
    static WordCardData previewCard();

    bool loading() const { return m_loading; }
    bool requestingPermission() const { return m_requestingPermission; }
    const LearningScheduleSettings& settings() const { return m_settings; }
    bool wordCardPopupEnabled() const { return m_settings.wordCardPopupEnabled; }
    bool desktopWordCardEnabled() const { return m_settings.desktopWordCardEnabled; }
    int notificationHour() const { return m_settings.wordCardPopupHour; }
    int notificationMinute() const { return m_settings.wordCardPopupMinute; }
    QString notificationTimeValue() const;
    QString intervalValue() const;
    QVariantList intervalOptions() const;

    Q_INVOKABLE void load();
    QCoro::Task<> loadSettings();
    Q_INVOKABLE void setWordCardPopupEnabled(bool enabled);
    Q_INVOKABLE void setDesktopWordCardEnabled(bool enabled);
    // The time picker (`picker`, a dialog body closing with {hour, minute}) while the
    // notification is on.
    Q_INVOKABLE void pickNotificationTime(QQmlComponent* picker);
    // The interval choice (`choice`, a dialog body closing with a number of seconds) while the
    // floating card is on.
    Q_INVOKABLE void pickDesktopWordCardInterval(QQmlComponent* choice);
    // What a picker closed with: {hour, minute}, a number of seconds, or nothing.
    void applyPickedTime(const QVariant& picked);
    void applyPickedInterval(const QVariant& picked);
    void updateSettings(const LearningScheduleSettings& settings);

    Q_INVOKABLE void showPreview();
    Q_INVOKABLE void showDesktopPreview();
    Q_INVOKABLE void requestPermission();
    Q_INVOKABLE void sendTestNotification();
    QCoro::Task<> showDesktopPreviewTask();
    QCoro::Task<> requestPermissionTask();
    QCoro::Task<> sendTestNotificationTask();

    // The save chain is idle.
    QCoro::Task<> whenSaved() { return m_saves.whenIdle(); }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> pickTimeTask(QPointer<QQmlComponent> picker);
    QCoro::Task<> pickIntervalTask(QPointer<QQmlComponent> choice);

    Services m_services;
    QPointer<QQuickItem> m_contextItem;
    LearningScheduleSettings m_settings;
    bool m_loading = true;
    bool m_requestingPermission = false;
    SerialQueue m_saves;
};

}  // namespace corvanta
