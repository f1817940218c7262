/*
 * Checks the calculations behind the paginator, data table, synchronised scrolling, line chart and
 * progress ring without drawing anything. Static functions are run through tables of cases; the
 * paginator and ring objects are set up through their setters and then queried. QSignalSpy records
 * the events they emit, and has to be attached before the action because it sees only later
 * signals. The paginator's actions merely announce the wanted position, whereas the ring keeps a
 * target value and a shown value that an animation moves towards it.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "p_data_table_model.h"
#include "p_line_chart_painter.h"
#include "p_paginator_logic.h"
#include "p_progress_ring_painter.h"
#include "p_sync_scroll_controller.h"
#include "tessera_theme_data.h"

namespace {

using namespace tessera;

// First 140 at 20 rows is page 7. The window starts half its length before the page, in whole
// numbers: 5 links start at 7 − 2 = 5, 4 links also at 7 − 2 = 5, and 3 links at 7 − 1 = 6. It is
// then kept inside the pages: page 19 would start at 17, but 20 − 5 = 15 is the last start that
// still fills five links. The widths come in pairs on either side of each threshold.
TEST(PPaginatorLogic, LinkWindowFollowsTheOfferedWidth) {
    struct Case {
        double width;
        int total, first, wantLinks, wantStart;
        bool wide;
    };
    // 20 rows a page; 400 records are 20 pages.
    const Case cases[] = {
        {-1, 400, 140, 5, 5, true},  // unbounded counts as wide; page 7 shows pages 5..9
        {620, 400, 140, 5, 5, true},   {619, 400, 140, 5, 5, false},
        {460, 400, 140, 5, 5, false},  {459, 400, 140, 4, 5, false},
        {420, 400, 140, 4, 5, false},  {419, 400, 140, 3, 6, false},
        {380, 400, 140, 3, 6, false},  {379, 400, 0, 2, 0, false},
        {500, 400, 380, 5, 15, false},  // the window stops at the last page
        {500, 0, 0, 1, 0, false},       // no records: one link, page 0
    };
    for (const Case& c : cases) {
        // A new object for each row keeps the width and position of one case out of the next.
        PPaginatorLogic logic;
        logic.setRows(20);
        logic.setTotalRecords(c.total);
        logic.setFirst(c.first);
        logic.setAvailableWidth(c.width);
        const QVariantList links = logic.pageLinks();
        // Has to stop the test on a mismatch, since first() must not be called on an empty list.
        ASSERT_EQ(links.size(), c.wantLinks) << c.width << " " << c.first;
        EXPECT_EQ(links.first().toInt(), c.wantStart) << c.width << " " << c.first;
        EXPECT_EQ(logic.wide(), c.wide) << c.width;
        EXPECT_EQ(logic.menuLabel(), c.wide ? "Rows per page" : "Options");
    }
}

// The second argument is the wanted number of links. Above, widths from 420 and from 380 cut 5
// links to 4 and 3; the same cuts from 1 would leave 0 and −1, yet both come back as 2. A wide
// paginator applies no such minimum and keeps the 1.
TEST(PPaginatorLogic, SmallLinkSizesKeepAtLeastTwoInNarrowWidths) {
    EXPECT_EQ(PPaginatorLogic::linkCountFor(430, 1), 2);
    EXPECT_EQ(PPaginatorLogic::linkCountFor(390, 1), 2);
    EXPECT_EQ(PPaginatorLogic::linkCountFor(700, 1), 1);
}

// Pages count from 0 while the report counts records from 1. With 95 records at 20 a page the last
// page is 4. An unaligned first of 30 belongs to page 1 (30 ÷ 20 rounded down) but still reports
// 31-50.
TEST(PPaginatorLogic, ReportTextAndButtonStates) {
    struct Case {
        int first, rows, total;
        const char* report;
        int page, lastPage;
        bool back, forward;
    };
    const Case cases[] = {
        {0, 20, 0, "0-0 of 0", 0, 0, false, false},
        {0, 20, 15, "1-15 of 15", 0, 0, false, false},  // one page: every button off
        {20, 20, 95, "21-40 of 95", 1, 4, true, true},
        {80, 20, 95, "81-95 of 95", 4, 4, true, false},  // last page ends at the total
        {30, 20, 95, "31-50 of 95", 1, 4, true, true},   // an unaligned first is kept
        // A first beyond the records reads as the last page, not "121-95 of 95".
        {120, 20, 95, "81-95 of 95", 4, 4, true, false},
    };
    for (const Case& c : cases) {
        PPaginatorLogic logic;
        logic.setRows(c.rows);
        logic.setTotalRecords(c.total);
        logic.setFirst(c.first);
        EXPECT_EQ(logic.reportText(), c.report) << c.first << "/" << c.total;
        EXPECT_EQ(logic.page(), c.page) << c.first;
        EXPECT_EQ(logic.lastPage(), c.lastPage) << c.first;
        EXPECT_EQ(logic.canGoBack(), c.back) << c.first;
        EXPECT_EQ(logic.canGoForward(), c.forward) << c.first;
    }
}

// The position is set once, to page 2, and stays there, because the actions emit an event without
// moving the paginator. The owner must apply the event by calling the setters.
TEST(PPaginatorLogic, ActionsReportTheWantedPosition) {
    PPaginatorLogic logic;
    logic.setRows(20);
    logic.setTotalRecords(95);
    logic.setFirst(40);
    logic.setRowsPerPageOptions({20, 50, 100});
    // The spy stores arguments as QVariant, which is why the events are read back below with
    // value<PPageEvent>().
    QSignalSpy spy(&logic, &PPaginatorLogic::pageChange);

    // WHEN pages are asked for, inside and outside the range, and the current one again
    logic.goToPage(3);
    logic.goToPage(99);
    logic.goToPage(-2);
    logic.goToPage(2);
    // AND a page size is chosen (the current one too), and the report row (−1)
    logic.chooseRowsPerPage(50);
    logic.chooseRowsPerPage(20);
    logic.chooseRowsPerPage(-1);

    // THEN each accepted action reports one clamped event, a new size returning to page 0
    const std::vector<PPageEvent> want = {{60, 20, 3}, {80, 20, 4}, {0, 20, 0},
                                          {40, 20, 2}, {0, 50, 0},  {0, 20, 0}};
    // Seven calls give six events, as the −1 of the report row is dropped. Page 99 becomes 4 and
    // page −2 becomes 0, while the current page and the current size are still reported. The check
    // must come before the loop, which indexes the spy by the length of want.
    ASSERT_EQ(spy.size(), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(spy.at(i).at(0).value<PPageEvent>(), want[i]) << i;
}

TEST(PPaginatorLogic, SelectedOptionOnlyWhenRowsIsAnOption) {
    PPaginatorLogic logic;
    logic.setRowsPerPageOptions({20, 50, 100});
    logic.setRows(50);
    EXPECT_EQ(logic.selectedOption().toInt(), 50);
    logic.setRows(30);
    // 30 is not among the options, so the result is an invalid QVariant instead of the closest
    // size.
    EXPECT_FALSE(logic.selectedOption().isValid());
}

TEST(PDataTableModel, StableSortKeepsEqualKeysInOrderBothWays) {
    // Code-unit order: upper case before lower case, "B" < "a".
    const QStringList keys = {"b", "a", "B", "a", "b"};
    EXPECT_EQ(PDataTableModel::stableSortedOrder(keys, true), (std::vector<int>{2, 1, 3, 0, 4}));
    // Descending is not the ascending order reversed, which would be 4, 0, 3, 1, 2. Equal keys
    // keep their original order, so the two "b" rows stay 0 before 4.
    EXPECT_EQ(PDataTableModel::stableSortedOrder(keys, false), (std::vector<int>{0, 4, 1, 3, 2}));
}

TEST(PDataTableModel, SortToggleAndSelectionToggle) {
    struct SortCase {
        int column;
        bool ascending;
        int tapped;
        std::pair<int, bool> want;
    };
    // Column −1 means that nothing is sorted yet.
    const SortCase sorts[] = {
        {-1, true, 2, {2, true}},  // first tap sorts ascending
        {2, true, 2, {2, false}},  // the same column flips
        {2, false, 2, {2, true}},
        {2, false, 0, {0, true}},  // another column starts ascending
    };
    for (const SortCase& c : sorts)
        EXPECT_EQ(PDataTableModel::toggledSort(c.column, c.ascending, c.tapped), c.want);

    const QVariant a = QVariantMap{{"id", 1}};
    const QVariant b = QVariantMap{{"id", 2}};
    EXPECT_EQ(PDataTableModel::toggledSelection({}, a), a);
    // The map is built anew, so rows are matched by content and not by identity. Tapping the
    // selected row clears the selection, which is expressed as an invalid QVariant.
    EXPECT_FALSE(PDataTableModel::toggledSelection(a, QVariantMap{{"id", 1}}).isValid());
    EXPECT_EQ(PDataTableModel::toggledSelection(a, b), b);
}

TEST(PDataTableModel, SortIconPerState) {
    EXPECT_EQ(PDataTableModel::sortIconFor(false, true), "unfold_more");
    EXPECT_EQ(PDataTableModel::sortIconFor(true, true), "arrow_upward");
    EXPECT_EQ(PDataTableModel::sortIconFor(true, false), "arrow_downward");
}

// Without scrolling the limits are ignored and the body is as tall as its content. With scrolling,
// scrollHeight alone is an exact height; once maxHeight is given too it becomes an upper bound, so
// 50 of content stays 50. maxHeight covers the header as well: 240 − 40 leaves 200.
TEST(PDataTableModel, BodyHeight) {
    struct Case {
        bool scrollable;
        double content;
        std::optional<double> scrollHeight, maxHeight;
        double want;
    };
    const Case cases[] = {
        {false, 300, 100, std::nullopt, 300},
        {true, 50, 200, std::nullopt, 200},  // exactly scrollHeight, even with fewer rows
        {true, 300, 200, std::nullopt, 200},
        {true, 50, 200, 500, 50},  // with maxHeight, at most scrollHeight
        {true, 300, 200, 500, 200},
        {true, 300, std::nullopt, 240, 200},  // maxHeight less the 40 of the header
        {true, 300, std::nullopt, std::nullopt, 300},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PDataTableModel::bodyHeightFor(c.scrollable, c.content, c.scrollHeight,
                                                        c.maxHeight, 40),
                         c.want);
}

TEST(PSyncScrollController, CentringTargets) {
    using Span = PSyncScrollController::ColumnSpan;
    // The flag takes the first column out of the scrolling part: it has no left edge there, and
    // its 80 is not added to the edges of the columns after it.
    const std::vector<Span> columns = {{80, true}, {120, false}, {120, false}, {120, false}};
    struct Case {
        int index;
        std::optional<double> want;
    };
    // A 200 viewport over 360 of scrolling content: the largest offset is 160.
    const Case cases[] = {{3, 160},          {2, 80},           {1, 0},
                          {0, std::nullopt}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const Case& c : cases) {
        const auto left = PSyncScrollController::scrollingLeftEdge(columns, c.index);
        // Both sides must agree on having a value before *c.want is read below.
        ASSERT_EQ(left.has_value(), c.want.has_value()) << c.index;
        if (left) {
            EXPECT_DOUBLE_EQ(PSyncScrollController::centerTarget(*left, 120, 200, 160), *c.want)
                << c.index;
        }
    }
}

// The axis ends at or above the largest value, at a number whose quarters make the grid steps: 37
// gives 40 with steps of 10, and 123 gives 160 with steps of 40. No values, or only zeros, still
// give 5, so the scale never has zero height. Labels keep at most one decimal, so 1.25 reads "1.3"
// and 3.75 reads "3.8".
TEST(PLineChartPainter, AxisMaximumAndGridLabels) {
    struct Case {
        std::vector<double> values;
        double max;
        std::vector<const char*> labels;
    };
    const Case cases[] = {
        {{0, 0, 0}, 5, {"0", "1.3", "2.5", "3.8", "5"}},  {{}, 5, {"0", "1.3", "2.5", "3.8", "5"}},
        {{7, 3}, 8, {"0", "2", "4", "6", "8"}},           {{37}, 40, {"0", "10", "20", "30", "40"}},
        {{123, 5}, 160, {"0", "40", "80", "120", "160"}}, {{5}, 5, {"0", "1.3", "2.5", "3.8", "5"}},
        {{9}, 10, {"0", "2.5", "5", "7.5", "10"}},
    };
    for (const Case& c : cases) {
        const double max = PLineChartPainter::axisMaximum(c.values);
        EXPECT_DOUBLE_EQ(max, c.max);
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(PLineChartPainter::gridLabel(max * i / 4), c.labels[i]) << c.max << " " << i;
    }
    // 420 is the first width with the larger category labels.
    EXPECT_EQ(PLineChartPainter::xLabelPixelSize(419), 9);
    EXPECT_EQ(PLineChartPainter::xLabelPixelSize(420), 10);
}

// The plot leaves 34 at the left and bottom and 8 at the top and right. Four categories share 400,
// so each is 100 wide and its point sits in the middle: 34 + 50 = 84. Heights are measured up from
// the bottom at 208, so 2 of 8 lies at 208 − 50 = 158.
TEST(PLineChartPainter, PointsSpreadOverTheCategories) {
    const QRectF plot = PLineChartPainter::chartRect(QSizeF(442, 242));
    EXPECT_EQ(plot, QRectF(34, 8, 400, 200));
    const auto points = PLineChartPainter::pointPositions(plot, {0, 4, 8, 2}, 8);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], QPointF(84, 208));
    EXPECT_EQ(points[1], QPointF(184, 108));
    EXPECT_EQ(points[2], QPointF(284, 8));
    EXPECT_EQ(points[3], QPointF(384, 158));
}

TEST(PProgressRingState, SizesClampToTheirRanges) {
    struct Case {
        double size, stroke, number, caption;
    };
    // At 150 all three sizes follow the ring: 0.09, 0.225 and 0.1 of its size. At 180 the stroke
    // still does, but the number (40.5) and caption (18) meet their upper limits of 38 and 17. The
    // rows 40 and 400 show the lower and upper limits of all three.
    const Case cases[] = {
        {40, 4, 11, 9},
        {150, 13.5, 33.75, 15},
        {180, 16.2, 38, 17},
        {400, 17, 38, 17},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PProgressRingState::strokeWidthFor(c.size), c.stroke) << c.size;
        EXPECT_DOUBLE_EQ(PProgressRingState::numberPixelSizeFor(c.size), c.number) << c.size;
        EXPECT_DOUBLE_EQ(PProgressRingState::captionPixelSizeFor(c.size), c.caption) << c.size;
    }
}

TEST(PProgressRingState, ColoursPerBrightness) {
    const TesseraThemeData theme = TesseraThemeData::light();
    const auto light = PProgressRingState::colorsFor(theme, false);
    EXPECT_EQ(light.track, theme.surface100);
    EXPECT_EQ(light.shadow.rgb(), theme.primaryColor.rgb());
    EXPECT_NEAR(light.shadow.alphaF(), 0.2, 0.005);
    EXPECT_GT(light.gradientEnd.lightness(), theme.primaryColor.lightness());
    // The theme is still the light one, so the black shadow follows from the flag alone.
    const auto dark = PProgressRingState::colorsFor(theme, true);
    EXPECT_EQ(dark.shadow.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(dark.shadow.alphaF(), 0.38, 0.005);
}

TEST(PProgressRingState, FirstValueShowsAtOnceLaterOnesAnimateFromTheShownValue) {
    PProgressRingState state;
    QSignalSpy spy(&state, &PProgressRingState::animateRequested);
    // GIVEN a ring created with 120
    state.classBegin();
    // Set between classBegin and componentComplete, as QML does with initial properties. The value
    // therefore counts as the first one and is shown without an animation; 120 is clamped to 100.
    state.setValue(120);
    state.componentComplete();
    // THEN it shows 100% at once
    EXPECT_EQ(state.percentText(), "100%");
    EXPECT_EQ(spy.size(), 0);

    // WHEN the value changes to 40 and the animation has shown 70 when 80 arrives
    state.setValue(40);
    // Plays the part of an animation frame, so that the next change starts midway.
    state.setShown(70.4);
    state.setValue(80);
    // THEN each change animates from what was on screen
    ASSERT_EQ(spy.size(), 2);
    // The signal carries the start and then the target. The second animation starts at 70.4 rather
    // than at the old target of 40, which avoids a visible jump.
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 100);
    EXPECT_DOUBLE_EQ(spy.at(0).at(1).toDouble(), 40);
    EXPECT_DOUBLE_EQ(spy.at(1).at(0).toDouble(), 70.4);
    EXPECT_DOUBLE_EQ(spy.at(1).at(1).toDouble(), 80);
    // The visible text follows the animated number, while the accessible value already gives the
    // target.
    EXPECT_EQ(state.percentText(), "70%");
    EXPECT_EQ(state.accessibleValue(), "80%");

    // WHEN the value leaves the range to the same clamped target THEN nothing animates
    state.setValue(-5);
    state.setShown(0);
    state.setValue(-20);
    // −5 is clamped to 0 and adds the third signal. −20 is clamped to the same target and adds
    // none.
    EXPECT_EQ(spy.size(), 3);
    EXPECT_EQ(state.percentText(), "0%");
}

}  // namespace
