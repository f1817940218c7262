/*
 * Declares the requests used to sign in, by e-mailed code or by stored token, and to fetch the
 * group pictures, each a coroutine on one shared client.
 */
#pragma once

#include "models/login_user.h"
#include "services/backend/account_results.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace corvanta {

class BackendHttpClient;

class AuthApi {
public:
    // The client is borrowed, so it must outlive this object and its pending tasks.
    explicit AuthApi(BackendHttpClient& client) : m_client(client) {}

    QCoro::Task<VerifyCodeResult> requestVerifyCode(const QString& email, const QString& uiLocale);
    QCoro::Task<LoginUser> emailLogin(const QString& email, const QString& code);
    QCoro::Task<LoginUser> tokenLogin(const QString& email, const QString& loginType,
                                      const QString& token);
    QCoro::Task<QString> getHelpGroupImage();
    QCoro::Task<QString> getTelegramGroupImage();

private:
    BackendHttpClient& m_client;
};

}  // namespace corvanta
