#pragma once

#include <functional>
#include <memory>

namespace tessera {

// A timer the splash state starts and stops; tests hand the state a fake one.
class SplashTimer {
public:
    virtual ~SplashTimer() = default;
    // Calls onFire once after intervalMs, or every intervalMs when repeating.
    virtual void start(int intervalMs, bool repeating, std::function<void()> onFire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

using SplashTimerFactory = std::function<std::unique_ptr<SplashTimer>()>;

// Timers on the Qt event loop.
SplashTimerFactory qtSplashTimerFactory();

}  // namespace tessera
