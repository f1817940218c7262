#pragma once

#include <memory>

namespace corvanta {

class SecureStore;

// The process's one secure store for credentials: the keyring through QtKeychain, opened on first
// use. It lives until the process ends, so queued credential work never outlives it.
SecureStore& appSecureStore();

// Puts another store in its place (a fake in tests, or the one the host registered). The previous
// store stays alive until the process ends.
void installAppSecureStore(std::unique_ptr<SecureStore> store);

}  // namespace corvanta
