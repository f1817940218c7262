#pragma once

#include "services/utils/json.h"

#include <QString>

namespace corvanta {

// The stored automatic login: the runtime authorization ("<e-mail>#<token>") of the last login
// and how it was made. Kept only in the secure store.
class LoginAutoRecord {
public:
    static inline const QString kDefaultCookieType = QStringLiteral("email_login");
    static inline const QString kWechatCookieType = QStringLiteral("wechat_login");

    QString authorization;
    bool autoLogin = false;
    QString cookieType = kDefaultCookieType;
    bool isGuest = false;

    // Never fails: a missing text is empty, a missing type is "email_login", and only a JSON
    // true sets a flag, except that a guest address in the authorization also marks a guest.
    static LoginAutoRecord fromJson(const Json& object);
    // All four keys, always.
    Json toJson() const;

    // The authorization before its first "#", untrimmed.
    QString email() const;
    // The second "#"-separated part, or empty when there is none.
    QString token() const;
    bool isEmailLogin() const { return cookieType != kWechatCookieType; }

    bool operator==(const LoginAutoRecord&) const = default;
};

}  // namespace corvanta
