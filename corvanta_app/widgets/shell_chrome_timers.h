#pragma once

#include "services/utils/timers.h"

namespace corvanta {

// The timers of the shared chrome (the search row's idle collapse, the tool drawer's close
// delay). Tests install fake ones; nullptr puts back the Qt timers.
void setShellChromeTimerFactory(TimerFactory factory);
std::unique_ptr<Timer> makeShellChromeTimer();

}  // namespace corvanta
