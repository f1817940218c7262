#pragma once

#include "services/utils/app_exception.h"
#include "services/utils/first_of.h"
#include "services/utils/timers.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>

namespace corvanta {

// A bounded step did not answer in time.
class TaskTimedOut : public AppException {
public:
    TaskTimedOut() : AppException(QStringLiteral("the operation timed out")) {}
};

// Awaits `task` for at most `limit`, then raises TaskTimedOut. The task is left to end on its
// own; its late result is dropped. The timer comes from `timers` so that tests fire it by hand.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit,
                           const TimerFactory& timers) {
    auto race = FirstOf<T>::create();
    race->add(std::move(task));
    // Owned here, not by the race, so that it is never destroyed inside its own callback.
    std::shared_ptr<Timer> timer;
    if (!race->decided()) {
        timer = timers();
        timer->start(static_cast<int>(limit.count()), false,
                     race->failer(std::make_exception_ptr(TaskTimedOut())));
        race->onDecided([weak = std::weak_ptr<Timer>(timer)] {
            if (const auto running = weak.lock()) {
                running->stop();
            }
        });
    }
    co_return co_await race->result();
}

}  // namespace corvanta
