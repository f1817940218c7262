#include "shell_chrome_timers.h"

namespace corvanta {
namespace {

tessera::KitTimerFactory& installedFactory() {
    static tessera::KitTimerFactory factory;
    return factory;
}

}  // namespace

void setShellChromeTimerFactory(tessera::KitTimerFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<tessera::KitTimer> makeShellChromeTimer() {
    const auto& factory = installedFactory();
    return factory ? factory() : tessera::qtKitTimerFactory()();
}

}  // namespace corvanta
