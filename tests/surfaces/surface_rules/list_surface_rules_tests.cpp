/*
 * Checks list mode, from the controller that reveals rows and stores answers to the rules that
 * draw and scroll them. The controller works on a shared dictation state and reaches the page
 * through callbacks, which the fixture replaces with counters. The view state supplies the row
 * width that the height cache depends on, and auto scroll turns a frame of row heights and focus
 * into an offset or no move. Controller, cache and scroll remember earlier calls, so the steps of
 * their tests build on each other.
 */
#include "pages/dictation/list/dictation_list_controller.h"
#include "pages/dictation/list/list_auto_scroll.h"
#include "pages/dictation/list/list_row_heights.h"
#include "pages/dictation/list/list_view_state.h"
#include "pages/dictation/main_controller/state/dictation_state.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// Each word is different, from word0 up, and 0 gives an empty list.
QList<WordData> words(int n) {
    QList<WordData> list;
    for (int i = 0; i < n; ++i) {
        WordData word;
        word.word = QStringLiteral("word%1").arg(i);
        list << word;
    }
    return list;
}

// `list` works on `state` and is declared after it, so it is destroyed first.
class ListController : public ::testing::Test {
public:
    void SetUp() override {
        state.setWordList(words(10));
        // Several controller calls act only in list mode, so tests that need another mode switch
        // it themselves.
        state.modeState->activeMode = QStringLiteral("list");
        DictationListController::Inputs in;
        in.alive = [] { return true; };
        // The change has to be run here, because the controller hands over the state update as a
        // function and it would otherwise be lost.
        in.applyPageChange = [this](std::function<void()> change) {
            ++updates;
            change();
        };
        in.reportUserInteraction = [this] { ++interactions; };
        // Notes the delay only, so no timer runs and nothing is recorded.
        in.startRecordingAfter = [this](int ms) { recordings << ms; };
        in.stopAndResetRecording = [this] { ++stops; };
        list = std::make_unique<DictationListController>(state, std::move(in));
    }
    // First revealed row and number of rows, not first and last.
    std::pair<int, int> window() const {
        return {state.modeState->listWindowStart, state.modeState->listWindowCount};
    }
    DictationState state;
    std::unique_ptr<DictationListController> list;
    int updates = 0;
    int interactions = 0;
    int stops = 0;
    QList<int> recordings;
};

TEST_F(ListController, theRevealedWindowGrowsRestartsAndResets) {
    struct Step {
        const char* call;
        int arg;
        std::pair<int, int> window;
    };
    // Each step starts from the window the one before left. Revealing 7 from start 3 gives 7 - 3 +
    // 1 = 5 rows, and 5 is then already inside. Revealing 1, before the start, begins again at {1,
    // 1}. With ten words, 10 and -1 are ignored by a reveal, while a reset cuts 42 to 9 and -5 to
    // 0.
    const Step steps[] = {
        {"reset", 3, {3, 1}},    {"reveal", 4, {3, 2}}, {"reveal", 7, {3, 5}},
        {"reveal", 5, {3, 5}},   {"reveal", 1, {1, 1}}, {"reveal", 10, {1, 1}},
        {"reveal", -1, {1, 1}},  {"reset", 42, {9, 1}}, {"reset", -5, {0, 1}},
    };
    for (const Step& s : steps) {
        if (QByteArray(s.call) == "reset") {
            list->resetWindow(s.arg);
            // A reset also moves the active row to the start of the window.
            EXPECT_EQ(state.inputState->activeListIndex, window().first) << s.call << s.arg;
        } else {
            list->revealIndex(s.arg);
        }
        EXPECT_EQ(window(), s.window) << s.call << " " << s.arg;
    }
    // An empty window has no start to grow from, so the reveal opens at row 6 instead of
    // stretching from 0.
    state.modeState->listWindowCount = 0;
    list->revealIndex(6);
    EXPECT_EQ(window(), std::make_pair(6, 1));
    state.setWordList({});
    list->resetWindow(4);
    // Without words even row 0 does not exist, so the window is empty and there is no last visible
    // row.
    EXPECT_EQ(window(), std::make_pair(0, 0));
    EXPECT_EQ(list->lastVisibleInputIndex(), std::nullopt);
}

