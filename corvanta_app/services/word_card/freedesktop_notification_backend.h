#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "services/word_card/notification_backend.h"

namespace corvanta {

// org.freedesktop.Notifications on the session bus. The server chooses the notification ids, so
// each of our ids maps to the server's current one, which Notify replaces and
// CloseNotification closes; the "default" action is the tap.
class FreedesktopNotificationBackend : public QObject, public NotificationBackend {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";

    explicit FreedesktopNotificationBackend(QObject* parent = nullptr);

    QCoro::Task<bool> initialize(TapHandler onTap) override;
    QCoro::Task<> show(int id, SystemNotification notification) override;
    QCoro::Task<> cancel(int id) override;

private Q_SLOTS:
    void onActionInvoked(uint serverId, const QString& action);
    void onNotificationClosed(uint serverId, uint reason);

private:
    TapHandler m_onTap;
    bool m_connected = false;
    QHash<int, uint> m_serverIds;
    QHash<uint, QString> m_payloads;
};

}  // namespace corvanta
