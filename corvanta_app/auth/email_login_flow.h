#pragma once

#include "models/login_user.h"
#include "services/auth/login_auto_record.h"
#include "services/backend/account_results.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>

namespace corvanta {

class BackendApi;
class LoginStorage;

// The backend calls of the e-mail login and the saved-record login, with the input rules of
// the e-mail form. Both the API and the storage belong to the session controller, which outlives
// every login page; the storage is only touched before a call's first wait.
class EmailLoginFlow {
public:
    static inline const QString kEmailLoginType = QStringLiteral("email_login");
    static inline const QString kWechatLoginType = QStringLiteral("wechat_login");

    EmailLoginFlow(BackendApi* api, LoginStorage* storage);

    // Something, "@", something, ".", something, with no white space (the ECMAScript set) and no
    // further "@" in any part.
    static bool isValidEmail(const QString& text);
    // Exactly six ASCII digits.
    static bool isValidCode(const QString& text);

    // Both save `email` as the last e-mail first, so the next login page shows it.
    QCoro::Task<VerifyCodeResult> requestVerifyCode(QString email, QString localeTag);
    QCoro::Task<LoginUser> login(QString email, QString code);
    // Checks the record's token; a record of any type other than WeChat checks as an e-mail
    // login.
    QCoro::Task<LoginUser> tokenLogin(LoginAutoRecord record);

    // The backend's code -2, or the error's text holding the current language's text for an
    // expired automatic login.
    static bool isAutoLoginExpiredError(const std::exception_ptr& error);

private:
    BackendApi& api() const;

    QPointer<BackendApi> m_api;
    LoginStorage* m_storage;
};

// The help dialog's group picture from the backend's address: trimmed, and only an absolute
// http or https address with a host counts; anything else gives the empty text, so the picture
// shown before stays.
QString resolveHelpImageUrl(const QString& text);

}  // namespace corvanta
