#pragma once

#include "models/login_user.h"
#include "services/device_management/device_location.h"
#include "services/utils/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// This installation as the backend knows it; loaded once per client.
struct DeviceIdentity {
    QString deviceId;
    QString deviceType;
    QString environment;
    QString deviceName;
};

// One entry of the account's device list.
struct ManagedDevice {
    QString deviceId;
    QString deviceType;
    QString environment;
    QString deviceName;
    qint64 lastSeenAt = 0;  // seconds since the epoch
    bool isCurrent = false;
    DeviceLocation location;

    static ManagedDevice fromJson(const Json& object);
};

// A device QR login this device asked for; `qrPayload` is the text drawn as the QR code.
struct DeviceQrLoginRequest {
    QString loginId;
    QString secret;
    QString qrPayload;
    qint64 expiresAt = 0;  // seconds since the epoch

    static DeviceQrLoginRequest fromJson(const Json& data);
    bool isValid() const;
};

// One answer of the device QR status poll.
struct DeviceQrLoginStatus {
    static inline const QString kPending = QStringLiteral("pending");
    static inline const QString kExpired = QStringLiteral("expired");
    static inline const QString kConfirmed = QStringLiteral("confirmed");

    QString status;
    std::optional<LoginUser> user;
    QString deviceToken;
    QString message;

    bool isWaiting() const { return status == kPending; }
    bool isExpired() const { return status == kExpired; }
    bool isSucceeded() const { return status == kConfirmed && user && !deviceToken.isEmpty(); }
};

enum class DeviceSessionRestoreState {
    // No device token is stored.
    noLocalSession,
    // The backend rejected the token, which has been forgotten.
    invalid,
    // The token is valid; the user is its account when the reply names one.
    restored,
    // The check did not complete.
    unavailable,
};

struct DeviceSessionRestoreResult {
    DeviceSessionRestoreState state = DeviceSessionRestoreState::unavailable;
    std::optional<LoginUser> user;
};

}  // namespace corvanta
