#pragma once

#include "kit_timer.h"

namespace corvanta {

// The timers of the shared chrome (the search row's idle collapse, the tool drawer's close
// delay). Tests install fake ones; nullptr puts back the Qt timers.
void setShellChromeTimerFactory(tessera::KitTimerFactory factory);
std::unique_ptr<tessera::KitTimer> makeShellChromeTimer();

}  // namespace corvanta
