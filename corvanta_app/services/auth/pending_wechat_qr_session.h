#pragma once

#include "services/utils/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace corvanta {

// A WeChat QR login still waiting for its scan, kept so that a restart can resume it. `uuid` is
// the login ticket: whoever holds it can collect the account's credential, so the record lives
// in the secure store only.
class PendingWechatQrSession {
public:
    QString url;
    QString uuid;
    // Whole seconds since the epoch.
    qint64 expiresAt = 0;
    bool autoLogin = false;

    // Nothing for a blank or "null" text, anything but a JSON object, or a session that is not
    // valid.
    static std::optional<PendingWechatQrSession> tryParse(const QString& text);
    static PendingWechatQrSession fromJson(const Json& object);
    Json toJson() const;

    // A number truncated, any other value's text form parsed as an integer, failing that 0.
    static qint64 readInt(const Json& value);

    bool isValid() const;
    bool isExpired(qint64 nowSeconds) const { return nowSeconds >= expiresAt; }
    bool isExpired() const;

    bool operator==(const PendingWechatQrSession&) const = default;
};

}  // namespace corvanta
