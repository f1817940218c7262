#include "qml_module_import.h"

#include <QFile>
#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "../tool_chrome/chrome_test_support.h"
#include "account_menu.h"
#include "app_route_pages.h"
#include "app_router.h"
#include "dictation_route_request_store.h"
#include "main_page_account_actions.h"
#include "main_page_layout_state.h"
#include "main_page_state.h"

CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)

namespace corvanta {
namespace {

// ---- Layout rules ------------------------------------------------------------------------

TEST(MainPageLayoutRules, chooseTheLayoutByWidthAndRoute) {
    using L = MainPageLayoutState::Layout;
    struct Row {
        double width;
        const char* location;
        bool hidePrimary;
        bool hideBottom;
        L layout;
        bool bottomBar;
        bool extended;
    } rows[] = {
        {899, "/", false, false, L::Narrow, true, false},
        {899, "/study", false, false, L::Narrow, true, false},
        {899, "/home/history", false, true, L::Narrow, false, false},
        {899, "/secondary/x", false, true, L::Narrow, false, false},
        {899, "/", true, false, L::Narrow, false, false},
        {900, "/", false, false, L::Wide, false, false},
        {1199, "/", false, false, L::Wide, false, false},
        {1200, "/", false, false, L::Wide, false, true},
        {1280, "/dictation", true, true, L::Secondary, false, true},
    };
    for (const Row& row : rows) {
        MainPageLayoutState state;
        state.setWidth(row.width);
        state.setLocation(row.location);
        state.setHidePrimaryNavigation(row.hidePrimary);
        state.setHideMobileBottomNavigation(row.hideBottom);
        EXPECT_EQ(state.layout(), row.layout) << row.width << row.location;
        EXPECT_EQ(state.showBottomBar(), row.bottomBar) << row.width << row.location;
        EXPECT_EQ(state.railExtended(), row.extended) << row.width << row.location;
    }
}

TEST(MainPageLayoutRules, theToggleOverridesTheWidthRule) {
    MainPageLayoutState state;
    state.setWidth(1000);
    EXPECT_EQ(state.railWidth(), 72);
    state.toggleExtended();
    EXPECT_EQ(state.railWidth(), 250);
    state.setWidth(1300);
    state.toggleExtended();
    EXPECT_FALSE(state.railExtended());
    state.setWidth(950);
    EXPECT_FALSE(state.railExtended());
}

TEST(MainPageLayoutRules, railHighlightsTheEntryOfThePath) {
    struct Row {
        const char* path;
        int index;
    } rows[] = {
        {"/", 0},
        {"/study", 1},
        {"/study/plan/calendar", 1},
        {"/home/article-listening", 2},
        {"/vocabulary/secondary/editor", 3},
        {"/home/review-guide", 4},
        {"/home/review-calendar", 4},
        {"/home/history", 5},
        {"/home/words-card", 6},
        {"/home/wrong-word-export", 6},
        {"/home/notes", 7},
        {"/home/learning-statistics", 0},
        {"/secondary/settings", 0},
        {"/profile", 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(mainPageSelectedDesktopIndex(row.path), row.index) << row.path;
    }
}

// The rail marks the page shown: the account entry for the account's pages, nothing for a tool
// without an entry, and for a page pushed over another the mark of the page below.
TEST(MainPageLayoutRules, railMarksThePageShownRatherThanHome) {
    struct Row {
        QStringList stack;
        int index;
        bool account;
    } rows[] = {
        {{"/profile"}, -1, true},
        {{"/profile/secondary/profile-data-backup"}, -1, true},
        {{"/", "/secondary/help-center"}, -1, true},
        {{"/study", "/secondary/settings.label"}, -1, true},
        {{"/home/notes", "/secondary/learning-note-editor"}, 7, false},
        {{"/home/learning-statistics"}, -1, false},
        {{"/home/pdf-word-book"}, -1, false},
        {{"/home/data-backup"}, -1, false},
        {{"/study/plan/active", "/study/secondary/section-edit"}, 1, false},
        {{"/home/history"}, 5, false},
        {{"/"}, 0, false},
        {{"/secondary/unknown"}, 0, false},  // nothing below tells
    };
    for (const Row& row : rows) {
        const MainPageRailSelection selection = mainPageRailSelection(row.stack);
        EXPECT_EQ(selection.index, row.index) << row.stack.join(u',').toStdString();
        EXPECT_EQ(selection.account, row.account) << row.stack.join(u',').toStdString();
    }
    // The state follows the stack the shell hands it.
    MainPageLayoutState state;
    state.setBranchLocations({QStringLiteral("/home/notes")});
    state.setLocation(QStringLiteral("/home/notes"));
    EXPECT_EQ(state.selectedDesktopIndex(), 7);
    state.setBranchLocations(
        {QStringLiteral("/home/notes"), QStringLiteral("/secondary/learning-note-editor")});
    state.setLocation(QStringLiteral("/secondary/learning-note-editor"));
    EXPECT_EQ(state.selectedDesktopIndex(), 7);
    state.setLocation(QStringLiteral("/profile"));
    EXPECT_TRUE(state.accountSelected());
    EXPECT_EQ(state.selectedDesktopIndex(), -1);
}

TEST(MainPageLayoutRules, branchSwipeNeedsDistanceOrSpeed) {
    struct Row {
        double distance;
        double velocity;
        int from;
        int expected;  // -1: stays
    } rows[] = {
        {-50, -800, 0, 1},   // fast enough
        {-40, -600, 0, -1},  // neither far nor fast
        {-56, 0, 0, 1},      // far enough
        {60, 900, 0, -1},    // right of the first branch: nothing there
        {60, 0, 2, 1},      {-80, 0, 3, -1},
        {-60, 900, 1, 2},  // the distance decides before the velocity
    };
    for (const Row& row : rows) {
        EXPECT_EQ(mainPageSwipeTarget(row.distance, row.velocity, row.from).value_or(-1),
                  row.expected)
            << row.distance << "@" << row.velocity << " from " << row.from;
    }
}

using std::chrono::milliseconds;
using Tracker = MonotonicVelocityTracker;

TEST(AppVelocityTracker, estimatesSteadyMotionAndIgnoresStaleOrTooFewSamples) {
    // 2 px every 8 ms is 250 px/s.
    Tracker steady;
    for (int i = 0; i < 12; ++i) {
        steady.addPosition(milliseconds(8 * i), QPointF(2.0 * i, -1.0 * i));
    }
    EXPECT_NEAR(steady.velocity().x(), 250.0, 0.5);
    EXPECT_NEAR(steady.velocity().y(), -125.0, 0.5);

    // A pause of more than 40 ms before the last sample leaves one sample: no fling.
    Tracker paused;
    for (int i = 0; i < 5; ++i) {
        paused.addPosition(milliseconds(8 * i), QPointF(10.0 * i, 0));
    }
    paused.addPosition(milliseconds(8 * 4 + 41), QPointF(40, 0));
    EXPECT_EQ(paused.velocity(), QPointF());

    Tracker two;
    two.addPosition(milliseconds(0), QPointF(0, 0));
    two.addPosition(milliseconds(8), QPointF(5, 0));
    EXPECT_EQ(two.velocity(), QPointF());
}

TEST(AppVelocityTracker, timeNeverGoesBackwards) {
    Tracker tracker;
    tracker.addPosition(milliseconds(100), QPointF(0, 0));
    tracker.addPosition(milliseconds(116), QPointF(4, 0));
    tracker.addPosition(milliseconds(90), QPointF(8, 0));  // an earlier stamp than the last one
    EXPECT_EQ(tracker.lastAcceptedTime(), std::chrono::microseconds(milliseconds(116)));
    tracker.addPosition(milliseconds(132), QPointF(12, 0));
    const QPointF velocity = tracker.velocity();
    EXPECT_TRUE(std::isfinite(velocity.x()));
    EXPECT_GT(velocity.x(), 0);
}

// GIVEN a short but quick drag to the left on the second branch
// WHEN it is released
// THEN the tracker's fling speed, not the distance, moves to the next branch; a slow one stays
TEST(MainPageLayoutRules, releasedSwipeUsesTheTrackedVelocity) {
    for (const auto& [stepMs, expected] : {std::pair{4, 2}, std::pair{30, -1}}) {
        MainPageLayoutState state;
        state.setCurrentBranch(1);
        milliseconds now{0};
        state.setSwipeClock([&] { return std::chrono::microseconds(now); });
        state.swipeStarted();
        for (int i = 0; i < 5; ++i) {
            now += milliseconds(stepMs);
            state.swipeUpdated(-8);  // 40 px in all: short of the 56 px distance
        }
        EXPECT_EQ(state.swipeReleased(), expected) << stepMs << " ms steps";
    }
}

TEST(MainPageRouteOptions, readOnlyBooleanFlags) {
    EXPECT_TRUE(MainPageRouteOptions::hidePrimaryNavigationFor({{"hidePrimaryNavigation", true}}));
    EXPECT_FALSE(MainPageRouteOptions::hidePrimaryNavigationFor({{"hidePrimaryNavigation", 1}}));
    EXPECT_FALSE(MainPageRouteOptions::hideMobileBottomNavigationFor(
        {{"hideMobileBottomNavigation", "true"}}));
    EXPECT_TRUE(MainPageRouteOptions::isPrimaryRootLocation("/study?tab=1"));
    EXPECT_FALSE(MainPageRouteOptions::isPrimaryRootLocation("/study/plan/hub"));
}

// ---- Plan and region refreshes -----------------------------------------------------------

TEST(MainPageRefreshChecks, planRefreshesOnceForEachNewSurface) {
    MainPagePlanSurfaceCheck plan;
    const std::pair<const char*, bool> visits[] = {
        {"/", true},
        {"/", false},  // rebuilds on the same surface
        {"/study", true},
        {"/study", false},
        {"/study/plan/calendar", true},
        {"/home/history", false},  // not a surface: forgotten
        {"/study/plan/calendar", true},
        {"/vocabulary", false},
    };
    for (const auto& [path, refresh] : visits) {
        EXPECT_EQ(plan.visit(path), refresh) << path;
    }
    EXPECT_FALSE(plan.coveringPagePopped());
    plan.visit("/study");
    EXPECT_TRUE(plan.coveringPagePopped());
}

TEST(MainPageRefreshChecks, regionRefreshesOncePerVisitOfHome) {
    MainPageRegionCheck region;
    const QString ann = QStringLiteral("Ann@Example.com ");
    EXPECT_TRUE(region.visit("/", ann));
    EXPECT_FALSE(region.visit("/", ann));
    EXPECT_FALSE(region.visit("/", QStringLiteral("ann@example.com")));  // same account
    EXPECT_TRUE(region.visit("/", QStringLiteral("bob@example.com")));
    EXPECT_FALSE(region.visit("/home/history", QStringLiteral("bob@example.com")));
    EXPECT_TRUE(region.visit("/", QStringLiteral("bob@example.com")));  // came back
    EXPECT_FALSE(region.visit("/", std::nullopt));
    EXPECT_TRUE(region.visit("/", QStringLiteral("bob@example.com")));
}

TEST(MainPageRefreshChecks, stateSchedulesAtMostOnePlanRefresh) {
    DictationRouteRequestStore::instance().clear();
    AppRouter router([] { return AppRouteSessionState{.hasUser = true}; });
    router.go("/study");
    MainPageState state;
    int loads = 0;
    int refreshes = 0;
    QObject::connect(&state, &MainPageState::learningPlanLoadRequested, [&] { ++loads; });
    QObject::connect(&state, &MainPageState::learningPlanRefreshRequested, [&] { ++refreshes; });
    state.setRouter(&router);
    router.push("/study/secondary/a", QStringLiteral("missing"));
    router.pop();
    QCoreApplication::processEvents();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(refreshes, 1);  // three surfaces in one frame: one refresh

    router.push("/dictation");  // covers the shell
    router.pop();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);
}

// ---- The shell in a window ---------------------------------------------------------------

class MainShellView : public testing::ChromeViewTest {
protected:
    void SetUp() override {
        ChromeViewTest::SetUp();
        DictationRouteRequestStore::instance().clear();
        router = std::make_unique<AppRouter>([this] { return session; });
        engine.rootContext()->setContextProperty(QStringLiteral("testRouter"), router.get());
    }

