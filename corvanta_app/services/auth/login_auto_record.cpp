#include "services/auth/login_auto_record.h"

#include "models/account_json_readers.h"
#include "services/auth/guest_email_domain.h"

#include <QStringList>

namespace corvanta {

namespace {

// The value's text form; a missing or null value gives `fallback`.
QString textOr(const Json& object, const char* key, const QString& fallback) {
    const Json& value = jsonValueAt(object, key);
    return value.is_null() ? fallback : jsonString(value);
}

}  // namespace

LoginAutoRecord LoginAutoRecord::fromJson(const Json& object) {
    LoginAutoRecord record;
    record.authorization = textOr(object, "authorization", QString());
    record.autoLogin = account_json::readStrictBool(object, "auto_login");
    record.cookieType = textOr(object, "cookie_type", kDefaultCookieType);
    record.isGuest = account_json::readStrictBool(object, "is_guest") ||
                     isGuestAuthorization(record.authorization);
    return record;
}

Json LoginAutoRecord::toJson() const {
    Json json = Json::object();
    json["authorization"] = authorization.toStdString();
    json["auto_login"] = autoLogin;
    json["cookie_type"] = cookieType.toStdString();
    json["is_guest"] = isGuest;
    return json;
}

QString LoginAutoRecord::email() const {
    return authorization.section(QLatin1Char('#'), 0, 0);
}

QString LoginAutoRecord::token() const {
    const QStringList parts = authorization.split(QLatin1Char('#'));
    return parts.size() >= 2 ? parts.at(1) : QString();
}

}  // namespace corvanta
