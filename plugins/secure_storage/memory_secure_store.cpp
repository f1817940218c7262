/*
 * Keeps values in a hash and adds each read, write and remove to a call list before it looks at
 * the failing switch, so a test also sees the calls that were refused.
 */
#include "memory_secure_store.h"

namespace corvanta {

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    m_calls.append({Call::Kind::Read, key, {}});
    const auto found = m_values.constFind(key);
    // A failing store and an absent key look the same to the caller.
    if (m_failing || found == m_values.constEnd()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<bool> MemorySecureStore::write(QString key, QString value) {
    m_calls.append({Call::Kind::Write, key, value});
    if (m_failing) {
        co_return false;
    }
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::remove(QString key) {
    m_calls.append({Call::Kind::Remove, key, {}});
    if (m_failing) {
        co_return false;
    }
    m_values.remove(key);
    co_return true;
}

QCoro::Task<SecureStore::Status> MemorySecureStore::checkKeyring() {
    // Not recorded as a call, and the failing switch does not change it.
    co_return m_status;
}

}  // namespace corvanta
