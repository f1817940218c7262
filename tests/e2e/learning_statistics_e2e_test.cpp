// The module's entry against the stand-in backend: the demo account dictates a section of
// "Everyday English Words" with two wrong answers; its active plan's statistics panel and study
// calendar show today's words and minutes from the learning statistics, the statistics page
// opens through the tools' navigation, the practice history lists the section's wrong words, and
// the figures and the history's picked section stay after a restart.
#include "app_end_to_end.h"
#include "pages/learning_statistics/panel/learning_statistics_panel_controller.h"
#include "services/statistics/service/learning_statistics_service.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class LearningStatisticsEndToEnd : public AppEndToEnd, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    LearningStatisticsPanelController* panel() const {
        QQuickItem* card = shownOne(QStringLiteral("tools-learning-statistics-card"));
        return card ? qobject_cast<LearningStatisticsPanelController*>(
                          card->property("controller").value<QObject*>())
                    : nullptr;
    }
    // The panel's tab at a position: a tab of the wide header, or the compact menu's choice.
    void selectPanelTab(int position) {
        if (!panel()->compact()) {
            clickShown(QStringLiteral("tools-learning-statistics-tab-%1").arg(position));
        } else {
            panel()->chooseMetric(QString::number(position));
        }
    }
    // The active plan's statistics panel: today's words on the words tab, the accuracy and time
    // tabs, and a month back and forward. The plan's pane is narrower than the window: the
    // panel's own width decides between tabs and the compact menu.
    void expectPanelFigures(qint64 words, const QString& shot) {
        ASSERT_NO_FATAL_FAILURE(openPlanOf(QLatin1String(kBook)));
        ASSERT_TRUE(waitFor([&] { return panel() != nullptr; }, 30000)) << location().toStdString();
        const auto allWords = [&] {
            QQuickItem* cell = shownOne(QStringLiteral("tools-learning-statistics-summary-all"));
            QQuickItem* value =
                cell ? testing::findItem(cell, QStringLiteral("learning-statistics-summary-value"))
                     : nullptr;
            return value ? value->property("text").toString() : QString();
        };
        EXPECT_TRUE(waitFor([&] { return allWords() == QString::number(words); }, 30000))
            << allWords().toStdString();
        EXPECT_EQ(shown(QStringLiteral("tools-learning-statistics-tab-0")), !panel()->compact());
        EXPECT_EQ(shown(QStringLiteral("tools-learning-statistics-metric-button")),
                  panel()->compact());
        screenshot(shot.arg(QStringLiteral("words")));
        selectPanelTab(2);
        EXPECT_TRUE(waitFor(
            [&] { return shown(QStringLiteral("tools-learning-statistics-accuracy-chart")); }));
        selectPanelTab(3);
        EXPECT_TRUE(waitFor(
            [&] { return shown(QStringLiteral("tools-learning-statistics-duration-chart")); }));
        screenshot(shot.arg(QStringLiteral("time")));
        const QString month = panel()->monthIdText();
        clickShown(QStringLiteral("tools-learning-statistics-previous-month"));
        EXPECT_TRUE(waitFor([&] { return panel()->monthIdText() != month; }))
            << month.toStdString();
        clickShown(QStringLiteral("tools-learning-statistics-next-month"));
        EXPECT_TRUE(waitFor([&] { return panel()->monthIdText() == month; }));
        selectPanelTab(0);
    }
    // The statistics page, through the tools' navigation the rail's items call (the overview
    // shows no rail of its own yet).
    void expectStatisticsPage(qint64 words, const QString& shot) {
        ASSERT_NO_FATAL_FAILURE(openLearningStatisticsPage());
        const auto firstValue = [&] {
            QQuickItem* tile = shownOne(QStringLiteral("learning-statistics-metric-0"));
            QQuickItem* value =
                tile ? testing::findItem(tile, QStringLiteral("learning-statistics-metric-value"))
                     : nullptr;
            return value ? value->property("text").toString() : QString();
        };
        const LearningStatisticsDay day = statisticsToday(QString::fromLatin1(kBook));
        EXPECT_TRUE(waitFor([&] {
            return firstValue() == UiI18n::tr(QStringLiteral("common.value.words.text"),
                                              {QString::number(day.learnedWords)});
        })) << firstValue().toStdString();
        EXPECT_GE(day.learnedWords + day.reviewedWords, words);
        EXPECT_TRUE(shown(QStringLiteral("learning-statistics-duration-chart")));
        screenshot(shot);
    }
    // The active plan's calendar page opens on today; its tiles show the day's words and minutes.
    void expectTodaysFigures(qint64 words, const QString& shot) {
        // No click leads to the plan's calendar stage: its address.
        goToAddress(QStringLiteral("/study/plan/calendar"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("learning-calendar-page")); }, 30000))
            << location().toStdString();
        const QString wordsTile = QStringLiteral("learning-calendar-metric-words-value");
        const QString minutesTile = QStringLiteral("learning-calendar-metric-minutes-value");
        EXPECT_TRUE(waitFor([&] { return shownText(wordsTile) == QString::number(words); }, 30000))
            << shownText(wordsTile).toStdString();
        const LearningStatisticsDay day = statisticsToday(QString::fromLatin1(kBook));
        EXPECT_EQ(day.learnedWords + day.reviewedWords, words);
        // The two wrong answers are counted among the day's attempts.
        EXPECT_GE(day.practiceAttempts - day.correctAttempts, 2);
        EXPECT_TRUE(waitFor([&] {
            return shownText(minutesTile) == QString::number(day.practiceSeconds / 60);
        })) << shownText(minutesTile).toStdString();
        screenshot(shot);
    }
};

