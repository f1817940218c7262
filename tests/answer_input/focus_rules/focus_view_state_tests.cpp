/*
 * Pins down the rules that decide what the focus dictation page shows and where its audio starts.
 * The first tests call the static layout rules directly with tables of texts, positions and
 * widths. The fixture tests change a shared dictation state and settings, then ask a newly built
 * view state for the input presentation, the revealed parts of the word and the image. Those
 * changes add up within a test, so the order of its steps matters.
 */
#include "pages/dictation/focus/focus_view_state.h"
#include "pages/dictation/main_controller/state/dictation_state.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using std::chrono::microseconds;

TEST(LongSentenceDictationLayout, fiveWordsALongCjkRunOrFiftyCodePointsMakeALongSentence) {
    struct Case {
        const char* text;
        bool longSentence;
    };
    // Words are counted, not punctuation: "one, two. three!" is only three. The unspaced Chinese
    // run of 15 characters is long while the one of 3 is not, and the hyphenated text passes on
    // its 67 characters alone.
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"apple", false},
        {"one two three four", false},
        {"one two three four five", true},
        {"one, two. three!", false},
        {"这是一个很长的中文句子没有空格", true},
        {"短句子", false},
        {"Supercalifragilisticexpialidocious-and-antidisestablishmentarianism", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongSentenceDictationLayout::shouldUse(QString::fromUtf8(c.text)),
                  c.longSentence)
            << c.text;
    }
    // Fifty code points, not UTF-16 units: 26 astral letters are 52 units.
    const QString astral = QString::fromUcs4(std::u32string(26, U'\U0001D400').c_str());
    EXPECT_FALSE(LongSentenceDictationLayout::shouldUse(astral));
}

TEST(LongSentenceDictationLayout, aTokenStartsTwoSecondsBeforeItsPosition) {
    struct Case {
        qint64 durationUs;
        double relativeStart;
        qint64 startUs;
    };
    // For 10 s at 0.5 the position is 5 s, less 2 s gives 3 s. At 0.1 the result would be -1 s and
    // is held at 0; 1.5 is limited to 1, giving 10 - 2 = 8 s. A duration of zero or less gives 0.
    const Case cases[] = {{0, 0.5, 0},          {-5, 0.5, 0},         {10000000, 0.1, 0},
                          {10000000, 0.5, 3000000}, {10000000, 1.5, 8000000}, {10000000, -1, 0}};
    for (const Case& c : cases) {
        LongSentenceToken token;
        token.relativeStart = c.relativeStart;
        EXPECT_EQ(LongSentenceDictationLayout::audioStartForToken(microseconds(c.durationUs), token),
                  microseconds(c.startUs))
            << c.durationUs << " " << c.relativeStart;
    }
}

// Both limits are exclusive: 600 and 500 themselves are not compact. A narrow scope makes the
// layout compact even in a window 1200 wide.
TEST(FocusLayout, compactBelow600WideOrAScopeUnder500) {
    EXPECT_TRUE(isCompactFocusLayout(599, std::nullopt));
    EXPECT_FALSE(isCompactFocusLayout(600, std::nullopt));
    EXPECT_TRUE(isCompactFocusLayout(1200, 499));
    EXPECT_FALSE(isCompactFocusLayout(1200, 500));
}

class FocusViewStateTest : public ::testing::Test {
public:
    void SetUp() override {
        // The word has a phonetic, syllables, a translation and an image, so a part that stays
        // hidden is hidden by a rule and not for lack of data.
        WordData word;
        word.word = QStringLiteral("apple");
        word.phonetic = QStringLiteral("ˈæpəl");
        word.setSyllables(QStringLiteral("ap·ple"));
        word.transStr = QStringLiteral("苹果");
        word.setImageSrc(QStringLiteral("images/apple.webp"));
        state.setWordList({word});
        state.currentIndex = 0;
    }
    // Builds a new view state on each call, so changes to state or settings made between two calls
    // take effect in the next one.
    FocusViewState view(double width = 1200) {
        FocusViewState::Inputs in;
        in.state = &state;
        in.settings = settings;
        in.windowWidth = width;
        in.resolveImageSource = [](const QString& s) -> std::optional<QString> {
            return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
        };
        return FocusViewState(std::move(in));
    }
    DictationState state;
    FocusViewSettings settings;
};

