// The statistics panel's controller over fake loads and a hand-run frame: tab shifting and
// selection, month arithmetic, the month's days merged from the windows and the calendar days,
// coalesced refreshes, generations, deferral while offstage, the owned plan controller and the
// compact threshold. The tests run under TZ=Europe/Berlin.
#include "pages/learning_statistics/panel/learning_statistics_panel_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "services/statistics/learning_statistics_storage.h"
#include "task_gate.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using Controller = LearningStatisticsPanelController;
using Content = LearningStatisticsPanelController::Content;
using View = LearningStatisticsPanelController::View;

// Mid-month in a leap February: today is index 14 of the month's list, both seven-day windows stay
// inside the month, and the thirty-day window reaches back to 17 January.
const QDate kToday(2024, 2, 15);

LearningStatisticsDay day(const QDate& date, qint64 learned, qint64 seconds = 0) {
    LearningStatisticsDay d;
    d.date = date.startOfDay();
    // Labels follow the same rule the panel is expected to use: the translated word for today,
    // otherwise the day number padded to two digits, so 3 February reads "03".
    d.label = date == kToday ? UiI18n::tr(QStringLiteral("common.today"))
                             : QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    d.learnedWords = learned;
    d.practiceSeconds = seconds;
    return d;
}

// Puts the count on today in the two seven-day windows only; today in the thirty-day window stays
// 0. A month that shows the count has therefore let a shorter window win over the longer one.
LearningStatisticsState stateWith(qint64 learnedToday) {
    LearningStatisticsState state;
    // Offsets -3 to 3 put today at index 3, the position the override test replaces.
    for (int offset = -3; offset <= 3; ++offset) {
        state.daysAroundToday.append(day(kToday.addDays(offset), offset == 0 ? learnedToday : 0));
    }
    // Both windows that end today hold it as their last entry, which the override test reaches
    // with last().
    for (int offset = -6; offset <= 0; ++offset) {
        state.lastSevenDays.append(day(kToday.addDays(offset), offset == 0 ? learnedToday : 0));
    }
    for (int offset = -29; offset <= 0; ++offset) {
        state.lastThirtyDays.append(day(kToday.addDays(offset), 0));
    }
    state.totalLearnedWords = learnedToday;
    return state;
}

// Loads that wait for the test; each answer is the next scripted one (a state, or a failure).
struct FakeLoads {
    // Each load parks here after it has been counted. The tests rely on one release letting one
    // waiting load go on, the oldest first, and on it having finished by the time release returns.
    test::TaskGate statisticsGate;
    test::TaskGate calendarGate;
    QList<LearningStatisticsCorpusFilter> statisticsCalls;
    QList<LearningStatisticsCorpusFilter> calendarCalls;
    QList<std::optional<LearningStatisticsState>> answers;  // none = the load fails
    // Handed out again for each calendar load that succeeds, unlike the statistics answers, which
    // are used up one by one.
    LearningStatisticsCalendarDays calendarAnswer;
    bool calendarFails = false;
    QList<std::function<void()>> frameCallbacks;
    QList<LearningPlanController*> created;
    QList<LearningPlanController*> loaded;

