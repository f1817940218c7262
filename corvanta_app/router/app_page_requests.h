#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <utility>

namespace corvanta {

// What pushed pages are given, waiting for each page under its page key. A stack builds the page
// during the push, before the push has returned the key, so the request is put here as pending
// first: a page built then takes the one not yet keyed. Each kind of request keeps one table,
// reached through an `instance()` of its own defined in one library.
template <typename T>
class AppPageRequests {
public:
    using Shared = std::shared_ptr<const T>;

    void setPending(Shared request) { m_pending = std::move(request); }

    void assignPending(const QString& pageKey) {
        if (m_pending) {
            m_byKey.insert(pageKey, std::exchange(m_pending, nullptr));
        }
    }

    // The page's request; kept until dropped, so a page built again under its key finds it.
    Shared take(const QString& pageKey) {
        assignPending(pageKey);
        return m_byKey.value(pageKey);
    }

    void drop(const QString& pageKey) { m_byKey.remove(pageKey); }

private:
    Shared m_pending;
    QHash<QString, Shared> m_byKey;
};

}  // namespace corvanta
