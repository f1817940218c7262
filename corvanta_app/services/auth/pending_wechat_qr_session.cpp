/*
 * Converts a waiting QR login to and from its stored JSON. Reading is lenient for single fields
 * and strict at the end: fromJson turns an unreadable expiry into 0, and tryParse then rejects the
 * session through isValid. Validity does not look at the clock, so an expired session still parses
 * and the caller has to ask isExpired.
 */
#include "services/auth/pending_wechat_qr_session.h"

#include "models/account_json_readers.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace corvanta {

qint64 PendingWechatQrSession::readInt(const Json& value) {
    if (value.is_number_integer()) {
        // An unsigned value above the signed maximum would turn negative in a plain conversion, so
        // it is capped: 9223372036854775808 becomes 9223372036854775807.
        return value.is_number_unsigned()
                   ? static_cast<qint64>(std::min<quint64>(
                         value.get<quint64>(),
                         static_cast<quint64>(std::numeric_limits<qint64>::max())))
                   : value.get<qint64>();
    }
    if (value.is_number_float()) {
        // Drops the fraction towards zero, so 1700000000.9 gives 1700000000. The limit below lies
        // just under 2^63, which keeps the cast defined.
        const double number = std::trunc(value.get<double>());
        // Out of range has no integer form; a ticket that far off is no ticket.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) {
            return 0;
        }
        return static_cast<qint64>(number);
    }
    return parseIntegerText(jsonString(value)).value_or(0);
}

PendingWechatQrSession PendingWechatQrSession::fromJson(const Json& object) {
    using account_json::readText;
    PendingWechatQrSession session;
    session.url = readText(object, "url");
    session.uuid = readText(object, "uuid");
    session.expiresAt = readInt(jsonValueAt(object, "expires_at"));
    session.autoLogin = account_json::readStrictBool(object, "auto_login");
    return session;
}

std::optional<PendingWechatQrSession> PendingWechatQrSession::tryParse(const QString& text) {
    if (jsIsBlank(text) || text == QLatin1String("null")) {
        return std::nullopt;
    }
    const std::optional<Json> decoded = jsonDecode(text);
    if (!decoded || !decoded->is_object()) {
        return std::nullopt;
    }
    PendingWechatQrSession session = fromJson(*decoded);
    if (!session.isValid()) {
        return std::nullopt;
    }
    return session;
}

Json PendingWechatQrSession::toJson() const {
    Json json = Json::object();
    json["url"] = url.toStdString();
    json["uuid"] = uuid.toStdString();
    json["expires_at"] = expiresAt;
    json["auto_login"] = autoLogin;
    return json;
}

bool PendingWechatQrSession::isValid() const {
    // The test for a positive expiry also catches the 0 that readInt gives for unreadable values.
    return !jsIsBlank(url) && !jsIsBlank(uuid) && expiresAt > 0;
}

bool PendingWechatQrSession::isExpired() const {
    return isExpired(clockSecsSinceEpoch());
}

}  // namespace corvanta