    LearningStatisticsPanelDependencies dependencies() {
        LearningStatisticsPanelDependencies d;
        d.load =
            [this](LearningStatisticsCorpusFilter ids) -> QCoro::Task<LearningStatisticsState> {
            // Recorded before the wait, so the tests can count loads that have started whether or
            // not they were ever answered.
            statisticsCalls.append(ids);
            co_await statisticsGate.wait();
            // Taken when the gate opens, not when the load is called: a test may script the answer
            // after the panel has started. With nothing scripted the load succeeds with a state
            // whose counts are 0.
            const auto answer =
                answers.isEmpty() ? std::optional(stateWith(0)) : answers.takeFirst();
            if (!answer) {
                // This text is what the panel must show as its error when the first load fails.
                throw std::runtime_error("statistics unreadable");
            }
            co_return *answer;
        };
        d.loadCalendarDays =
            [this](
                LearningStatisticsCorpusFilter ids) -> QCoro::Task<LearningStatisticsCalendarDays> {
            calendarCalls.append(ids);
            co_await calendarGate.wait();
            // Read after the wait, so the flag's value at the release decides the outcome, even
            // for a load already under way.
            if (calendarFails) {
                throw std::runtime_error("calendar unreadable");
            }
            co_return calendarAnswer;
        };
        // Only stores the callback, so work the panel puts off until after the frame stands still
        // until a test calls frame(). The context object is ignored: disposing of a panel does not
        // remove its callbacks from the list.
        d.afterFrame = [this](QObject*, std::function<void()> callback) {
            frameCallbacks.append(std::move(callback));
        };
        // The list keeps plain pointers for counting and comparing; ownership goes with the parent
        // the panel passes in.
        d.createPlanController = [this](QObject* parent) {
            auto* controller = new LearningPlanController(parent);
            created.append(controller);
            return controller;
        };
        // Records the request without loading anything, which keeps creation and loading apart as
        // two observable steps.
        d.loadPlanController = [this](LearningPlanController* c) { loaded.append(c); };
        // A fixed clock, so the month shown at the start and the day labelled as today do not
        // depend on when the tests run.
        d.now = [] { return QDateTime(kToday, QTime(10, 0)); };
        return d;
    }
    // Ends the frame: runs what was registered for after it.
    void frame() {
        // The list is emptied before the callbacks run. One that registers another callback then
        // adds to the next frame, and the loop does not walk a list that changes under it.
        const auto callbacks = std::exchange(frameCallbacks, {});
        for (const auto& callback : callbacks) {
            callback();
        }
    }
};

class StatisticsPanelController : public ::testing::Test {
protected:
    // The translations must be there before a test compares labels, since both the expected and
    // the actual texts are looked up by key.
    void SetUp() override { ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error); }

    // A panel of the active plan: one book, loading its own data.
    std::unique_ptr<Controller> givenPlanPanel(bool showReview = true) {
        // The dependencies hold a pointer to the fixture's loads. The panel belongs to the test
        // body, so it is gone before the fixture is.
        auto panel = std::make_unique<Controller>(loads.dependencies());
        panel->setCorpusIds(QSet<QString>{QStringLiteral("book")});
        panel->setShowReviewCalendar(showReview);
        panel->setLoadData(true);
        // Started last, with books, tabs and loading already set: the start then issues exactly
        // one load of each kind, the baseline the counting tests build on.
        panel->start();
        return panel;
    }
    // Lets the first statistics and calendar loads answer.
    void givenLoaded(Controller&, qint64 learnedToday = 4) {
        // Scripted before the gate opens, because the waiting load takes its answer the moment it
        // resumes.
        loads.answers.append(stateWith(learnedToday));
        loads.statisticsGate.release();
        loads.calendarGate.release();
    }

    FakeLoads loads;
};

TEST_F(StatisticsPanelController, theTabsShiftSoTheSameTabStaysSelected) {
    // GIVEN a panel with or without the review tab and a selected index
    // WHEN the review tab is added or removed THEN the index follows its tab.
    const struct {
        bool reviewBefore;
        int indexBefore;
        int indexAfter;
        Content contentAfter;
    } cases[] = {
        {false, 0, 0, Content::Words},
        {false, 1, 2, Content::Accuracy},
        {false, 3, 4, Content::LearningCalendar},
        {true, 1, 0, Content::Words},
        {true, 2, 1, Content::Accuracy},
        {true, 4, 3, Content::LearningCalendar},
    };
    // Without the review tab, index 1 is Accuracy; inserting the review tab at 1 moves Accuracy to
    // 2. The row {true, 1, 0} is the exception: the selected review tab itself goes away, so there
    // is nothing to follow and the selection falls back to Words.
    for (const auto& c : cases) {
        Controller panel(loads.dependencies());
        panel.setShowReviewCalendar(c.reviewBefore);
        panel.start();
        panel.selectMetric(c.indexBefore);
        panel.setShowReviewCalendar(!c.reviewBefore);
        EXPECT_EQ(panel.selectedIndex(), c.indexAfter) << c.reviewBefore << c.indexBefore;
        EXPECT_EQ(panel.content(), c.contentAfter) << c.reviewBefore << c.indexBefore;
    }
}

