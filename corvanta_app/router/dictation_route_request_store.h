#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// The process's memory of a dictation requested before login: the pending-login mark the router
// keeps between "/dictation", "/login" and "/loading". The dictation feature keeps the request
// itself beside the mark.
class DictationRouteRequestStore {
public:
    static DictationRouteRequestStore& instance();

    bool isLoginPending() const { return m_loginPending; }
    void markLoginPending() { m_loginPending = true; }
    // "/dictation" once when a login was pending; the mark is gone afterwards.
    std::optional<QString> consumePendingLoginLocation();
    // Drops the stored request and the mark.
    void clear();

private:
    bool m_loginPending = false;
};

}  // namespace corvanta
