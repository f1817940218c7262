#pragma once

#include <QTest>

#include <gtest/gtest.h>

// Waits on the event loop until a condition holds, failing the GoogleTest case when it does not
// within the bound. QTest's QTRY_* macros report to QTest's own log, which GoogleTest never
// reads: a failed QTRY_* ends the case early and it still passes. Use these instead.
#define EXPECT_EVENTUALLY(condition, timeoutMs)                                              \
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, (timeoutMs))) \
        << "still false after " << (timeoutMs) << " ms: " #condition

#define ASSERT_EVENTUALLY(condition, timeoutMs)                                              \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, (timeoutMs))) \
        << "still false after " << (timeoutMs) << " ms: " #condition

// The actual value is printed through QTest::toString, which knows the Qt types.
#define ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                     \
    ASSERT_TRUE(QTest::qWaitFor([&] { return (actual) == (expected); }, (timeoutMs)))        \
        << #actual " is still not " #expected " after " << (timeoutMs) << " ms; it is "     \
        << std::unique_ptr<char[]>(QTest::toString(actual)).get()
