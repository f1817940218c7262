/*
 * Makes timers through a replaceable factory kept in one static, with Qt's as the fallback;
 * replacing it affects only timers made afterwards.
 */
#include "shell_chrome_timers.h"

namespace corvanta {
namespace {

TimerFactory& installedFactory() {
    static TimerFactory factory;
    return factory;
}

}  // namespace

void setShellChromeTimerFactory(TimerFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<Timer> makeShellChromeTimer() {
    const auto& factory = installedFactory();
    return factory ? factory() : qtTimerFactory()();
}

}  // namespace corvanta