TEST_F(ListController, theLastVisibleRowIsClampedToTheWords) {
    state.modeState->listWindowStart = 8;
    state.modeState->listWindowCount = 5;
    // 8 + 5 - 1 is 12, beyond the last of ten words, so 9 is returned.
    EXPECT_EQ(list->lastVisibleInputIndex(), 9);
    state.modeState->listWindowStart = 2;
    state.modeState->listWindowCount = 3;
    EXPECT_EQ(list->lastVisibleInputIndex(), 4);
    state.modeState->listWindowCount = 0;
    // A count of 0 must give nothing, not the row before the start.
    EXPECT_EQ(list->lastVisibleInputIndex(), std::nullopt);
}

TEST_F(ListController, clearingEmptiesTheCurrentWordsAnswerNotTheActiveRows) {
    state.inputState->listAnswers = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // The current word and the active row differ on purpose, to show which of the two answers is
    // emptied.
    state.currentIndex = 2;
    state.inputState->activeListIndex = 0;
    state.inputState->setSharedInputText(QStringLiteral("a"));
    list->clearCurrentInput();
    EXPECT_EQ(state.inputState->listAnswers,
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()}));
    // The shared input is emptied as well, although it held the text of the active row.
    EXPECT_EQ(state.inputState->answerController->text(), QString());
    // Outside list mode nothing happens.
    state.modeState->activeMode = QStringLiteral("focus");
    state.inputState->listAnswers[1] = QStringLiteral("kept");
    state.currentIndex = 1;
    list->clearCurrentInput();
    EXPECT_EQ(state.inputState->listAnswers[1], QStringLiteral("kept"));
}

TEST_F(ListController, typingIntoTheActiveRowIsRememberedAndOtherRowsAreIgnored) {
    state.inputState->activeListIndex = 4;
    // The row is also the one played back, so that typing can be seen to clear the mark.
    state.modeState->listModePlaybackIndex = 4;
    list->handleInputChanged(3, QStringLiteral("ignored"));
    // Text from a row that is not active does not even count as an interaction.
    EXPECT_EQ(interactions, 0);
    list->handleInputChanged(4, QStringLiteral("wor"));
    EXPECT_EQ(interactions, 1);
    EXPECT_EQ(list->latestTypedText(), QStringLiteral("wor"));
    EXPECT_FALSE(state.modeState->listModePlaybackIndex);
    // Five entries are just enough to hold row 4. The check stops the test here if there are
    // fewer, because the next line reads that index.
    ASSERT_EQ(state.inputState->listAnswers.size(), 5);
    EXPECT_EQ(state.inputState->listAnswers[4], QStringLiteral("wor"));
    // A superseded shared value is taken back, not stored.
    state.inputState->setSharedInputText(QStringLiteral("old"));
    // Setting a second value makes "old" a superseded one, so its late change report must not
    // overwrite the answer.
    state.inputState->setSharedInputText(QStringLiteral("new"));
    list->handleInputChanged(4, QStringLiteral("old"));
    EXPECT_EQ(state.inputState->listAnswers[4], QStringLiteral("wor"));
    // The article input pushing its text is not typing.
    list->setArticleSyncing(true);
    // The row and the text would otherwise be accepted, so only the syncing flag holds this change
    // back.
    list->handleInputChanged(4, QStringLiteral("synced"));
    EXPECT_EQ(state.inputState->listAnswers[4], QStringLiteral("wor"));
}