// GIVEN a fresh start and the demo account on the study branch WHEN it creates the plan of
// "Everyday English Words" and dictates its first section with two wrong answers THEN the
// active plan's statistics panel shows today's words on its tabs and steps a month back and
// forth, the study calendar shows today's words and minutes, the statistics page shows today's
// tiles, the history picks the section and lists its two wrong words, and after a restart the
// same figures, read from the stored statistics, and the picker on the remembered section; wide
// and narrow.
TEST_P(LearningStatisticsEndToEnd, thePanelCalendarAndPageShowTodaysPracticeAndKeepItOverARestart) {
    const int width = GetParam();
    const QString tag = width >= 700 ? QStringLiteral("wide") : QStringLiteral("narrow");
    const QString shot = QStringLiteral("learning_statistics_e2e_%1_%2.png");
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(width, 800);

    ASSERT_NO_FATAL_FAILURE(createPlanFromTheHub(QLatin1String(kBook)));
    screenshot(shot.arg(QStringLiteral("1_active_before"), tag));
    const QString card = QStringLiteral("word-book-grid-card-") + QLatin1String(kBook);

    click(QStringLiteral("active-plan-start-button"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    const QList<WordData> words = state()->wordList();
    ASSERT_GT(words.size(), 2);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-bottom-play-button")));
    QStringList wrong;
    ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(2, wrong));
    ASSERT_NO_FATAL_FAILURE(answerTheRestRight(2));
    ASSERT_TRUE(
        waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }, 60000));
    screenshot(shot.arg(QStringLiteral("2_completion"), tag));
    click(QStringLiteral("dictation-completion-close"));
    ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-completion-retry")); }));
    click(QStringLiteral("dictation-back-button"));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/study/plan/active"); }, 30000))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        expectPanelFigures(words.size(), shot.arg(QStringLiteral("3_panel_%1"), tag)));
    ASSERT_NO_FATAL_FAILURE(
        expectTodaysFigures(words.size(), shot.arg(QStringLiteral("4_calendar"), tag)));
    ASSERT_NO_FATAL_FAILURE(
        expectStatisticsPage(words.size(), shot.arg(QStringLiteral("5_statistics_page"), tag)));
    ASSERT_NO_FATAL_FAILURE(
        expectHistoryWrongWords(QStringLiteral("Everyday English Words"), wrong.size(), false,
                                shot.arg(QStringLiteral("6_history_%1"), tag)));

    // Tall enough for the card above the narrow layout's bottom bar, which takes a tap meant
    // for a card beneath it.
    ASSERT_NO_FATAL_FAILURE(restartSignedIn(width, 1300));
    // The plan loads with the hub's cards; the active stage holds only for a saved plan.
    go(QStringLiteral("/study"));
    ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(openPlanOf(QLatin1String(kBook)));
    window->resize(width, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("active-plan-start-button")); }, 30000))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTodaysFigures(
        words.size(), shot.arg(QStringLiteral("7_calendar_after_restart"), tag)));
    ASSERT_NO_FATAL_FAILURE(expectStatisticsPage(
        words.size(), shot.arg(QStringLiteral("8_statistics_page_after_restart"), tag)));
    ASSERT_NO_FATAL_FAILURE(expectHistoryWrongWords(
        QStringLiteral("Everyday English Words"), wrong.size(), true,
        shot.arg(QStringLiteral("9_history_after_restart_%1"), tag)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LearningStatisticsEndToEnd, ::testing::Values(1280, 600));

}  // namespace
}  // namespace corvanta
