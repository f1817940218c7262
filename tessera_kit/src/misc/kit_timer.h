#pragma once

#include <functional>
#include <memory>

namespace tessera {

// A timer behind an interface, so that tests fire kit timing by hand.
class KitTimer {
public:
    virtual ~KitTimer() = default;
    // Calls fire once after intervalMs, or every intervalMs when repeating.
    virtual void start(int intervalMs, bool repeating, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

using KitTimerFactory = std::function<std::unique_ptr<KitTimer>()>;

// Timers on the Qt event loop.
KitTimerFactory qtKitTimerFactory();

}  // namespace tessera
