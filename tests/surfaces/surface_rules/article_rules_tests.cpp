/*
 * Checks the rules behind the article page by calling them with plain values and comparing what
 * they return. The transcript count, token looks, snapshots and joined selection text are worked
 * out from the arguments alone. The paragraph ranges and the click-or-drag rule keep state between
 * calls, so the order of steps inside their tests is part of what is checked. Small builders
 * supply the sentences and tokens.
 */
#include "pages/dictation/article/article_view_rules.h"
#include "pages/dictation/article_input/article_show_words.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// A whole sentence sits in the `word` field, and `newParagraph` marks it as the first one of a
// paragraph.
WordData sentence(const QString& text, bool newParagraph = false) {
    WordData word;
    word.word = text;
    word.newParagraph = newParagraph;
    return word;
}

LongSentenceToken token(const QString& text, bool punctuation = false) {
    LongSentenceToken t;
    t.text = text;
    t.isPunctuation = punctuation;
    return t;
}

TEST(ArticleTranscript, showsTheSentencesReachedUpToTheFurthestOrCurrentOne) {
    EXPECT_EQ(articleTranscriptCount(0, 0, 5), 0);
    EXPECT_EQ(articleTranscriptCount(3, 3, 5), 3);
    // The larger of the first two numbers wins, so going back from sentence 3 to 1 hides nothing.
    // The result is then held between 0 and the total: 9 of 5 gives 5, and -2 with -1 gives 0.
    EXPECT_EQ(articleTranscriptCount(3, 1, 5), 3);
    EXPECT_EQ(articleTranscriptCount(9, 2, 5), 5);
    EXPECT_EQ(articleTranscriptCount(-2, -1, 5), 0);
}

TEST(ArticleParagraphs, rangesGrowFromTheLastProcessedSentenceAndIgnoreTheFirstFlag) {
    // The flags stand at 0, 2 and 4. The one at 0 must not open an empty range before the first
    // sentence.
    const QList<WordData> sentences{sentence("A.", true), sentence("B."), sentence("C.", true),
                                    sentence("D."), sentence("E.", true)};
    ArticleParagraphRanges cache;
    using R = ArticleParagraphRanges::Range;
    EXPECT_EQ(cache.rangesFor(sentences, 0), std::vector<R>{});
    // A range's end is exclusive, so {0, 2} covers A and B.
    EXPECT_EQ(cache.rangesFor(sentences, 2), (std::vector<R>{{0, 2}}));
    EXPECT_EQ(cache.processed(), 2);
    EXPECT_EQ(cache.rangesFor(sentences, 4), (std::vector<R>{{0, 2}, {2, 4}}));
    // A lower boundary keeps the ranges; the count stops at the boundary.
    EXPECT_EQ(cache.rangesFor(sentences, 1), (std::vector<R>{{0, 2}, {2, 4}}));
    // A range counts once it starts before the boundary. At 1 only {0, 2} does, while at 3 {2, 4}
    // does too although it ends later.
    EXPECT_EQ(ArticleParagraphRanges::paragraphCountFor(cache.rangesFor(sentences, 1), 1), 1);
    // 99 is cut to the five sentences, which closes the last range at 5.
    EXPECT_EQ(cache.rangesFor(sentences, 99), (std::vector<R>{{0, 2}, {2, 4}, {4, 5}}));
    EXPECT_EQ(ArticleParagraphRanges::paragraphCountFor(cache.rangesFor(sentences, 5), 5), 3);
    EXPECT_EQ(ArticleParagraphRanges::paragraphCountFor(cache.rangesFor(sentences, 5), 3), 2);
    // Another sentence list starts again.
    const QList<WordData> other{sentence("X."), sentence("Y.", true)};
    EXPECT_EQ(cache.rangesFor(other, 2), (std::vector<R>{{0, 1}, {1, 2}}));
}

TEST(ArticleTokens, theClassComesFromWhatWasTypedAndOnlyTrueWordsReadAsCorrect) {
    struct Case {
        const char* name;
        LongSentenceToken token;
        // The stored answer for the token, which may lack fields or hold `correct` as text or a
        // number.
        Json entry;
        bool showWrongInput;
        const char* tokenClass;
        bool wrongInputShown;
    };
    // A typed answer is compared without outer spaces or case, so " hello " is right despite its
    // stored "wrong". Otherwise length decides: "He" is 2 of 5 characters and gives
    // no-line-letter, "Hellx" has all 5 and gives wrong.
    const Case cases[] = {
        {"punctuation", token(",", true), Json::object(), true, "punctuation", false},
        {"typed right", token("Hello"), articleShowWordEntry("Hello", "wrong", " hello ", false), true,
         "letter", false},
        {"text TRUE", token("Hello"), Json{{"input_letter", "x"}, {"correct", "TRUE"}}, true, "letter",
         false},
        {"number 1", token("Hello"), Json{{"input_letter", "x"}, {"correct", 1}}, true, "letter", false},
        {"text yes", token("Hello"), Json{{"input_letter", "Hellx"}, {"correct", "yes"}}, true, "wrong",
         true},
        {"nothing typed", token("Hello"), Json::object(), true, "no-letter", false},
        {"typed shorter", token("Hello"), Json{{"input_letter", "He"}}, true, "no-line-letter", true},
        {"typed shorter, hidden", token("Hello"), Json{{"input_letter", "He"}}, false, "no-line-letter",
         false},
        {"own class not read", token("Hello"), Json{{"class", "letter"}}, true, "no-letter", false},
    };
    for (const Case& c : cases) {
        const ArticleTranscriptTokenLook look = articleTranscriptToken(c.token, c.entry, c.showWrongInput);
        EXPECT_EQ(look.tokenClass, QString::fromUtf8(c.tokenClass)) << c.name;
        EXPECT_EQ(look.showWrongInput, c.wrongInputShown) << c.name;
    }
}

