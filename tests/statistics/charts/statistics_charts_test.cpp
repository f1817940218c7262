// The day charts: column widths, taps, axes, labels and bars as pure rules; the summary items
// and their targets; a mouse drag and tap on the scrollable chart; and each chart drawn, wide
// and narrow, with screenshots.
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "pages/learning_statistics/charts/learning_statistics_chart_days.h"
#include "pages/learning_statistics/charts/learning_statistics_chart_geometry.h"
#include "pages/learning_statistics/charts/learning_statistics_chart_painters.h"
#include "pages/learning_statistics/charts/learning_statistics_scrollable_chart_state.h"
#include "pages/learning_statistics/data/learning_statistics_summary_items.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using namespace learning_statistics_chart;
namespace summary = learning_statistics_summary;

// Figures left out are zero, and date and label keep their defaults, so day(0, 0) stands for an
// idle day. Tests that need dates set them afterwards.
LearningStatisticsDay day(qint64 learned, qint64 reviewed, qint64 seconds = 0, qint64 attempts = 0,
                          qint64 correct = 0) {
    LearningStatisticsDay d;
    d.learnedWords = learned;
    d.reviewedWords = reviewed;
    d.practiceSeconds = seconds;
    d.practiceAttempts = attempts;
    d.correctAttempts = correct;
    return d;
}

// Keeps the order of the items, so one comparison with a string list checks both the formatting
// and which figure stands in which place.
QStringList values(const LearningStatisticsSummaryItems& items) {
    QStringList texts;
    for (const auto& item : items) {
        texts.append(item.value);
    }
    return texts;
}

// The expected widths follow from 70 px as the narrowest column, 10 px between columns and 40 px
// of side room. Seven days in 800 px share 800 - 40 - 60 = 700, so 100 each. Thirty days would get
// far less than 70 that way, so they keep 70 and need 30 * 70 + 29 * 10 + 40 = 2430 px, which has
// to scroll.
TEST(StatisticsChartGeometry, columnsSpreadOverTheWidthOrScroll) {
    EXPECT_DOUBLE_EQ(learningStatisticsDayWidth(7, 800), 100);
    EXPECT_DOUBLE_EQ(learningStatisticsDayWidth(30, 800), 70);
    EXPECT_DOUBLE_EQ(naturalContentWidth(30), 2430);
    EXPECT_DOUBLE_EQ(naturalContentWidth(0), 40);
    // Without days there is no count to divide by, so the whole inner width comes back, 300 - 40 =
    // 260. A width smaller than the side room gives 0 instead of a negative column.
    EXPECT_DOUBLE_EQ(learningStatisticsDayWidth(0, 300), 260);
    EXPECT_DOUBLE_EQ(learningStatisticsDayWidth(0, 20), 0);
    // The first column starts at 36 and the next one 80 px later, a column plus its gap, so day 1
    // has its centre at 36 + 80 + 35 = 151.
    EXPECT_DOUBLE_EQ(dayCentre(1, 70), 151);
}

// With 70 px columns the centres of days 0 and 1 lie at 71 and 151. Their midpoint 111 goes to the
// later day and 110.9 still to the earlier one, so a tap in a gap selects something. At the outer
// edges 4 px are accepted: the first column starts at 36 and takes 32, the seventh ends at 586 and
// takes 590.
TEST(StatisticsChartGeometry, tapsSelectTheNearestDay) {
    const struct {
        double x;
        double dayWidth;
        int count;
        std::optional<int> index;
    } cases[] = {
        {31, 70, 7, std::nullopt}, {32, 70, 7, 0},   {111, 70, 7, 1},
        {110.9, 70, 7, 0},         {590, 70, 7, 6},  {591, 70, 7, std::nullopt},
        {40, 70, 0, std::nullopt}, {580, 100, 5, 4}, {581, 100, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tapIndex(c.x, c.dayWidth, c.count), c.index) << c.x << " in " << c.count;
    }
    // The target puts the day's centre in the middle of the view and is then held between 0 and
    // the last argument, the furthest scroll position. Day 0 would land at 86 - 400, so 0. Day 29
    // would land at 2391 - 400 = 1991, so it stops at 2430 - 800 = 1630. Day 10 fits at 871 - 400
    // = 471.
    EXPECT_DOUBLE_EQ(scrollTarget(0, 100, 800, 0), 0);
    EXPECT_DOUBLE_EQ(scrollTarget(29, 70, 800, 1630), 1630);
    EXPECT_DOUBLE_EQ(scrollTarget(10, 70, 800, 1630), 10 * 80 + 71 - 400);
}

