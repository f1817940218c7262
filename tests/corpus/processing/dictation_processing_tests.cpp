// The dictation processing overlay: drawn before the step, kept for at least 500 ms, closed on
// success and failure alike; the step's error reaches the caller.
#include "services/dictation/dictation_processing.h"

#include "services/utils/app_exception.h"

#include "fake_timers.h"
#include "task_gate.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvanta {
namespace {

struct MinimumCase {
    const char* name;
    bool fails;
    qint64 stepMs;        // what the fake stopwatch reads when the step has ended
    qint64 expectedWait;  // fake time the overlay then stays on
};

class DictationProcessingTest : public ::testing::TestWithParam<MinimumCase> {
protected:
    testing::FakeTimers timers;
    AppProcessingController controller{nullptr, timers.factory()};
    test::TaskGate step;
    qint64 elapsed = 0;

    DictationProcessingOptions options() {
        DictationProcessingOptions out;
        out.controller = &controller;
        out.elapsedMs = [this] { return elapsed; };
        out.timers = timers.timers();
        return out;
    }
};

TEST_P(DictationProcessingTest, overlayStaysForTheMinimumThenTheOutcomeArrives) {
    const MinimumCase& c = GetParam();
    // GIVEN a step that waits for the test, run behind the overlay
    bool done = false;
    bool failed = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await runDictationProcessing<void>(
                [&]() -> QCoro::Task<> {
                    co_await step.wait();
                    if (c.fails) {
                        throw AppException(QStringLiteral("step failed"));
                    }
                },
                options());
        } catch (const AppException&) {
            failed = true;
        }
        done = true;
    };
    runner();

    // THEN the step runs with the overlay shown
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.hasWaiter(); }, 2000));
    EXPECT_TRUE(controller.isVisible());

    // WHEN the step ends after the given time
    elapsed = c.stepMs;
    step.release();

    // THEN the overlay stays for the rest of the minimum, then closes with the step's outcome
    if (c.expectedWait > 0) {
        timers.advance(c.expectedWait - 1);
        EXPECT_FALSE(done);
        EXPECT_TRUE(controller.isVisible());
        timers.advance(1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    EXPECT_EQ(failed, c.fails);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.isVisible(); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DictationProcessingTest,
    ::testing::Values(MinimumCase{"quickSuccess", false, 120, 380},
                      MinimumCase{"quickFailure", true, 499, 1},
                      MinimumCase{"slowSuccess", false, 900, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DictationProcessingValue, theStepsValueIsHandedBack) {
    testing::FakeTimers timers;
    AppProcessingController controller{nullptr, timers.factory()};
    DictationProcessingOptions options;
    options.controller = &controller;
    options.elapsedMs = [] { return qint64(600); };
    options.timers = timers.timers();
    std::optional<int> value;
    auto runner = [&]() -> QCoro::Task<> {
        value = co_await runDictationProcessing<int>([]() -> QCoro::Task<int> { co_return 7; },
                                                     options);
    };
    runner();
    ASSERT_TRUE(QTest::qWaitFor([&] { return value.has_value(); }, 2000));
    EXPECT_EQ(*value, 7);
}

}  // namespace
}  // namespace corvanta
