#include "services/auth/app_secure_store.h"

#include "keychain_secure_store.h"

#include <vector>

namespace corvanta {

namespace {

struct Stores {
    SecureStore* current = nullptr;
    // Every store ever installed: queued work may still hold an earlier one.
    std::vector<std::unique_ptr<SecureStore>> owned;
};

Stores& stores() {
    static auto* instance = new Stores;
    return *instance;
}

}  // namespace

SecureStore& appSecureStore() {
    Stores& s = stores();
    if (s.current == nullptr) {
        installAppSecureStore(std::make_unique<KeychainSecureStore>());
    }
    return *s.current;
}

void installAppSecureStore(std::unique_ptr<SecureStore> store) {
    Stores& s = stores();
    s.current = store.get();
    s.owned.push_back(std::move(store));
}

}  // namespace corvanta
