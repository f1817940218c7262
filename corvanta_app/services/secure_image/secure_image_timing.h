#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace corvanta {

// The clock and the waits of secure-image delivery, injected so that tests control expiry and
// see the back-off delays without sleeping through them.
struct SecureImageTiming {
    // Milliseconds since the epoch, UTC.
    std::function<qint64()> nowMs;
    // Completes after the delay.
    std::function<QCoro::Task<>(std::chrono::milliseconds)> wait;

    // The system clock and event-loop timers.
    static SecureImageTiming system();
};

}  // namespace corvanta
