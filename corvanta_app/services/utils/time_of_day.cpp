#include "services/utils/time_of_day.h"

#include <atomic>

namespace corvanta {

namespace {

// Set at the module's start, read from any thread.
std::atomic<qint64> g_testClockOffsetSeconds{0};

}  // namespace

bool applyTestClockOffset() {
#ifdef CORVANTA_TEST_CLOCK
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable(kTestClockOffsetVariable).toLongLong(&ok);
    // Past a century either way the value is a mistake, not a test's month.
    constexpr qint64 kLimit = 100LL * 366 * 86400;
    g_testClockOffsetSeconds.store(ok && seconds > -kLimit && seconds < kLimit ? seconds : 0);
    return true;
#else
    return false;
#endif
}

qint64 testClockOffsetSeconds() { return g_testClockOffsetSeconds.load(); }

QDateTime clockNow() { return QDateTime::currentDateTime().addSecs(testClockOffsetSeconds()); }

QDateTime clockNowUtc() {
    return QDateTime::currentDateTimeUtc().addSecs(testClockOffsetSeconds());
}

qint64 clockSecsSinceEpoch() {
    return QDateTime::currentSecsSinceEpoch() + testClockOffsetSeconds();
}

qint64 clockMSecsSinceEpoch() {
    return QDateTime::currentMSecsSinceEpoch() + testClockOffsetSeconds() * 1000;
}

QDate clockToday() { return clockNow().date(); }

}  // namespace corvanta