TEST(ArticleSnapshot, aStoredAnswerEqualToTheTextMarksEveryTokenCorrect) {
    WordData s = sentence("Hello, world!");
    s.inputValue = QStringLiteral("  hello, WORLD! ");
    const QList<Json> answered = articleSnapshotFor(s, false, {});
    // The tokens are Hello, the comma, world and the exclamation mark, so punctuation gets entries
    // of its own.
    ASSERT_EQ(answered.size(), 4);
    for (const Json& entry : answered) {
        EXPECT_TRUE(readShowWordCorrect(entry));
    }
    // Without the punctuation the answer no longer equals the text. The words fall back to
    // untyped, while punctuation stays correct.
    s.inputValue = QStringLiteral("hello world");
    const QList<Json> other = articleSnapshotFor(s, false, {});
    EXPECT_EQ(other.at(0).at("class"), "no-letter");
    EXPECT_EQ(other.at(1).at("class"), "punctuation");
    EXPECT_TRUE(readShowWordCorrect(other.at(1)));
    EXPECT_FALSE(readShowWordCorrect(other.at(2)));
    // The stored snapshot, then the live one of the current sentence, win.
    s.setShowWords({articleShowWordEntry("Hello", "letter", "Hello", true)});
    // One entry instead of four shows that the stored snapshot was returned, not one built from
    // the text.
    EXPECT_EQ(articleSnapshotFor(s, false, {}).size(), 1);
    // Two entries, so that the size alone tells the live snapshot from the stored one.
    const QList<Json> live{Json::object(), Json::object()};
    EXPECT_EQ(articleSnapshotFor(s, true, live).size(), 2);
    EXPECT_EQ(articleSnapshotFor(s, false, live).size(), 1);
}

TEST(ArticleSelectedText, joinsTheTokensDraggedAcrossAsTheSentenceSpacesThem) {
    const QList<LongSentenceToken> tokens =
        DictationTextTokenizer::tokenize(QStringLiteral("Hello, brave new world."), {});
    struct Case { int from; int to; const char* text; };
    // Indexes count punctuation: the comma is 1 and the full stop 5. A backward drag from 3 to 2
    // is put in order, and ends outside the list are cut, so 9 becomes 5 and -3 becomes 0.
    for (const Case& c : {Case{0, 1, "Hello,"}, Case{3, 2, "brave new"}, Case{2, 9, "brave new world."},
                          Case{-3, 0, "Hello"}, Case{4, 4, "world"}}) {
        EXPECT_EQ(articleSelectedText(tokens, c.from, c.to), QString::fromUtf8(c.text)) << c.from << ".." << c.to;
    }
    EXPECT_EQ(articleSelectedText({}, 0, 2), QString());
}

TEST(ArticleTapOrSelect, aClickWithinFourPixelsSelectsAndADragThatSelectsOpensTheMenu) {
    using O = ArticleTapOrSelect::Outcome;
    ArticleTapOrSelect rule;
    rule.down({10, 10});
    // Exactly 4 pixels still counts as a click.
    rule.move({14, 10});
    EXPECT_TRUE(rule.up());
    EXPECT_EQ(rule.menuCheck(), O::selectSentence);

    rule.down({10, 10});
    // 4 across and 1 down is about 4.12 pixels, just too far for a click, and with no text
    // selected nothing follows.
    rule.move({14, 11});
    rule.up();
    EXPECT_EQ(rule.menuCheck(), O::nothing);

    rule.down({10, 10});
    rule.move({40, 10});
    // While the button is down the menu has to wait, so this returns false and `menuCheck` opens
    // it after the release.
    EXPECT_FALSE(rule.selectionChanged(QStringLiteral("brave")));
    rule.up();
    EXPECT_EQ(rule.menuCheck(), O::openMenu);
    // A selection made without a press (keyboard) asks for the menu at once.
    EXPECT_TRUE(rule.selectionChanged(QStringLiteral("world")));
    // A selection of spaces only never asks for the menu.
    EXPECT_FALSE(rule.selectionChanged(QStringLiteral("  ")));
}

}  // namespace
}  // namespace corvanta
