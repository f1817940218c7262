/*
 * Drives the settings panel's layout logic and its pure rule functions without a real page. A fake
 * page supplies the host callbacks, turning the panel's requests into counters and its questions
 * into flags that a test sets. Work that waits for a frame stays parked on a gate, so a test can
 * open the panel, close it, change the page and only then let the rest of the closing run. The
 * rule tests need no page and check limits, rounding and word search by plain values.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "coroutine_gate.h"
#include "dictation_settings_panel_layout.h"
#include "dictation_settings_panel_rules.h"
#include "models/word_data.h"

namespace corvanta {
namespace {

// A page and session for the panel: counts what the panel asks of them.
struct FakePage {
    bool routeClaimed = false;
    bool narrow = false;
    bool keyboard = false;
    bool answerFocus = false;
    bool longSentence = false;
    bool mounted = true;
    bool running = false;
    bool focusAllowed = true;
    int pauses = 0, resumes = 0, preloads = 0, popNext = 0, answerFocusRequests = 0,
        unlocks = 0;
    QList<int> tabs;

    // The callbacks capture this, so the page must stay in place and outlive the layout using
    // them. The tests declare the page first, which destroys the layout before it.
    DictationSettingsPanelHost host() {
        DictationSettingsPanelHost h;
        // Returns true only for the caller that finds the route free, and leaves it claimed either
        // way: the first call gives true, a second gives false until releaseRoute.
        h.claimRoute = [this] { return !std::exchange(routeClaimed, true); };
        h.releaseRoute = [this] { routeClaimed = false; };
        h.pausePracticeFlow = [this] { ++pauses; };
        h.resumePracticeFlow = [this]() -> QCoro::Task<> {
            ++resumes;
            co_return;
        };
        h.practiceRunning = [this] { return running; };
        h.mounted = [this] { return mounted; };
        h.didPopNext = [this] { ++popNext; };
        h.ensurePracticeAudioPreload = [this]() -> QCoro::Task<> {
            ++preloads;
            co_return;
        };
        h.activateAudioControlsFromGesture = [this]() -> QCoro::Task<> {
            ++unlocks;
            co_return;
        };
        // Suspends until runFrames() releases the gate, which lets a test change the page between
        // panelClosed() and the work that follows the frame.
        h.nextFrame = [this]() -> QCoro::Task<> {
            auto wait = frame.wait();
            co_await wait;
        };
        h.narrowWindow = [this] { return narrow; };
        h.keyboardVisible = [this] { return keyboard; };
        h.answerHasFocus = [this] { return answerFocus; };
        h.anyFocus = [this] { return answerFocus; };
        h.longSentenceInput = [this] { return longSentence; };
        // Clears the same flag that answerHasFocus reports, so a layout that wants to restore
        // focus has to read it before calling this.
        h.unfocusAll = [this] { answerFocus = false; };
        h.answerFocusAllowed = [this] { return focusAllowed; };
        h.requestAnswerFocus = [this] { ++answerFocusRequests; };
        h.setTab = [this](int tab) { tabs << tab; };
        return h;
    }
    // Lets every waiting frame pass, until nothing waits any more.
    void runFrames() {
        // A fixed ten passes, because a resumed flow may wait for another frame; a later pass then
        // releases that one. The event loop runs after each release so that resumed work can
        // proceed.
        for (int i = 0; i < 10; ++i) {
            frame.release();
            QTest::qWait(0);
            QCoreApplication::processEvents();
        }
    }
    testing::CoroutineGate frame;
};

TEST(SettingsPanelLayout, DisplayTabStaysShutWhileTheSoftKeyboardIsUp) {
    for (const int tab : {0, 1, 2, 3, 4}) {
        FakePage page;
        page.narrow = true;
        page.keyboard = true;
        DictationSettingsPanelLayout layout(page.host());
        EXPECT_EQ(layout.openSettingsTab(tab, false), tab != 2) << tab;
        // The refusal has to come before the pause: a tab that does not open must leave practice
        // untouched.
        EXPECT_EQ(page.pauses, tab != 2 ? 1 : 0) << tab;
    }
    // In a wide window the keyboard flag does not count.
    FakePage wide;
    wide.keyboard = true;
    DictationSettingsPanelLayout layout(wide.host());
    EXPECT_TRUE(layout.openSettingsTab(2, false));
    EXPECT_EQ(wide.tabs, QList<int>{2});
}

TEST(SettingsPanelLayout, OneOpenPanelPerSessionAndTheClaimGoesBackOnEveryWayOut) {
    FakePage page;
    DictationSettingsPanelLayout layout(page.host());
    // Argument 0 of the signal is true for the sheet and false for the dialog; argument 1 says
    // whether focus is wanted.
    QSignalSpy shows(&layout, &DictationSettingsPanelLayout::showRequested);
    EXPECT_TRUE(layout.openSettingsTab(1, false));
    // The first open still holds the route, so this one must fail without a second pause or show
    // request.
    EXPECT_FALSE(layout.openSettingsTab(1, false));
    EXPECT_EQ(page.pauses, 1);
    EXPECT_EQ(shows.count(), 1);
    EXPECT_FALSE(shows.first().at(0).toBool()) << "a wide window shows the dialog";
    layout.panelClosed();
    // Checked before any frame runs: the claim goes back within panelClosed() itself, not in the
    // delayed part.
    EXPECT_FALSE(page.routeClaimed);
    EXPECT_EQ(page.popNext, 1);
    page.runFrames();

    EXPECT_TRUE(layout.openPlaybackSettings());
    EXPECT_FALSE(shows.last().at(1).toBool()) << "the playback opener asks for no focus";
    layout.panelFailedToShow();
    EXPECT_FALSE(page.routeClaimed);
    // Succeeds only if the failed show gave its claim back, since no panelClosed() was called for
    // it.
    EXPECT_TRUE(layout.openSettingsTab(3, false));
}

TEST(SettingsPanelLayout, ClosingPreloadsAndResumesOnlyWhenAsked) {
    FakePage page;
    DictationSettingsPanelLayout layout(page.host());
    layout.openSettingsTab(1, false);
    layout.panelClosed();
    page.runFrames();
    EXPECT_EQ(page.preloads, 1);
    EXPECT_EQ(page.resumes, 0);

    layout.openSettingsTab(1, true);  // the section-mode request starts on close
    layout.panelClosed();
    page.runFrames();
    EXPECT_EQ(page.preloads, 2);
    EXPECT_EQ(page.resumes, 1);

    // Practice that is already running is not resumed again; a page gone stops the flow.
    page.running = true;
    layout.openSettingsTab(1, true);
    layout.panelClosed();
    page.runFrames();
    EXPECT_EQ(page.resumes, 1);
    page.running = false;
    layout.openSettingsTab(1, true);
    layout.panelClosed();
    // The page goes away after the close but before the frame passes. The preload count therefore
    // stays at the 3 reached by the previous close, and nothing resumes.
    page.mounted = false;
    page.runFrames();
    EXPECT_EQ(page.preloads, 3);
    EXPECT_EQ(page.resumes, 1);
}

TEST(SettingsPanelLayout, StartButtonResumesOnceAlongsideTheRelease) {
    FakePage page;
    DictationSettingsPanelLayout layout(page.host());
    // Plays the view's part by answering the close request. Sender and context share a thread, so
    // panelClosed() runs inside the emit, while the start is still under way.
    QObject::connect(&layout, &DictationSettingsPanelLayout::closeRequested, &layout,
            [&] { layout.panelClosed(); });
    // Opened without the resume-on-close request, so the one resume expected below stems from
    // startDictation(); a count of 2 would mean that closing resumed as well.
    layout.openSettingsTab(0, false);
    layout.startDictation();
    page.runFrames();
    EXPECT_EQ(page.unlocks, 1);
    EXPECT_EQ(page.preloads, 1);
    EXPECT_EQ(page.resumes, 1);
    EXPECT_FALSE(page.routeClaimed);
}

struct FocusCase {
    bool narrow, answerFocus, longSentence, allowed;
    int expectedRequests;
};

// A narrow window gives the answer field its focus back only when it had it; a wide one, which
// has no on-screen keyboard, always does.
TEST(SettingsPanelLayout, CloseGivesTheAnswerFieldItsFocusBackWhenItHadItOrTheWindowIsWide) {
    // The first row had focus in a narrow window and expects one request; long sentence input or a
    // disallowed focus turns that into 0. The fifth row never had focus but is wide, so it expects
    // 1.
    for (const FocusCase c :
         {FocusCase{true, true, false, true, 1}, FocusCase{true, false, false, true, 0},
          FocusCase{true, true, true, true, 0}, FocusCase{true, true, false, false, 0},
          FocusCase{false, false, false, true, 1}, FocusCase{false, false, true, true, 0},
          FocusCase{false, false, false, false, 0}}) {
        FakePage page;
        page.narrow = c.narrow;
        page.answerFocus = c.answerFocus;
        page.longSentence = c.longSentence;
        page.focusAllowed = c.allowed;
        DictationSettingsPanelLayout layout(page.host());
        QSignalSpy shows(&layout, &DictationSettingsPanelLayout::showRequested);
        // Has to stop the test on failure, because shows.first() needs a recorded signal.
        ASSERT_TRUE(layout.openSettingsTab(1, false));
        EXPECT_EQ(shows.first().at(0).toBool(), c.narrow) << "a narrow window shows the sheet";
        if (c.narrow) {
            EXPECT_FALSE(page.answerFocus) << "the keyboard goes down first";
        }
        layout.panelClosed();
        page.runFrames();
        EXPECT_EQ(page.answerFocusRequests, c.expectedRequests)
            << c.narrow << c.answerFocus << c.longSentence << c.allowed;
    }
    // The mode view's callback sets the flag for a wide window too.
    FakePage wide;
    DictationSettingsPanelLayout layout(wide.host());
    layout.openSettingsTab(1, false);
    layout.setRestoreFocus(true);
    layout.panelClosed();
    wide.runFrames();
    // The wide window and the flag both ask for focus here, yet only one request may go out.
    EXPECT_EQ(wide.answerFocusRequests, 1);
}

TEST(SettingsPanelRules, SheetPaddingWidthsAndStops) {
    using R = DictationSettingsPanelRules;
    // The second argument takes space from the first: 800 - 300 leaves 500, and 100 - 300 ends at
    // 0 instead of going negative.
    EXPECT_DOUBLE_EQ(R::sheetHeight(800, 0), 580);
    EXPECT_DOUBLE_EQ(R::sheetHeight(800, 300), 500);
    EXPECT_DOUBLE_EQ(R::sheetHeight(300, 0), 300);
    EXPECT_DOUBLE_EQ(R::sheetHeight(100, 300), 0);
    EXPECT_EQ(R::bodyPadding(400, 0).value("bottom").toDouble(), 28);
    EXPECT_EQ(R::bodyPadding(400, 20).value("bottom").toDouble(), 36);
    EXPECT_EQ(R::bodyPadding(900, 20).value("left").toDouble(), 28);
    // An index beyond the tabs 0 to 4 still gets a label key.
    EXPECT_EQ(R::tabLabelKey(7), "common.play");
    EXPECT_EQ(R::tabLabelKey(4), "common.shortcuts");
    // The expected widths fit 62% of the input held between 132 and 280: 400 gives 248, while 62
    // is raised and 620 is cut.
    EXPECT_DOUBLE_EQ(R::wordSelectorButtonWidth(100), 132);
    EXPECT_DOUBLE_EQ(R::wordSelectorButtonWidth(400), 248);
    EXPECT_DOUBLE_EQ(R::wordSelectorButtonWidth(1000), 280);
    // No badge at 0; the stored 0-based index reads as a 1-based position.
    EXPECT_EQ(R::lastPositionBadge(0), 0);
    EXPECT_EQ(R::lastPositionBadge(4), 5);
    EXPECT_EQ(R::clampedCount("0"), 1);
    EXPECT_EQ(R::clampedCount("250"), 100);
    EXPECT_EQ(R::clampedCount("12"), 12);
    // Text that is no number gives no value, unlike "0", which is raised to 1.
    EXPECT_EQ(R::clampedCount("x"), std::nullopt);
    // The result is an index into the stops, not a speed. In doubles 1.2 - 1.1 comes out slightly
    // smaller than 1.1 - 1.0, so a bare comparison of distances would pick the upper stop.
    EXPECT_EQ(R::nearestSpeedStop(1.1), 2) << "a tie takes the lower stop (1.0)";
    EXPECT_EQ(R::nearestSpeedStop(1.15), 3);
    // The double nearest to 1.15 lies just below it, so one decimal gives 1.1 and not 1.2.
    EXPECT_EQ(R::speedText(1.15), "× 1.1");
    EXPECT_EQ(R::volumeStop(0.33), 35);
    EXPECT_EQ(R::volumeStop(1.0), 50);
    EXPECT_EQ(R::accentLabelKey("en-GB"), "common.english.britishVoice");
    EXPECT_FALSE(R::isSupportedAccent("fr"));
}

TEST(SettingsPanelRules, WordSearchMatchesTextOrPosition) {
    QList<WordData> words;
    for (int i = 0; i < 25; ++i) {
        WordData w;
        w.word = i == 4 ? QStringLiteral("Apple one") : QStringLiteral("w");
        words << w;
    }
    using R = DictationSettingsPanelRules;
    EXPECT_EQ(R::filterWords(words, "").size(), 25);
    const QList<int> ones = R::filterWords(words, "1");
    // The result holds 0-based indexes, but the query is matched against 1-based positions: 1, 10
    // to 19 and 21 contain the digit, which gives 0, 9 to 18 and 20.
    EXPECT_EQ(ones, (QList<int>{0, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20}));
    // The query is lowercased by lowerQuery() first; the word's own capital must not prevent the
    // match.
    EXPECT_EQ(R::filterWords(words, R::lowerQuery("APPLE")), QList<int>{4});
    EXPECT_EQ(R::filterWords(words, " one"), QList<int>{4});
    // Leading spaces count as part of the query: " one" is found inside "Apple one", but nothing
    // precedes "Apple".
    EXPECT_TRUE(R::filterWords(words, " apple").isEmpty());
}

}  // namespace
}  // namespace corvanta
