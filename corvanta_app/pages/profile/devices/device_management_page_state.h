#pragma once

#include "models/login_user.h"
#include "services/device_management/device_management_models.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace corvanta {

class AuthSessionController;

// The devices page: the account's device sessions, the current one marked, and signing any
// other out after a confirmation. The session's device client is used, never disposed.
class DeviceManagementPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant user READ userValue WRITE setUserValue NOTIFY changed)
    Q_PROPERTY(AuthSessionController* session MEMBER m_session NOTIFY changed)
    Q_PROPERTY(QQuickItem* contextItem MEMBER m_contextItem NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool firstLoad READ firstLoad NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool offersRelogin READ offersRelogin NOTIFY changed)
    Q_PROPERTY(QVariantList devices READ deviceRows NOTIFY changed)
    Q_PROPERTY(QString revokingId READ revokingId NOTIFY changed)

public:
    struct Client {
        std::function<QCoro::Task<std::vector<ManagedDevice>>(LoginUser)> listDevices;
        std::function<QCoro::Task<>(LoginUser, QString deviceId)> revokeDevice;
        std::function<QCoro::Task<bool>(QString deviceName)> confirmRevoke;
    };

    explicit DeviceManagementPageState(QObject* parent = nullptr);

    void setClient(Client client);

    // The icon of a device by its texts: "language", "computer", "tablet" or "smartphone".
    static QString iconFor(const ManagedDevice& device);
    // "2024-01-01 00:00" in local time, or "common.unknown" below 1.
    static QString lastSeenText(qint64 seconds);
    // The re-login button shows for an expired credential: the code 401, or a text holding the
    // current language's "common.re.login.action".
    static bool offersReloginFor(const QString& errorText, std::optional<int> code);

    QVariant userValue() const { return QVariant::fromValue(m_user); }
    void setUserValue(const QVariant& value);
    bool loading() const { return m_loading; }
    bool firstLoad() const { return m_loading && m_devices.empty(); }
    bool failed() const { return m_errorText.has_value(); }
    bool offersRelogin() const { return m_errorText && offersReloginFor(*m_errorText, m_errorCode); }
    QVariantList deviceRows() const;
    const QString& revokingId() const { return m_revokingId; }
    const std::vector<ManagedDevice>& devices() const { return m_devices; }

    Q_INVOKABLE void load();
    QCoro::Task<> loadDevices();
    Q_INVOKABLE void revoke(const QString& deviceId);
    QCoro::Task<> revokeTask(QString deviceId);

Q_SIGNALS:
    void changed();

private:
    Client client();

    Client m_client;
    LoginUser m_user;
    QPointer<AuthSessionController> m_session;
    QPointer<QQuickItem> m_contextItem;
    std::vector<ManagedDevice> m_devices;
    bool m_loading = true;
    std::optional<QString> m_errorText;
    std::optional<int> m_errorCode;
    QString m_revokingId;
};

}  // namespace corvanta