    void TearDown() override {
        object.reset();
        router.reset();
        ChromeViewTest::TearDown();
    }

    void show(int width, int height) {
        load(QStringLiteral(R"(
import QtQuick
import QtQuick.Window
import Corvanta.Router
Window {
    width: %1; height: %2; visible: true
    AppRouterView { anchors.fill: parent; router: testRouter }
})")
                 .arg(width)
                 .arg(height)
                 .toUtf8());
    }

    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0;
    }

    void drag(QPoint from, QPoint to) {
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(window, from + (to - from) * i / steps, 16);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to, 16);
        settle();
    }

    AppRouteSessionState session{};
    std::unique_ptr<AppRouter> router;
};

TEST_F(MainShellView, wideWindowNavigatesThroughTheRail) {
    // GIVEN a visitor on the tools home in a wide window
    show(1280, 800);
    ASSERT_EQ(router->location(), "/");
    ASSERT_TRUE(shown("primary-navigation-rail"));
    EXPECT_FALSE(shown("primary-navigation-bottom-bar"));
    EXPECT_TRUE(shown("main-page-login-button"));
    EXPECT_FALSE(shown("main-page-account-button"));
    QQuickItem* railBox = item("primary-navigation-rail-box");
    EXPECT_EQ(railBox->width(), 250);        // at once: only later changes animate
    EXPECT_TRUE(shown("app-route-notice-page"));  // no home page is registered here
    saveScreenshot("main_shell_wide");

    // WHEN the history entry is tapped THEN the tool route opens with the rail kept
    click("primary-navigation-item:/home/history");
    EXPECT_EQ(router->location(), "/home/history");
    EXPECT_TRUE(shown("primary-navigation-rail"));

    // WHEN the rail is collapsed THEN it narrows to 72 over its animation
    click("p-sidebar-navigation-toggle");
    EXPECT_TRUE(QTest::qWaitFor([&] { return railBox->width() == 72; }, 3000));

    // WHEN the login button is tapped while the account centre has no page yet THEN the
    // login page opens
    ASSERT_FALSE(AppRoutePages::page("/profile"));
    click("main-page-login-button");
    EXPECT_EQ(router->location(), "/login");
}