TEST(StatisticsChartGeometry, axesLabelsAndBars) {
    // Bar axes end on a multiple of 4, with 4 as the least, so four equal grid steps are whole
    // numbers. Anything above a step moves to the next one: 8.2 gives 12 just as 9 does, while
    // exactly 4 stays at 4.
    const struct {
        QList<double> totals;
        int maximum;
    } bars[] = {{{}, 4}, {{0, 4}, 4}, {{5}, 8}, {{9}, 12}, {{8.2}, 12}};
    for (const auto& c : bars) {
        EXPECT_EQ(barAxisMaximum(c.totals), c.maximum) << c.totals.value(0);
    }
    // Duration axes start at 50 even for idle days, and a value equal to the top still fits; 51
    // moves the top to 75.
    EXPECT_EQ(durationAxisMaximum({0, 0}), 50);
    EXPECT_EQ(durationAxisMaximum({50}), 50);
    EXPECT_EQ(durationAxisMaximum({51}), 75);
    // The quarters of 50 include 12.5 and 37.5. std::round takes halves away from zero, which
    // gives 13 and 38; rounding halves to even would print 12 for the first.
    QStringList grid;
    for (int k = 0; k <= 4; ++k) {
        grid.append(QString::number(std::round(k / 4.0 * 50)));
    }
    EXPECT_EQ(grid, (QStringList{"0", "13", "25", "38", "50"}));
    const QString today = UiI18n::tr(QStringLiteral("common.today"));
    // A label ending in a one-digit day shrinks to that day with two digits, and blanks around it
    // are dropped. A complete date, a longer number and the word for today pass through unchanged.
    // That word is looked up, so the row follows the text table.
    const struct {
        QString label;
        QString shown;
    } labels[] = {{"7", "07"},
                  {"2024-7", "07"},
                  {"12/ 3", "03"},
                  {" 5 ", "05"},
                  {"2024-07-05", "2024-07-05"},
                  {"123", "123"},
                  {today, today}};
    for (const auto& c : labels) {
        EXPECT_EQ(dayLabelText(c.label), c.shown) << c.label.toStdString();
    }
    EXPECT_EQ(minutesText(1.5), "1.5");
    EXPECT_EQ(minutesText(2), "2");
    EXPECT_EQ(minutesText(0.3), "0.3");
    // The figures fit a bar of 16% of the column, held between 12 and 18, and a gap of 45% of the
    // bar, at most 8. A column of 100 gives 16 and 7.2. For 70, 11.2 rises to 12 and the gap is
    // 5.4. For 120, 19.2 drops to 18 and 8.1 to 8.
    const struct {
        double dayWidth, width, gap;
    } widths[] = {{70, 12, 5.4}, {100, 16, 7.2}, {120, 18, 8}};
    for (const auto& c : widths) {
        EXPECT_DOUBLE_EQ(barMetrics(c.dayWidth).width, c.width);
        EXPECT_NEAR(barMetrics(c.dayWidth).gap, c.gap, 1e-9);
    }
    // The highlight fills a narrow column but does not grow with a wide one: 200 px gets 94.
    EXPECT_DOUBLE_EQ(highlightWidth(70), 70);
    EXPECT_DOUBLE_EQ(highlightWidth(200), 94);
}

