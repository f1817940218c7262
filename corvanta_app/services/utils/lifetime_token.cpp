/*
 * Keeps one set of living tokens' serial numbers, filled by the constructor and emptied by the
 * destructor, for handles to ask.
 */
#include "lifetime_token.h"

#include <QSet>

namespace corvanta {

namespace {

QSet<quint64>& liveTokens() {
    static QSet<quint64> tokens;
    return tokens;
}

quint64 nextTokenId() {
    static quint64 next = 0;
    // Starts at 1; 0 belongs to empty handles.
    return ++next;
}

}  // namespace

bool isLifetimeTokenAlive(quint64 id) {
    return id != 0 && liveTokens().contains(id);
}

LifetimeToken::LifetimeToken() : m_id(nextTokenId()) {
    liveTokens().insert(m_id);
}

LifetimeToken::~LifetimeToken() {
    liveTokens().remove(m_id);
}

}  // namespace corvanta