TEST_F(ListController, theVoicePopupRecordsAfterTwoSecondsAndClearsOnClose) {
    state.modeState->activeMode = QStringLiteral("focus");
    list->handleVoicePopupChanged(true);
    EXPECT_TRUE(state.audioState->voicePopupOpen);
    EXPECT_EQ(recordings, QList<int>{2000});
    // Set by hand so that closing has something to clear.
    state.audioState->voiceRecognizing = true;
    list->handleVoicePopupChanged(false);
    EXPECT_FALSE(state.audioState->voicePopupOpen);
    EXPECT_EQ(stops, 1);
    // Opening and closing together make one page change.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(state.audioState->voiceRecognizing);
    // In list mode only the flag moves (and it stays off).
    state.modeState->activeMode = QStringLiteral("list");
    list->handleVoicePopupChanged(true);
    EXPECT_FALSE(state.audioState->voicePopupOpen);
    // Still the one recording from before, since list mode starts none.
    EXPECT_EQ(recordings.size(), 1);
}

TEST(ListRowStatus, theLiveRowIsJudgedOnceAsLongAsTheWordOrLeft) {
    // `live` and `focused` are inputs, `correct` and `final` the expected result.
    struct Case {
        const char* answer;
        bool live, focused;
        bool correct, final;
    };
    // "ap" is 2 of 5 characters, so a live focused row is not judged yet, but it is once focus
    // leaves or the row is no longer live. "apply" has all 5 and is judged wrong at once. Spaces
    // alone count as no answer and are never final here.
    const Case cases[] = {
        {"   ", false, false, false, false}, {" APPLE ", false, false, true, true},
        {"ap", true, true, false, false},    {"ap", true, false, false, true},
        {"apple", true, true, true, true},   {"apply", true, true, false, true},
        {"ap", false, true, false, true},
    };
    for (const Case& c : cases) {
        const ListRowStatus status =
            computeListRowStatus(QStringLiteral("apple"), QString::fromUtf8(c.answer), c.live, c.focused);
        EXPECT_EQ(status.correct, c.correct) << c.answer << c.live << c.focused;
        EXPECT_EQ(status.final, c.final) << c.answer << c.live << c.focused;
    }
    ListSurfaceSettings settings;
    // The pair is correct, then final: an answer is shown as wrong only when it is both not
    // correct and final.
    EXPECT_TRUE(shouldShowListWrongAnswer(settings, {false, true}));
    EXPECT_FALSE(shouldShowListWrongAnswer(settings, {false, false}));
    settings.showOriginalOnJump = false;
    EXPECT_FALSE(shouldShowListWrongAnswer(settings, {false, true}));
}

TEST(ListRowStatus, theStatusCellShowsResultsOnceFinalOrDuringTheCurrentWordsReview) {
    struct Case {
        ListRowStatus status;
        bool listenOnly, reviewingCurrent, previewing;
        ListStatusIcon icon;
        ListStatusTone tone;
    };
    // A review of the current word marks it wrong before the row is final. Listen-only hides even
    // a correct final result behind the audio icon, and a preview changes the tone but not the
    // icon.
    const Case cases[] = {
        {{false, false}, false, false, false, ListStatusIcon::audio, ListStatusTone::neutral},
        {{true, true}, false, false, false, ListStatusIcon::correctMark, ListStatusTone::correct},
        {{false, true}, false, false, false, ListStatusIcon::wrongMark, ListStatusTone::wrong},
        {{false, false}, false, true, false, ListStatusIcon::wrongMark, ListStatusTone::wrong},
        {{true, true}, true, false, false, ListStatusIcon::audio, ListStatusTone::neutral},
        {{false, false}, false, false, true, ListStatusIcon::audio, ListStatusTone::previewing},
    };
    for (const Case& c : cases) {
        const ListStatusCell cell = listStatusCell(c.status, c.listenOnly, c.reviewingCurrent, c.previewing);
        EXPECT_EQ(cell.icon, c.icon);
        EXPECT_EQ(cell.tone, c.tone);
        EXPECT_EQ(cell.playing, c.previewing);
    }
}

