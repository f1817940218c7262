#include "services/auth/credential_vault.h"

#include <QHash>
#include <QLoggingCategory>

namespace corvanta::credential_vault {

namespace {

Q_LOGGING_CATEGORY(lcCredentials, "corvanta.credentials")

struct Overrides {
    // What this run must see instead of the store: a value the store refused, or nullopt for an
    // entry it would not remove.
    QHash<QString, std::optional<QString>> entries;
    bool refusedWrite = false;
};

Overrides& overrides() {
    static auto* instance = new Overrides;
    return *instance;
}

}  // namespace

QCoro::Task<std::optional<QString>> read(SecureStore& store, QString key) {
    const auto found = overrides().entries.constFind(key);
    if (found != overrides().entries.constEnd()) {
        co_return *found;
    }
    co_return co_await store.read(key);
}

QCoro::Task<> write(SecureStore& store, QString key, QString value) {
    // Claimed at once, so that a read running while the store works sees the newest value.
    overrides().entries.insert(key, value);
    const bool stored = co_await store.write(key, value);
    const auto found = overrides().entries.constFind(key);
    const bool stillNewest = found != overrides().entries.constEnd() && *found == value;
    if (stored) {
        if (stillNewest) {
            overrides().entries.remove(key);
        }
        co_return;
    }
    qCWarning(lcCredentials).noquote()
        << "the secure store refused" << key << "; it is kept for this run only";
    overrides().refusedWrite = true;
    // An older value left there would come back at the next start.
    co_await store.remove(key);
}

QCoro::Task<bool> remove(SecureStore& store, QString key) {
    overrides().entries.insert(key, std::nullopt);
    const bool removed = co_await store.remove(key);
    const auto found = overrides().entries.constFind(key);
    if (removed && found != overrides().entries.constEnd() && !found->has_value()) {
        overrides().entries.remove(key);
    }
    if (!removed) {
        qCWarning(lcCredentials).noquote()
            << "the secure store did not remove" << key << "; it stays hidden for this run";
    }
    co_return removed;
}

CredentialPersistence persistence(const SecureStore& store) {
    if (overrides().refusedWrite) {
        return CredentialPersistence::SessionOnly;
    }
    switch (store.status()) {
        case SecureStore::Status::Persistent:
            return CredentialPersistence::Persistent;
        case SecureStore::Status::MemoryOnly:
            return CredentialPersistence::SessionOnly;
        case SecureStore::Status::Unchecked:
            break;
    }
    return CredentialPersistence::Unknown;
}

}  // namespace corvanta::credential_vault
