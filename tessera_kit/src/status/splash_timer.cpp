/*
 * Implements the splash timer interface on a QTimer, handing out a new, independent timer at each
 * factory call.
 */
#include "splash_timer.h"

#include <QTimer>

namespace tessera {

namespace {

class QtSplashTimer final : public SplashTimer {
public:
    QtSplashTimer() {
        // The captured this stays valid because m_timer is a member, and its connections end with
        // it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Copied first: the callback may stop or restart this timer.
            const std::function<void()> onFire = m_onFire;
            if (onFire)
                onFire();
        });
    }

    // Starting again while active replaces the callback, mode and interval.
    void start(int intervalMs, bool repeating, std::function<void()> onFire) override {
        m_onFire = std::move(onFire);
        m_timer.setSingleShot(!repeating);
        m_timer.start(intervalMs);
    }

    // Also drops the callback, releasing whatever it captured.
    void stop() override {
        m_timer.stop();
        m_onFire = nullptr;
    }

    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onFire;
};

}  // namespace

SplashTimerFactory qtSplashTimerFactory() {
    return [] { return std::make_unique<QtSplashTimer>(); };
}

}  // namespace tessera
