#pragma once

#include <optional>

#include "services/utils/timers.h"

namespace corvanta {

// Accepts at most one call per interval, counted from the last accepted call; a dropped call
// leaves the stamp alone. Elapsed time is read on a monotonic clock, so a system clock set back
// cannot hold calls off until it catches up.
class CallThrottle {
public:
    explicit CallThrottle(MonotonicClock clock, qint64 intervalMs = 200)
        : m_clock(clock ? std::move(clock) : systemMonotonicClock()), m_intervalMs(intervalMs) {}

    // True when the call may proceed; the stamp then moves to now.
    bool tryAccept() {
        const qint64 now = m_clock();
        if (m_lastAccepted && now - *m_lastAccepted < m_intervalMs) {
            return false;
        }
        m_lastAccepted = now;
        return true;
    }

private:
    MonotonicClock m_clock;
    qint64 m_intervalMs;
    std::optional<qint64> m_lastAccepted;
};

}  // namespace corvanta
