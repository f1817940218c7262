#include "services/utils/time_of_day.h"
#include "services/utils/timers.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

class TestClockTest : public ::testing::Test {
protected:
    void TearDown() override {
        qunsetenv(kTestClockOffsetVariable);
        applyTestClockOffset();
    }

    static void setOffset(const QByteArray& value) {
        qputenv(kTestClockOffsetVariable, value);
        ASSERT_TRUE(applyTestClockOffset()) << "a build with tests honours the test clock";
    }
};

TEST_F(TestClockTest, TheOffsetMovesEveryReadingOfTheTimeOfDay) {
    // GIVEN a test run whose clock stands two days and an hour ahead
    constexpr qint64 kOffset = 2 * 86400 + 3600;
    ASSERT_NO_FATAL_FAILURE(setOffset(QByteArray::number(kOffset)));
    const QDateTime before = QDateTime::currentDateTime();

    // WHEN the application reads the time in each of its forms
    const QDateTime local = clockNow();
    const QDateTime utc = clockNowUtc();
    const QDateTime fromClock = systemClock()();
    const qint64 seconds = clockSecsSinceEpoch();
    const qint64 millis = clockMSecsSinceEpoch();
    const QDate today = clockToday();
    const QDateTime after = QDateTime::currentDateTime();

    // THEN each one is the system's time moved by the offset, and only by it
    for (const QDateTime& read : {local, utc, fromClock}) {
        EXPECT_GE(read, before.addSecs(kOffset));
        EXPECT_LE(read, after.addSecs(kOffset));
    }
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_GE(seconds, before.toSecsSinceEpoch() + kOffset);
    EXPECT_LE(seconds, after.toSecsSinceEpoch() + kOffset);
    EXPECT_GE(millis, before.toMSecsSinceEpoch() + kOffset * 1000);
    EXPECT_LE(millis, after.toMSecsSinceEpoch() + kOffset * 1000);
    EXPECT_TRUE(today == before.addSecs(kOffset).date() || today == after.addSecs(kOffset).date());
    EXPECT_EQ(testClockOffsetSeconds(), kOffset);
}

TEST_F(TestClockTest, AMissingOrUnreadableOffsetLeavesTheSystemTime) {
    // GIVEN offsets that are no number of seconds a test could mean, and a run with none
    for (const QByteArray& value :
         {QByteArray("two days"), QByteArray("86400.5"), QByteArray("99999999999999999999"),
          QByteArray::number(200LL * 366 * 86400), QByteArray::number(-200LL * 366 * 86400)}) {
        ASSERT_NO_FATAL_FAILURE(setOffset(QByteArray::number(86400)));
        // WHEN the module starts with that value THEN the clock is the system's again
        ASSERT_NO_FATAL_FAILURE(setOffset(value));
        EXPECT_EQ(testClockOffsetSeconds(), 0) << value.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(setOffset(QByteArray::number(-86400)));
    EXPECT_EQ(testClockOffsetSeconds(), -86400) << "a clock set back is a test's choice too";
    qunsetenv(kTestClockOffsetVariable);
    applyTestClockOffset();
    EXPECT_EQ(testClockOffsetSeconds(), 0);
}

}  // namespace
}  // namespace corvanta
