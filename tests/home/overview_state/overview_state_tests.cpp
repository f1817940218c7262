/*
 * Checks when the home reloads its summary, when it counts as visible, and the widths at which its
 * layout changes. Data changes, plan notifications and navigation do not load directly: they
 * schedule one reload for the next turn, which the tests reach with timers.advance(0). While the
 * home is hidden they just leave it stale, and showing it again loads once. Starting and switching
 * accounts skip the wait and load at once. The route tests and some of the reload tests go through
 * objects shared by the whole process, so they must leave these as they found them.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <optional>

#include "fake_timers.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "router/app_route_observer.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_storage.h"
#include "tools_overview_layout.h"
#include "tools_overview_reload_state.h"

namespace corvanta {
namespace {

class OverviewReloadTest : public ::testing::Test {
protected:
    // Declared before state, which is built from these timers and is destroyed before them.
    testing::FakeTimers timers;
    ToolsOverviewReloadState state{timers.timers()};
};

TEST_F(OverviewReloadTest, tenChangesInOneTurnStartOneLoadAndGrowTheRevisionByEleven) {
    for (int i = 0; i < 10; ++i) {
        state.handleLocalDataChanged();
    }
    // Nothing is loaded within the turn itself; the ten changes share one scheduled reload.
    EXPECT_EQ(state.summaryLoadCount(), 0);
    EXPECT_TRUE(state.reloadScheduled());

    timers.advance(0);

    EXPECT_EQ(state.summaryLoadCount(), 1);
    // Each change raises the revision by one at once, and the load adds one more: 10 + 1 = 11.
    EXPECT_EQ(state.dataRevision(), 11);
    EXPECT_FALSE(state.reloadScheduled());

    // The next turn schedules afresh.
    state.handleLocalDataChanged();
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 2);
}

TEST_F(OverviewReloadTest, practiceDataSavesReplacementsAndStatisticsReloadOnceATurn) {
    // Before this call the state does not listen to the shared revisions that are raised below.
    state.watchPracticeData();
    for (int i = 0; i < 5; ++i) {
        PracticeDataRevisions::instance().bumpPracticeData();
    }
    PracticeDataRevisions::instance().bumpReplacement();
    LearningStatisticsStorage::revision().bump();
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 1);
    // Five saves, one replacement and one statistics change make 7, and the single load makes it
    // 8.
    EXPECT_EQ(state.dataRevision(), 8);
}

// GIVEN the home following one plan controller
// WHEN that controller notifies, and later another controller takes its place
// THEN each notification and the switch reload once, and the old controller is no longer heard
TEST_F(OverviewReloadTest, thePlansNotificationsReloadAndASwitchedControllerIsHeardInstead) {
    LearningPlanController first;
    LearningPlanController second;
    state.setLearningPlanController(&first);
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 1);

    // The signal arrives through the event loop after notifyListeners has returned. Advancing the
    // timers before it has arrived would find no reload scheduled, hence the wait.
    QSignalSpy firstChanged(&first, &LearningPlanController::changed);
    first.notifyListeners();
    ASSERT_TRUE(firstChanged.wait(5000));
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 2);

    state.setLearningPlanController(&second);
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 3);
    first.notifyListeners();
    // Waiting proves that the old controller did send its signal, so the unchanged count means the
    // state no longer listens to it.
    ASSERT_TRUE(firstChanged.wait(5000));
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 3);
}

TEST_F(OverviewReloadTest, changesWhileHiddenOnlyMarkStaleAndShowingAgainLoadsOnce) {
    state.setShown(false);
    for (int i = 0; i < 3; ++i) {
        state.handleLocalDataChanged();
    }
    // A navigation report while hidden schedules nothing either.
    state.handleNavigationChanged();
    timers.advance(1000);
    EXPECT_EQ(state.summaryLoadCount(), 0);
    EXPECT_TRUE(state.stale());
    // The revision still grows by one per change while hidden; the extra step of a load is absent.
    EXPECT_EQ(state.dataRevision(), 3);

    // Back in the branch: one load follows, also when the route observer reports it too.
    state.setShown(true);
    // The reload from showing the home is already scheduled, so this report joins it instead of
    // adding a second one.
    state.handleNavigationChanged();
    EXPECT_FALSE(state.stale());
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 1);
}

// What the route observer reports decides: a page pushed over "/" hides the home until it is
// popped, and a dialog over it hides it without a reload of its own.
class OverviewRouteTest : public OverviewReloadTest {
protected:
    OverviewRouteTest() {
        // The reader uses location, a member of this derived class, while state belongs to the
        // base and is destroyed later. The dialogs are closed in the destructor's body, where
        // location still exists.
        state.setLocationReader([this] { return std::optional(location); });
    }
    ~OverviewRouteTest() override {
        // The observer is the application's one: leave no dialog open for the next test.
        while (open > 0) {
            closeDialog();
        }
    }
    // The count of open dialogs must go through these two helpers, since the destructor relies on
    // it to undo what a test left open, also after a failed ASSERT.
    void openDialog() {
        ++open;
        appRouteObserver().didPush(dialog, home);
    }
    void closeDialog() {
        --open;
        appRouteObserver().didPop(dialog, home);
    }

    QString location = QStringLiteral("/");
    const AppObservedRoute home{AppObservedRoute::Kind::page, QStringLiteral("/")};
    const AppObservedRoute dialog{AppObservedRoute::Kind::dialog, QStringLiteral("confirm")};
    int open = 0;
};

TEST_F(OverviewRouteTest, aPushedPageHidesTheHomeAndPoppingItReloadsOnce) {
    const AppObservedRoute tool{AppObservedRoute::Kind::page, QStringLiteral("/home/history")};
    // The path changes before the observer reports, so the state finds the new one whenever it
    // looks.
    location = tool.name;
    appRouteObserver().didPush(tool, home);
    timers.advance(0);
    // A page marks the home stale before any data has changed. A dialog does not, as the next test
    // shows.
    EXPECT_TRUE(state.stale());
    EXPECT_FALSE(state.isHomeVisible());
    state.handleLocalDataChanged();
    state.handleLocalDataChanged();
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 0);

    location = home.name;
    // The return and the two changes made meanwhile end in a single load.
    appRouteObserver().didPop(tool, home);
    EXPECT_EQ(state.summaryLoadCount(), 0);  // only after the turn
    timers.advance(0);
    EXPECT_FALSE(state.stale());
    EXPECT_EQ(state.summaryLoadCount(), 1);
}

TEST_F(OverviewRouteTest, aDialogOverTheHomeCausesNoReloadButAChangeUnderItLoadsWhenItCloses) {
    openDialog();
    closeDialog();
    timers.advance(1000);
    EXPECT_EQ(state.summaryLoadCount(), 0);
    // Opening and closing alone leaves the home fresh, so there is nothing to load.
    EXPECT_FALSE(state.stale());

    openDialog();
    EXPECT_FALSE(state.isHomeVisible());
    // The dialog hides the home, so this change cannot load yet and marks it stale. Closing the
    // dialog then brings the load that was held back.
    state.handleLocalDataChanged();
    timers.advance(0);
    EXPECT_TRUE(state.stale());
    EXPECT_EQ(state.summaryLoadCount(), 0);
    closeDialog();
    timers.advance(0);
    EXPECT_FALSE(state.stale());
    EXPECT_EQ(state.summaryLoadCount(), 1);
}

TEST_F(OverviewRouteTest, aStateThatIsGoneHearsNoMoreNavigation) {
    { ToolsOverviewReloadState gone{timers.timers()}; }
    // Both states were built on the same timers, but the inner one is already destroyed. The one
    // load counted is that of the fixture's state, which still hears the observer.
    appRouteObserver().notifyNavigationChanged();
    timers.advance(0);
    EXPECT_EQ(state.summaryLoadCount(), 1);
}

TEST_F(OverviewReloadTest, accountChangesLoadAtOnceAndTheSameAccountDoesNot) {
    state.start();
    EXPECT_EQ(state.summaryLoadCount(), 1);

    state.setAccountIdentity(QStringLiteral("email:demo@corvanta.test"));
    // Counted without advancing the timers: an account change does not wait for the next turn.
    EXPECT_EQ(state.summaryLoadCount(), 2);
    EXPECT_EQ(state.dataRevision(), 1);

    state.setAccountIdentity(QStringLiteral("email:demo@corvanta.test"));
    EXPECT_EQ(state.summaryLoadCount(), 2);

    // Going back to no identity is a change like any other and loads as well.
    state.setAccountIdentity(QString());
    EXPECT_EQ(state.summaryLoadCount(), 3);
    EXPECT_FALSE(state.reloadScheduled());
}

TEST(OverviewReloadLifetime, aScheduledReloadDoesNothingOnceThePageIsGone) {
    testing::FakeTimers timers;
    auto state = std::make_unique<ToolsOverviewReloadState>(timers.timers());
    int loads = 0;
    QObject::connect(state.get(), &ToolsOverviewReloadState::summaryLoadRequested,
                     [&loads] { ++loads; });
    state->handleLocalDataChanged();
    // The reload was still scheduled when the state went. Advancing the timers then reaches the
    // moment it was due, when it must not touch the destroyed object.
    state.reset();
    timers.advance(0);
    EXPECT_EQ(loads, 0);
}

TEST(OverviewVisibility, onlyTheTopmostLiveUnhiddenPageAtTheRootIsVisible) {
    struct Case {
        bool alive, hidden, topmost;
        std::optional<QString> path;
        bool visible;
    };
    // Starting from the visible first row, the others change one input each. The path must equal
    // "/" exactly, since "/home/history" starts with it and is still not the home. A path that
    // cannot be read counts as the home, so the other three conditions decide.
    const Case cases[] = {
        {true, false, true, QStringLiteral("/"), true},
        {true, false, true, QStringLiteral("/home/history"), false},
        {true, false, true, QStringLiteral("/study"), false},
        {true, false, true, std::nullopt, true},  // unreadable router state
        {false, false, true, QStringLiteral("/"), false},
        {true, true, true, QStringLiteral("/"), false},
        {true, false, false, QStringLiteral("/"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolsOverviewReloadState::isHomeVisible(c.alive, c.hidden, c.topmost, c.path),
                  c.visible)
            << c.path.value_or(QStringLiteral("<none>")).toStdString() << " alive=" << c.alive
            << " hidden=" << c.hidden << " topmost=" << c.topmost;
    }
}

TEST(OverviewLayout, marginsAndHeaderPaddingFollowTheWindowWidth) {
    struct Case {
        double window, margin, headerLeft;
    };
    // The breaks at 1600 and 1200 belong to the wider side, and the margin halves at each: 152,
    // 76, 38. The header's padding is the margin less 36, so 38 leaves 2.
    const Case cases[] = {
        {1920, 152, 116}, {1600, 152, 116}, {1599, 76, 40}, {1280, 76, 40},
        {1200, 76, 40},   {1199, 38, 2},    {1000, 38, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolsOverviewLayout::sideMargin(c.window), c.margin) << c.window;
        EXPECT_EQ(ToolsOverviewLayout::headerLeftPadding(c.window), c.headerLeft) << c.window;
    }
    // The second argument picks the margin, and the first is the width it is taken from twice:
    // 1280 - 2 * 76 = 1128. For 50 in a window of 1000 the sum is 50 - 76 = -26, which is held at
    // 0.
    EXPECT_EQ(ToolsOverviewLayout::contentWidth(1280, 1280), 1128);
    EXPECT_EQ(ToolsOverviewLayout::contentWidth(50, 1000), 0);
}

TEST(OverviewLayout, primarySectionsAndMobileHeaderBreakAtTheirWidths) {
    // Both breaks include their own value: 960 is already side by side, and 600 already gets the
    // taller header.
    EXPECT_TRUE(ToolsOverviewLayout::primarySectionsSideBySide(960));
    EXPECT_FALSE(ToolsOverviewLayout::primarySectionsSideBySide(959));
    EXPECT_EQ(ToolsOverviewLayout::mobileHeaderHeight(600), 300);
    EXPECT_EQ(ToolsOverviewLayout::mobileHeaderHeight(599), 200);
}

}  // namespace
}  // namespace corvanta