TEST(StatisticsSummaryItems, valuesAreFormattedAsShown) {
    // Thirty days without a single attempt leave accuracy nothing to divide by; the figures must
    // still come out as zeros.
    QList<LearningStatisticsDay> idleMonth(30, day(0, 0));
    EXPECT_EQ(values(summary::accuracySummaryItems(idleMonth)), (QStringList{"0.00", "0%", "0%"}));
    QList<LearningStatisticsDay> oneDay = idleMonth;
    // One practised day among 29 idle ones separates two rules. Accuracy skips days without
    // attempts, so 3 of 4 gives 75 in all three places. Duration counts the idle days too: 180 s
    // is 3 minutes, spread over 30 days 0.1, and the shortest day is 0.
    oneDay[4] = day(0, 0, 180, 4, 3);
    EXPECT_EQ(values(summary::accuracySummaryItems(oneDay)), (QStringList{"75.00", "75%", "75%"}));
    EXPECT_EQ(values(summary::durationSummaryItems(oneDay)), (QStringList{"0.1", "3", "0"}));
    EXPECT_EQ(values(summary::durationSummaryItems({day(0, 0, 90)})),
              (QStringList{"1.5", "1.5", "1.5"}));
    // The average keeps its decimal even when it is whole, while the longest and the shortest day
    // drop it.
    EXPECT_EQ(values(summary::durationSummaryItems({day(0, 0, 1800)})),
              (QStringList{"30.0", "30", "30"}));
    EXPECT_EQ(values(summary::durationSummaryItems({})), (QStringList{"0.0", "0", "0"}));
    // 199 of 200 is 99.5. The first figure shows two decimals and the others round to whole
    // percent, so 100% can appear although one answer was wrong.
    EXPECT_EQ(values(summary::accuracySummaryItems({day(0, 0, 0, 200, 199)})),
              (QStringList{"99.50", "100%", "100%"}));
    // No chosen day is valid input and yields zeros. With a day, the first figure is the sum, 5 +
    // 7 = 12, followed by its two parts.
    EXPECT_EQ(values(summary::wordSummaryItems(std::nullopt)), (QStringList{"0", "0", "0"}));
    const LearningStatisticsSummaryItems words = summary::wordSummaryItems(day(5, 7));
    EXPECT_EQ(values(words), (QStringList{"12", "5", "7"}));
    EXPECT_EQ(words[1].key, "tools-learning-statistics-summary-new");
    EXPECT_EQ(words[1].label, UiI18n::tr(QStringLiteral("learning.words.new")));
    EXPECT_EQ(words[2].color, QColor(0xF4, 0x7A, 0x1E));
    EXPECT_EQ(summary::formatDurationSummaryValue(45.5, 2), "45.50");
}

TEST(StatisticsSummaryItems, extremesSelectTheirDays) {
    // Accuracy: days without attempts are no candidates; ties keep the earlier day; found by label.
    const QList<double> accuracy = {0, 80, 0, 80, 40};
    // The list {1, 2, 3, 4} names the candidate days. Index 0 also holds an accuracy of 0 but is
    // not listed, so the lowest is day 2.
    const LearningStatisticsSummaryItems targeted =
        LearningStatisticsChartDays::attachAccuracySummaryTargets(summary::accuracySummaryItems({}),
                                                                  accuracy, {1, 2, 3, 4});
    // The average belongs to no single day, so it keeps -1, the value for no target.
    EXPECT_EQ(targeted[0].targetIndex, -1);
    EXPECT_EQ(targeted[1].targetIndex, 1);
    EXPECT_EQ(targeted[2].targetIndex, 2);
    EXPECT_EQ(LearningStatisticsChartDays::attachAccuracySummaryTargets(
                  summary::accuracySummaryItems({}), accuracy, {})[1]
                  .targetIndex,
              -1);
    // Duration: by position over every day, so the shortest is the first idle day.
    const LearningStatisticsSummaryItems minutes =
        LearningStatisticsChartDays::attachDurationSummaryTargets(summary::durationSummaryItems({}),
                                                                  {3, 0, 7, 7, 0});
    // The longest, 7, stands at positions 2 and 3, and the shortest, 0, at 1 and 4; the first of
    // each is taken.
    EXPECT_EQ(minutes[1].targetIndex, 2);
    EXPECT_EQ(minutes[2].targetIndex, 1);
    // With the list cut to two items there is no third place to fill, and the result must not grow
    // one. The longest still finds its day, 3 at position 0.
    const LearningStatisticsSummaryItems two =
        LearningStatisticsChartDays::attachDurationSummaryTargets(
            summary::durationSummaryItems({}).mid(0, 2), {3, 0});
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1].targetIndex, 0);
}

