/*
 * Drives the article input controller through the fixture and checks what it leaves in the token
 * state and what it hands the recorded session. The key table is tested first as a plain mapping
 * from key to action; the later tests send keys, text, focus changes, taps and config updates
 * through the controller. Timing matters throughout: the fixture's type and key helpers flush the
 * host after each step, so tests that need two events within one frame call the controller
 * directly and flush afterwards.
 */
#include <gtest/gtest.h>

#include "article_input_fixture.h"
#include "pages/dictation/article_input/article_key_table.h"

#include <Qt>

namespace corvanta {
namespace {

using test::ArticleInputFixture;
using Phase = ArticleKeyPhase;

// The name becomes the suffix of the generated test name, so it must be unique in the table and
// use only characters googletest accepts there.
struct KeyCase {
    const char* name;
    ArticleKeyInput input;
    ArticleKeyAction action;
};

using test::keyInput;

// Takes the input by value, so a case can wrap a keyInput call in place. keyInput sets no caret
// flags, so the arrow cases that depend on the caret position need this.
ArticleKeyInput withCaret(ArticleKeyInput in, bool atStart, bool atEnd) {
    in.caretAtStart = atStart;
    in.caretAtEnd = atEnd;
    return in;
}

class ArticleKeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(ArticleKeyTable, mapsTheKeyToItsAction) {
    EXPECT_EQ(articleKeyAction(GetParam().input), GetParam().action);
}

using A = ArticleKeyAction;
// Several rows pin precedence between modifiers: Control+Space toggles the audio, Alt+Space is let
// through, and a repeated Space is consumed without advancing. Qt::Key_Z is 90 and Qt::Key_V is
// 86, so the rows with 122 and 118 check that the lower-case character codes give the same action.
INSTANTIATE_TEST_SUITE_P(
    Table, ArticleKeyTable,
    testing::Values(
        KeyCase{"ControlSpace", keyInput(Qt::Key_Space, true), A::ToggleAudio},
        KeyCase{"AltSpace", keyInput(Qt::Key_Space, false, true), A::LetThrough},
        KeyCase{"SpaceRepeat", keyInput(Qt::Key_Space, false, false, false, Phase::Repeat),
                A::Consume},
        KeyCase{"Space", keyInput(Qt::Key_Space), A::SpaceAdvance},
        KeyCase{"ControlZ", keyInput(Qt::Key_Z, true), A::ClearSentence},
        KeyCase{"ControlLowerZCode", keyInput(122, true), A::ClearSentence},
        KeyCase{"Z", keyInput(Qt::Key_Z), A::LetThrough},
        KeyCase{"AltV", keyInput(Qt::Key_V, false, true), A::FillOrClear},
        KeyCase{"AltLowerVCode", keyInput(118, false, true), A::FillOrClear},
        KeyCase{"V", keyInput(Qt::Key_V), A::LetThrough},
        KeyCase{"Tab", keyInput(Qt::Key_Tab), A::ToggleOriginal},
        KeyCase{"ShiftTab", keyInput(Qt::Key_Backtab, false, false, true), A::ToggleOriginal},
        KeyCase{"ShiftEnter", keyInput(Qt::Key_Return, false, false, true), A::Previous},
        KeyCase{"Enter", keyInput(Qt::Key_Return), A::Submit},
        // Enter is the main Enter key only.
        KeyCase{"KeypadEnter", keyInput(Qt::Key_Enter), A::LetThrough},
        KeyCase{"LeftAtStart", withCaret(keyInput(Qt::Key_Left), true, false), A::FocusPrevious},
        KeyCase{"LeftInside", withCaret(keyInput(Qt::Key_Left), false, false), A::LetThrough},
        KeyCase{"ShiftLeftAtStart", withCaret(keyInput(Qt::Key_Left, false, false, true), true, true),
                A::LetThrough},
        KeyCase{"Up", keyInput(Qt::Key_Up), A::FocusPrevious},
        KeyCase{"RightAtEnd", withCaret(keyInput(Qt::Key_Right), false, true), A::FocusNext},
        KeyCase{"ControlRightAtEnd", withCaret(keyInput(Qt::Key_Right, true), false, true),
                A::LetThrough},
        KeyCase{"Down", keyInput(Qt::Key_Down), A::FocusNext},
        KeyCase{"BackspaceEmpty", keyInput(Qt::Key_Backspace), A::BackspaceToPrevious},
        KeyCase{"KeyUp", keyInput(Qt::Key_Return, false, false, false, Phase::Up), A::LetThrough},
        KeyCase{"Letter", keyInput(Qt::Key_A), A::LetThrough}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ArticleKeyTable, backspaceWithInputDeletesNormally) {
    ArticleKeyInput in = keyInput(Qt::Key_Backspace);
    // The same key without this flag gives BackspaceToPrevious in the table above, so the flag
    // alone decides whether Backspace edits the text or leaves the token.
    in.backspaceTargetHasInput = true;
    EXPECT_EQ(articleKeyAction(in), A::LetThrough);
}

// One press of the space bar can reach the controller as a key event, as changed text, or as both
// in either order. Each way has to count as a single space.
enum class SpaceArrives { AsKey, AsInputText, KeyThenText, TextThenKey };

class SpaceAdvance : public testing::TestWithParam<SpaceArrives> {};

// The sentence splits into "cat" 0, "," 1, "dog" 2 and "bird" 3. One advance from 0 therefore ends
// on 2, and counting the space twice would end on 3.
TEST_P(SpaceAdvance, movesToTheNextWordTokenOnceAndKeepsTheWord) {
    // GIVEN "cat, dog bird" with "cat" typed into the first token
    ArticleInputFixture input(QStringLiteral("cat, dog bird"));
    input.focus(0);
    input.type(0, QStringLiteral("cat"));
    const ArticleKeyInput space = keyInput(Qt::Key_Space);
    // The key goes to whichever token has the focus; the text to the one it was typed in.
    const auto pressSpace = [&] {
        // The focus is read at the moment of the press. In the TextThenKey case the text has
        // already moved it to 2, so the key lands on "dog" and must still be consumed without
        // another move.
        EXPECT_TRUE(input.controller->handleKeyEvent(space, *input.focused()));
    };
    const auto typeSpace = [&] {
        // Sets the field and reports it by hand, because the fixture's type would flush the host
        // and so end the frame between the key and the text. The index stays 0 even when the key
        // has already moved the focus.
        input.state.controllers.at(0)->setValue(QStringLiteral("cat "), 4);
        input.controller->onTokenChanged(0, QStringLiteral("cat "));
    };
    // WHEN a space arrives, within one frame
    switch (GetParam()) {
    case SpaceArrives::AsKey: pressSpace(); break;
    case SpaceArrives::AsInputText: typeSpace(); break;
    case SpaceArrives::KeyThenText: pressSpace(); typeSpace(); break;
    case SpaceArrives::TextThenKey: typeSpace(); pressSpace(); break;
    }
    // Runs the deferred steps only after both arrivals, so any state the controller keeps for the
    // current frame is still in force for the second one.
    input.host.flush();
    // THEN "cat" stays, the comma is skipped and the focus moved exactly once
    EXPECT_EQ(input.field(0), QStringLiteral("cat"));
    EXPECT_EQ(input.focused(), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, SpaceAdvance,
                         testing::Values(SpaceArrives::AsKey, SpaceArrives::AsInputText,
                                         SpaceArrives::KeyThenText, SpaceArrives::TextThenKey));

// Each call to the fixture's key flushes the host, which puts the two presses in different frames.
// The focus goes 0 to 1 to 2; a guard that outlived its frame would leave it on 1.
TEST(SpaceAdvance, theGuardLapsesAfterTheFrame) {
    // GIVEN a space that moved the focus from "cat" to "dog"
    ArticleInputFixture input(QStringLiteral("cat dog bird"));
    input.focus(0);
    EXPECT_TRUE(input.key(0, Qt::Key_Space));
    ASSERT_EQ(input.focused(), 1);
    // WHEN a second space comes after the frame THEN it moves on again
    EXPECT_TRUE(input.key(1, Qt::Key_Space));
    EXPECT_EQ(input.focused(), 2);
}

TEST(TokenTyping, publishesOneSnapshotEntryPerKeystroke) {
    ArticleInputFixture input(QStringLiteral("Hello world"));
    // Drops whatever construction published, so the later emptiness check speaks only about
    // typing. The token entries are not cleared, so their count of 2 also shows that construction
    // added none.
    input.session->wholeSnapshots.clear();
    input.type(0, QStringLiteral("he"));
    input.type(0, QStringLiteral("hel"));
    ASSERT_EQ(input.session->tokenEntries.size(), 2);
    EXPECT_TRUE(input.session->wholeSnapshots.isEmpty());
    EXPECT_EQ(input.session->tokenEntries.back().first, 0);
    // The entry keeps the sentence's spelling in "letter" and the typed text in "input_letter". An
    // unfinished "hel" is "no-line-letter", not "wrong". Comparing the dump also fixes the key
    // order.
    EXPECT_EQ(input.session->tokenEntries.back().second.dump(),
              R"({"letter":"Hello","class":"no-line-letter","input_letter":"hel","correct":false})");
    EXPECT_EQ(input.session->answers.back(), QStringLiteral("hel"));
    EXPECT_FALSE(input.state.applyingValue);
}

TEST(TokenTyping, nothingIsMarkedOrPublishedWhileComposing) {
    // GIVEN a token whose field holds an active composing range
    ArticleInputFixture input(QStringLiteral("你好 世界"));
    input.session->answers.clear();
    auto& field = *input.state.controllers.at(0);
    field.setValue(QStringLiteral("ni"), 2);
    // The range covers both characters of "ni", so the text is still being composed and is not yet
    // an answer to judge. It has to be set before the change is reported, since the controller
    // looks at the field at that point.
    field.composing = {0, 2};
    // WHEN the field reports it
    input.controller->onTokenChanged(0, QStringLiteral("ni"));
    // THEN only the logical input moved
    EXPECT_EQ(input.state.inputs.at(0), QStringLiteral("ni"));
    // The logical input and the marked value are separate: inputs already holds "ni" while
    // inputLetter stays empty until the composition ends.
    EXPECT_TRUE(input.state.tokenValues.at(0).inputLetter.isEmpty());
    EXPECT_TRUE(input.session->answers.isEmpty());
    EXPECT_TRUE(input.session->tokenEntries.isEmpty());
    EXPECT_FALSE(input.controller->shouldShowAnswer(0));
    // AND keys go to the input method
    EXPECT_FALSE(input.key(0, Qt::Key_Return));
    // Return is Submit in the key table, so the unconsumed key and the zero count show that
    // composing is checked before the table's action is carried out.
    EXPECT_EQ(input.session->submits, 0);
}

// "ca" leaves the focus on 0 and "cat" moves it to 1. The move is tied to the word turning
// correct, not to it being correct.
TEST(TokenTyping, autoAdvanceMovesOnWhenTheWordBecomesCorrect) {
    ArticleInputFixture input(QStringLiteral("cat dog"));
    input.turnAutoAdvanceOn();
    input.focus(0);
    input.type(0, QStringLiteral("ca"));
    EXPECT_EQ(input.focused(), 0);
    input.type(0, QStringLiteral("cat"));
    EXPECT_EQ(input.focused(), 1);
    // The same text set again does not move the focus.
    input.focus(0);
    // Token 0 is already correct here, so nothing turns correct and the learner can go back to a
    // finished word without being pushed out of it.
    input.type(0, QStringLiteral("cat"));
    EXPECT_EQ(input.focused(), 0);
}

// The word made correct moves the box on by itself; the space the learner types after it, as a
// key or as text, long after or at once, then moves nothing.
TEST_P(SpaceAdvance, aSpaceAfterAnAutoAdvanceEndsTheWordWithoutMovingAgain) {
    // The tokens are "The" 0, "city" 1, "," 2, "opened" 3 and "two" 4. The existing instantiation
    // of the suite runs this test for all four ways a space can arrive.
    ArticleInputFixture input(QStringLiteral("The city, opened two"));
    input.turnAutoAdvanceOn();
    input.focus(0);
    const auto typeSpace = [&](int index) {
        // Adds the space to whatever the box holds. In a box just entered that gives a lone " ",
        // which the controller must remove again, as the check for an empty field shows.
        const QString text = input.field(index) + QLatin1Char(' ');
        input.state.controllers.at(index)->setValue(text, static_cast<int>(text.size()));
        input.controller->onTokenChanged(index, text);
    };
    const auto pressSpace = [&] {
        EXPECT_TRUE(input.controller->handleKeyEvent(keyInput(Qt::Key_Space), *input.focused()));
    };
    // Typed after the box moved, key and text both reach the new box.
    const auto endWord = [&] {
        switch (GetParam()) {
        case SpaceArrives::AsKey: pressSpace(); break;
        case SpaceArrives::AsInputText: typeSpace(*input.focused()); break;
        case SpaceArrives::KeyThenText: pressSpace(); typeSpace(*input.focused()); break;
        case SpaceArrives::TextThenKey: typeSpace(*input.focused()); pressSpace(); break;
        }
        input.host.flush();
    };
    // GIVEN "The" typed letter by letter: the box moved on to "city"
    for (const char* typed : {"T", "Th", "The"}) {
        // Each letter is flushed, so the advance on "The" is a finished frame before the space
        // comes. Ignoring that space therefore can't depend on a guard that lasts one frame.
        input.type(0, QString::fromLatin1(typed));
    }
    ASSERT_EQ(input.focused(), 1);
    // WHEN the space comes THEN the focus stays on "city", empty
    endWord();
    EXPECT_EQ(input.focused(), 1);
    EXPECT_TRUE(input.field(1).isEmpty());
    // AND the next word goes in its own box, then past the comma to "opened"
    for (const char* typed : {"c", "ci", "cit", "city"}) {
        input.type(1, QString::fromLatin1(typed));
    }
    // A correct "city" moves from 1 to 3, because index 2 is the comma and punctuation never takes
    // the focus.
    ASSERT_EQ(input.focused(), 3);
    endWord();
    EXPECT_EQ(input.focused(), 3);
    EXPECT_EQ(input.field(0), QStringLiteral("The"));
    EXPECT_EQ(input.field(1), QStringLiteral("city"));
    // The space ended up in neither word: both fields keep their exact text and "city" still
    // counts as correct.
    EXPECT_TRUE(input.state.tokenValues.at(1).correct);
}

// The allowance for a space after an auto-advance is used up by one space. On "dog" the first
// press stays on 1 and the second moves to 2. "bard" is as long as "bird" but wrong, so no
// auto-advance happens and its space moves from 2 to 3 at once.
TEST(SpaceAdvance, afterAnAutoAdvanceOnlyTheFirstSpaceIsTakenAndAWrongWordMovesOnTheSpace) {
    ArticleInputFixture input(QStringLiteral("cat dog bird fish"));
    input.turnAutoAdvanceOn();
    input.focus(0);
    input.type(0, QStringLiteral("cat"));
    ASSERT_EQ(input.focused(), 1);
    // A second space skips the word, as a space in an empty box does.
    EXPECT_TRUE(input.key(1, Qt::Key_Space));
    EXPECT_EQ(input.focused(), 1);
    EXPECT_TRUE(input.key(1, Qt::Key_Space));
    EXPECT_EQ(input.focused(), 2);
    // A wrong word of full length stays; its space moves on once.
    input.type(2, QStringLiteral("bard"));
    ASSERT_EQ(input.focused(), 2);
    EXPECT_TRUE(input.key(2, Qt::Key_Space));
    EXPECT_EQ(input.focused(), 3);
}

// The typed texts are for word tokens only, in order. A list shorter than the sentence's words
// leaves the remaining tokens empty.
struct CombinedCase {
    const char* sentence;
    QStringList typed;
    const char* combined;
};

class CombinedText : public testing::TestWithParam<CombinedCase> {};

TEST_P(CombinedText, joinsTheTokensAsTheScriptWants) {
    ArticleInputFixture input(QString::fromUtf8(GetParam().sentence));
    int word = 0;
    for (int i = 0; i < input.state.tokens.size(); ++i) {
        // The word counter advances only on tokens that aren't punctuation. In "Hello, world!" the
        // second typed text thus goes to token 2, past the comma at 1.
        if (!input.state.tokens.at(i).isPunctuation && word < GetParam().typed.size()) {
            input.type(i, GetParam().typed.at(word++));
        }
    }
    EXPECT_EQ(input.controller->combinedText(), QString::fromUtf8(GetParam().combined));
}

// With every word correct the result takes the sentence's spelling, so "hello" and "WORLD" give
// "Hello, world!". One wrong word keeps the typed spelling of the others too, giving "hello,
// word!". With nothing typed the result is empty, not bare punctuation. The Chinese case joins
// without spaces, while the Korean one keeps the space between words.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CombinedText,
    testing::Values(CombinedCase{"Hello, world!", {"hello", "WORLD"}, "Hello, world!"},
                    CombinedCase{"Hello, world!", {"hello", "word"}, "hello, word!"},
                    CombinedCase{"Hello, world!", {}, ""},
                    CombinedCase{"你好，世界。", {"你好", "事件"}, "你好，事件。"},
                    CombinedCase{"안녕 하세요.", {"안녕", "하세"}, "안녕 하세."}));

TEST(FillAndClear, altVFillsAWrongTokenAsCorrectAndAgainEmptiesIt) {
    ArticleInputFixture input(QStringLiteral("cat dog"));
    input.type(0, QStringLiteral("cot"));
    // The wrong "cot" is replaced, not cleared: the same key fills a token that is not correct and
    // empties one that was filled.
    EXPECT_TRUE(input.key(0, Qt::Key_V, Phase::Down, false, true));
    EXPECT_EQ(input.field(0), QStringLiteral("cat"));
    EXPECT_TRUE(input.state.tokenValues.at(0).correct);
    EXPECT_TRUE(input.controller->shouldShowAnswer(0));
    // A filled token counts as correct in the stored snapshot too.
    EXPECT_EQ(input.session->wholeSnapshots.back().at(0)["correct"], true);

    EXPECT_TRUE(input.key(0, Qt::Key_V, Phase::Down, false, true));
    EXPECT_TRUE(input.field(0).isEmpty());
    EXPECT_FALSE(input.state.tokenValues.at(0).correct);
    // An emptied token goes back to the untouched class instead of wrong, so it looks as it did
    // before any typing.
    EXPECT_EQ(input.state.tokenValues.at(0).tokenClass, ArticleTokenClass::noLineLetter);
}

// Clearing covers the word tokens only. The comma at index 1 keeps its text, yet the combined text
// is empty because punctuation without any typed word does not count as an answer.
TEST(FillAndClear, controlZEmptiesTheSentenceAndFocusesTheFirstWord) {
    ArticleInputFixture input(QStringLiteral("cat, dog"));
    input.type(0, QStringLiteral("cat"));
    input.type(2, QStringLiteral("do"));
    input.focus(2);
    EXPECT_TRUE(input.key(2, Qt::Key_Z, Phase::Down, true));
    EXPECT_TRUE(input.field(0).isEmpty());
    EXPECT_TRUE(input.field(2).isEmpty());
    EXPECT_EQ(input.field(1), QStringLiteral(","));
    EXPECT_EQ(input.focused(), 0);
    EXPECT_TRUE(input.controller->combinedText().isEmpty());
}

// Token 0 is shown through a fill and token 1 is hidden through an override. Switching
// showOriginal from true to false is what drops the fill; the override is the learner's own choice
// for that token and stays false.
TEST(AnswerVisibility, turningShowOriginalOffClearsFillsButNotOverrides) {
    ArticleInputFixture input(QStringLiteral("cat dog"));
    ArticleInputConfig config = input.config;
    config.showOriginal = true;
    config.showOriginalAfterFill = false;
    input.controller->updateConfig(config);
    input.controller->fillOrClearToken(0);
    input.controller->toggleTokenOriginal(1);  // shown -> hidden
    config.showOriginal = false;
    input.controller->updateConfig(config);
    EXPECT_FALSE(input.state.tokenValues.at(0).filledFromAnswer);
    EXPECT_FALSE(input.controller->shouldShowAnswer(0));
    EXPECT_EQ(input.state.tokenValues.at(1).answerOverride, false);
}

TEST(AnswerVisibility, typingTheLastWordToFullLengthRevealsEveryAnswer) {
    ArticleInputFixture input(QStringLiteral("cat dog."));
    ArticleInputConfig config = input.config;
    config.showOriginal = false;
    config.showTranslation = false;
    input.controller->updateConfig(config);
    EXPECT_FALSE(input.controller->shouldShowAnswer(0));
    EXPECT_FALSE(input.controller->shouldShowTranslation());
    // Three letters match the length of "dog", which is enough even though "dxg" is wrong and
    // token 0 was never typed. The reveal covers the translation as well, but not the full stop at
    // index 2, which has no answer to show.
    input.type(1, QStringLiteral("dxg"));
    EXPECT_TRUE(input.controller->shouldShowAnswer(0));
    EXPECT_TRUE(input.controller->shouldShowTranslation());
    EXPECT_FALSE(input.controller->shouldShowAnswer(2));
}

// From the empty "dog" at 2 the focus skips the comma and lands on 0 with the caret at 2, the end
// of "ca". The next Backspace is not consumed, because that box has text and the field must delete
// from it.
TEST(FocusMoves, backspaceInAnEmptyTokenGoesBackToTheEndOfThePreviousWord) {
    ArticleInputFixture input(QStringLiteral("cat, dog"));
    input.type(0, QStringLiteral("ca"));
    input.focus(2);
    EXPECT_TRUE(input.key(2, Qt::Key_Backspace));
    EXPECT_EQ(input.focused(), 0);
    EXPECT_EQ(input.state.controllers.at(0)->caret, 2);
    EXPECT_FALSE(input.key(0, Qt::Key_Backspace));
}

TEST(FocusMoves, aSentenceOfPunctuationOnlyHasNothingToFocus) {
    ArticleInputFixture input(QStringLiteral("..."));
    // Starts before the first token and searches forward. With no word token to find, the focus
    // has to stay unset rather than settle on punctuation.
    input.controller->focusToken(-1, 1);
    EXPECT_FALSE(input.focused().has_value());
    EXPECT_TRUE(input.controller->combinedText().isEmpty());
}

// Even an empty sentence keeps one token, so there is a field to type in. Nothing can be a correct
// beginning of an empty word, so the first letter is wrong at once.
TEST(FocusMoves, anEmptySentenceIsOneEmptyTokenAndAnyInputIsWrong) {
    ArticleInputFixture input(QString{});
    ASSERT_EQ(input.state.tokens.size(), 1);
    input.type(0, QStringLiteral("a"));
    EXPECT_EQ(input.state.tokenValues.at(0).tokenClass, ArticleTokenClass::wrong);
}

// The toggle happens on release, since only then is it known that Control was pressed alone. Z in
// between turns the press into a shortcut, so the second release is not consumed and the count
// stays at 1.
TEST(StandaloneModifier, aControlPressAndReleaseTogglesTheAudioButControlZDoesNot) {
    ArticleInputFixture input(QStringLiteral("cat dog"));
    input.focus(0);
    input.key(0, Qt::Key_Control);
    EXPECT_TRUE(input.key(0, Qt::Key_Control, Phase::Up));
    EXPECT_EQ(input.session->audioToggles, QStringList{QStringLiteral("cat")});

    input.key(0, Qt::Key_Control);
    input.key(0, Qt::Key_Z, Phase::Down, true);
    input.key(0, Qt::Key_Z, Phase::Up, true);
    EXPECT_FALSE(input.key(0, Qt::Key_Control, Phase::Up));
    EXPECT_EQ(input.session->audioToggles.size(), 1);
}

TEST(StandaloneModifier, aControlHeldWhenTheTokenGainsFocusCountsOnRelease) {
    // GIVEN Control held while the learner clicks the second token
    ArticleInputFixture input(QStringLiteral("cat dog"));
    // Must be set before the focus moves. The token never receives the press itself, so the host's
    // list of held keys is the only sign that Control is down.
    input.host.heldKeys = {Qt::Key_Control};
    input.focus(1);
    // WHEN Control is released there THEN the audio toggles from that token
    EXPECT_TRUE(input.key(1, Qt::Key_Control, Phase::Up));
    EXPECT_EQ(input.session->audioToggles, QStringList{QStringLiteral("dog")});
}

TEST(SentenceChange, keepsTheFirstTokensFieldSoTheInputMethodStaysConnected) {
    // GIVEN a focused token of one sentence
    ArticleInputFixture input(QStringLiteral("cat dog"));
    input.focus(1);
    // Kept to compare identity later: the test wants the same field object after the change, not
    // another one with equal content.
    const auto firstField = input.state.controllers.at(0);
    // WHEN the next sentence becomes current
    ArticleInputConfig config = input.config;
    config.sentence = QStringLiteral("A new line");
    input.controller->updateConfig(config);
    input.host.flush();
    // THEN its first word token reuses the field, focused, and the snapshot is published
    EXPECT_EQ(input.state.controllers.at(0), firstField);
    EXPECT_TRUE(firstField->text.isEmpty());
    // The focus was on 1 before the change, so it moves to the first word of the new sentence
    // instead of keeping its index.
    EXPECT_EQ(input.focused(), 0);
    ASSERT_FALSE(input.session->wholeSnapshots.isEmpty());
    EXPECT_EQ(input.session->wholeSnapshots.back().size(), 3);
}

TEST(FreshAttempt, anEmptiedAnswerStartsOverWithTheCurrencySign) {
    ArticleInputFixture input(QStringLiteral("$5 each"), QStringLiteral("$5 each"));
    // The starting value is spread over the tokens on construction. Without this precondition the
    // later checks could pass on an input that was never filled.
    ASSERT_TRUE(input.state.tokenValues.at(0).correct);
    ArticleInputConfig config = input.config;
    config.value.clear();
    input.controller->updateConfig(config);
    // A restart does not leave the first field blank: "$" from "$5" is put in for the learner, and
    // the token is not correct until the rest is typed.
    EXPECT_EQ(input.field(0), QStringLiteral("$"));
    EXPECT_FALSE(input.state.tokenValues.at(0).correct);
    EXPECT_TRUE(input.field(1).isEmpty());
}

TEST(Submit, respreadsADifferentSessionAnswerAndHandsTheSubmitOn) {
    // GIVEN "go" typed, and the session's answer set to "go now" while that edit is published
    ArticleInputFixture input(QStringLiteral("go now"));
    // Goes round the fixture's type, which would flush. The config update then reaches the
    // controller while the edit is still being published, and is not spread over the tokens: after
    // the flush the combined text is still "go".
    input.state.controllers.at(0)->setValue(QStringLiteral("go"), 2);
    input.controller->onTokenChanged(0, QStringLiteral("go"));
    input.config.value = QStringLiteral("go now");
    input.controller->updateConfig(input.config);
    input.host.flush();
    ASSERT_EQ(input.controller->combinedText(), QStringLiteral("go"));
    input.session->wholeSnapshots.clear();
    // WHEN submitted THEN the answer is spread, the whole snapshot published, the submit passed on
    input.controller->submit();
    // Submitting compares the tokens with the session's answer and takes over the latter when they
    // differ, so what is submitted and stored is "go now", not the stale "go".
    EXPECT_EQ(input.controller->combinedText(), QStringLiteral("go now"));
    EXPECT_EQ(input.session->wholeSnapshots.size(), 1);
    EXPECT_EQ(input.session->submits, 1);
    EXPECT_TRUE(input.state.revealAfterSubmit);
}

TEST(PointerFocus, aPressThatMovesTheFocusIsCancelledAndDoesNotToggleTheAudio) {
    ArticleInputFixture input(QStringLiteral("cat dog"));
    input.focus(0);
    // True means the press moved the focus. The tap that belongs to the same press is then
    // ignored, so clicking into another word does not also start the audio.
    EXPECT_TRUE(input.controller->focusTokenFromPointerDown(1));
    input.controller->handleTokenTap(1);
    input.host.flush();
    EXPECT_EQ(input.focused(), 1);
    EXPECT_TRUE(input.session->audioToggles.isEmpty());
    // A tap on the focused token plays from it.
    EXPECT_FALSE(input.controller->focusTokenFromPointerDown(1));
    input.controller->handleTokenTap(1);
    input.host.flush();
    EXPECT_EQ(input.session->audioToggles, QStringList{QStringLiteral("dog")});
}

// The whole-sentence image is trimmed and used only when the count is 1. Once a per-token list
// exists it decides alone: its empty entry for token 0 gives no image instead of falling back to
// "a.png", and index 5 past its end gives none either.
TEST(TokenImage, oneWordSentenceShowsTheWordImageAndPerTokenImagesWin) {
    ArticleInputConfig config;
    config.imageSource = QStringLiteral(" a.png ");
    EXPECT_EQ(config.imageSourceForToken(0, 1), QStringLiteral("a.png"));
    EXPECT_EQ(config.imageSourceForToken(0, 2), std::nullopt);
    config.tokenImageSources = {QString(), QStringLiteral("b.png")};
    EXPECT_EQ(config.imageSourceForToken(0, 1), std::nullopt);
    EXPECT_EQ(config.imageSourceForToken(1, 2), QStringLiteral("b.png"));
    EXPECT_EQ(config.imageSourceForToken(5, 2), std::nullopt);
}

}  // namespace
}  // namespace corvanta
