/*
 * Talks to the desktop's notification server over D-Bus without blocking on the show and close
 * calls. The server's reply to a show supplies its id, which is stored under the application's id,
 * while the payload is stored under the server's id. The tap and close signals carry only the
 * server's id, so they find their entries through these two maps. Call initialize first, as it
 * stores the tap handler and subscribes to the signals.
 */
#include "services/word_card/freedesktop_notification_backend.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace corvanta {

namespace {

const QString kAppName = QStringLiteral("Corvanta");
const QString kDefaultAction = QStringLiteral("default");
constexpr int kServerDefaultTimeout = -1;

QDBusMessage methodCall(const char* method) {
    return QDBusMessage::createMethodCall(
        QString::fromLatin1(FreedesktopNotificationBackend::kService),
        QString::fromLatin1(FreedesktopNotificationBackend::kPath),
        QString::fromLatin1(FreedesktopNotificationBackend::kInterface),
        QString::fromLatin1(method));
}

// The reply of an asynchronous call, without blocking the UI thread.
QCoro::Task<QDBusMessage> callAsync(QDBusMessage message) {
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message));
    if (!watcher.isFinished()) {
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    }
    co_return watcher.reply();
}

}  // namespace

FreedesktopNotificationBackend::FreedesktopNotificationBackend(QObject* parent)
    : QObject(parent) {}

QCoro::Task<bool> FreedesktopNotificationBackend::initialize(TapHandler onTap) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The bus interface is null without a connection, so this check must come before the service
    // lookup that uses it.
    if (!bus.isConnected() || bus.interface() == nullptr) {
        co_return false;
    }
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value()) {
        co_return false;
    }
    // Stored only once the server is known to be there; a later successful call replaces the
    // handler.
    m_onTap = std::move(onTap);
    // Subscribing a second time would deliver each signal twice, so a repeated call skips it.
    if (!m_connected) {
        const QString service = QString::fromLatin1(kService);
        const QString path = QString::fromLatin1(kPath);
        const QString interface = QString::fromLatin1(kInterface);
        m_connected = bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                                  SLOT(onActionInvoked(uint, QString)));
        bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
    }
    co_return m_connected;
}

QCoro::Task<> FreedesktopNotificationBackend::show(int id, SystemNotification notification) {
    // The backend may be destroyed during the await, so the maps are touched only if this pointer
    // still holds.
    QPointer self(this);
    QVariantMap hints;
    if (!notification.imagePath.isEmpty()) {
        hints.insert(QStringLiteral("image-path"), notification.imagePath);
    }
    QDBusMessage message = methodCall("Notify");
    // The second argument is the server id to replace; 0 asks for a new notification. Actions are
    // a flat list of key and label pairs, so the title here is the label of the default action.
    message << kAppName << m_serverIds.value(id, 0u) << QString() << notification.title
            << notification.body << QStringList{kDefaultAction, notification.title} << hints
            << kServerDefaultTimeout;
    const QDBusMessage reply = co_await callAsync(std::move(message));
    if (!self || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        co_return;
    }
    const uint serverId = reply.arguments().first().toUInt();
    // The old payload must go before the new one is inserted. If the server replaces 41 and
    // answers 41 again, removing it afterwards would delete the payload just stored.
    if (const auto previous = m_serverIds.constFind(id); previous != m_serverIds.constEnd()) {
        m_payloads.remove(previous.value());
    }
    m_serverIds.insert(id, serverId);
    m_payloads.insert(serverId, notification.payload);
}

QCoro::Task<> FreedesktopNotificationBackend::cancel(int id) {
    const auto found = m_serverIds.constFind(id);
    if (found == m_serverIds.constEnd()) {
        co_return;
    }
    // Copied out first, because removing the entry invalidates the iterator.
    const uint serverId = found.value();
    m_serverIds.remove(id);
    // Both entries go before the call is sent, so a tap arriving during the wait is ignored.
    m_payloads.remove(serverId);
    QDBusMessage message = methodCall("CloseNotification");
    message << serverId;
    co_await callAsync(std::move(message));
}

void FreedesktopNotificationBackend::onActionInvoked(uint serverId, const QString& action) {
    const auto payload = m_payloads.constFind(serverId);
    // The signal may concern another application's notification; an id without a stored payload is
    // dropped here.
    if (action != kDefaultAction || payload == m_payloads.constEnd() || !m_onTap) {
        return;
    }
    m_onTap(payload.value());
}

void FreedesktopNotificationBackend::onNotificationClosed(uint serverId, uint /*reason*/) {
    // The server sends a tap before the close, so nothing is lost by forgetting it here.
    m_payloads.remove(serverId);
    // The map is keyed by the application's id, so the server's id has to be searched for. Once
    // its entry is gone, the next show under that id sends 0 and opens a new notification.
    for (auto it = m_serverIds.begin(); it != m_serverIds.end(); ++it) {
        if (it.value() == serverId) {
            m_serverIds.erase(it);
            break;
        }
    }
}

}  // namespace corvanta