// GIVEN the profile hub installed WHEN a visitor taps the rail's login button THEN the profile
// branch shows, whose last row leads to the login.
TEST_F(MainShellView, loginButtonOpensTheAccountCentreOnceItIsThere) {
    AppRoutePages::registerPage("/profile", QUrl("qrc:/Corvanta/Router/AppRouteNoticePage.qml"));
    show(1280, 800);
    click("main-page-login-button");
    EXPECT_EQ(router->location(), "/profile");
    EXPECT_EQ(router->currentBranchIndex(), 3);
    AppRoutePages::unregisterPage("/profile");
}

// GIVEN the wrong words, their export, a review page and a tool without an entry WHEN each
// is shown THEN the rail highlights the entry the learner is in, and none for the tool.
TEST_F(MainShellView, railHighlightsTheDestinationShown) {
    session = {.hasUser = true};
    show(1280, 800);
    const auto selected = [&](int index) {
        QQuickItem* entry =
            item(QStringLiteral("primary-navigation-item:") + mainPageDesktopItems()[index].path);
        return entry && entry->property("selected").toBool();
    };
    const struct {
        const char* location;
        int entry;
    } rows[] = {
        {"/home/words-card", 6},
        {"/home/wrong-word-export", 6},
        {"/home/review-calendar", 4},
        {"/home/data-backup", -1},
    };
    for (const auto& row : rows) {
        router->go(row.location);
        settle();
        ASSERT_EQ(router->location(), row.location);
        for (int index = 0; index < 8; ++index) {
            EXPECT_EQ(selected(index), index == row.entry) << row.location << " entry " << index;
        }
        if (row.location == QStringLiteral("/home/wrong-word-export")) {
            saveScreenshot("main_shell_rail_on_wrong_word_export");
        }
    }
}

