/*
 * Checks the sizing, label, tooltip and icon rules of the bottom bar and the side rail, and then
 * how the rail reacts to its toggle. The rules are plain functions of their arguments, while the
 * rail object keeps an extended state of its own. Toggling flips that state when nothing listens
 * to the request signal; otherwise it only emits the signal, and the state changes once the page
 * calls setExtended.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "p_navigation_rules.h"
#include "p_sidebar_navigation_base.h"

namespace {

using namespace tessera;

TEST(PNavigationRules, BottomCellsShareTheWidthInsideThePadding) {
    // (424 - 24) / 4 = 100, with 24 as the padding in total. A bar narrower than its padding gives
    // 0 instead of a negative width, and zero cells give 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(PNavigationRules::bottomCellWidth(424, 4), 100);
    EXPECT_DOUBLE_EQ(PNavigationRules::bottomCellWidth(10, 2), 0);
    EXPECT_DOUBLE_EQ(PNavigationRules::bottomCellWidth(424, 0), 0);
    EXPECT_EQ(PNavigationRules::bottomLabelWeight(true), 700);
    EXPECT_EQ(PNavigationRules::bottomLabelWeight(false), 600);
}

TEST(PNavigationRules, RailWidthsAndTheToggleEntryFollowTheState) {
    struct Case {
        bool extended;
        double rail, cell, box, padding, radius;
        int codePoint;
        const char* label;
        const char* tooltip;
    };
    // Extended, the cell and the box both fill the rail's 220. Collapsed, the cell still fills the
    // rail's 70, but the box shrinks to the 52 passed in. The toggle's label names what a tap will
    // do, not the current state.
    const Case cases[] = {
        {true, 220, 220, 220, 16, 17, 0xF426, "收起导航", ""},
        {false, 70, 70, 52, 0, 10, 0xF425, "展开导航", "展开导航"},
    };
    for (const Case& c : cases) {
        const double rail = PNavigationRules::railWidth(c.extended, 220, 70);
        EXPECT_DOUBLE_EQ(rail, c.rail);
        EXPECT_DOUBLE_EQ(PNavigationRules::sidebarCellWidth(c.extended, rail), c.cell);
        EXPECT_DOUBLE_EQ(PNavigationRules::sidebarBoxWidth(c.extended, rail, 52), c.box);
        EXPECT_DOUBLE_EQ(PNavigationRules::sidebarRowPadding(c.extended), c.padding);
        EXPECT_DOUBLE_EQ(PNavigationRules::iconBoxRadius(c.extended), c.radius);
        const QVariantMap toggle = PNavigationRules::toggleEntry(c.extended);
        EXPECT_EQ(toggle["codePoint"].toInt(), c.codePoint);
        EXPECT_EQ(toggle["label"].toString(), QString::fromUtf8(c.label));
        EXPECT_EQ(toggle["tooltip"].toString(), QString::fromUtf8(c.tooltip));
    }
}

TEST(PNavigationRules, TooltipsShowOnlyWhileCollapsedAndWhenGiven) {
    EXPECT_EQ(PNavigationRules::itemTooltip(false, QString("首页")), "首页");
    EXPECT_EQ(PNavigationRules::itemTooltip(true, QString("首页")), "");
    EXPECT_EQ(PNavigationRules::itemTooltip(false, QVariant()), "");
}

TEST(PNavigationRules, IconValuesAreGlyphNamesOrCodePoints) {
    EXPECT_EQ(PNavigationRules::iconGlyph(QString("home")), "home");
    // Both getters accept either kind of value, and the one that does not match answers 0 or an
    // empty string, so a caller can tell which form it holds.
    EXPECT_EQ(PNavigationRules::iconCodePoint(QString("home")), 0);
    EXPECT_EQ(PNavigationRules::iconCodePoint(0xF425), 0xF425);
    EXPECT_EQ(PNavigationRules::iconGlyph(0xF425), "");
    EXPECT_EQ(PNavigationRules::iconCodePoint(QVariant()), 0);
}

TEST(PSidebarNavigationBase, WithoutAHandlerTheToggleFlipsTheRail) {
    // GIVEN a collapsed rail whose page gave no toggle callback
    PSidebarNavigationBase rail;

    // WHEN the toggle is tapped twice
    rail.toggleExtended();
    EXPECT_TRUE(rail.internalExtended());
    rail.toggleExtended();

    // THEN the rail flipped itself each time, and a new `extended` from the page still wins
    EXPECT_FALSE(rail.internalExtended());
    rail.setExtended(true);
    EXPECT_TRUE(rail.internalExtended());
}

TEST(PSidebarNavigationBase, WithAHandlerTheToggleOnlyReportsUntilThePageAnswers) {
    // GIVEN an extended rail whose page handles the toggle
    PSidebarNavigationBase rail;
    rail.setExtended(true);
    // The spy is what makes this rail a handled one: its connection is the only listener, and it
    // must exist before the toggle is tapped.
    QSignalSpy requests(&rail, &PSidebarNavigationBase::extendedToggleRequested);

    // WHEN the toggle is tapped
    rail.toggleExtended();

    // THEN the page is asked for the opposite state and the rail waits for it
    ASSERT_EQ(requests.count(), 1);
    // The signal carries the requested state, false for a rail that is extended now.
    EXPECT_FALSE(requests.at(0).at(0).toBool());
    EXPECT_TRUE(rail.internalExtended());
    rail.setExtended(false);
    EXPECT_FALSE(rail.internalExtended());
}

}  // namespace
