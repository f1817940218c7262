// The module's entry against the stand-in backend: the demo account dictates a section of
// "Everyday English Words" with two wrong answers, and its active plan's study calendar shows
// today's words and minutes from the learning statistics, before and after a restart.
#include "app_end_to_end.h"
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

    QString shownText(const QString& name) {
        QQuickItem* text = shownOne(name);
        return text ? text->property("text").toString() : QString();
    }
    // Today's figures as the statistics service counts them for the book.
    LearningStatisticsDay today() {
        LearningStatisticsService service;
        const auto days =
            test::awaitOutcome(service.loadCalendarDays(QSet<QString>{QString::fromLatin1(kBook)}));
        const QString key = LearningStatisticsStorage::dayKey(QDateTime::currentDateTime());
        for (const auto& [dayKey, day] : days.value.value_or(LearningStatisticsCalendarDays{})) {
            if (dayKey == key) {
                return day;
            }
        }
        return {};
    }
    // The active plan's calendar page opens on today; its tiles show the day's words and minutes.
    void expectTodaysFigures(qint64 words, const QString& shot) {
        go(QStringLiteral("/study/plan/calendar"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("learning-calendar-page")); }, 30000))
            << location().toStdString();
        const QString wordsTile = QStringLiteral("learning-calendar-metric-words-value");
        const QString minutesTile = QStringLiteral("learning-calendar-metric-minutes-value");
        EXPECT_TRUE(waitFor([&] { return shownText(wordsTile) == QString::number(words); }, 30000))
            << shownText(wordsTile).toStdString();
        const LearningStatisticsDay day = today();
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
// active plan's study calendar shows today's words and minutes, and after a restart the same
// figures, read from the stored statistics; wide and narrow.
TEST_P(LearningStatisticsEndToEnd, theStudyCalendarShowsTodaysPracticeAndKeepsItOverARestart) {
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
        expectTodaysFigures(words.size(), shot.arg(QStringLiteral("3_calendar"), tag)));

    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(width, 800);
    ASSERT_TRUE(waitFor(
        [&] {
            return AuthSessionController::instance() &&
                   AuthSessionController::instance()->isAuthenticated();
        },
        60000));
    // The plan loads with the hub's cards; the active stage holds only for a saved plan.
    go(QStringLiteral("/study"));
    ASSERT_TRUE(waitFor([&] { return shown(card); }, 30000)) << location().toStdString();
    go(QStringLiteral("/study/plan/active"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("active-plan-start-button")); }, 30000))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTodaysFigures(
        words.size(), shot.arg(QStringLiteral("4_calendar_after_restart"), tag)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LearningStatisticsEndToEnd, ::testing::Values(1280, 600));

}  // namespace
}  // namespace corvanta
