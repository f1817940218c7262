#include <QFontMetricsF>

#include <gtest/gtest.h>

#include "pages/dictation/study_aids/view/example_sentence_collapse.h"
#include "pages/dictation/study_aids/view/example_sentence_text.h"

using namespace corvanta;

namespace {

// A font whose text widths the tests read back: the collapser is checked against what
// QTextLayout measures at the same font, not against fixed pixel counts.
QFont sentenceFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    return font;
}

ExampleSentenceCollapseInput input(const QString& text, double width) {
    ExampleSentenceCollapseInput in;
    in.text = text;
    in.term = QStringLiteral("cat");
    in.maxCollapsedLines = 2;
    in.expanded = false;
    in.font = sentenceFont();
    in.width = width;
    in.expansionLabel = QStringLiteral("more");
    in.ellipsis = QStringLiteral("…");
    in.labelFont = sentenceFont();
    return in;
}

const QString kLong = QStringLiteral(
    "The cat sat on the warm mat by the open kitchen door and watched the rain fall over the "
    "garden while the kettle sang and the clock ticked slowly on the wall above the table");

}  // namespace

TEST(ExampleSentenceCollapseTest, MarksEveryOccurrenceOfTheTermAlsoInsideWords) {
    const ExampleSentenceSpan span =
        ExampleSentenceSpan::highlighted(QStringLiteral("The cat concatenated CATS"), QStringLiteral("Cat"));
    EXPECT_EQ(span.marks, (QList<std::pair<int, int>>{{4, 7}, {11, 14}, {21, 24}}));
    EXPECT_TRUE(ExampleSentenceSpan::highlighted(QStringLiteral("cat"), QString()).marks.isEmpty());
    EXPECT_EQ(ExampleSentenceCollapser::cleanExpansionActionLabel(QStringLiteral("... more ")),
              QStringLiteral("more"));
    EXPECT_EQ(ExampleSentenceCollapser::cleanExpansionActionLabel(QStringLiteral("…展开")),
              QStringLiteral("展开"));
}

TEST(ExampleSentenceCollapseTest, ASentenceThatFitsIsNotTruncated) {
    ExampleSentenceCollapser collapser;
    const ExampleSentenceCollapseResult result =
        collapser.collapse(input(QStringLiteral("The cat sat."), 400));
    EXPECT_FALSE(result.truncated);
    EXPECT_EQ(result.visibleText, QStringLiteral("The cat sat."));
    ExampleSentenceCollapseInput never = input(kLong, 200);
    never.maxCollapsedLines = 0;
    EXPECT_FALSE(collapser.collapse(never).truncated);
}

TEST(ExampleSentenceCollapseTest, TruncationFitsTwoLinesWithTheActionAndCutsBackToASpace) {
    ExampleSentenceCollapser collapser;
    const ExampleSentenceCollapseInput in = input(kLong, 300);
    const ExampleSentenceCollapseResult result = collapser.collapse(in);
    ASSERT_TRUE(result.truncated);
    ASSERT_TRUE(result.visibleText.endsWith(QStringLiteral("…")));
    const QString kept = result.visibleText.chopped(1);
    EXPECT_TRUE(kLong.startsWith(kept));
    EXPECT_FALSE(kept.endsWith(u' '));
    // What is kept, with the ellipsis and the action, fits; the cut ends at a word's end.
    EXPECT_TRUE(collapser.fitsWithExpansionAction(result.span, in.ellipsis, in));
    EXPECT_EQ(kLong.at(kept.size()), u' ');
    // The prefix that still fit reached at most 12 characters past the cut.
    const ExampleSentenceSpan full = ExampleSentenceSpan::highlighted(kLong, in.term);
    EXPECT_FALSE(collapser.fitsWithExpansionAction(full.take(kept.size() + 13), in.ellipsis, in));
    // Expanded, the whole text shows and still counts as truncated (the action reads "less").
    ExampleSentenceCollapseInput open = in;
    open.expanded = true;
    const ExampleSentenceCollapseResult whole = collapser.collapse(open);
    EXPECT_TRUE(whole.truncated);
    EXPECT_EQ(whole.visibleText, kLong);
}

TEST(ExampleSentenceCollapseTest, NoSpaceWithinTwelveCharactersKeepsTheLongestPrefix) {
    ExampleSentenceCollapser collapser;
    const QString word = QString(200, u'x');
    const ExampleSentenceCollapseInput in = input(word, 300);
    const ExampleSentenceCollapseResult result = collapser.collapse(in);
    ASSERT_TRUE(result.truncated);
    const int kept = static_cast<int>(result.visibleText.size()) - 1;
    const ExampleSentenceSpan full = ExampleSentenceSpan::highlighted(word, in.term);
    EXPECT_TRUE(collapser.fitsWithExpansionAction(full.take(kept), in.ellipsis, in));
    EXPECT_FALSE(collapser.fitsWithExpansionAction(full.take(kept + 1), in.ellipsis, in));
}

TEST(ExampleSentenceCollapseTest, AProposedCollapsedFormThatFitsIsTaken) {
    ExampleSentenceCollapser collapser;
    ExampleSentenceCollapseInput in = input(kLong, 300);
    in.collapsedSentence = QStringLiteral("...the cat sat on the mat...");
    const ExampleSentenceCollapseResult result = collapser.collapse(in);
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.visibleText, *in.collapsedSentence);
    EXPECT_FALSE(result.withEllipsis);
}

TEST(ExampleSentenceCollapseTest, WidthChangesUnderOnePixelReuseTheCachedResult) {
    ExampleSentenceCollapser collapser;
    const ExampleSentenceCollapseResult first = collapser.collapse(input(kLong, 300));
    const int layouts = collapser.layoutCount();
    const ExampleSentenceCollapseResult near = collapser.collapse(input(kLong, 300.9));
    EXPECT_EQ(collapser.layoutCount(), layouts);
    EXPECT_EQ(near.visibleText, first.visibleText);
    collapser.collapse(input(kLong, 302));
    EXPECT_GT(collapser.layoutCount(), layouts);
}

// GIVEN a collapsible sentence item whose term arrives after its text (bindings run in any
// order) THEN the kept layout is not reused: the term's letters are blanked in what can be read,
// and shown once the term is shown.
TEST(ExampleSentenceTextTest, ATermSetAfterTheTextIsHiddenFromWhatCanBeRead) {
    ExampleSentenceText item;
    item.setWidth(300);
    item.setFont(sentenceFont());
    item.setMaxCollapsedLines(2);
    item.setExpanded(false);
    item.setShowTerm(false);
    item.setText(QStringLiteral("I eat an apple every morning."));
    item.setTerm(QStringLiteral("apple"));
    EXPECT_EQ(item.readableText().toStdString(), "I eat an       every morning.");
    item.setShowTerm(true);
    EXPECT_EQ(item.readableText().toStdString(), "I eat an apple every morning.");
}