TEST(ListHintBadge, thePhoneticShowsBySwitchOrOnceTheAnswerIsAsLongAsTheWord) {
    ListSurfaceSettings settings;
    // The texts include the word, its phonetic, its translation and the answer, and the last flag
    // says whether the wrong answer is shown.
    ListHintBadgeInput in{QStringLiteral("apple"), QStringLiteral("ˈæpəl"), QString(),
                          QStringLiteral("苹果"), QStringLiteral("ap"), false};
    // The switch brings the phonetic alone, because "ap" is too short to bring the translation.
    EXPECT_EQ(listHintBadgeText(settings, in), QStringLiteral("ˈæpəl"));
    settings.showPhonetic = false;
    EXPECT_EQ(listHintBadgeText(settings, in), QString());
    // Length decides, not correctness: "apxle" is wrong but has the word's 5 characters, which
    // brings both texts.
    in.answer = QStringLiteral("apxle");
    EXPECT_EQ(listHintBadgeText(settings, in), QStringLiteral("ˈæpəl 苹果"));
    in.answer = QStringLiteral("ap");
    in.showWrongAnswer = true;
    // Showing the wrong answer brings the translation, but not the phonetic that is switched off.
    EXPECT_EQ(listHintBadgeText(settings, in), QStringLiteral("苹果"));
    // The answer is complete, but with no phonetic or translation to show the badge stays empty.
    EXPECT_EQ(listHintBadgeText(settings, {QStringLiteral("apple"), {}, {}, {}, QStringLiteral("apple"), true}),
              QString());
}

TEST(ListViewState, layoutNumbersAndTheWindowClampToTheWords) {
    ListViewState view;
    view.screenWidth = 1280;
    view.maxWidth = 1000;
    view.wordCount = 10;
    view.windowStart = 8;
    view.windowCount = 5;
    EXPECT_FALSE(view.compact());
    // 80 pixels go to the margins here, and 24 in the compact layout below, where 480 leaves 456.
    EXPECT_EQ(view.rowWidth(), 920);
    EXPECT_EQ(view.contentHeight(), 44);
    EXPECT_EQ(view.firstVisibleIndex(), 8);
    // Five rows from row 8 would reach past the tenth word, so two are left.
    EXPECT_EQ(view.visibleCount(), 2);
    view.maxWidth = 480;
    // The screen is still 1280 wide, so it is the available width that makes the layout compact.
    EXPECT_TRUE(view.compact());
    EXPECT_EQ(view.rowWidth(), 456);
    EXPECT_EQ(view.contentHeight(), 40);
    view.wordCount = 0;
    EXPECT_EQ(view.visibleCount(), 0);
    ListSurfaceSettings settings;
    // (920 - 58 - 44) x 5 / 11
    EXPECT_NEAR(estimatedListInputAreaWidth(settings, 920), 818.0 * 5 / 11, 1e-9);
    // 10 - 58 - 44 is negative, so the minimum of 48 applies.
    EXPECT_EQ(estimatedListInputAreaWidth(settings, 10), 48);
}

// `SetUp` syncs the cache with the view before a row is measured, and tests that change `view` or
// `settings` sync again themselves.
class RowHeights : public ::testing::Test {
public:
    void SetUp() override {
        view.screenWidth = 1280;
        view.maxWidth = 1000;
        view.wordCount = 400;
        // With 400 rows revealed the cache may hold 400 + 64 = 464.
        view.windowCount = 400;
        cache.sync(view, settings);
    }
    ListViewState view;
    ListSurfaceSettings settings;
    ListRowHeightCache cache;
};

