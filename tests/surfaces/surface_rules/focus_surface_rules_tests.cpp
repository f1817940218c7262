/*
 * Checks the rules of the focus page: swiping between words, what the prompt card shows, the input
 * header, the example sentence and the long sentence layout. Swipes are replayed as pointer events
 * through a tracker that gives its verdict on release. Prompt records are built anew from the
 * fixture's state, settings and colours, so a change to one of these shows in the next record. The
 * remaining rules are called directly.
 */
#include "pages/dictation/focus/focus_input_region_rules.h"
#include "pages/dictation/focus/focus_prompt_view_state.h"
#include "pages/dictation/focus/focus_swipe_tracker.h"
#include "pages/dictation/focus/long_sentence_rule.h"
#include "pages/dictation/main_controller/state/dictation_state.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using Outcome = FocusSwipeTracker::Outcome;

// A pointer position in the same coordinates as the start, not a distance from the last one.
struct Move {
    double x, y;
};

// The two widths serve different rules: the window's is given at the press, for the back edge, and
// the layout's at the release, for the threshold.
struct SwipeCase {
    const char* name;
    double windowWidth;
    double layoutWidth;
    QPointF start;
    std::vector<Move> moves;
    Outcome outcome;
};

TEST(FocusSwipe, aSwipeMovesBetweenWordsOnlyPastItsThresholdAndOffTheBackEdge) {
    // Both thresholds named here are 16 % of the layout width, so the same 70 pixels pass 64 but
    // not 80. A first move of 10 across and 30 down settles the gesture as vertical, and the 100
    // pixels to the left that follow cannot win it back.
    const SwipeCase cases[] = {
        {"70 left in 400 wide: threshold 64", 800, 400, {200, 300}, {{195, 300}, {130, 305}},
         Outcome::nextWord},
        {"70 left in 500 wide: threshold 80", 800, 500, {200, 300}, {{195, 300}, {130, 305}},
         Outcome::none},
        {"70 right in 400 wide", 800, 400, {100, 300}, {{120, 300}, {170, 300}},
         Outcome::previousWord},
        {"starts at x = 20 below 900 wide", 800, 400, {20, 300}, {{60, 300}, {120, 300}},
         Outcome::none},
        {"starts at x = 20 at 1000 wide", 1000, 400, {20, 300}, {{60, 300}, {120, 300}},
         Outcome::previousWord},
        {"mostly vertical, later horizontal", 800, 400, {200, 300}, {{210, 330}, {100, 330}},
         Outcome::none},
        {"moves less than 12 px", 800, 400, {200, 300}, {{192, 300}}, Outcome::none},
    };
    for (const SwipeCase& c : cases) {
        FocusSwipeTracker tracker;
        tracker.pointerDown(1, c.start, c.windowWidth);
        for (const Move& m : c.moves) {
            tracker.pointerMove(1, {m.x, m.y});
        }
        EXPECT_EQ(tracker.pointerUp(1, c.layoutWidth), c.outcome) << c.name;
        // The release ends tracking whatever the outcome, so the next press starts afresh.
        EXPECT_FALSE(tracker.tracking()) << c.name;
    }
}

TEST(FocusSwipe, aSecondFingerAndACancelledPointerChangeNothing) {
    FocusSwipeTracker tracker;
    tracker.pointerDown(1, {200, 300}, 800);
    // Pointer 1 is still down, so pointer 2 is not followed and its 200 pixels to the left count
    // for nothing. Pointer 1 then moves 80 to the left, past the threshold of 64.
    tracker.pointerDown(2, {300, 300}, 800);
    tracker.pointerMove(2, {100, 300});
    EXPECT_EQ(tracker.pointerUp(2, 400), Outcome::none);
    tracker.pointerMove(1, {120, 300});
    EXPECT_EQ(tracker.pointerUp(1, 400), Outcome::nextWord);

    tracker.pointerDown(3, {200, 300}, 800);
    tracker.pointerMove(3, {100, 300});
    // The 100 pixels already moved would have been enough, but the cancel drops them before the
    // release.
    tracker.pointerCancel(3);
    EXPECT_EQ(tracker.pointerUp(3, 400), Outcome::none);
}

// One word with its reveal switches off, so that what the card shows comes from the typing alone.
class PromptRecord : public ::testing::Test {
public:
    void SetUp() override {
        WordData word;
        word.id = QStringLiteral("w1");
        word.word = QStringLiteral("apple");
        word.phonetic = QStringLiteral("ˈæpəl");
        word.transStr = QStringLiteral("苹果");
        state.setWordList({word});
        settings.showOriginal = false;
        settings.showPhonetic = false;
        settings.showTranslation = false;
    }
    // Reads the fixture at the moment of the call, so tests change `state`, `settings` or
    // `colours` first and then ask for a new record.
    FocusPromptViewState record(const QString& input, double width = 1200) {
        FocusViewState::Inputs in;
        in.state = &state;
        in.settings = settings;
        in.windowWidth = width;
        return FocusPromptViewState::fromState(FocusViewState(std::move(in)), input, colours);
    }
    DictationState state;
    FocusViewSettings settings;
    // Plain green and red differ from the fixed light theme colours, which lets a test tell which
    // set was used.
    FocusFeedbackColours colours{false, QColor(Qt::green), QColor(Qt::red)};
};

