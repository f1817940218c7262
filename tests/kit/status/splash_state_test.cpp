#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fake_timers.h"
#include "p_splash_animated_state.h"

namespace {

using tessera::PSplashAnimatedState;

class PSplashAnimatedStateTest : public ::testing::Test {
protected:
    std::unique_ptr<PSplashAnimatedState> givenState() {
        return std::make_unique<PSplashAnimatedState>(m_fakes.factory<tessera::KitTimer>());
    }

    // Timers in creation order: green start, orange start, then the message timer.
    corvanta::testing::FakeTimers m_fakes;
    const std::vector<std::shared_ptr<corvanta::testing::FakeTimerRecord>>& m_timers =
        m_fakes.records();
};

TEST_F(PSplashAnimatedStateTest, BarsStartStaggeredBlueFirst) {
    // GIVEN a started splash
    auto state = givenState();
    state->start();

    // THEN blue runs at once and the others wait for their 200 and 400 ms start timers
    EXPECT_TRUE(state->blueRunning());
    EXPECT_FALSE(state->greenRunning());
    EXPECT_FALSE(state->orangeRunning());
    ASSERT_EQ(m_timers.size(), 2u);
    EXPECT_EQ(m_timers[0]->intervalMs, 200);
    EXPECT_EQ(m_timers[1]->intervalMs, 400);
    EXPECT_FALSE(m_timers[0]->repeating);

    // WHEN the start timers fire
    m_timers[0]->fire();
    EXPECT_TRUE(state->greenRunning());
    EXPECT_FALSE(state->orangeRunning());
    m_timers[1]->fire();

    // THEN all three bars run
    EXPECT_TRUE(state->orangeRunning());
}

TEST_F(PSplashAnimatedStateTest, DisposingWithin200MsLeavesNothingRunning) {
    // GIVEN a splash with messages, removed before the green start
    auto state = givenState();
    state->setMessages(QStringList{"a", "b"});
    state->start();
    ASSERT_EQ(m_timers.size(), 3u);

    // WHEN it is disposed
    state->dispose();

    // THEN every timer is stopped and a late firing starts nothing
    for (const auto& timer : m_timers)
        EXPECT_FALSE(timer->active);
    m_timers[0]->active = true;
    m_timers[0]->fire();
    EXPECT_FALSE(state->greenRunning());
    EXPECT_FALSE(state->blueRunning());
    EXPECT_EQ(state->messageIndex(), 0);
}

TEST_F(PSplashAnimatedStateTest, MessagesRotateEveryTwoSecondsAndWrap) {
    // GIVEN three messages with the percentage shown
    auto state = givenState();
    state->setMessages(QStringList{"one", "two", "three"});
    state->setProgress(0.42);
    state->setShowProgress(true);
    state->start();
    ASSERT_EQ(m_timers.size(), 3u);
    const auto& messageTimer = m_timers[2];
    EXPECT_EQ(messageTimer->intervalMs, 2000);
    EXPECT_TRUE(messageTimer->repeating);
    EXPECT_EQ(state->statusLine(), "one 42%");

    // WHEN the message timer ticks four times
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        messageTimer->fire();
        seen << state->statusLine();
    }

    // THEN the line advances and wraps after the third
    EXPECT_EQ(seen, (QStringList{"two 42%", "three 42%", "one 42%", "two 42%"}));
}

TEST_F(PSplashAnimatedStateTest, SingleMessageNeverChanges) {
    auto state = givenState();
    state->setMessages(QStringList{"only"});
    state->start();
    QSignalSpy spy(state.get(), &PSplashAnimatedState::statusChanged);
    m_timers[2]->fire();
    m_timers[2]->fire();
    EXPECT_EQ(state->statusLine(), "only");
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(PSplashAnimatedStateTest, NewListRestartsTimerAndKeepsIndexInside) {
    // GIVEN three messages at the third
    auto state = givenState();
    state->setMessages(QStringList{"one", "two", "three"});
    state->start();
    const auto& messageTimer = m_timers[2];
    messageTimer->fire();
    messageTimer->fire();
    ASSERT_EQ(state->messageIndex(), 2);

    // WHEN a list of two arrives
    state->setMessages(QStringList{"x", "y"});

    // THEN the timer restarts and the index stays inside the new list
    EXPECT_EQ(messageTimer->starts, 2);
    EXPECT_EQ(state->messageIndex(), 0);
    EXPECT_EQ(state->statusLine(), "x");

    // WHEN the same list arrives again, nothing restarts; WHEN no list arrives, the index resets
    messageTimer->fire();
    state->setMessages(QStringList{"x", "y"});
    EXPECT_EQ(messageTimer->starts, 2);
    EXPECT_EQ(state->messageIndex(), 1);
    state->setMessages(QVariant());
    EXPECT_FALSE(messageTimer->active);
    EXPECT_EQ(state->messageIndex(), 0);
}

TEST_F(PSplashAnimatedStateTest, BlankMessageGivesWayToTheSubtitle) {
    auto state = givenState();
    state->setMessages(QStringList{"   "});
    state->setProgress(0.5);
    state->setShowSubtitle(true);
    state->start();
    EXPECT_EQ(state->statusLine(), "");
    EXPECT_TRUE(state->subtitleVisible());

    // A percentage makes a status line, which replaces the product name.
    state->setShowProgress(true);
    EXPECT_EQ(state->statusLine(), "50%");
    EXPECT_FALSE(state->subtitleVisible());
}

}  // namespace