TEST_F(RowHeights, aRowIsMeasuredOncePerAnswerAndAWrappedAnswerMakesItTaller) {
    const ListRowHeightCache::Row empty{QStringLiteral("apple"), QString(), false, true};
    EXPECT_EQ(cache.heightFor(0, empty), 44);
    EXPECT_EQ(cache.heightFor(0, empty), 44);
    // The second call was answered from the cache.
    EXPECT_EQ(cache.measurements(), 1);
    // 360 characters, far more than one line of the row holds.
    const QString longAnswer = QString(QStringLiteral("apple ")).repeated(60);
    const double tall = cache.heightFor(0, {QStringLiteral("apple"), longAnswer, false, true});
    EXPECT_GT(tall, 44);
    EXPECT_EQ(cache.measurements(), 2);
    // The correct word beside a wrong answer is a new entry for the same answer.
    cache.heightFor(0, {QStringLiteral("apple"), longAnswer, true, true});
    EXPECT_EQ(cache.measurements(), 3);
    // A row outside the word list gets the minimum.
    EXPECT_EQ(cache.heightFor(999, {QString(), longAnswer, false, false}), 44);
}

TEST_F(RowHeights, aChangedSignatureEmptiesTheCache) {
    cache.heightFor(0, {QStringLiteral("a"), QStringLiteral("x"), false, true});
    const QString before = ListRowHeightCache::signatureFor(view, settings);
    EXPECT_EQ(before, QStringLiteral("920.00|18.00|44.00|1.000|true|true|true|true"));
    // Nothing has changed, so the signature is the same and the measured row stays.
    cache.sync(view, settings);
    EXPECT_EQ(cache.size(), 1);
    settings.showTranslation = false;
    cache.sync(view, settings);
    EXPECT_EQ(cache.size(), 0);
    // Filled again before each change, since a cache that is already empty would prove nothing.
    cache.heightFor(0, {QStringLiteral("a"), QStringLiteral("x"), false, true});
    view.textScale = 1.25;
    cache.sync(view, settings);
    EXPECT_EQ(cache.size(), 0);
    cache.heightFor(0, {QStringLiteral("a"), QStringLiteral("x"), false, true});
    // The width counts through the row width in the signature, which shrinks with it.
    view.maxWidth = 900;
    cache.sync(view, settings);
    EXPECT_EQ(cache.size(), 0);
}

TEST_F(RowHeights, theCacheKeepsMaxOfRevealedPlus64And256RowsDroppingTheOldest) {
    const ListRowHeightCache::Row row{QStringLiteral("a"), QStringLiteral("x"), false, true};
    // Rows 0 to 463 fill the cache exactly to its limit without dropping one.
    for (int i = 0; i < 464; ++i) {
        cache.heightFor(i, row);
    }
    EXPECT_EQ(cache.size(), 464);
    cache.heightFor(464, row);
    EXPECT_EQ(cache.size(), 464);
    // Row 464 pushes out the first row measured and no other.
    EXPECT_FALSE(cache.contains(0));
    EXPECT_TRUE(cache.contains(1));
    // Re-measuring a kept row does not evict.
    cache.heightFor(1, {QStringLiteral("a"), QStringLiteral("xy"), false, true});
    EXPECT_TRUE(cache.contains(2));

    // 10 + 64 is only 74, so the lower limit of 256 applies and the last 44 of 300 rows each push
    // one out.
    view.windowCount = 10;
    ListRowHeightCache small;
    small.sync(view, settings);
    for (int i = 0; i < 300; ++i) {
        small.heightFor(i, row);
    }
    EXPECT_EQ(small.size(), 256);
}

class AutoScroll : public ::testing::Test {
public:
    // Twenty rows of 44 pixels in a view of 600. The tops worked out below are 52 apart, the row
    // and a gap of 8. Each test gets its own frame and changes only what it needs.
    ListAutoScroll::Frame frame() {
        ListAutoScroll::Frame f;
        f.first = 0;
        f.count = 20;
        f.viewportHeight = 600;
        f.maxExtent = 2000;
        f.rowHeight = [](int) { return 44.0; };
        return f;
    }
    // Remembers its last request and target from one check to the next, so a second scenario in
    // the same test uses a new object.
    ListAutoScroll scroll;
};

