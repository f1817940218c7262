#include "dictation_route_request_store.h"

namespace corvanta {

DictationRouteRequestStore& DictationRouteRequestStore::instance() {
    static DictationRouteRequestStore store;
    return store;
}

std::optional<QString> DictationRouteRequestStore::consumePendingLoginLocation() {
    if (!m_loginPending) {
        return std::nullopt;
    }
    m_loginPending = false;
    return QStringLiteral("/dictation");
}

void DictationRouteRequestStore::clear() {
    m_loginPending = false;
}

}  // namespace corvanta