TEST(StatisticsChartSelection, handlesAndTapsSelectWithinRange) {
    LearningStatisticsScrollableChartState chart;
    chart.setItemCount(7);
    // Column width and item count have to be known before a release, because together they turn a
    // content position into a day.
    chart.setProperty("dayWidth", 70.0);
    LearningStatisticsChartHandle handle;
    chart.setHandle(&handle);
    // The spies start after the set-up, so the counts below contain nothing from it.
    QSignalSpy selected(&chart, &LearningStatisticsScrollableChartState::selected);
    QSignalSpy scrolled(&chart, &LearningStatisticsScrollableChartState::scrollRequested);
    // The handle selects and centres; the same day again only centres.
    handle.selectIndex(2);
    handle.selectIndex(2);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(scrolled.count(), 2);
    // Seven days end at index 6, so 7 is dropped as a whole. The selection stays, and the scroll
    // count is still 2 further down, so no centring was requested either.
    handle.selectIndex(7);
    EXPECT_EQ(chart.selectedIndex(), 2);
    // A cancelled press never selects; other buttons are ignored; a tap selects without scrolling.
    chart.press(100, 10, true);
    chart.cancel();
    chart.press(100, 10, false);
    // The third argument is the position within the content, and 151 is the centre of day 1. The
    // selection would move there if either press before it were still active.
    chart.release(100, 10, 151);
    EXPECT_EQ(chart.selectedIndex(), 2);
    chart.press(100, 10, true);
    // Moving 4 px in both directions is a distance of about 5.7, still near enough to count as a
    // tap.
    chart.release(104, 14, 151);
    EXPECT_EQ(chart.selectedIndex(), 1);
    EXPECT_EQ(scrolled.count(), 2);
    // Fewer days keep a selection that still exists; another handle drops it.
    chart.setItemCount(5);
    EXPECT_EQ(chart.selectedIndex(), 1);
    LearningStatisticsChartHandle other;
    chart.setHandle(&other);
    EXPECT_EQ(chart.selectedIndex(), -1);
    // Index 3 is within the five days, so the unchanged -1 shows that the replaced handle no
    // longer reaches the chart.
    handle.selectIndex(3);
    EXPECT_EQ(chart.selectedIndex(), -1);
}

TEST(StatisticsChartPainters, aCanvasWithoutRoomDrawsNothing) {
    // Declared outside the loop because each painter is handed its address and must not outlive
    // it.
    LearningStatisticsChartDays days;
    days.setDays({day(5, 4)});
    // Two sizes sit exactly on a limit, one for width and one for height, and the third has room.
    // 40 px is the side room alone, the content width of a chart without days.
    for (const QSizeF size : {QSizeF(40, 260), QSizeF(600, 66), QSizeF(600, 260)}) {
        LearningStatisticsBarChartPainter painter;
        painter.setChartDays(&days);
        painter.setSize(size);
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the QPainter before the pixels are read. The image starts
            // transparent, so a pixel with any alpha proves that something was drawn.
            QPainter canvas(&image);
            painter.paint(&canvas);
        }
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x) {
                drawn = qAlpha(image.pixel(x, y)) > 0;
            }
        }
        EXPECT_EQ(drawn, size.width() > 40 && size.height() > 66)
            << size.width() << "x" << size.height();
        // The day's total 5 + 4 = 9 goes up to 12. The scale depends on the days and not on the
        // size, so it also holds where nothing is drawn.
        EXPECT_EQ(painter.axisMaximum(), 12);
    }
}