TEST_F(FocusViewStateTest, presentationFollowsListenOnlyTheSwitchTheReviewAndTheWidth) {
    using M = FocusInputPresentationMode;
    EXPECT_EQ(view().inputPresentationMode(), M::desktopHero);
    EXPECT_EQ(view(400).inputPresentationMode(), M::mobileInlineWord);
    state.setWordList({[] {
        WordData w;
        w.word = QStringLiteral("the quick brown fox jumps");
        return w;
    }()});
    EXPECT_EQ(view(400).inputPresentationMode(), M::mobileSentenceFlow);
    EXPECT_EQ(view().inputPresentationMode(), M::desktopHero);
    // From here each step overrides the one before: the switch hides the input, an active review
    // brings it back, and listen-only hides it even during that review.
    settings.showInputBox = false;
    EXPECT_EQ(view().inputPresentationMode(), M::none);
    state.reviewState.reviewActive = true;
    EXPECT_EQ(view().inputPresentationMode(), M::desktopHero);
    state.modeState->listenOnlyMode = true;
    EXPECT_EQ(view().inputPresentationMode(), M::none);
}

TEST_F(FocusViewStateTest, typingAsManyCharactersAsTheWordRevealsIt) {
    // With all three switches off, only the typed length or a review can reveal anything.
    settings.showOriginal = false;
    settings.showPhonetic = false;
    settings.showTranslation = false;
    EXPECT_FALSE(view().shouldShowWord("appl"));
    // Only the length counts, not the letters: five wrong characters reveal the five-letter word.
    EXPECT_TRUE(view().shouldShowWord("xxxxx"));
    EXPECT_TRUE(view().shouldShowSyllables("xxxxx"));
    EXPECT_FALSE(view().shouldShowPhonetic("abc"));
    // A review reveals the word and the translation, the phonetic only after a wrong answer.
    state.reviewState.reviewActive = true;
    state.reviewState.reviewedAnswerCorrect = true;
    EXPECT_TRUE(view().shouldShowWord(""));
    EXPECT_TRUE(view().shouldShowTranslation(""));
    EXPECT_FALSE(view().shouldShowPhonetic(""));
    EXPECT_FALSE(view().shouldShowAnswerFeedback("xxxxx"));
    state.reviewState.reviewedAnswerCorrect = false;
    EXPECT_TRUE(view().shouldShowPhonetic(""));
}

TEST_F(FocusViewStateTest, imagesShowForAWordWithAPictureButNotForALongSentence) {
    EXPECT_TRUE(view().shouldShowImage());
    state.reviewState.showWordImage = false;
    EXPECT_FALSE(view().shouldShowImage());
    // Switched back on so that the next expectation can fail only because of the sentence, which
    // has an image of its own.
    state.reviewState.showWordImage = true;
    WordData sentence;
    sentence.word = QStringLiteral("the quick brown fox jumps");
    sentence.setImageSrc(QStringLiteral("images/fox.webp"));
    state.setWordList({sentence});
    EXPECT_FALSE(view().shouldShowImage());
    WordData many;
    many.word = QStringLiteral("pear");
    QStringList sources;
    for (int i = 0; i < 12; ++i) {
        sources << QStringLiteral("img%1").arg(i);
    }
    // Of 13 sources 12 are usable, and the result stops at 9. The blank takes no place: counted
    // among the first nine, it would leave 8.
    sources.insert(3, QString());
    many.setImageSources(sources);
    EXPECT_EQ(resolveDictationImageSources(many, [](const QString& s) -> std::optional<QString> {
                  return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
              }, {}).size(),
              9);
}

}  // namespace
}  // namespace corvanta