TEST_F(StatisticsPanelController, tabsListTheirLabelsAndIgnoreTheCurrentOrAMissingIndex) {
    auto panel = givenPlanPanel();
    panel->setCalendarTabLabel(QStringLiteral("My plan"));
    // The order matters as much as the texts, since tabs are chosen by index: the review calendar
    // is second and the plan's tab last, under the label the host gave it.
    EXPECT_EQ(panel->tabLabels(),
              (QStringList{UiI18n::tr("learning.daily.words"),
                           UiI18n::tr("reviewPlan.calendar.label"), UiI18n::tr("common.accuracy"),
                           UiI18n::tr("listening.time"), QStringLiteral("My plan")}));
    EXPECT_EQ(panel->content(), Content::Words);
    QSignalSpy metric(panel.get(), &Controller::metricChanged);
    // 0 is already selected, while -1 and 5 lie just outside the five tabs, 0 to 4. None of them
    // may emit a change.
    for (int ignored : {0, -1, 5}) {
        panel->selectMetric(ignored);
    }
    // chooseMetric takes the index as text; one that is not a number is ignored like a missing
    // index.
    panel->chooseMetric(QStringLiteral("x"));
    EXPECT_EQ(metric.count(), 0);
    panel->chooseMetric(QStringLiteral("1"));
    EXPECT_EQ(panel->content(), Content::ReviewCalendar);
    panel->selectMetric(4);
    EXPECT_EQ(panel->content(), Content::LearningCalendar);
    EXPECT_TRUE(panel->isLearningCalendarSelected());
    // One signal for choosing "1" and one for selecting 4; the ignored calls before them added
    // none.
    EXPECT_EQ(metric.count(), 2);
    EXPECT_EQ(panel->currentLabel(), QStringLiteral("My plan"));
}

TEST_F(StatisticsPanelController, monthsStepAcrossYearEndsAndListEveryDayOfTheMonth) {
    auto panel = givenPlanPanel();
    // February of a leap year: 29 days, today's labelled, the rest two-digit day numbers.
    auto days = panel->daysForSelectedMonth();
    // No load has answered yet, so the full list shows that the month's days come from the
    // calendar month and not from the loaded figures.
    ASSERT_EQ(days.size(), 29);
    EXPECT_EQ(days.first().label, QStringLiteral("01"));
    EXPECT_EQ(days.at(14).label, UiI18n::tr("common.today"));
    EXPECT_EQ(days.last().date.date(), QDate(2024, 2, 29));
    EXPECT_EQ(panel->monthIdText(), QStringLiteral("202402"));

    // From February the first step gives January 2024 and the second December 2023, so the year
    // has to change along with the month.
    panel->changeMonth(-1);
    panel->changeMonth(-1);
    EXPECT_EQ(panel->selectedMonth(), QDate(2023, 12, 1));
    EXPECT_EQ(panel->daysForSelectedMonth().size(), 31);
    panel->changeMonth(1);
    EXPECT_EQ(panel->selectedMonth(), QDate(2024, 1, 1));
    // Any day of a month may be passed in; the panel keeps the first of that month, here 1
    // February 2025 for the 20th.
    panel->setMonth(QDateTime(QDate(2025, 2, 20), QTime(8, 0)));
    EXPECT_EQ(panel->selectedMonth(), QDate(2025, 2, 1));
    EXPECT_EQ(panel->daysForSelectedMonth().size(), 28);
    // The year is padded to four digits and the month to two: 987 becomes "0987" and March "03".
    EXPECT_EQ(Controller::monthId(QDate(987, 3, 1)), QStringLiteral("098703"));
}

TEST_F(StatisticsPanelController, aMonthChangeForgetsThePickedWordDayButKeepsTheReviewDate) {
    auto panel = givenPlanPanel();
    givenLoaded(*panel, 4);
    // The index counts from zero within the shown month, so 2 is 3 February.
    panel->selectWordDay(2);
    panel->selectReviewDate(QStringLiteral("20240203"));
    EXPECT_EQ(panel->selectedWordDate(), QDate(2024, 2, 3));
    panel->changeMonth(1);
    // The picked day belonged to the month just left, whereas the review date is a full date id
    // and stays meaningful in another month.
    EXPECT_FALSE(panel->selectedWordDate());
    EXPECT_EQ(panel->selectedReviewDateIdText(), QStringLiteral("20240203"));
}

