/*
 * Declares the account requests, which run as coroutines over one shared HTTP client, and the
 * static checks that can refuse a deletion without a client.
 */
#pragma once

#include "models/login_user.h"
#include "services/backend/account_results.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class BackendHttpClient;

class AccountApi {
public:
    // Keeps a reference and owns nothing, so the client must outlive this object and its running
    // tasks.
    explicit AccountApi(BackendHttpClient& client) : m_client(client) {}

    QCoro::Task<LoginUser> getAllMemberInfo(const LoginUser& user);
    QCoro::Task<QString> requestAccountDeletionCode(const LoginUser& user, const QString& uiLocale);
    QCoro::Task<AccountDeletionResult> deleteAccount(const LoginUser& user, const QString& code);
    QCoro::Task<AccountDeletionResult> deleteGuestAccount(const LoginUser& user);

    // The interface-text key of the failure that stops a deletion before any request, if any.
    static std::optional<QString> deletionRefusal(const LoginUser& user, const QString& code);
    // Returns nullopt when the deletion may go ahead.
    static std::optional<QString> guestDeletionRefusal(const LoginUser& user);

private:
    BackendHttpClient& m_client;
};

}  // namespace corvanta
