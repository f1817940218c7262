#pragma once

#include "models/login_user.h"
#include "services/auth/login_storage.h"
#include "services/backend/backend_api.h"

#include <QPointer>

#include <memory>

#include <qcoro/qcorotask.h>

namespace corvanta {

class PreferenceStore;
class SecureStore;

// Refreshes the account after a login or restore and stores what the backend answered.
class AccountAuthorizationManager {
public:
    // Over `api` (kept by the caller) or, when null, a facade of its own.
    AccountAuthorizationManager(BackendApi* api, SecureStore& secureStore,
                                PreferenceStore& preferences);
    ~AccountAuthorizationManager();

    AccountAuthorizationManager(const AccountAuthorizationManager&) = delete;
    AccountAuthorizationManager& operator=(const AccountAuthorizationManager&) = delete;

    BackendApi* backendApi() const { return m_api; }
    LoginStorage& storage() { return m_storage; }

    // The full member information merged into the user, stored; errors reach the caller.
    QCoro::Task<LoginUser> refreshAfterLogin(LoginUser user);
    // Only the first call acts; disposes the facade only when this manager made it.
    void dispose();

private:
    QPointer<BackendApi> m_api;
    bool m_ownsApi;
    LoginStorage m_storage;
    bool m_disposed = false;
    // Cleared by dispose, so a refresh in flight does not touch a manager that is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace corvanta
