#pragma once

#include "secure_store.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace corvanta {

// Whether the stored credentials outlive this run.
enum class CredentialPersistence {
    // Nothing has reached the secure store yet.
    Unknown,
    // The keyring holds them.
    Persistent,
    // No keyring answers, or it refused a write: they last for this run only, so the next start
    // cannot log in by itself.
    SessionOnly,
};

// The secure-store entries of the credentials, with the guarantee a login needs: a write always
// succeeds for this run. When the store refuses one, the value is kept in process memory (never
// in a file) and the persistence becomes SessionOnly; a removal the store refuses still hides the
// entry for this run. Process-wide, for the UI thread.
namespace credential_vault {

QCoro::Task<std::optional<QString>> read(SecureStore& store, QString key);
QCoro::Task<> write(SecureStore& store, QString key, QString value);
// False when the store may still hold the entry; it reads as removed for this run either way.
QCoro::Task<bool> remove(SecureStore& store, QString key);

CredentialPersistence persistence(const SecureStore& store);

}  // namespace credential_vault

}  // namespace corvanta