TEST_F(StatisticsPanelController, thePickedWordDayFallsBackToTodayThenToTheFirstDay) {
    // A null state and no calendar days still give every day of the month, which is all the choice
    // of a day needs.
    const QList<LearningStatisticsDay> february =
        Controller::daysForMonth(QDate(2024, 2, 1), nullptr, {}, kToday);
    const QList<LearningStatisticsDay> march =
        Controller::daysForMonth(QDate(2024, 3, 1), nullptr, {}, kToday);
    EXPECT_EQ(Controller::selectedWordDay(february, QDate(2024, 2, 3), kToday)->date.date(),
              QDate(2024, 2, 3));
    // 3 March is not in February's list, so the pick is passed over for today, which is.
    EXPECT_EQ(Controller::selectedWordDay(february, QDate(2024, 3, 3), kToday)->date.date(),
              kToday);
    // Nothing is picked and 15 February is not in March, so the first day is the last resort.
    EXPECT_EQ(Controller::selectedWordDay(march, std::nullopt, kToday)->date.date(),
              QDate(2024, 3, 1));
    EXPECT_FALSE(Controller::selectedWordDay({}, std::nullopt, kToday));
}

TEST_F(StatisticsPanelController, calendarDaysOverrideTheWindowsAndLaterWindowsOverrideEarlier) {
    LearningStatisticsState state = stateWith(0);
    // All three windows claim today with different counts, 1, 2 and 3, so the figure in the merged
    // month tells which one was applied last.
    state.lastThirtyDays.last() = day(kToday, 1);
    state.lastSevenDays.last() = day(kToday, 2);
    state.daysAroundToday[3] = day(kToday, 3);
    QHash<QString, LearningStatisticsDay> calendar;
    calendar.insert(QStringLiteral("20240201"), day(QDate(2024, 2, 1), 9));
    auto days = Controller::daysForMonth(QDate(2024, 2, 1), &state, calendar, kToday);
    EXPECT_EQ(days.at(14).learnedWords, 3);
    // The thirty-day window also covers 1 February, with 0; the 9 shows the calendar day replacing
    // a window's entry and not merely filling a gap.
    EXPECT_EQ(days.at(0).learnedWords, 9);
    calendar.insert(QStringLiteral("20240215"), day(kToday, 7));
    days = Controller::daysForMonth(QDate(2024, 2, 1), &state, calendar, kToday);
    EXPECT_EQ(days.at(14).learnedWords, 7);
}

TEST_F(StatisticsPanelController, threeTriggersInOneFrameLoadOnce) {
    auto panel = givenPlanPanel();
    givenLoaded(*panel);
    ASSERT_EQ(loads.statisticsCalls.size(), 1);
    ASSERT_EQ(loads.calendarCalls.size(), 1);
    // WHEN the practice data, the statistics store and the host's revision change in one frame
    PracticeDataRevisions::instance().bumpPracticeData();
    LearningStatisticsStorage::revision().bump();
    panel->setRefreshRevision(7);
    // Three triggers have arrived, yet the count is still that of the first load: they only mark
    // work for after the frame.
    EXPECT_EQ(loads.statisticsCalls.size(), 1);
    loads.frame();
    // THEN one calendar-days load and one statistics load follow the frame.
    EXPECT_EQ(loads.calendarCalls.size(), 2);
    EXPECT_EQ(loads.statisticsCalls.size(), 2);
    EXPECT_EQ(loads.calendarCalls.last(), (QSet<QString>{QStringLiteral("book")}));
}

TEST_F(StatisticsPanelController, theFirstLoadShowsTheSpinnerAndAFailedReloadKeepsTheFigures) {
    auto panel = givenPlanPanel();
    EXPECT_EQ(panel->view(), View::Loading);
    givenLoaded(*panel, 4);
    EXPECT_EQ(panel->view(), View::Panel);
    EXPECT_EQ(panel->monthDays()->days().at(14).learnedWords, 4);

    // A reload that fails: no spinner meanwhile, no error after, the older figures stay.
    loads.answers.append(std::nullopt);
    panel->reload();
    loads.frame();
    EXPECT_EQ(panel->view(), View::Panel);
    // Only the statistics gate opens; the calendar load of the same reload keeps waiting, so the
    // two answers are independent of each other.
    loads.statisticsGate.release();
    EXPECT_EQ(panel->view(), View::Panel);
    EXPECT_EQ(panel->monthDays()->days().at(14).learnedWords, 4);

    // A later reload replaces them in place.
    loads.answers.append(stateWith(6));
    panel->reload();
    loads.frame();
    loads.statisticsGate.release();
    EXPECT_EQ(panel->monthDays()->days().at(14).learnedWords, 6);
}

