// The statistics panel and page in QML over controllers on fake loads: each loads without a
// warning, wide and narrow, with the layout its width asks for, and screenshots.
#include "pages/learning_statistics/page/learning_statistics_page_controller.h"
#include "pages/learning_statistics/panel/learning_statistics_panel_controller.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// Builds practice around the real current date, because the panel test sets no clock in its
// dependencies. The figures depend only on the distance from today, so the charts have the same
// shape on any day.
LearningStatisticsState weekOfPractice() {
    LearningStatisticsState state;
    const QDate today = QDate::currentDate();
    // One pass over 33 days fills all three windows: 30 days up to today, the last 7, and the 7
    // from three days before today to three days after.
    for (int offset = -29; offset <= 3; ++offset) {
        LearningStatisticsDay day;
        const QDate date = today.addDays(offset);
        day.date = date.startOfDay();
        day.label = offset == 0 ? UiI18n::tr(QStringLiteral("common.today"))
                                : QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
        // Days to come are listed with a date and label but get no practice.
        if (offset <= 0) {
            // offset + 30 runs from 1 to 30, so the remainders are never negative. Today gives 30:
            // 2 words learned, 0 reviewed, 480 seconds and 5 correct out of 10 attempts.
            day.learnedWords = (offset + 30) % 7;
            day.reviewedWords = (offset + 30) % 3;
            day.practiceSeconds = 60 * ((offset + 30) % 11);
            day.practiceAttempts = 10;
            day.correctAttempts = 5 + (offset + 30) % 5;
        }
        if (offset >= -29 && offset <= 0) {
            state.lastThirtyDays.append(day);
        }
        if (offset >= -6 && offset <= 0) {
            state.lastSevenDays.append(day);
        }
        if (offset >= -3) {
            state.daysAroundToday.append(day);
        }
    }
    // Fixed totals, not sums of the days above; the summary need not agree with the charts here.
    state.totalLearnedWords = 120;
    state.totalReviewedWords = 45;
    return state;
}

// A window whose page is `page`, over the app's overlays.
QByteArray windowWith(const QByteArray& page) {
    return testing::overlayWindowSource("Corvanta.LearningStatistics", page, QSize(1000, 800));
}

// The 20 pixel margins make the panel 40 narrower than the window, which shifts the width at which
// it turns compact. `given` is a context property, so each test has to set it before opening the
// window.
const QByteArray kPanelWindow = windowWith(R"(Item {
            LearningStatisticsPanel {
                x: 20
                y: 20
                width: parent.width - 40
                givenController: given
            }
        })");

const QByteArray kPageWindow = windowWith("LearningStatisticsPage { givenController: given }");

class StatisticsViews : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    // Closes the window even when a failed assertion left the test early.
    void TearDown() override { view.close(); }

    // Declared before the window, so it is destroyed after it: the QML items must not outlive
    // their engine.
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(StatisticsViews, thePanelShowsItsTabsWideAndItsMenuNarrow) {
    LearningStatisticsPanelDependencies d;
    d.load = [](LearningStatisticsCorpusFilter) -> QCoro::Task<LearningStatisticsState> {
        co_return weekOfPractice();
    };
    d.loadCalendarDays =
        [](LearningStatisticsCorpusFilter) -> QCoro::Task<LearningStatisticsCalendarDays> {
        co_return LearningStatisticsCalendarDays{};
    };
    LearningStatisticsPanelController controller(d);
    controller.setCorpusIds(QSet<QString>{QStringLiteral("book")});
    controller.setLoadData(true);
    controller.start();
    // The figures are there before any window opens, so both widths are checked on the loaded
    // panel and not on the spinner.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller.view() == LearningStatisticsPanelController::View::Panel; }, 5000));
    engine.rootContext()->setContextProperty(QStringLiteral("given"), &controller);
    // Set up before the first window, so warnings given while the QML loads are caught too.
    testing::QmlWarningCollector warnings(&engine);
    for (int width : {1000, 600}) {
        SCOPED_TRACE(width);
        // Window width, not panel width: 760 less the margins of 40 is the panel's threshold of
        // 720. The 1000 window leaves 960, the 600 one leaves 560.
        const bool wide = width >= 760;
        ASSERT_TRUE(
            view.open(engine, kPanelWindow, width, "tools-learning-statistics-words-chart"));
        // The controller hears the card's width: compact below 720.
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller.compact() == !wide; }, 5000));
        // The summary cells share the row's width equally.
        const QList<QQuickItem*> values = testing::findItems(
            view.window()->contentItem(), QStringLiteral("learning-statistics-summary-value"));
        ASSERT_FALSE(values.isEmpty());
        for (QQuickItem* value : values) {
            // The value text sits two levels inside its cell, and the cell's parent is the row.
            // Equal shares of the whole row also mean no spacing between cells, so adding any
            // breaks the check below.
            QQuickItem* cell = value->parentItem()->parentItem();
            EXPECT_GT(cell->width(), 0);
            EXPECT_DOUBLE_EQ(cell->width(), cell->parentItem()->width() / values.size());
        }
        // Exactly one of the two ways to choose a metric may show: the tabs when wide, the menu
        // button when narrow.
        EXPECT_EQ(view.shown(QStringLiteral("tools-learning-statistics-tab-0")), wide);
        EXPECT_EQ(view.shown(QStringLiteral("tools-learning-statistics-metric-button")), !wide);
        EXPECT_TRUE(view.shown(QStringLiteral("tools-learning-statistics-previous-month")));
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("statistics_panel_words_%1.png").arg(width), 300);
        // The review tab was not switched on, so index 2 is the listening time.
        controller.selectMetric(2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view.shown(QStringLiteral("tools-learning-statistics-duration-chart")); },
            5000));
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("statistics_panel_time_%1.png").arg(width), 300);
        // The controller outlives the window; without going back to the words tab, the next width
        // would open without the words chart it looks for.
        controller.selectMetric(0);
        view.close();
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

TEST_F(StatisticsViews, thePageShowsItsTilesAndChartsWideAndNarrow) {
    LearningStatisticsPageController controller(
        []() -> QCoro::Task<LearningStatisticsState> { co_return weekOfPractice(); });
    // The page's controller gets its loader in the constructor and is asked to load here, before
    // any window exists.
    controller.refresh();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller.status() == LearningStatisticsPageController::Status::Ready; },
        5000));
    engine.rootContext()->setContextProperty(QStringLiteral("given"), &controller);
    testing::QmlWarningCollector warnings(&engine);
    for (int width : {1400, 600}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(view.open(engine, kPageWindow, width, "learning-statistics-metric-3"));
        EXPECT_TRUE(view.shown(QStringLiteral("learning-statistics-words-chart")));
        EXPECT_TRUE(view.shown(QStringLiteral("learning-statistics-explanation")));
        // The same tiles and charts sit in differently named containers: side by side in rows at
        // 1400, in a grid and a column at 600. Finding the container by name shows which layout
        // was chosen.
        if (width == 1400) {
            EXPECT_TRUE(view.item(QStringLiteral("learning-statistics-summary-row")));
            EXPECT_TRUE(view.item(QStringLiteral("learning-statistics-charts-row")));
        } else {
            EXPECT_TRUE(view.item(QStringLiteral("learning-statistics-summary-grid")));
            EXPECT_TRUE(view.item(QStringLiteral("learning-statistics-charts-column")));
        }
        testing::saveScreenshot(*view.window(), QStringLiteral("statistics_page_%1.png").arg(width),
                                300);
        view.close();
    }
    // Checked once after both widths, so a warning from either layout fails the test.
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace corvanta
