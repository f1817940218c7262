/*
 * Runs the practice duration controller on fake timers and checks which intervals it credits and
 * what its elapsed label shows. The fixture starts the controller over a real dictation state;
 * tests resume and pause through that state's flag and move time with advanceSeconds. Credited
 * intervals land in a list as offsets from the start of the test, so expectations can be written
 * in plain seconds.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fake_timers.h"
#include "pages/dictation/main_controller/dictation_practice_duration_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"

namespace corvanta {
namespace {

// One credited interval, in whole seconds since the test began; fractions are dropped, so 40.5 is
// recorded as 40.
struct Credit {
    qint64 startS;
    qint64 endS;
    QString corpus;
};

class DurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = std::make_unique<DictationState>();
        state->corpusName = QStringLiteral("book-a");
        DictationPracticeDurationController::Options options;
        options.clock = timers.clock();
        options.timers = timers.timers();
        options.addPracticeInterval = [this](QDateTime start, QDateTime end,
                                             QString corpus) -> QCoro::Task<> {
            credits.push_back({origin().secsTo(start), origin().secsTo(end), corpus});
            co_return;
        };
        clock = std::make_unique<DictationPracticeDurationController>([this] { return mounted; },
                                                                      *state, options);
        clock->start();
    }
    // The fake time at which the test began, worked out as the present less all that was advanced.
    // It holds only while time moves through advanceSeconds, which keeps elapsedMs in step with
    // the timers.
    QDateTime origin() { return timers.clock()().addMSecs(-elapsedMs); }
    void advanceSeconds(double seconds) {
        const qint64 ms = qint64(seconds * 1000);
        elapsedMs += ms;
        timers.advance(ms);
    }
    void resume() { state->setIsPracticeFlowPaused(false); }
    void pause() { state->setIsPracticeFlowPaused(true); }

    testing::FakeTimers timers;
    qint64 elapsedMs = 0;
    // Declared before clock, which is built on a reference to this state, so the state is
    // destroyed after it.
    std::unique_ptr<DictationState> state;
    std::unique_ptr<DictationPracticeDurationController> clock;
    std::vector<Credit> credits;
    bool mounted = true;
};

TEST_F(DurationTest, aSessionNeverResumedCreditsNothing) {
    advanceSeconds(120);
    EXPECT_EQ(clock->elapsedLabel(), QStringLiteral("00:00"));
    clock->dispose();
    EXPECT_TRUE(credits.empty());
}

TEST_F(DurationTest, checkpointsEveryThirtyCountedSeconds) {
    resume();
    advanceSeconds(30);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].startS, 0);
    EXPECT_EQ(credits[0].endS, 30);
    EXPECT_EQ(credits[0].corpus, QStringLiteral("book-a"));
    advanceSeconds(60);
    // The further sixty seconds bring two checkpoints, at 60 and at 90, and the last interval runs
    // between them.
    ASSERT_EQ(credits.size(), 3u);
    EXPECT_EQ(credits[2].startS, 60);
    EXPECT_EQ(credits[2].endS, 90);
    EXPECT_EQ(clock->elapsedLabel(), QStringLiteral("01:30"));
}

TEST_F(DurationTest, aShortPauseKeepsTheOpenIntervalAndResumingDropsIt) {
    resume();
    advanceSeconds(30);
    // The checkpoint at 30 has just opened a new interval; this half second is all it holds when
    // the pause comes, too little for a credit.
    advanceSeconds(0.5);
    pause();
    EXPECT_EQ(credits.size(), 1u);
    advanceSeconds(10);
    resume();
    advanceSeconds(25);
    pause();
    ASSERT_EQ(credits.size(), 2u);
    // The open half second before the pause is gone: the interval starts at the resume.
    EXPECT_EQ(credits[1].startS, 40);
    // The resume falls at 30 + 0.5 + 10 = 40.5 and the pause 25 seconds later at 65.5, recorded as
    // 40 and 65.
    EXPECT_EQ(credits[1].endS, 65);
}

// Checkpoints follow the counted total, while the minimum applies to the open interval, and a
// pause makes the two drift apart.
TEST_F(DurationTest, aTickCheckpointCreditsNothingUnderTwentySeconds) {
    // GIVEN 25 counted seconds credited at a pause, and a resume ten seconds later
    resume();
    advanceSeconds(25);
    pause();
    ASSERT_EQ(credits.size(), 1u);
    advanceSeconds(10);
    resume();
    // WHEN the thirtieth counted second comes five seconds after the resume
    advanceSeconds(5);
    // THEN that checkpoint is too short to credit; the next one takes the whole interval
    EXPECT_EQ(credits.size(), 1u);
    // The counted total goes from 30 to 60 here, but the open interval has run since second 35, so
    // the credit spans 35 seconds.
    advanceSeconds(30);
    ASSERT_EQ(credits.size(), 2u);
    EXPECT_EQ(credits[1].startS, 35);
    EXPECT_EQ(credits[1].endS, 70);
}

TEST_F(DurationTest, minimisingStopsTheLabelAndCreditsTheTimeUntilThen) {
    resume();
    advanceSeconds(12);
    clock->handleLifecycleState(DictationLifecycleState::paused);
    // Twelve seconds are credited, so the twenty second minimum of a tick checkpoint does not hold
    // when the window is minimised.
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].endS, 12);
    advanceSeconds(300);
    EXPECT_EQ(clock->elapsedLabel(), QStringLiteral("00:12"));
    clock->handleLifecycleState(DictationLifecycleState::resumed);
    advanceSeconds(5);
    EXPECT_EQ(clock->elapsedLabel(), QStringLiteral("00:17"));
    clock->dispose();
    ASSERT_EQ(credits.size(), 2u);
    // The second interval starts at the return, 12 + 300 = 312, and disposing credits its five
    // seconds; the time in the background belongs to neither.
    EXPECT_EQ(credits[1].startS, 312);
}

TEST_F(DurationTest, listenOnlyKeepsCountingInTheBackground) {
    // Set before the window is hidden; the same kind of lifecycle change would otherwise stop the
    // count, as in the test above.
    state->modeState->listenOnlyActive = true;
    resume();
    advanceSeconds(5);
    clock->handleLifecycleState(DictationLifecycleState::hidden);
    advanceSeconds(55);
    EXPECT_EQ(clock->elapsedLabel(), QStringLiteral("01:00"));
    ASSERT_FALSE(credits.empty());
    EXPECT_EQ(credits.back().endS, 60);
}

TEST_F(DurationTest, creditsTheCorpusCurrentWhenTheIntervalBegan) {
    resume();
    advanceSeconds(25);
    state->corpusName = QStringLiteral("book-b");
    clock->dispose();
    ASSERT_EQ(credits.size(), 1u);
    // The interval's corpus is the one current when it began.
    EXPECT_EQ(credits[0].corpus, QStringLiteral("book-a"));
}

TEST_F(DurationTest, installingAnotherSectionResetsTheLabel) {
    resume();
    advanceSeconds(40);
    // A new start time is enough to restart the label, without a pause or a call to the
    // controller.
    state->sectionState.practiceStartedAt = timers.clock()();
    EXPECT_EQ(clock->elapsedLabel(), QStringLiteral("00:00"));
    advanceSeconds(3);
    EXPECT_EQ(clock->elapsedLabel(), QStringLiteral("00:03"));
}

TEST(DurationLabel, formatsMinutesAndHours) {
    // 3725 is 3600 + 2 * 60 + 5. The hours part appears from 3600 seconds on, which is why 3599
    // still shows two parts.
    EXPECT_EQ(DictationPracticeDurationController::formatElapsed(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(DictationPracticeDurationController::formatElapsed(3599), QStringLiteral("59:59"));
    EXPECT_EQ(DictationPracticeDurationController::formatElapsed(0), QStringLiteral("00:00"));
    // Hours are not wrapped into days nor cut to two digits: 360000 / 3600 gives 100.
    EXPECT_EQ(DictationPracticeDurationController::formatElapsed(360000), QStringLiteral("100:00:00"));
}

}  // namespace
}  // namespace corvanta
