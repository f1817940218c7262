/*
 * Puts QTimer, the steady clock and the application's time of day behind the interface and
 * function types that callers take as parameters. A delay uses the same factory: its coroutine
 * suspends, and the timer's single shot resumes it. Qt timers fire only while the thread that made
 * them runs an event loop.
 */
#include "services/utils/timers.h"

#include "services/utils/time_of_day.h"

#include <QTimer>

#include <coroutine>

namespace corvanta {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Copied first: the callback may stop or restart this timer.
            const std::function<void()> fire = m_fire;
            if (fire) {
                fire();
            }
        });
    }

    void start(int intervalMs, bool repeating, std::function<void()> fire) override {
        m_fire = std::move(fire);
        m_timer.setSingleShot(!repeating);
        m_timer.start(intervalMs);
    }

    void stop() override {
        m_timer.stop();
        // Frees whatever the callback captured; start() sets a new one.
        m_fire = nullptr;
    }

    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

}  // namespace

// The epoch of steady_clock is arbitrary, so only the difference of two readings means anything.
MonotonicClock systemMonotonicClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

TimerFactory qtTimerFactory() {
    return [] { return std::make_unique<QtTimer>(); };
}

QCoro::Task<> delayFor(std::chrono::milliseconds delay, TimerFactory timers) {
    std::shared_ptr<Timer> timer = timers ? timers() : qtTimerFactory()();
    struct Wait {
        std::shared_ptr<Timer> timer;
        int ms;
        // Even a zero delay suspends, so the rest runs from the timer's callback.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) {
            timer->start(ms, false, [handle] { handle.resume(); });
        }
        void await_resume() const noexcept {}
    };
    // Named: this compiler mishandles temporaries inside a co_await expression.
    Wait wait{timer, static_cast<int>(delay.count())};
    co_await wait;
}

Clock systemClock() {
    return [] { return clockNow(); };
}

}  // namespace corvanta