TEST_F(PromptRecord, theWordShowsInTheFeedbackColourOnceAsManyCharactersAreTyped) {
    // GIVEN nothing revealed by a switch: the compact card has nothing to show
    EXPECT_FALSE(record("appl").showWord);
    // "appl" is 4 of 5 characters, so it gets no colour yet even though it is right so far.
    EXPECT_FALSE(record("appl").feedbackColour);
    EXPECT_FALSE(record("").hasPromptTextContent());
    // WHEN the fifth character is typed, right or wrong
    EXPECT_EQ(record("Apple ").feedbackColour, QColor::fromRgba(0xE700B460));
    // The light theme ignores the red in `colours` and uses a fixed value, written with alpha
    // first.
    EXPECT_EQ(record("xxxxx").feedbackColour, QColor::fromRgba(0xFFE53935));
    EXPECT_TRUE(record("xxxxx").showWord);
    EXPECT_TRUE(record("xxxxx").hasPromptTextContent());
    // A dark theme uses the theme's own colours.
    colours.darkTheme = true;
    EXPECT_EQ(record("xxxxx").feedbackColour, QColor(Qt::red));
    // Without the reveal-on-jump switch the word never shows while typing.
    settings.showOriginalOnJump = false;
    EXPECT_FALSE(record("xxxxx").showWord);
}

TEST_F(PromptRecord, equalRecordsSkipTheRebuildAndAReplacedPictureDoesNot) {
    EXPECT_EQ(record("ap"), record("ap"));
    // The typed text itself is not compared, only what the card would show, so a keystroke that
    // changes nothing visible leaves the records equal.
    EXPECT_EQ(record("a"), record("ap"));
    EXPECT_NE(record("ap"), record("apple"));
    // Taken before the word list is replaced, because a later call would already see the new
    // picture.
    const FocusPromptViewState before = record("ap");
    WordData replaced = state.wordList().first();
    replaced.setImageSrc(QStringLiteral("images/new.webp"));
    state.setWordList({replaced});
    EXPECT_NE(before, record("ap"));
}

TEST(FocusWordKeys, aWordWithoutIdIsKeyedByItsLowerCasedWord) {
    WordData word;
    word.word = QStringLiteral("  Apple ");
    EXPECT_EQ(focusWordFavoriteKey(word), QStringLiteral("apple"));
    word.id = QStringLiteral(" 42 ");
    // An id wins over the word and is trimmed in the same way.
    EXPECT_EQ(focusWordFavoriteKey(word), QStringLiteral("42"));
    // Both the full-width and the plain colon become a space, and outer spaces go.
    EXPECT_EQ(mobileHeroPhoneticText(QStringLiteral(" 英：ab US:cd ")), QStringLiteral("英 ab US cd"));
}

TEST(FocusInputRegion, theCharacterCountShowsUntilTheWordIsTypedAndNotDuringAReview) {
    struct Case {
        bool hint, reviewing;
        const char* typed;
        // Empty means that no count is shown.
        std::optional<int> count;
    };
    // The count is the length of the word, not what is left to type: "app" gives 5, not 2.
    const Case cases[] = {{true, false, "app", 5},         {true, false, "apple", std::nullopt},
                          {false, false, "a", std::nullopt}, {true, true, "a", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(focusCharacterCount(c.hint, c.reviewing, QStringLiteral("apple"),
                                      QString::fromUtf8(c.typed)),
                  c.count)
            << c.typed;
    }
    // An empty word gives no count rather than 0.
    EXPECT_EQ(focusCharacterCount(true, false, QString(), QString()), std::nullopt);
    // The review hint can be hidden; the count still shows outside reviews.
    EXPECT_EQ(focusInputHeader(true, false, std::nullopt), FocusInputHeader::reviewCountdown);
    EXPECT_EQ(focusInputHeader(true, true, std::nullopt), FocusInputHeader::empty);
    // The hidden hint matters in a review only, so here the count of 5 still shows.
    EXPECT_EQ(focusInputHeader(false, true, 5), FocusInputHeader::characterCount);
    // Only false followed by true asks for a repeat, and the other two pairs lead to the next
    // word.
    EXPECT_EQ(reviewCountdownActionKey(false, true), QStringLiteral("common.repeated.text"));
    EXPECT_EQ(reviewCountdownActionKey(true, true), QStringLiteral("common.next.word"));
    EXPECT_EQ(reviewCountdownActionKey(false, false), QStringLiteral("common.next.word"));
}

TEST(FocusExample, oneRandomSentencePerWordStaysWhileItIsOffered) {
    int draws = 0;
    // Picks the last sentence instead of a random one and counts how often it is asked.
    FocusExampleChoice choice([&draws](int size) {
        ++draws;
        return size - 1;
    });
    const QStringList first{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(choice.choose(QStringLiteral("w1"), first), QStringLiteral("b"));
    // The list changes but still holds the chosen sentence.
    EXPECT_EQ(choice.choose(QStringLiteral("w1"), {QStringLiteral("b"), QStringLiteral("c")}),
              QStringLiteral("b"));
    // A second draw would have picked "c" from the new list, so the kept "b" was not drawn again.
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(choice.choose(QStringLiteral("w2"), first), QStringLiteral("b"));
    EXPECT_EQ(draws, 2);
    // With no sentences offered there is no choice, and no index is taken from an empty list.
    EXPECT_EQ(choice.choose(QStringLiteral("w3"), {}), std::nullopt);
}

TEST(LongSentenceHook, theStateAnswersWithTheFocusRuleOnceInstalled) {
    // The rule must be installed before the state is asked, since the state answers through it.
    installLongSentenceDictationRule();
    EXPECT_TRUE(DictationState::shouldUseLongSentenceLayout(QStringLiteral("I like apples very much")));
    EXPECT_FALSE(DictationState::shouldUseLongSentenceLayout(QStringLiteral("Hello, world!")));
}

}  // namespace
}  // namespace corvanta