TEST_F(StatisticsPanelController, aFailedFirstLoadShowsTheErrorAndItsReloadTriesAgain) {
    // Scripted before the panel starts, so the very first load gets the failure and there are no
    // older figures to fall back on.
    loads.answers.append(std::nullopt);
    auto panel = givenPlanPanel();
    loads.statisticsGate.release();
    EXPECT_EQ(panel->view(), View::Failed);
    EXPECT_EQ(panel->errorText(), QStringLiteral("statistics unreadable"));
    panel->reload();
    loads.frame();
    // Unlike a reload over existing figures, a retry after a failed first load has nothing to show
    // and goes back to the spinner.
    EXPECT_EQ(panel->view(), View::Loading);
    loads.statisticsGate.release();
    EXPECT_EQ(panel->view(), View::Panel);
}

TEST_F(StatisticsPanelController, anOlderAnswerIsDroppedOnceANewerLoadStarted) {
    auto panel = givenPlanPanel();
    // The book set changes while the first load runs: the figures are cleared and reloaded.
    panel->setCorpusIds(QSet<QString>{QStringLiteral("other")});
    loads.frame();
    ASSERT_EQ(loads.statisticsCalls.size(), 2);
    // Answers go out in the order the loads resume: the superseded load gets 1, the current one 2.
    // Seeing 2 at the end means the first answer was discarded.
    loads.answers = {stateWith(1), stateWith(2)};
    loads.statisticsGate.release();  // the first, superseded
    EXPECT_EQ(panel->view(), View::Loading);
    loads.statisticsGate.release();
    EXPECT_EQ(panel->monthDays()->days().at(14).learnedWords, 2);
}

TEST_F(StatisticsPanelController, aFailedCalendarLoadKeepsThePreviousDays) {
    loads.calendarAnswer = {{QStringLiteral("20240201"), day(QDate(2024, 2, 1), 5)}};
    auto panel = givenPlanPanel();
    givenLoaded(*panel);
    EXPECT_EQ(panel->monthDays()->days().first().learnedWords, 5);
    loads.calendarFails = true;
    panel->reload();
    loads.frame();
    loads.calendarGate.release();
    // The statistics hold 0 for 1 February, so a 5 can only come from the calendar days kept since
    // the earlier load.
    EXPECT_EQ(panel->monthDays()->days().first().learnedWords, 5);
}

TEST_F(StatisticsPanelController, aDataChangeWhileOffstageWaitsUntilThePanelShows) {
    auto panel = givenPlanPanel();
    givenLoaded(*panel);
    panel->setOffstage(true);
    PracticeDataRevisions::instance().bumpPracticeData();
    LearningStatisticsStorage::revision().bump();
    loads.frame();
    // The frame has ended and still nothing started: it is being offstage that holds the reload
    // back, not the wait for the frame.
    EXPECT_EQ(loads.statisticsCalls.size(), 1);
    EXPECT_EQ(loads.calendarCalls.size(), 1);
    panel->setOffstage(false);
    loads.frame();
    // Two changes arrived while hidden, but showing the panel makes up for them with a single load
    // of each kind.
    EXPECT_EQ(loads.statisticsCalls.size(), 2);
    EXPECT_EQ(loads.calendarCalls.size(), 2);
}

TEST_F(StatisticsPanelController, hostStatisticsAreNeverLoadedButCalendarDaysAreForAllBooks) {
    Controller panel(loads.dependencies());
    panel.setLoadData(true);
    panel.setStatistics(std::make_shared<const LearningStatisticsState>(stateWith(3)));
    panel.start();
    EXPECT_TRUE(loads.statisticsCalls.isEmpty());
    ASSERT_EQ(loads.calendarCalls.size(), 1);
    // No book set was given, so the filter is empty, which stands for all books.
    EXPECT_FALSE(loads.calendarCalls.first());
    EXPECT_EQ(panel.view(), View::Panel);
    // No gate has been released: the figures come straight from the host's state, without waiting
    // for the calendar days.
    EXPECT_EQ(panel.monthDays()->days().at(14).learnedWords, 3);
    // Another object reloads calendar days, still without a statistics load.
    panel.setStatistics(std::make_shared<const LearningStatisticsState>(stateWith(5)));
    loads.frame();
    EXPECT_TRUE(loads.statisticsCalls.isEmpty());
    EXPECT_EQ(loads.calendarCalls.size(), 2);
    EXPECT_EQ(panel.monthDays()->days().at(14).learnedWords, 5);
}

