#include "services/utils/timers.h"

#include <QTimer>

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
        m_fire = nullptr;
    }

    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

}  // namespace

TimerFactory qtTimerFactory() {
    return [] { return std::make_unique<QtTimer>(); };
}

Clock systemClock() {
    return [] { return QDateTime::currentDateTime(); };
}

}  // namespace corvanta
