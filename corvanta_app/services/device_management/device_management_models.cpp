/*
 * Turns backend replies into device list entries and QR login requests. Fields are read leniently,
 * so a missing text comes out empty and a missing time as 0, and the caller has to check the
 * result, for a QR login through isValid().
 */
#include "services/device_management/device_management_models.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_interface_text.h"
#include "services/backend/backend_reply_readers.h"

namespace corvanta {

namespace {

// A number truncated; any other value's text form parsed as an integer; else 0.
qint64 epochSecondsAt(const Json& object, std::string_view key) {
    return backend_reply::tolerantInt(jsonValueAt(object, key), 0);
}

QString textOr(const Json& object, std::string_view key, const QString& fallback) {
    const QString value = backend_reply::textAt(object, key);
    return value.isEmpty() ? fallback : value;
}

}  // namespace

// A missing type or environment gets a localised "unknown" text, while an absent id, name or place
// stays empty.
ManagedDevice ManagedDevice::fromJson(const Json& object) {
    ManagedDevice device;
    device.deviceId = backend_reply::textAt(object, "device_id");
    device.deviceType =
        textOr(object, "device_type",
               BackendInterfaceText::tr(QStringLiteral("common.unknown.equipment")));
    device.environment =
        textOr(object, "environment",
               BackendInterfaceText::tr(QStringLiteral("common.unknown.operating.environment")));
    device.deviceName = backend_reply::textAt(object, "device_name");
    device.lastSeenAt = epochSecondsAt(object, "last_seen_at");
    const Json& current = jsonValueAt(object, "is_current");
    // Just a JSON true marks the current device; 1 or "true" leaves the flag false.
    device.isCurrent = current.is_boolean() && current.get<bool>();
    device.location = DeviceLocation{backend_reply::textAt(object, "country"),
                                     backend_reply::textAt(object, "region"),
                                     backend_reply::textAt(object, "city")};
    return device;
}

DeviceQrLoginRequest DeviceQrLoginRequest::fromJson(const Json& data) {
    DeviceQrLoginRequest request;
    request.loginId = backend_reply::textAt(data, "login_id");
    request.secret = backend_reply::textAt(data, "secret");
    request.qrPayload = backend_reply::textAt(data, "qr_payload");
    request.expiresAt = epochSecondsAt(data, "expires_at");
    return request;
}

// The expiry is not part of the check: a reply without it, read as 0, still counts as valid.
bool DeviceQrLoginRequest::isValid() const {
    return !loginId.isEmpty() && !secret.isEmpty() && !qrPayload.isEmpty();
}

}  // namespace corvanta
