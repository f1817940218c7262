/*
 * Exercises the tool navigation shell at two levels. Plain cases call the destination table, the
 * shell state and the Soft3D rules directly, mostly at the values where a result flips. Fixture
 * cases load a small QML window, send it pointer input and read back item visibility, the drawer
 * state and the navigator's recorded routes and pops. Drawer delays run on fake timers that move
 * only when a case advances them, so a 220 ms limit can be checked to the millisecond.
 */
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

#include "../tool_chrome/chrome_test_support.h"
#include "soft_3d_rules.h"
#include "tool_destination.h"
#include "tool_navigation_shell_state.h"

namespace corvanta {
namespace {

using D = ToolDestination;

TEST(ToolDestinationTable, everyDestinationHasItsRoute) {
    const std::pair<D, const char*> expected[] = {
        {D::Overview, "/"},
        {D::ArticleListening, "/home/article-listening"},
        {D::LearningStatistics, "/home/learning-statistics"},
        {D::ReviewManager, "/home/review-manager"},
        {D::ReviewCalendar, "/home/review-calendar"},
        {D::ReviewGuide, "/home/review-guide"},
        {D::History, "/home/history"},
        {D::PdfWordBook, "/home/pdf-word-book"},
        {D::WrongWords, "/home/words-card"},
        {D::WrongWordExport, "/home/wrong-word-export"},
        {D::Notes, "/home/notes"},
        {D::DataBackup, "/home/data-backup"},
    };
    // Must hold before the loop, which indexes the array by kToolDestinationCount; a larger count
    // would read past the twelve rows. Row order matters too, since row i has to carry enum value
    // i.
    ASSERT_EQ(std::size(expected), static_cast<size_t>(kToolDestinationCount));
    for (int i = 0; i < kToolDestinationCount; ++i) {
        EXPECT_EQ(static_cast<int>(expected[i].first), i);
        EXPECT_EQ(toolDestinationRoute(expected[i].first), QLatin1String(expected[i].second));
    }
    // Values run from 0 to 11, so 12 is the first one past the end and -1 the first one before the
    // start.
    EXPECT_FALSE(toolDestinationFromInt(12));
    EXPECT_FALSE(toolDestinationFromInt(-1));
}

// GIVEN each destination WHEN the rail is built for it THEN exactly the item of its group is
// selected, the review item for all three review pages, and that item goes to the manager.
TEST(ToolDestinationTable, railHighlightsTheCurrentItemAndReviewGoesToTheManager) {
    const auto& entries = toolNavigationRailEntries();
    ASSERT_EQ(entries.size(), 13);
    int labels = 0;
    for (const auto& entry : entries) {
        labels += entry.kind == ToolRailEntry::Kind::GroupLabel ? 1 : 0;
    }
    // Three labels leave ten of the 13 entries, which fits twelve destinations where three review
    // pages share one item.
    EXPECT_EQ(labels, 3);
    for (int d = 0; d < kToolDestinationCount; ++d) {
        const QVariantList rail = ToolDestinations::railEntries(d);
        QList<int> selectedTargets;
        for (const QVariant& value : rail) {
            const QVariantMap entry = value.toMap();
            if (entry.value("selected").toBool()) {
                selectedTargets.append(entry.value("target").toInt());
            }
        }
        // Stops the case when nothing is selected, because first() below needs a non-empty list;
        // two highlighted items fail here as well.
        ASSERT_EQ(selectedTargets.size(), 1) << "destination " << d;
        const bool review = d == D::ReviewManager || d == D::ReviewCalendar || d == D::ReviewGuide;
        // For ReviewCalendar, d is 4 but the selected target has to be 3, the manager; outside the
        // review group the target equals d.
        EXPECT_EQ(selectedTargets.first(), review ? int(D::ReviewManager) : d);
    }
    EXPECT_EQ(entries[4].textKey, QStringLiteral("reviewPlan.label"));
    EXPECT_EQ(ToolDestinations::railPadding(D::Overview).value("top").toInt(), 29);
    EXPECT_EQ(ToolDestinations::railPadding(D::Notes).value("left").toInt(), 10);
}

TEST(ToolNavigationShellRules, narrowAdditionsAndDrawerWidth) {
    // 900 is the first width that counts as wide and 899 the last narrow one; being narrow is not
    // enough when the second argument is false.
    EXPECT_FALSE(ToolNavigationShellState::showsNarrowAdditions(900, true));
    EXPECT_TRUE(ToolNavigationShellState::showsNarrowAdditions(899, true));
    EXPECT_FALSE(ToolNavigationShellState::showsNarrowAdditions(899, false));
    // The drawer takes the available width, held between 0 and 180: 150 stays, 400 is cut to 180,
    // and -5 becomes 0 rather than a negative width.
    EXPECT_EQ(ToolNavigationShellState::drawerWidthFor(150), 150);
    EXPECT_EQ(ToolNavigationShellState::drawerWidthFor(400), 180);
    EXPECT_EQ(ToolNavigationShellState::drawerWidthFor(-5), 0);
}

// GIVEN a shell on a fake clock WHEN the pointer leaves the trigger and enters the drawer
// within 220 ms THEN the drawer stays open; leaving both closes it 220 ms later.
TEST(ToolNavigationShellRules, drawerClosesOnly220msAfterThePointerLeftBoth) {
    testing::FakeTimers timers;
    // Has to be set before the shell is created, so that its close delay runs on the fake clock.
    // It is not tied to one shell, so the end of the case puts it back before the local timers go
    // away.
    setShellChromeTimerFactory(timers.factory());
    {
        ToolNavigationShellState shell;
        shell.openDrawer();
        shell.scheduleDrawerClose();
        timers.advance(219);
        // Reopening with 1 ms left must drop the pending close; otherwise the following 1,000 ms
        // would shut the drawer.
        shell.openDrawer();
        timers.advance(1'000);
        EXPECT_TRUE(shell.drawerOpen());

        shell.scheduleDrawerClose();
        timers.advance(219);
        EXPECT_TRUE(shell.drawerOpen());
        timers.advance(1);
        EXPECT_FALSE(shell.drawerOpen());

        // From closed, this opens the drawer, the second toggle closes it and the third opens it
        // again. A close that survived the toggles would fire during the next 1,000 ms and fail
        // the check.
        shell.toggleDrawer();
        shell.scheduleDrawerClose();
        shell.toggleDrawer();  // toggling cancels the pending close
        shell.toggleDrawer();
        timers.advance(1'000);
        EXPECT_TRUE(shell.drawerOpen());
        // Leaves a close pending as the scope ends, so the advance after it runs with the shell
        // already destroyed.
        shell.scheduleDrawerClose();
    }
    // A destroyed shell's pending close does not fire.
    timers.advance(1'000);
    setShellChromeTimerFactory(nullptr);
}

TEST(Soft3DRules, railWidthsFitTheAvailableWidth) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double available;
        bool drawn;
        double expanded;
        double collapsed;
    } cases[] = {{69.9, false, 0, 0},
                 {70, true, 70, 70},
                 {150, true, 150, 70},
                 {400, true, 220, 70},
                 {inf, true, 220, 70}};
    for (const Case& c : cases) {
        // Below 70 nothing is drawn and both widths are 0. From 70 up, the collapsed width stays
        // 70 while the expanded one follows the available width up to 220, so 150 gives 150 and
        // both 400 and infinity give 220.
        const auto widths = Soft3DRailWidths::forAvailable(c.available);
        EXPECT_EQ(widths.drawn, c.drawn) << c.available;
        EXPECT_EQ(widths.expanded, c.expanded) << c.available;
        EXPECT_EQ(widths.collapsed, c.collapsed) << c.available;
    }
    // NaN compares false with every number, so it needs its own rule: the wanted width, 220, comes
    // back unchanged.
    EXPECT_EQ(soft3DFitWidth(std::numeric_limits<double>::quiet_NaN(), 220), 220);
}

TEST(Soft3DRules, cardLookFollowsThemeAndOptions) {
    const AppDesignTheme light = AppDesignTheme::light();
    const AppDesignTheme dark = AppDesignTheme::dark();
    const QColor standard = Soft3DCardLook::kDefaultColor;
    const QColor custom(10, 20, 30);
    using S = Soft3DCardLook::Shadow;

    const auto frosted = Soft3DCardLook::resolve(light, standard, false, false, false);
    EXPECT_TRUE(frosted.frosted);
    EXPECT_EQ(frosted.fill, standard);
    EXPECT_EQ(frosted.shadow, S::Default);
    EXPECT_EQ(frosted.borderColor, light.border);

    // The first flag alone turns off both the frost and the plain fill.
    const auto gradient = Soft3DCardLook::resolve(light, standard, true, false, false);
    EXPECT_FALSE(gradient.frosted);
    EXPECT_FALSE(gradient.fillVisible);

    // In the dark theme the default colour gives way to the theme's surface colour, while a
    // caller's own colour, such as (10, 20, 30), is kept.
    const auto darkDefault = Soft3DCardLook::resolve(dark, standard, false, false, false);
    EXPECT_EQ(darkDefault.fill, dark.surface);
    EXPECT_EQ(darkDefault.shadow, S::None);
    EXPECT_EQ(darkDefault.borderColor, dark.borderStrong);
    EXPECT_EQ(Soft3DCardLook::resolve(dark, custom, false, false, false).fill, custom);

    const auto flat = Soft3DCardLook::resolve(light, standard, false, true, true);
    EXPECT_FALSE(flat.borderVisible);
    EXPECT_EQ(flat.shadow, S::None);
    EXPECT_FALSE(flat.frosted);
    // The second flag alone changes the dark card's shadow from None to Given.
    EXPECT_EQ(Soft3DCardLook::resolve(dark, standard, false, true, false).shadow, S::Given);
}

// Starts at 899 wide, the last narrow width, so the trigger and back button show at once. The root
// properties let cases change destination and mobile from C++, and pageTaps counts the clicks that
// get through to the page under the shell.
const QByteArray kShellWindow = R"(
import QtQuick
import Corvanta.Shell
Window {
    id: window
    width: 899
    height: 600
    visible: true
    property int destination: ToolDestination.Overview
    property bool mobile: true
    property int pageTaps: 0
    Soft3DBackground {
        anchors.fill: parent
        ToolNavigationShell {
            objectName: "shell"
            anchors.fill: parent
            destination: window.destination
            mobileNavigation: window.mobile
            MouseArea {
                objectName: "page"
                anchors.fill: parent
                onClicked: window.pageTaps += 1
            }
        }
    }
}
)";

class NavigationShellViewTest : public testing::ChromeViewTest {
protected:
    void SetUp() override {
        ChromeViewTest::SetUp();
        // Set before loading so the back button is available from the start; a later change has to
        // be announced through notifyChanged.
        navigator.poppable = true;
        load(kShellWindow);
    }
    bool drawerOpen() const { return item("shell")->property("drawerOpen").toBool(); }
    void hover(const QString& name) {
        QTest::mouseMove(window, centreOf(item(name)));
        QCoreApplication::processEvents();
    }
    // Takes window coordinates, for spots that are not the centre of a named item.
    void hoverAt(QPoint point) {
        QTest::mouseMove(window, point);
        QCoreApplication::processEvents();
    }
};

TEST_F(NavigationShellViewTest, wideWindowOrDisabledNavigationShowsThePageAlone) {
    EXPECT_TRUE(item("mobile-tool-navigation-trigger")->isVisible());
    EXPECT_TRUE(item("mobile-tool-navigation-back-button")->isVisible());
    resize(900, 600);
    EXPECT_FALSE(item("mobile-tool-navigation-trigger")->isVisible());
    EXPECT_FALSE(item("mobile-tool-navigation-back-button")->isVisible());
    // Back to the narrow width, so that only the mobile flag can be what hides the trigger.
    resize(899, 600);
    object->setProperty("mobile", false);
    settle();
    EXPECT_FALSE(item("mobile-tool-navigation-trigger")->isVisible());
}

TEST_F(NavigationShellViewTest, otherDestinationsGetOnlyTheBackButtonWhenThereIsSomewhereToGo) {
    object->setProperty("destination", int(D::Notes));
    settle();
    EXPECT_FALSE(item("mobile-tool-navigation-trigger")->isVisible());
    click("mobile-tool-navigation-back-button");
    EXPECT_EQ(navigator.pops, 1);
    navigator.poppable = false;
    AppShellNavigation::instance()->notifyChanged();
    settle();
    EXPECT_FALSE(item("mobile-tool-navigation-back-button")->isVisible());
}

TEST_F(NavigationShellViewTest, hoverOpensTheDrawerAndLeavingBothClosesIt220msLater) {
    // GIVEN the pointer over the trigger THEN the drawer opens
    hover("mobile-tool-navigation-trigger");
    ASSERT_TRUE(drawerOpen());
    // The fade is awaited in real time, apart from the fake timers, so the screenshot shows a
    // fully opaque drawer.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item("mobile-tool-navigation-drawer")->opacity() == 1; }));
    saveScreenshot("d1_navigation_shell_drawer_light");

    // WHEN it moves into the drawer within 220 ms THEN it stays open
    hoverAt(QPoint(60, 200));
    // Far longer than 220 ms, so a close left over from leaving the trigger would show up here.
    timers.advance(1'000);
    EXPECT_TRUE(drawerOpen());

    // WHEN it leaves both THEN the drawer closes 220 ms later
    hoverAt(QPoint(600, 400));
    timers.advance(219);
    EXPECT_TRUE(drawerOpen());
    timers.advance(1);
    EXPECT_FALSE(drawerOpen());
    settle();
    // The closed state is looked up under its own object name, not the open drawer's.
    EXPECT_TRUE(item("closed-mobile-tool-navigation-drawer")->isVisible());
}

TEST_F(NavigationShellViewTest, triggerAndOutsideTapCloseTheOpenDrawer) {
    // GIVEN the drawer opened by hovering the trigger WHEN the trigger is pressed THEN it closes
    hover("mobile-tool-navigation-trigger-button");
    ASSERT_TRUE(drawerOpen());
    // Hovering has already opened the drawer, so this press toggles it shut; the next press, with
    // the pointer still there, opens it again.
    click("mobile-tool-navigation-trigger-button");
    EXPECT_FALSE(drawerOpen());

    // GIVEN it open again WHEN the page is tapped outside the drawer THEN it closes
    click("mobile-tool-navigation-trigger-button");
    ASSERT_TRUE(drawerOpen());
    // No fake time passes in this case, so the close comes from the tap itself and not from the
    // 220 ms delay. The final count of exactly 1 also shows that the two trigger presses never
    // reached the page.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    QCoreApplication::processEvents();
    EXPECT_FALSE(drawerOpen());
    // The tap still reaches the page beneath.
    EXPECT_EQ(object->property("pageTaps").toInt(), 1);
}

TEST_F(NavigationShellViewTest, railItemGoesToItsTargetRoute) {
    hover("mobile-tool-navigation-trigger");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item("mobile-tool-navigation-drawer")->opacity() == 1; }));
    // Item names end in the target's number, here 3 for ReviewManager.
    click(QStringLiteral("tool-navigation-item-%1").arg(int(D::ReviewManager)));
    EXPECT_EQ(navigator.routes, QStringList{"/home/review-manager"});
    // Choosing an item navigates but leaves the drawer open, which also lets the dark screenshot
    // capture it.
    EXPECT_TRUE(drawerOpen());
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    saveScreenshot("d1_navigation_shell_drawer_dark");
}

}  // namespace
}  // namespace corvanta
