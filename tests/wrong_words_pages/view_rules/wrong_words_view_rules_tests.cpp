/*
 * Checks the pure layout and text rules behind the wrong-words page as tables of inputs and
 * expected results, with no window or controller. Most of the tables sit on both sides of a
 * threshold, so a limit moved by one pixel fails. The rules lean on one another: column count and
 * spacing decide which cards make a row, and rows decide how many cards a view needs and when a
 * parked view may return. The last test turns to the word-list search, which filters a list of
 * maps by free text.
 */
#include "pages/wrong_words/review_plan_word_list_rules.h"
#include "pages/wrong_words/wrong_words_view_rules.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvanta {
namespace {

TEST(WrongWordsViewRules, gridColumnsFollowTheWidth) {
    // Widths pair up as the last of one column count and the first of the next: 500 and 501, 1030
    // and 1031. After 501, each further column takes 530 more, giving 1031, 1561 and 2091.
    const std::vector<std::pair<qreal, int>> cases = {
        {300, 1}, {400, 1}, {500, 1}, {501, 2}, {1030, 2}, {1031, 3},
        {1560, 3}, {1561, 4}, {2090, 4}, {2091, 5}};
    for (const auto& [width, columns] : cases) {
        EXPECT_EQ(WrongWordsViewRules::gridColumns(width), columns) << width;
    }
}

// Every row whose top can fall inside the view, at the cards' least height.
TEST(WrongWordsViewRules, cardsInViewCoverEveryRowThatCanShow) {
    struct Case {
        int columns;
        qreal height;
        qreal spacing;
        int cards;
    };
    // A row is taken as 200 high, so with 30 between rows the tops lie at 0, 230, 460 and 690. A
    // height of 650 reaches three of them, hence 9 cards in 3 columns; 229 just misses the second.
    // Zero columns count as one, and a height of zero or less still yields one row.
    const std::vector<Case> cases = {
        {3, 0, 30, 3},   {3, 229, 30, 3}, {3, 230, 30, 6}, {3, 650, 30, 9},
        {1, 700, 16, 4}, {0, 100, 30, 1}, {2, -5, 30, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrongWordsViewRules::cardsInView(c.columns, c.height, c.spacing), c.cards)
            << c.columns << " " << c.height;
    }
}

// A page shown again shows once the rows of its old view are whole, or every card is back; a
// row is as high as its tallest card.
TEST(WrongWordsViewRules, parkedCardsBackOnceTheViewsRowsAreWhole) {
    struct Case {
        QVariantList heights;
        int count;
        int columns;
        bool back;
    };
    // The view was scrolled to 500 and is 600 high: its rows reach down to 1100. Rows are 30
    // apart.
    const std::vector<Case> cases = {
        {{}, 0, 2, true},
        {{200, 200}, 2, 2, true},
        {{}, 10, 2, false},
        {{400, 200, 300, 300, 340, 300}, 10, 2, true},
        {{400, 200, 300, 300, 300, 200}, 10, 2, false},
        {{400, 200, 300, 300, 300, 300, 900}, 10, 2, false},
        {{1100}, 10, 1, true},
        {{1100}, 10, 0, true},
    };
    // In two columns, heights 400, 200, 300, 300, 340, 300 make rows of 400, 300 and 340, and with
    // two gaps of 30 they end at exactly 1100. With a third row of 300 they end at 1060, too
    // short, and a lone seventh card of 900 does not help because its row is not whole. Zero
    // columns act as one.
    for (const Case& c : cases) {
        EXPECT_EQ(WrongWordsViewRules::parkedCardsBack(c.heights, c.count, c.columns, 30, 500, 600),
                  c.back)
            << c.heights.size() << "/" << c.count;
    }
}

// The band covers the view with half a view to a view beyond each edge and moves only in half
// views; a view not yet sized draws every card.
TEST(WrongWordsViewRules, shownBandCoversTheViewAndMovesInHalfViews) {
    struct Case {
        qreal contentY;
        qreal top;
        qreal bottom;
    };
    // For a 600 high view the step is 300 and the band is 1500 high. Position 1000 rounds down to
    // 900, so the band runs from 600 to 2100. A negative position, as in overscroll, is treated as
    // 0.
    const std::vector<Case> cases = {
        {0, -300, 1200}, {299, -300, 1200}, {300, 0, 1500}, {1000, 600, 2100}, {-40, -300, 1200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrongWordsViewRules::shownBandTop(c.contentY, 600), c.top) << c.contentY;
        EXPECT_EQ(WrongWordsViewRules::shownBandBottom(c.contentY, 600), c.bottom) << c.contentY;
        // These bounds hold at least half a view in reserve above and below. The upper one clamps
        // the position to 0 first, since at -40 the band still starts at -300, not at -340.
        EXPECT_LE(WrongWordsViewRules::shownBandTop(c.contentY, 600), std::max<qreal>(c.contentY, 0) - 300);
        EXPECT_GE(WrongWordsViewRules::shownBandBottom(c.contentY, 600), c.contentY + 600 + 300);
    }
    // Height 0 gives infinite edges, so the range test accepts a card at any position.
    EXPECT_TRUE(std::isinf(WrongWordsViewRules::shownBandTop(100, 0)));
    EXPECT_TRUE(std::isinf(WrongWordsViewRules::shownBandBottom(100, 0)));
    EXPECT_TRUE(WrongWordsViewRules::inShownBand(0, 1e6, WrongWordsViewRules::shownBandTop(100, 0),
                                                 WrongWordsViewRules::shownBandBottom(100, 0)));

    // A card reaching into the band by its edge counts; one wholly outside does not.
    EXPECT_TRUE(WrongWordsViewRules::inShownBand(-500, 200, -300, 1200));
    // From -501 a card of 200 ends at -301, one short of the band, while from -500 it ends on the
    // edge itself.
    EXPECT_FALSE(WrongWordsViewRules::inShownBand(-501, 200, -300, 1200));
    EXPECT_TRUE(WrongWordsViewRules::inShownBand(1200, 200, -300, 1200));
    EXPECT_FALSE(WrongWordsViewRules::inShownBand(1201, 200, -300, 1200));
}

TEST(WrongWordsViewRules, breakpointsAreInclusiveFromTheirWidth) {
    EXPECT_FALSE(WrongWordsViewRules::isWideLayout(768));
    EXPECT_TRUE(WrongWordsViewRules::isWideLayout(769));
    EXPECT_TRUE(WrongWordsViewRules::narrowNavigation(899));
    EXPECT_FALSE(WrongWordsViewRules::narrowNavigation(900));
}

TEST(WrongWordsViewRules, filterPopupGrowsOnlyFromTwoLanguages) {
    EXPECT_EQ(WrongWordsViewRules::filterPopupMinHeight(0), 132);
    EXPECT_EQ(WrongWordsViewRules::filterPopupMinHeight(1), 132);
    EXPECT_EQ(WrongWordsViewRules::filterPopupMinHeight(3), 264);
}

TEST(WrongWordsViewRules, removedWordsDialogIsClampedToItsPanel) {
    // The panel loses 24 in width and 48 in height, then 760 by 720 caps the result: 780 gives
    // 756, 600 gives 552. A panel smaller than those margins gives 0 and not a negative size.
    EXPECT_EQ(WrongWordsViewRules::removedWordsDialogSize(1000, 600), QSizeF(760, 552));
    EXPECT_EQ(WrongWordsViewRules::removedWordsDialogSize(780, 900), QSizeF(756, 720));
    EXPECT_EQ(WrongWordsViewRules::removedWordsDialogSize(10, 20), QSizeF(0, 0));
}

TEST(WrongWordsViewRules, transitionKeyChangesWithLayoutPageAndWords) {
    EXPECT_EQ(WrongWordsViewRules::listTransitionKey(true, 0, {}), QStringLiteral("desktop|0|empty"));
    EXPECT_EQ(WrongWordsViewRules::listTransitionKey(false, 2, {"a|0|x", "b|1|y"}),
              QStringLiteral("mobile|2|a|0|x|b|1|y"));
    // The card form reads just the "key" of each map, so the two functions must agree on the same
    // string for the same words.
    EXPECT_EQ(WrongWordsViewRules::cardsTransitionKey(
                  false, 2,
                  {QVariantMap{{"key", "a|0|x"}, {"word", "a"}}, QVariantMap{{"key", "b|1|y"}}}),
              QStringLiteral("mobile|2|a|0|x|b|1|y"));
    EXPECT_EQ(WrongWordsViewRules::cardsTransitionKey(true, 0, {}),
              QStringLiteral("desktop|0|empty"));
}

TEST(ReviewPlanWordListRules, searchMatchesWordMeaningOrPhoneticWithoutCase) {
    // The second word has no phonetic entry, so a missing field must simply not match. An empty
    // search keeps both words, in their order.
    const QVariantList words{
        QVariantMap{{"word", "Apple"}, {"trans_str", "n. 苹果"}, {"phonetic", "/ˈæp.əl/"}},
        QVariantMap{{"word", "pear"}, {"trans_str", "n. 梨"}}};
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"", {"Apple", "pear"}},  {"APP", {"Apple"}}, {"梨", {"pear"}},
        {"æp", {"Apple"}},        {"n.", {"Apple", "pear"}}, {"kiwi", {}}};
    for (const auto& [search, expected] : cases) {
        QStringList kept;
        for (const QVariant& entry : ReviewPlanWordListRules::matching(words, search)) {
            kept.append(entry.toMap().value("word").toString());
        }
        EXPECT_EQ(kept, expected) << search.toStdString();
    }
    EXPECT_EQ(ReviewPlanWordListRules::actionText(QStringLiteral("Restore"), 2),
              QStringLiteral("Restore 2"));
}

}  // namespace
}  // namespace corvanta