// Days around today: every kind of value, one day answered all wrong.
QList<LearningStatisticsDay> daysAroundToday(int count) {
    // Read once per list, so dates and labels agree even if midnight passes while the loop runs.
    const QDateTime today = QDate::currentDate().startOfDay();
    QList<LearningStatisticsDay> days;
    for (int i = 0; i < count; ++i) {
        // Integer division centres the list on today: 7 days run from -3 to 3 with today at index
        // 3, and 30 days from -15 to 14 with today at index 15.
        const int offset = i - count / 2;
        // Remainders vary the figures without chance, so each run has the same bars. Index 3, for
        // example, gets 9 % 7 = 2 learned and 15 % 4 = 3 reviewed words, 150 seconds and no
        // attempts.
        LearningStatisticsDay d = day((i * 3) % 7, (i * 5) % 4, ((i * 7) % 5) * 150, (i % 3) * 4,
                                      (i % 3) * 3 - (i == 4 ? 8 : 0));
        d.date = today.addDays(offset);
        d.label = LearningStatisticsService::dateLabel(d.date, today);
        days.append(d);
    }
    return days;
}

class StatisticsChartViews : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts come first because the summary items built below take their labels from them.
        // A failed load is fatal, and GoogleTest then skips the test body.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        weekDays.setDays(daysAroundToday(7));
        monthDays.setDays(daysAroundToday(30));
        // The QML source refers to these names, so they must be set before a test opens it. The
        // context does not take ownership of the objects.
        engine.rootContext()->setContextProperty(QStringLiteral("week"), &weekDays);
        engine.rootContext()->setContextProperty(QStringLiteral("month"), &monthDays);
        engine.rootContext()->setContextProperty(
            QStringLiteral("accuracyItems"),
            summaryItemsToVariants(summary::accuracySummaryItems(monthDays.days())));
        engine.rootContext()->setContextProperty(
            QStringLiteral("durationItems"),
            summaryItemsToVariants(summary::durationSummaryItems(monthDays.days())));
        // Index 3 of the week is today, with 2 learned and 3 reviewed words, so the items read 5,
        // 2 and 3.
        engine.rootContext()->setContextProperty(
            QStringLiteral("wordItems"),
            summaryItemsToVariants(summary::wordSummaryItems(weekDays.days()[3])));
    }
    // Also runs when an ASSERT has left a test early, so its window does not stay open.
    void TearDown() override { view.close(); }

    // Members are destroyed in reverse order: the window, the engine, then the days. Declaring the
    // days first keeps them alive while bindings may still read them.
    LearningStatisticsChartDays weekDays;
    LearningStatisticsChartDays monthDays;
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

// The tests find the charts by their object names. The column is 32 px narrower than the window,
// so an 800 px window leaves 768 px for a chart. The 30 days of the month need 2430 px and
// therefore scroll at each width used here.
const QByteArray kCharts = R"(
import QtQuick
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.LearningStatistics
Window {
    visible: true
    color: ThemeController.design.canvas
    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        ColumnLayout {
            id: column
            x: 16; y: 16
            width: parent.width - 32
            spacing: 24
            DailyLearningReviewChart {
                objectName: "words-page"
                Layout.fillWidth: true
                chartDays: week
            }
            DailyLearningReviewChart {
                objectName: "words-panel"
                Layout.fillWidth: true
                showHeader: false
                showPanel: false
                chartDays: week
                summaryItems: wordItems
            }
            DailyAccuracyChart {
                objectName: "accuracy"
                Layout.fillWidth: true
                chartDays: month
                summaryItems: accuracyItems
            }
            DailyListeningDurationChart {
                objectName: "duration"
                Layout.fillWidth: true
                chartDays: month
                summaryItems: durationItems
            }
            DailyDictationDurationChart {
                objectName: "dictation"
                Layout.fillWidth: true
                chartDays: week
            }
        }
    }
}
)";

