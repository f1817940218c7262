/*
 * Binds the injectable time source and delay to the real clock and to a QCoro sleep, which
 * suspends the awaiting coroutine without blocking its thread.
 */
#include "services/secure_image/secure_image_timing.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>

#include <qcoro/qcorotimer.h>

namespace corvanta {

SecureImageTiming SecureImageTiming::system() {
    SecureImageTiming timing;
    timing.nowMs = [] { return clockMSecsSinceEpoch(); };
    timing.wait = [](std::chrono::milliseconds delay) -> QCoro::Task<> {
        co_await QCoro::sleepFor(delay);
    };
    return timing;
}

}  // namespace corvanta
