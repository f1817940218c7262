#pragma once

#include "fake_timers.h"

namespace corvanta::testing {

// One fake clock for timers and the time of day.
using FakeClock = FakeTimers;

}  // namespace corvanta::testing
