#include <gtest/gtest.h>

#include <cmath>

#include "anchored_popup_page_state.h"
#include "app_anchored_popup_geometry.h"
#include "app_anchored_popup_surface_layout.h"
#include "app_popup_menu_entries.h"

namespace {

using namespace tessera;
using Kind = PopupEntryMetrics::Kind;

PopupEntryMetrics item(std::optional<double> height = std::nullopt) {
    return {Kind::Item, height, std::nullopt, true};
}
PopupEntryMetrics openContent() {
    return {Kind::Content, std::nullopt, std::nullopt, true};
}

PopupScreenMetrics screen(double w, double h) {
    PopupScreenMetrics s;
    s.size = QSizeF(w, h);
    return s;
}

TEST(AppAnchoredPopupGeometry, PlacementTable) {
    struct Case {
        const char* name;
        PopupPlacementSettings settings;
        std::vector<PopupEntryMetrics> entries;
        QSizeF screen;
        double left, top, width;
        AppAnchoredPopupDirection::Value direction;
        double arrowOffset, maxContentHeight;
        bool widthFixed;
        std::optional<double> bottom;
    };
    auto at = [](QRectF anchor) {
        PopupPlacementSettings s;
        s.anchor = anchor;
        return s;
    };
    PopupPlacementSettings rightEdge = at({1200, 100, 60, 30});
    PopupPlacementSettings start40 = at({100, 100, 40, 30});
    start40.width = 40;
    start40.arrowAlignment = AppPopupMenuArrowAlignment::Start;
    PopupPlacementSettings wide = at({100, 100, 60, 30});
    wide.width = 700;
    PopupPlacementSettings matched = at({100, 100, 700, 30});
    matched.matchAnchorWidth = true;
    PopupPlacementSettings noRoom = at({100, 300, 60, 30});
    noRoom.maxHeight = 0;
    PopupPlacementSettings equalRoom = at({100, 285, 60, 30});
    equalRoom.maxHeight = 0;
    PopupPlacementSettings openAbove = at({100, 700, 60, 30});
    PopupPlacementSettings measured = at({100, 100, 60, 30});
    measured.measuredWidth = 180.4;
    measured.measuredHeight = 150;

    PopupPlacementSettings fitsAbove = at({100, 500, 60, 30});

    const std::vector<PopupEntryMetrics> three = {item(), item(), item()};
    const std::vector<PopupEntryMetrics> tall(20, item(40));
    // A section's menu: eight entries and two dividers of 16, 320 high (360 with the chrome).
    std::vector<PopupEntryMetrics> sectionMenu(8, item());
    sectionMenu.insert(sectionMenu.begin() + 4, {Kind::Divider, 16, std::nullopt, true});
    sectionMenu.push_back({Kind::Divider, 16, std::nullopt, true});
    const PopupPlacementSettings nearTop = at({20, 60, 200, 80});
    const PopupPlacementSettings nearBottom = at({20, 300, 200, 40});
    const Case cases[] = {
        // 600 free below, 3 items of 36: 108 + 40 = 148 below, arrow up, unmeasured width 520.
        {"fits below",
         at({100, 100, 60, 30}),
         three,
         {1280, 736},
         100,
         136,
         520,
         AppAnchoredPopupDirection::Up,
         30,
         108,
         false,
         std::nullopt},
        // Aligned right: the right edge meets the anchor's right edge, within W - 20.
        {"near the right edge",
         rightEdge,
         three,
         {1280, 736},
         740,
         136,
         520,
         AppAnchoredPopupDirection::Up,
         490,
         108,
         false,
         std::nullopt},
        // A 40 wide popup aligned at start has its arrow at half the width, not 30.
        {"start arrow on a narrow popup",
         start40,
         three,
         {1280, 736},
         100,
         136,
         40,
         AppAnchoredPopupDirection::Up,
         20,
         108,
         true,
         std::nullopt},
        {"explicit width over 520",
         wide,
         three,
         {1280, 736},
         100,
         136,
         700,
         AppAnchoredPopupDirection::Up,
         30,
         108,
         true,
         std::nullopt},
        {"matched anchor width capped at 520",
         matched,
         three,
         {1280, 736},
         280,
         136,
         520,
         AppAnchoredPopupDirection::Up,
         170,
         108,
         true,
         std::nullopt},
        // 64 below and 494 above: above as before, 148 high, placed by its top.
        {"fits above",
         fitsAbove,
         three,
         {1280, 600},
         100,
         346,
         520,
         AppAnchoredPopupDirection::Down,
         30,
         108,
         false,
         std::nullopt},
        // 840 high wanted, taller than the window: 264 below and 294 above, the larger side
        // names the direction, and the menu takes the whole window's 600 from its top, scrolling.
        {"taller than the window: the whole window",
         noRoom,
         tall,
         {1280, 600},
         100,
         0,
         520,
         AppAnchoredPopupDirection::Down,
         30,
         600 - 40,
         false,
         std::nullopt},
        {"taller than the window, equal sides go below",
         equalRoom,
         tall,
         {1280, 600},
         100,
         0,
         520,
         AppAnchoredPopupDirection::Up,
         30,
         600 - 40,
         false,
         std::nullopt},
        // 360 near the top of a 400 high window: 254 below, 54 above. It goes below, shifted up
        // over its anchor to end at the window's bottom, every entry shown.
        {"anchor near the top: shifted up to fit",
         nearTop,
         sectionMenu,
         {480, 400},
         20,
         40,
         440,
         AppAnchoredPopupDirection::Up,
         100,
         320,
         false,
         std::nullopt},
        // 360 near the bottom: 54 below, 294 above. It goes above, shifted down to the top.
        {"anchor near the bottom: shifted down to fit",
         nearBottom,
         sectionMenu,
         {480, 400},
         20,
         0,
         440,
         AppAnchoredPopupDirection::Down,
         100,
         320,
         false,
         std::nullopt},
        // A popup of content (here a panel with a height of its own) keeps to its side and
        // scrolls there: 340 wanted, cut to the 254 below.
        {"content with a height near the top keeps below",
         nearTop,
         {{Kind::Content, 300.0, std::nullopt, true}},
         {480, 400},
         20,
         146,
         440,
         AppAnchoredPopupDirection::Up,
         100,
         254 - 40,
         false,
         std::nullopt},
        // Open content counts 240 (280 with the chrome); above, it is placed by its bottom.
        {"open content above",
         openAbove,
         {openContent()},
         {1280, 736},
         100,
         414,
         520,
         AppAnchoredPopupDirection::Down,
         30,
         460,
         false,
         42},
        {"measured size",
         measured,
         three,
         {1280, 736},
         100,
         136,
         180.4,
         AppAnchoredPopupDirection::Up,
         30,
         110,
         false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // GIVEN the settings, WHEN the placement is resolved, THEN it matches the rule.
        const auto g = AppAnchoredPopupGeometry::resolve(
            c.settings, c.entries, screen(c.screen.width(), c.screen.height()));
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(g.left, c.left);
        EXPECT_DOUBLE_EQ(g.top, c.top);
        EXPECT_DOUBLE_EQ(g.width, c.width);
        EXPECT_EQ(g.direction, c.direction);
        EXPECT_DOUBLE_EQ(g.arrowOffset, c.arrowOffset);
        EXPECT_DOUBLE_EQ(g.maxContentHeight, c.maxContentHeight);
        EXPECT_EQ(g.widthFixed, c.widthFixed);
        EXPECT_EQ(g.bottom, c.bottom);
        EXPECT_GE(g.left, 20);
        EXPECT_LE(g.left + g.width, c.screen.width() - 20 + 1e-9);
        // Every popup placed by its top lies inside the window, all of its height.
        if (!g.bottom) {
            EXPECT_GE(g.top, 0);
            EXPECT_LE(g.top + g.maxContentHeight + 40, c.screen.height() + 1e-9);
        }
    }
}

TEST(AppAnchoredPopupGeometry, ContentHeightCountsEntriesAndSpacing) {
    struct Case {
        std::vector<PopupEntryMetrics> entries;
        double spacing;
        double contentHeight;
    };
    const Case cases[] = {
        {{item(), item(40)}, 0, 76},
        {{item(), {Kind::Divider, 12.0, {}, true}, item()}, 4, 36 + 12 + 36 + 8},
        {{{Kind::Other, {}, {}, true}}, 10, 35},
        {{openContent(), item()}, -3, 36},
    };
    for (const Case& c : cases) {
        PopupPlacementSettings s;
        s.anchor = {100, 100, 60, 30};
        s.itemSpacing = c.spacing;
        EXPECT_DOUBLE_EQ(
            AppAnchoredPopupGeometry::resolve(s, c.entries, screen(1280, 736)).contentHeight,
            c.contentHeight);
    }
}

TEST(AppAnchoredPopupGeometry, TransitionAlignmentFollowsArrowAndDirection) {
    AppAnchoredPopupGeometry g;
    g.width = 200;
    g.arrowOffset = 50;
    g.direction = AppAnchoredPopupDirection::Up;
    EXPECT_EQ(g.transitionAlignment(), QPointF(-0.5, -1));
    g.direction = AppAnchoredPopupDirection::Down;
    g.arrowOffset = 400;
    EXPECT_EQ(g.transitionAlignment(), QPointF(1, 1));
    g.direction = AppAnchoredPopupDirection::Left;
    EXPECT_EQ(g.transitionAlignment(), QPointF(-1, 0));
}

TEST(PopupSurfaceLayout, PaddingScrollingAndWidthRules) {
    AppAnchoredPopupGeometry g;
    g.width = 300;
    g.contentHeight = 108;
    g.maxContentHeight = 200;
    g.direction = AppAnchoredPopupDirection::Down;

    // GIVEN plain items that fit, WHEN measuring (fill off), THEN it shrink-wraps, no scroll.
    auto l = PopupSurfaceLayout::resolve(g, {item(), item(), item()}, false, std::nullopt);
    EXPECT_EQ(l.padding, QMarginsF(15, 15, 15, 25));
    EXPECT_TRUE(l.shrinkWrap);
    EXPECT_FALSE(l.scrolls);
    EXPECT_FALSE(l.columnMaxHeight);
    EXPECT_FALSE(l.fullWidth);

    // A column entry (no minimum height) always scrolls, even when it fits.
    g.direction = AppAnchoredPopupDirection::Left;
    l = PopupSurfaceLayout::resolve(g, {openContent()}, false, 100.0);
    EXPECT_EQ(l.padding, QMarginsF(25, 15, 15, 15));
    EXPECT_TRUE(l.scrolls);
    EXPECT_DOUBLE_EQ(l.expectedContentHeight, 70);  // 100 - 30, no arrow height for left
    EXPECT_EQ(l.columnMaxHeight, 200.0);

    // Too tall content scrolls and is capped; a fixed-width content entry stops shrink-wrapping.
    g.direction = AppAnchoredPopupDirection::Up;
    g.contentHeight = 400;
    l = PopupSurfaceLayout::resolve(g, {{Kind::Content, 400.0, 240.0, true}}, false, std::nullopt);
    EXPECT_TRUE(l.scrolls);
    EXPECT_EQ(l.columnMaxHeight, 200.0);
    EXPECT_FALSE(l.shrinkWrap);
    EXPECT_FALSE(l.fullWidth);

    // Content that does not size itself takes the whole width; fill makes it exact.
    l = PopupSurfaceLayout::resolve(g, {{Kind::Content, 40.0, {}, false}}, false, std::nullopt);
    EXPECT_TRUE(l.fullWidth);
    EXPECT_FALSE(l.exactWidth);
    l = PopupSurfaceLayout::resolve(g, {item()}, true, 150.0);
    EXPECT_TRUE(l.exactWidth);

    // Items laid out taller than their estimate (220 of entries against 200) scroll, though the
    // estimate of 108 fits; measured shorter, the estimate still counts.
    g.contentHeight = 108;
    l = PopupSurfaceLayout::resolve(g, {item(), item(), item()}, true, 260.0);
    EXPECT_DOUBLE_EQ(l.expectedContentHeight, 220);
    EXPECT_TRUE(l.scrolls);
    EXPECT_EQ(l.columnMaxHeight, 200.0);
    l = PopupSurfaceLayout::resolve(g, {item(), item(), item()}, true, 100.0);
    EXPECT_DOUBLE_EQ(l.expectedContentHeight, 108);
    EXPECT_FALSE(l.scrolls);
}

TEST(PopupMeasurement, KeepsOnlyMovesAboveTheThresholds) {
    struct Step {
        double width, height;
        bool stored;
    };
    // The page: height threshold 1, width 0.5, each stored on its own.
    PopupMeasurement page;
    const Step pageSteps[] = {{0, 50, false},        {200, 0, false},    {200, 100, true},
                              {200.4, 100.9, false}, {200.5, 100, true}, {200.5, 101, true}};
    for (const Step& s : pageSteps) {
        EXPECT_EQ(page.offer(s.width, s.height, 1.0, false), s.stored)
            << s.width << "x" << s.height;
    }
    EXPECT_DOUBLE_EQ(*page.width, 200.5);
    EXPECT_DOUBLE_EQ(*page.height, 101);

    // The non-modal popup: 0.5 on both, both stored together.
    PopupMeasurement hover;
    EXPECT_TRUE(hover.offer(100, 80, 0.5, true));
    EXPECT_TRUE(hover.offer(100.2, 80.5, 0.5, true));
    EXPECT_DOUBLE_EQ(*hover.width, 100.2);
}

TEST(AppPopupMenuContent, FromOptionsMinimumHeightAndSelection) {
    struct Case {
        QVariantList options;
        qreal itemHeight;
        qreal minHeight;
    };
    const Case cases[] = {
        {{"a"}, 40, 40}, {{"a", "b", "c"}, 40, 130}, {{}, 48, 0}, {{1, 2}, 48, 101}};
    for (const Case& c : cases) {
        std::unique_ptr<AppPopupMenuContent> content(AppPopupMenuContent::fromOptions(
            c.options, QJSValue(), c.options.value(0), c.itemHeight));
        EXPECT_DOUBLE_EQ(content->minHeight(), c.minHeight);
        EXPECT_EQ(content->mode(), AppPopupMenuContent::Options);
        EXPECT_TRUE(content->metrics().intrinsicWidth);
        if (!c.options.isEmpty()) {
            EXPECT_TRUE(content->isOptionSelected(0));
            EXPECT_EQ(content->optionLabelAt(0), c.options.first().toString());
        }
    }
    std::unique_ptr<AppPopupMenuContent> column(AppPopupMenuContent::column({}));
    EXPECT_TRUE(column->metrics().isOpenContent());
}

TEST(AppPopupMenuItem, SelectedRowIsPrimaryAndHeightDefaultsTo36) {
    AppPopupMenuItem row;
    row.setSeverity(PSeverity::Danger);
    EXPECT_EQ(row.effectiveSeverity(), PSeverity::Danger);
    EXPECT_DOUBLE_EQ(row.minimumHeight(), 36);
    row.setSelected(true);
    row.setHeight(40);
    EXPECT_EQ(row.effectiveSeverity(), PSeverity::Primary);
    EXPECT_DOUBLE_EQ(row.minimumHeight(), 40);
    EXPECT_EQ(row.metrics().height, 40.0);
}

}  // namespace