// GIVEN the study branch shown WHEN an immersive root page (the dictation) covers the shell and
// is closed THEN the hidden shell keeps its navigation and its branch's place throughout, and
// shows again as it was.
TEST_F(MainShellView, coveredShellKeepsItsLayout) {
    session = {.hasUser = true};
    const struct {
        int width;
        int height;
        const char* navigation;
    } rows[] = {
        {1280, 800, "primary-navigation-rail"},
        {800, 700, "primary-navigation-bottom-bar"},
    };
    for (const auto& row : rows) {
        show(row.width, row.height);
        router->go("/study");
        settle();
        ASSERT_TRUE(shown(row.navigation)) << row.width;
        QQuickItem* body = item("mobile-primary-page-swipe-surface");
        ASSERT_TRUE(body);
        const QRectF place(body->position(), body->size());

        router->push("/dictation");
        settle();
        ASSERT_EQ(router->location(), "/dictation");
        EXPECT_FALSE(body->isVisible());
        EXPECT_EQ(QRectF(body->position(), body->size()), place) << row.width;

        router->pop();
        settle();
        ASSERT_EQ(router->location(), "/study");
        EXPECT_TRUE(shown(row.navigation)) << row.width;
        EXPECT_EQ(QRectF(body->position(), body->size()), place) << row.width;
    }
}