TEST_F(StatisticsChartViews, everyChartDrawsWideAndNarrow) {
    for (const int width : {1200, 600}) {
        ASSERT_TRUE(view.open(engine, kCharts, width, QStringLiteral("dictation"), 2400));
        // THEN the summary rows show their figures and every chart has painted something
        const QStringList texts = testing::visibleTexts(*view.window());
        EXPECT_TRUE(texts.contains(UiI18n::tr(QStringLiteral("learning.daily.words"))));
        EXPECT_TRUE(texts.contains(UiI18n::tr(QStringLiteral("common.daily.dictation.duration"))));
        EXPECT_TRUE(texts.contains(summary::accuracySummaryItems(monthDays.days())[0].value));
        for (const char* name : {"words-page", "accuracy", "duration", "dictation"}) {
            const QImage image = testing::grabItem(view.item(QString::fromLatin1(name)));
            ASSERT_FALSE(image.isNull()) << name;
            // A purely white picture would average 1, so a slightly lower mean is enough to show
            // that something was painted. It says nothing about which bars.
            EXPECT_LT(testing::meanLightness(image), 0.999) << name;
        }
        // The width is part of the name, so the second pass does not overwrite the first picture.
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("statistics_charts_%1.png").arg(width), 100);
        view.close();
    }
}

TEST_F(StatisticsChartViews, aDragScrollsAndATapSelects) {
    ASSERT_TRUE(view.open(engine, kCharts, 800, QStringLiteral("accuracy"), 2400));
    QQuickItem* chart =
        view.item(QStringLiteral("tools-learning-statistics-accuracy-scroll-chart"));
    ASSERT_TRUE(chart);
    QQuickWindow* window = view.window();
    // QTest expects window coordinates, so positions within the chart are offset by its origin in
    // the scene.
    const QPointF origin = chart->mapToScene(QPointF(0, 0));
    const double startX = chart->property("contentX").toDouble();
    // A press, a 10 px drag to the right and a release move the content and select nothing.
    const QPoint press = (origin + QPointF(400, 130)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    QTest::mouseMove(window, press + QPoint(-10, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(-10, 0));
    // The content follows the pointer: moving it 10 px to the left raises contentX by 10, up to
    // the furthest position, 2430 - 768 = 1662. The start is read and not taken as 0, so the check
    // holds wherever the chart opens.
    EXPECT_DOUBLE_EQ(chart->property("contentX").toDouble(), std::min(startX + 10, 2430.0 - 768));
    EXPECT_EQ(chart->property("selectedIndex").toInt(), -1);
    // A right-button press and release does nothing.
    QTest::mouseClick(window, Qt::RightButton, {}, press);
    EXPECT_EQ(chart->property("selectedIndex").toInt(), -1);
    // A release 6 px from the press selects the day under the release point.
    const double contentX = chart->property("contentX").toDouble();
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    QTest::mouseMove(window, press + QPoint(6, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(6, 0));
    const std::optional<int> expected = tapIndex(406 + contentX, 70, 30);
    ASSERT_TRUE(expected);
    // The content has moved 6 px with the pointer even though the gesture still counts as a tap.
    // The release point is therefore 406 + contentX - 6 in the content, the same spot that was
    // pressed, and the day must be worked out from the position after the move.
    EXPECT_DOUBLE_EQ(chart->property("contentX").toDouble(), contentX - 6);
    EXPECT_EQ(chart->property("selectedIndex").toInt(), *tapIndex(406 + contentX - 6, 70, 30));
    testing::saveScreenshot(*window, QStringLiteral("statistics_chart_tapped.png"), 100);
}

}  // namespace
}  // namespace corvanta