TEST_F(StatisticsPanelController, withoutLoadDataTheCalendarTabHasNoControllerAndNothingLoads) {
    Controller panel(loads.dependencies());
    panel.setCorpusIds(QSet<QString>{QStringLiteral("book")});
    panel.start();
    // Without the review tab the plan calendar is the fourth tab, index 3.
    panel.selectMetric(3);
    EXPECT_EQ(panel.content(), Content::LearningCalendar);
    EXPECT_EQ(panel.calendarController(), nullptr);
    EXPECT_TRUE(loads.statisticsCalls.isEmpty());
    EXPECT_TRUE(loads.calendarCalls.isEmpty());
    EXPECT_TRUE(loads.created.isEmpty());
}

TEST_F(StatisticsPanelController, theCalendarTabMakesLoadsAndDisposesAnOwnedControllerOnce) {
    auto panel = givenPlanPanel(false);
    EXPECT_TRUE(loads.created.isEmpty());
    panel->selectMetric(3);
    ASSERT_EQ(loads.created.size(), 1);
    EXPECT_EQ(panel->calendarController(), loads.created.first());
    // The controller exists as soon as the tab is selected, but its loading is put off until after
    // the frame.
    EXPECT_TRUE(loads.loaded.isEmpty());
    loads.frame();
    ASSERT_EQ(loads.loaded.size(), 1);
    panel->selectMetric(0);
    panel->selectMetric(3);
    // Leaving the tab and coming back reuses the same controller; a second one would lose what the
    // first had loaded.
    EXPECT_EQ(loads.created.size(), 1);
    QPointer<LearningPlanController> owned(loads.created.first());
    // A host controller replaces it: the owned one is disposed.
    LearningPlanController host;
    panel->setLearningPlanController(&host);
    // Checked before the frame ends: disposal happens within the call that sets the host's
    // controller.
    EXPECT_TRUE(owned->disposed());
    loads.frame();
    EXPECT_EQ(panel->calendarController(), &host);
}

TEST_F(StatisticsPanelController, aPlanChangeReloadsOnlyWithANewRevision) {
    LearningPlanController host;
    Controller panel(loads.dependencies());
    panel.setLearningPlanController(&host);
    panel.setCorpusIds(QSet<QString>{QStringLiteral("book")});
    panel.setLoadData(true);
    panel.start();
    givenLoaded(panel);
    Q_EMIT host.changed();  // same revision: only a rebuild
    loads.frame();
    // The count is still the one from the start, so a change signal alone does not reach the
    // loads.
    EXPECT_EQ(loads.calendarCalls.size(), 1);
}

TEST_F(StatisticsPanelController, thePanelIsCompactBelow720) {
    auto panel = givenPlanPanel();
    givenLoaded(*panel);
    // The threshold itself belongs to the wide layout: 719 is compact, 720 is not.
    for (const auto& [width, compact] : {std::pair{719.0, true}, std::pair{720.0, false}}) {
        panel->setAvailableWidth(width);
        EXPECT_EQ(panel->compact(), compact) << width;
    }
}

TEST_F(StatisticsPanelController, answersAfterDisposalChangeNothing) {
    auto panel = givenPlanPanel();
    QSignalSpy changed(panel.get(), &Controller::changed);
    panel->dispose();
    // Both loads were already waiting when the panel was disposed, so their answers arrive
    // afterwards and must find no one to update.
    givenLoaded(*panel);
    PracticeDataRevisions::instance().bumpPracticeData();
    loads.frame();
    EXPECT_EQ(changed.count(), 0);
    // The view stays as it was at disposal, although the statistics answer was a success.
    EXPECT_EQ(panel->view(), View::Loading);
}

}  // namespace
}  // namespace corvanta