TEST_F(MainShellView, narrowWindowSwitchesBranchesByBarAndSwipe) {
    show(800, 700);
    ASSERT_TRUE(shown("primary-navigation-bottom-bar"));
    EXPECT_FALSE(shown("primary-navigation-rail"));
    saveScreenshot("main_shell_narrow");

    click("primary-navigation-bar-item:/study");
    EXPECT_EQ(router->location(), "/study");

    // A long leftward drag moves to the next branch; a rightward one comes back.
    QQuickItem* surface = item("mobile-primary-page-swipe-surface");
    ASSERT_TRUE(surface);
    const QPoint middle = centreOf(surface);
    drag(middle + QPoint(150, 0), middle - QPoint(150, 0));
    EXPECT_EQ(router->location(), "/vocabulary");
    drag(middle - QPoint(150, 0), middle + QPoint(150, 0));
    EXPECT_EQ(router->location(), "/study");

    // Tool routes hide the bar, and with it the swipe.
    router->go("/home/history");
    settle();
    EXPECT_FALSE(shown("primary-navigation-bottom-bar"));
    drag(middle + QPoint(150, 0), middle - QPoint(150, 0));
    EXPECT_EQ(router->location(), "/home/history");
}

TEST_F(MainShellView, narrowSecondaryPageGoesBackOnAnEdgeSwipe) {
    show(800, 700);
    router->pushSecondaryPage(QUrl(QStringLiteral("qrc:/Corvanta/Router/AppRouteNoticePage.qml")),
                              QStringLiteral("detail"));
    settle();
    ASSERT_EQ(router->location(), "/secondary/detail");
    EXPECT_FALSE(shown("primary-navigation-bottom-bar"));

    drag(QPoint(120, 300), QPoint(300, 300));  // starts beyond the 96 px edge
    EXPECT_EQ(router->location(), "/secondary/detail");

    drag(QPoint(10, 300), QPoint(150, 300));
    EXPECT_EQ(router->location(), "/");
    EXPECT_TRUE(shown("primary-navigation-bottom-bar"));
}

TEST_F(MainShellView, switchingBranchesKeepsTheirPages) {
    show(1280, 800);
    router->go("/home/notes");
    settle();
    QQuickItem* notesPage = item(QStringLiteral("app-route-page:/home/notes"));
    ASSERT_TRUE(notesPage);

    // A rail tap goes to the entry's path; the tools branch keeps its stack meanwhile.
    click("primary-navigation-item:/study");
    EXPECT_EQ(router->location(), "/study");
    EXPECT_FALSE(notesPage->isVisible());
    router->goBranch(0);
    settle();
    EXPECT_EQ(router->location(), "/home/notes");
    EXPECT_EQ(item(QStringLiteral("app-route-page:/home/notes")), notesPage);
    EXPECT_TRUE(notesPage->isVisible());

    // Tapping the home entry replaces the tool page with the branch root.
    click("primary-navigation-item:/");
    EXPECT_EQ(router->location(), "/");
    EXPECT_FALSE(router->canPop());
}

