// The time of day as the whole application reads it: the system's, moved by the test clock's
// offset in a build with tests. Every read of the time of day goes through these (and
// `systemClock()` of timers.h returns `clockNow`).
#pragma once

#include <QDateTime>

namespace corvanta {

QDateTime clockNow();
QDateTime clockNowUtc();
qint64 clockSecsSinceEpoch();
qint64 clockMSecsSinceEpoch();
QDate clockToday();

// The environment variable that sets the test clock's offset, in whole seconds (a day is 86400).
inline constexpr char kTestClockOffsetVariable[] = "CORVANTA_TEST_CLOCK_OFFSET_SECONDS";

// Reads the test clock's offset from the environment; the module's start calls it first. Only a
// build with tests compiles the reading in: a shipped build keeps the system's time whatever the
// environment holds. Returns whether this build honours the variable.
bool applyTestClockOffset();

// The offset in force, in seconds (always 0 in a shipped build).
qint64 testClockOffsetSeconds();

}  // namespace corvanta
