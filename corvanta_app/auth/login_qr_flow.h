#pragma once

#include "services/device_management/device_management_models.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// What the login controller reads of the WeChat QR flow.
struct WechatQrState {
    QString qrCodeUrl;
    int seconds = 0;
    bool loading = false;
    bool counting = false;
    bool expired = false;
    bool waiting = false;
    // The login ticket the polls send, empty when none.
    QString uuid;
    // Whole seconds since the epoch, 0 when none.
    qint64 expiresAt = 0;
};

enum class DeviceQrPhase { idle, loading, counting, expired };

// What the login controller reads of the device QR flow.
struct DeviceQrSnapshot {
    std::optional<DeviceQrLoginRequest> request;
    int seconds = 0;
    DeviceQrPhase phase = DeviceQrPhase::idle;
    bool counting = false;
};

// A QR login flow as the controller drives it: cancelling returns it to idle; `changed` fires on
// every change of its state.
class LoginQrFlow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Fetches a new code; fails with the backend's error. The default does nothing.
    virtual QCoro::Task<> loadQrCode();
    virtual void cancel() = 0;
    virtual void dispose() = 0;

Q_SIGNALS:
    void changed();
};

class WechatLoginFlowHandle : public LoginQrFlow {
    Q_OBJECT
public:
    using LoginQrFlow::LoginQrFlow;
    virtual WechatQrState state() const = 0;
    // Resumes a code that was waiting when the application closed; false when it has no time
    // left. The default resumes nothing.
    virtual QCoro::Task<bool> restoreQrCode(qint64 expiresAt, QString url, QString uuid);
};

class DeviceLoginFlowHandle : public LoginQrFlow {
    Q_OBJECT
public:
    using LoginQrFlow::LoginQrFlow;
    virtual DeviceQrSnapshot snapshot() const = 0;
};

}  // namespace corvanta