// GIVEN a tool page of twelve cards made by loaders, once asking to leave over frames and once
// not WHEN the learner goes home THEN the page is hidden at once and destroyed: the first one's
// cards a few a frame and the page after them, the other in the one turn.
TEST_F(MainShellView, aPageThatLeftIsDestroyedWithItsCardsFirstWhenItAsks) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool overFrames : {true, false}) {
        const QString path = folder.filePath(overFrames ? "OverFrames.qml" : "AtOnce.qml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"(
import QtQuick
Item {
    objectName: "left-page"
    readonly property bool leavesOverFrames: %1
    Column {
        Repeater {
            model: 12
            delegate: Loader {
                required property int index
                sourceComponent: Item { objectName: "left-card-" + index; width: 10; height: 10 }
            }
        }
    }
})")
                       .arg(overFrames ? "true" : "false")
                       .toUtf8());
        file.close();
        AppRoutePages::registerPage("/home/notes", QUrl::fromLocalFile(path));
        show(1280, 800);
        router->go("/home/notes");
        settle();
        const QPointer<QQuickItem> host = item("app-route-page:/home/notes");
        const QPointer<QQuickItem> page = item("left-page");
        const QPointer<QQuickItem> first = item("left-card-0");
        const QPointer<QQuickItem> last = item("left-card-11");
        ASSERT_TRUE(host && page && first && last) << overFrames;

        // The page tells, as it goes, whether its last card had gone before it.
        bool cardsWentFirst = false;
        QObject::connect(page, &QObject::destroyed, [&] { cardsWentFirst = !last; });
        router->go("/");
        ASSERT_TRUE(host);
        EXPECT_FALSE(host->isVisible()) << overFrames;
        // The turn after the tap, and the deletions it asked for.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (overFrames) {
            ASSERT_TRUE(host) << "left in the turn after the tap";
            EXPECT_FALSE(first);
            EXPECT_TRUE(last && page) << "every card went in the tap's turn";
            EXPECT_TRUE(QTest::qWaitFor([&] { return !host && !page; }, 2000));
            EXPECT_TRUE(cardsWentFirst);
        } else {
            EXPECT_FALSE(host);
            EXPECT_FALSE(page);
            EXPECT_FALSE(last);
        }
        EXPECT_TRUE(shown("app-route-notice-page")) << overFrames;
        AppRoutePages::unregisterPage("/home/notes");
    }
}

TEST_F(MainShellView, qmlPushOfABadPageIdRaisesAJavaScriptError) {
    show(800, 700);
    QQmlExpression expression(engine.rootContext(), nullptr, QStringLiteral(R"(
        (function() {
            try {
                testRouter.pushAppPage("qrc:/Corvanta/Router/AppRouteNoticePage.qml", " a/b ")
                return "no error"
            } catch (error) {
                return error.message
            }
        })())"));
    const QString message = expression.evaluate().toString();
    EXPECT_TRUE(message.contains("Expected a non-empty slug.")) << message.toStdString();
    EXPECT_EQ(router->location(), "/");
}

TEST(MainPageAccountActionsTest, doNothingWithoutASignedInUser) {
    DictationRouteRequestStore::instance().clear();
    AppRouter router([] { return AppRouteSessionState{}; });
    router.go("/home/history");
    MainPageAccountActions actions;
    actions.setRouter(&router);
    QQuickItem context;
    actions.handle(AccountMenuAction::Profile, &context);
    actions.handle(AccountMenuAction::Settings, &context);
    EXPECT_EQ(router.location(), "/home/history");
}

}  // namespace
}  // namespace corvanta
