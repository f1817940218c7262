/*
 * Drives a media player over D-Bus the way a desktop would and hands the answers back as plain Qt
 * values. Every request ends in `send`, which posts it asynchronously and runs the event loop
 * until the reply arrives or ten seconds pass. `call` reduces a reply to its first argument, and
 * `property`, `metadata` and `artist` unwrap that step by step; `player` only reports whether the
 * method was answered. A test normally checks `connected`, finds the service with `ownPlayerName`
 * and passes that name to the others.
 */
#pragma once

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace corvanta::test {

// A desktop's media-controls client on the session bus: its own connection, so that calls go
// through the bus daemon, and asynchronous calls, so that the service in this process answers
// while it waits.
class MprisClient {
public:
    static constexpr char kPrefix[] = "org.mpris.MediaPlayer2.corvanta";
    static constexpr char kPath[] = "/org/mpris/MediaPlayer2";
    static constexpr char kPlayer[] = "org.mpris.MediaPlayer2.Player";

    // A named connection is shared by whoever asks for the same name, so only one client should
    // live at a time in a process.
    MprisClient()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("corvanta-test-mpris-client"))) {}
    ~MprisClient() {
        // Drops the name; the connection itself closes when `m_bus`, still holding a reference,
        // goes too.
        QDBusConnection::disconnectFromBus(QStringLiteral("corvanta-test-mpris-client"));
    }

    bool connected() const { return m_bus.isConnected(); }

    // The corvanta player name owned by this process (tests run side by side on one bus).
    std::optional<QString> ownPlayerName() {
        const QVariant names = call(QStringLiteral("org.freedesktop.DBus"),
                                    QStringLiteral("/org/freedesktop/DBus"),
                                    QStringLiteral("org.freedesktop.DBus"),
                                    QStringLiteral("ListNames"), {});
        for (const QString& name : names.toStringList()) {
            if (!name.startsWith(QLatin1String(kPrefix))) {
                continue;
            }
            const QVariant pid = call(QStringLiteral("org.freedesktop.DBus"),
                                      QStringLiteral("/org/freedesktop/DBus"),
                                      QStringLiteral("org.freedesktop.DBus"),
                                      QStringLiteral("GetConnectionUnixProcessID"), {name});
            // A name can leave the bus between the two calls. The failed lookup then gives an
            // invalid value that reads as 0, which is not this process's id, and the search goes
            // on.
            if (pid.toLongLong() == QCoreApplication::applicationPid()) {
                return name;
            }
        }
        return std::nullopt;
    }

    QVariant property(const QString& service, const QString& name,
                      const QString& interface = QLatin1String(kPlayer)) {
        const QVariant value = call(service, QLatin1String(kPath),
                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
        // `Get` wraps its answer in a D-Bus variant. After a failed call both conversions fall
        // back to defaults and the result is an invalid QVariant.
        return value.value<QDBusVariant>().variant();
    }

    QVariantMap metadata(const QString& service) {
        QVariantMap map;
        const QVariant value = property(service, QStringLiteral("Metadata"));
        // QtDBus leaves a nested container in its marshalled form when it has no ready Qt type for
        // it, so the map has to be streamed out. A failed call takes the other branch and gives an
        // empty map.
        if (value.canConvert<QDBusArgument>()) {
            value.value<QDBusArgument>() >> map;
        } else {
            map = value.toMap();
        }
        return map;
    }

    QStringList artist(const QString& service) {
        const QVariant value = metadata(service).value(QStringLiteral("xesam:artist"));
        // The list may arrive marshalled or already converted; a missing key ends as an empty
        // list.
        if (value.canConvert<QDBusArgument>()) {
            QStringList list;
            value.value<QDBusArgument>() >> list;
            return list;
        }
        return value.toStringList();
    }

    bool player(const QString& service, const QString& method, const QVariantList& arguments = {}) {
        std::optional<QDBusMessage> reply = send(service, QLatin1String(kPath),
                                                 QLatin1String(kPlayer), method, arguments);
        // A method without a return value still counts as answered; an error reply or a timeout
        // does not.
        return reply && reply->type() == QDBusMessage::ReplyMessage;
    }

    QVariant call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments) {
        std::optional<QDBusMessage> reply = send(service, path, interface, method, arguments);
        // A timeout, an error reply and a reply without arguments look the same to the caller: an
        // invalid QVariant.
        if (!reply || reply->type() != QDBusMessage::ReplyMessage || reply->arguments().isEmpty()) {
            return {};
        }
        return reply->arguments().constFirst();
    }

private:
    std::optional<QDBusMessage> send(const QString& service, const QString& path,
                                     const QString& interface, const QString& method,
                                     const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = m_bus.asyncCall(message, 10000);
        QElapsedTimer waited;
        waited.start();
        // The service runs in this process and needs the event loop to answer; a blocking wait
        // would hold it up until the timeout. Other events are handled here too, so state may
        // change during any call.
        while (!pending.isFinished() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (!pending.isFinished()) {
            // Only an unfinished call gives nothing; an error from the bus comes back as a message
            // for the caller to check by type.
            return std::nullopt;
        }
        return pending.reply();
    }

    QDBusConnection m_bus;
};

}  // namespace corvanta::test
