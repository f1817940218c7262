/*
 * Suspends a coroutine on a zero-length timer, giving the event loop a turn.
 */
#include "services/utils/background_task.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace corvanta {

QCoro::Task<> yieldToUiIdle() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

}  // namespace corvanta