TEST_F(AutoScroll, onAPhoneWithTheKeyboardTheActiveRowEndsTwoHundredPixelsAboveTheBottom) {
    ListAutoScroll::Frame f = frame();
    f.screenWidth = 390;
    f.compact = true;
    f.keyboardVisible = true;
    f.focused = true;
    f.editor = 10;
    // Gaining focus forces the next check to decide.
    scroll.fieldFocusGained();
    // Row 10: top 20 + 10 x 52 = 540, bottom 584.
    EXPECT_EQ(scroll.check(f), 584.0 + 200 - 600);
    // The check has used up the force.
    EXPECT_FALSE(scroll.forced());
    ListAutoScroll noKeyboard;
    f.keyboardVisible = false;
    noKeyboard.requestFocusedScroll();
    // Without the keyboard a margin of 20 pixels is enough, which gives an offset of 4 instead of
    // 184.
    EXPECT_EQ(noKeyboard.check(f), 584.0 + 20 - 600);
}

TEST_F(AutoScroll, onAWideScreenFocusingTheLastRevealedRowScrollsToTheEnd) {
    ListAutoScroll::Frame f = frame();
    f.screenWidth = 1440;
    f.focused = true;
    // The last of twenty revealed rows.
    f.editor = 19;
    scroll.fieldFocusGained();
    // The largest offset, taken from `maxExtent` and not from the position of the row.
    EXPECT_EQ(scroll.check(f), 2000);
    // An earlier row gets a 200 px lead above it: top 30 + 5 x 52 = 290.
    ListAutoScroll other;
    f.editor = 5;
    other.fieldFocusGained();
    // 290 less the lead of 200.
    EXPECT_EQ(other.check(f), 90);
}

TEST_F(AutoScroll, withoutFocusTheListFollowsTheDictation) {
    ListAutoScroll::Frame f = frame();
    f.currentIndex = 19;
    EXPECT_EQ(scroll.check(f), 2000);
    // A new current word is a new request. Its row is brought near the middle, hence the 300, half
    // of the view.
    f.currentIndex = 15;
    // above = 15 x 52 = 780; 780 - 300 + 28.
    EXPECT_EQ(scroll.check(f), 508);
    // The same request again is not decided again.
    EXPECT_EQ(scroll.check(f), std::nullopt);
    // With no rows there is nothing to scroll to, even though the request has changed.
    f.count = 0;
    f.currentIndex = 0;
    EXPECT_EQ(scroll.check(f), std::nullopt);
}

TEST_F(AutoScroll, aFocusedFieldWithoutForceOrAViewportChangeStaysPut) {
    ListAutoScroll::Frame f = frame();
    f.screenWidth = 390;
    f.compact = true;
    f.focused = true;
    f.editor = 10;
    scroll.fieldFocusGained();
    // This check spends the force that came with the focus, so the next one runs without it.
    ASSERT_TRUE(scroll.check(f));
    // The view now covers 184 to 784, and row 10 at 540 to 584 lies inside it.
    f.offset = 184;
    // A viewport shrinking by less than half a pixel causes no scroll.
    f.viewportHeight = 599.7;
    EXPECT_EQ(scroll.check(f), std::nullopt);
    // A moved active row forces the check; row 16 lies below the view.
    f.editor = 16;
    // Row 16 starts at 20 + 16 x 52 = 852, below the lower edge at 784.
    EXPECT_TRUE(scroll.check(f));
}

TEST_F(AutoScroll, aRunningAnimationTowardsTheSameTargetIsNotRestarted) {
    ListAutoScroll::Frame f = frame();
    f.currentIndex = 19;
    ASSERT_EQ(scroll.check(f), 2000);
    f.scrolling = true;
    // The new height makes this a new request, but its target is still 2000, where the animation
    // is already heading.
    f.viewportHeight = 610;
    EXPECT_EQ(scroll.check(f), std::nullopt);
    // Forgets the running target. `f.scrolling` stays true, so it is this call that lets the same
    // target be returned again.
    scroll.animationFinished();
    f.viewportHeight = 620;
    EXPECT_EQ(scroll.check(f), 2000);
}

}  // namespace
}  // namespace corvanta
