// The floating desktop card's model on fake timers: preview, hiding, rotation and settings.
#include "services/word_card/desktop_word_card_floating_service.h"

#include "fake_timers.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

WordCardData card(const char* word) {
    WordCardData data;
    data.word = QString::fromUtf8(word);
    return data;
}

class FloatingCardTest : public ::testing::Test {
protected:
    // This only fills in the settings; the service learns of them when a test calls sync().
    void SetUp() { setEnabled(true, 2); }

    void setEnabled(bool enabled, int intervalSeconds) {
        m_settings.desktopWordCardEnabled = enabled;
        m_settings.desktopWordCardIntervalSeconds = intervalSeconds;
    }
    // The service's loader reads m_settings when it runs, so a changed setting has no effect on
    // the service until this is called.
    void sync() { awaitOutcome(m_service.syncSettings()); }
    // The marker keeps "no card shown" apart from a card with an empty word.
    QString shownWord() const {
        return m_service.snapshot() ? m_service.snapshot()->card.word : QStringLiteral("<none>");
    }
    // Without a card this is -1, which cannot be mistaken for the 0 of a turn that has just begun.
    double progress() const { return m_service.snapshot() ? m_service.snapshot()->progress : -1; }

    LearningScheduleSettings m_settings;
    testing::FakeTimers m_timers;
    // Declared after the settings and timers because its initialiser uses them; it is also
    // destroyed before them.
    DesktopWordCardFloatingService m_service{
        [this]() -> QCoro::Task<LearningScheduleSettings> { co_return m_settings; },
        m_timers.timers(), m_timers.clock()};
};

TEST_F(FloatingCardTest, aPreviewShowsAtOnceAndHidesItselfAfterTwelveSeconds) {
    sync();
    m_service.showPreview(card("apple"));
    EXPECT_EQ(shownWord(), QStringLiteral("apple"));
    EXPECT_EQ(progress(), 0);

    // One millisecond short of the 12000 ms limit the card must still be there; the next single
    // millisecond removes it.
    m_timers.advance(11999);
    EXPECT_EQ(shownWord(), QStringLiteral("apple"));
    m_timers.advance(1);
    EXPECT_FALSE(m_service.snapshot());
    EXPECT_TRUE(m_service.isHidden());
}

TEST_F(FloatingCardTest, aBlankWordShowsNoPreview) {
    m_service.showPreview(card("   "));
    EXPECT_FALSE(m_service.snapshot());
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(FloatingCardTest, withOneCardNothingRotates) {
    sync();
    m_service.setCards({card("only")});
    m_timers.advance(10000);
    EXPECT_EQ(shownWord(), QStringLiteral("only"));
    // A lone card must not leave a tick timer running.
    EXPECT_EQ(m_timers.activeTimers(DesktopWordCardFloatingService::kTickMs), 0);
}

TEST_F(FloatingCardTest, ticksRaiseTheProgressAndTheNextCardComesAfterTheInterval) {
    // GIVEN three cards on a 2 s interval
    sync();
    m_service.setCards({card("one"), card("two"), card("three")});
    EXPECT_EQ(shownWord(), QStringLiteral("one"));

    // WHEN time passes tick by tick
    m_timers.advance(500);
    // 500 ms of the 2000 ms interval gives 0.25.
    EXPECT_DOUBLE_EQ(progress(), 0.25);
    // 500 + 1500 completes the first 2000 ms turn exactly.
    m_timers.advance(1500);

    // THEN the turn passes on and the progress starts over; the last wraps to the first
    EXPECT_EQ(shownWord(), QStringLiteral("two"));
    EXPECT_EQ(progress(), 0);
    // 4000 ms is two more turns: from "two" to "three", then round to "one".
    m_timers.advance(4000);
    EXPECT_EQ(shownWord(), QStringLiteral("one"));
}

TEST_F(FloatingCardTest, turningTheCardOffClearsItAndOffThenOnClearsAHide) {
    sync();
    m_service.setCards({card("one"), card("two")});
    m_service.hide();
    EXPECT_FALSE(m_service.snapshot());

    // A sync while still on keeps the hide.
    sync();
    EXPECT_FALSE(m_service.snapshot());

    setEnabled(false, 2);
    sync();
    EXPECT_EQ(m_timers.activeTimers(DesktopWordCardFloatingService::kTickMs), 0);
    setEnabled(true, 2);
    sync();
    // The rotation starts again from the first card without another setCards(), so the cards
    // survive being switched off.
    EXPECT_EQ(shownWord(), QStringLiteral("one"));
    EXPECT_EQ(m_timers.activeTimers(DesktopWordCardFloatingService::kTickMs), 1);
}

TEST_F(FloatingCardTest, anIntervalUnderOneMillisecondTurnsOnEveryTick) {
    setEnabled(true, 0);
    sync();
    m_service.setCards({card("one"), card("two")});
    // With an interval of 0 the first tick already completes the turn.
    m_timers.advance(DesktopWordCardFloatingService::kTickMs);
    EXPECT_EQ(shownWord(), QStringLiteral("two"));
}

}  // namespace
}  // namespace corvanta
