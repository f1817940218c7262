/*
 * Fetches the member information of a logged-in user, stores it and returns it. A shared flag that
 * outlives the manager tells a suspended refresh that dispose has run.
 */
#include "services/auth/account_authorization_manager.h"

#include "services/backend/backend_api.h"

#include <stdexcept>

namespace corvanta {

AccountAuthorizationManager::AccountAuthorizationManager(BackendApi* api, SecureStore& secureStore,
                                                         PreferenceStore& preferences)
    : m_api(api ? api : new BackendApi()),
      m_ownsApi(api == nullptr),
      m_storage(secureStore, preferences) {}

AccountAuthorizationManager::~AccountAuthorizationManager() {
    dispose();
}

QCoro::Task<LoginUser> AccountAuthorizationManager::refreshAfterLogin(LoginUser user) {
    BackendApi* api = m_api;
    if (!api) {
        throw std::runtime_error("the account refresher was disposed");
    }
    const std::shared_ptr<bool> alive = m_alive;
    LoginUser refreshed = co_await api->getAllMemberInfo(user);
    // The manager may be destroyed during the request, so the local copy of the flag is tested
    // before any member is used.
    if (!*alive) {
        throw std::runtime_error("the account refresher was disposed");
    }
    auto stored = m_storage.updateCurrentUser(refreshed);
    co_await std::move(stored);
    co_return refreshed;
}

void AccountAuthorizationManager::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    *m_alive = false;
    // A facade passed in by the caller is left untouched.
    if (m_ownsApi && m_api) {
        m_api->dispose();
        m_api->deleteLater();
    }
}

}  // namespace corvanta
