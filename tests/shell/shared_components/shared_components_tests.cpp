/*
 * Checks the shell's shared visual components, from plain layout and token rules up to a rendered
 * page. The rule tests feed tables of inputs to static functions, while JustifiedWrapItem places
 * real child items and checks where they land. The view tests load the QML page kSurfaces, send it
 * clicks and read the outcome from properties of its root window. Themes are switched through the
 * ThemeController singleton, whose mode outlasts a test.
 */
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../tool_chrome/chrome_test_support.h"
#include "app_design_tokens.h"
#include "justified_wrap.h"

namespace corvanta {
namespace {

TEST(BorderRadiusFor, snapsToTheTokenSet) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The steps at 6, 10 and 14 belong to the lower band: 6 gives 4 but 6.5 gives 8. The last step
    // is the other way round, as 35.5 still gives 16 while 36 already gives 55. Zero and below
    // give 0. NaN compares false with every bound, so its row pins the value it ends on.
    const std::pair<double, double> cases[] = {
        {-1, 0},    {0, 0},     {0.5, 4}, {6, 4},    {6.5, 8},   {10, 8},    {10.1, 12}, {14, 12},
        {14.5, 16}, {35.5, 16}, {36, 55}, {999, 55}, {1000, 55}, {9999, 55}, {nan, 55}};
    for (const auto& [requested, expected] : cases) {
        EXPECT_EQ(AppDesignTokens::borderRadiusFor(requested), expected) << requested;
    }
}

TEST(AudioVolumeFrame, stepsThroughThreeFramesPerCycle) {
    // The cycle is cut into thirds: 0.33 * 3 is 0.99 and stays in frame 0, while 0.34 * 3 is 1.02
    // and enters frame 1. 1.0 wraps round to frame 0.
    const std::pair<double, int> cases[] = {{0, 0},    {0.33, 0}, {0.34, 1}, {0.66, 1},
                                            {0.67, 2}, {0.99, 2}, {1.0, 0}};
    for (const auto& [value, frame] : cases) {
        EXPECT_EQ(AppDesignTokens::audioVolumeFrame(value), frame) << value;
    }
    EXPECT_NE(AppDesignTokens::audioVolumeGlyph(0), AppDesignTokens::audioVolumeGlyph(1));
}

struct WrapCase {
    double width;
    // Fewer children than fit shorten the row, so 2 give a perRow of 2; a single child is the
    // exception and keeps the 4 that fit.
    int children;
    int perRow;
    // Expected gap between neighbours: the width left over, shared by perRow - 1 gaps, less 0.01.
    // The check is far finer than 0.01, so that small deduction is part of the rule.
    double spacing;
};

class JustifiedWrapLayoutTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(JustifiedWrapLayoutTest, spreadsItemsOverTheRow) {
    const WrapCase c = GetParam();
    const auto layout = JustifiedWrapLayout::forWidth(c.width, 85, 8, c.children);
    EXPECT_EQ(layout.perRow, c.perRow);
    EXPECT_NEAR(layout.spacing, c.spacing, 1e-9);
}

// n items need n * 85 + (n - 1) * 8, so 400 holds 4 (364) but not 5 (457). Four items leave 60 for
// three gaps: 20 - 0.01 = 19.99. Two items leave 230 for one gap, hence 229.99. At 60 not even one
// item fits, yet perRow stays 1 and the gap 8. 364 is the exact fit, where the gap of 8 is kept
// whole.
INSTANTIATE_TEST_SUITE_P(Widths, JustifiedWrapLayoutTest,
                         ::testing::Values(WrapCase{400, 9, 4, 19.99}, WrapCase{400, 2, 2, 229.99},
                                           WrapCase{400, 1, 4, 19.99}, WrapCase{60, 3, 1, 8},
                                           WrapCase{364, 4, 4, 8},
                                           WrapCase{365, 4, 4, 25.0 / 3 - 0.01}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) {
                             // gtest needs unique names of letters, digits and underscores. The
                             // width 400 repeats, so the child count is added; the cast drops any
                             // fraction of the width.
                             return "width" + std::to_string(static_cast<int>(info.param.width)) +
                                    "_children" + std::to_string(info.param.children);
                         });

// GIVEN six 85-wide items in a 400-wide wrap WHEN laid out THEN rows of four spread to both
// edges and the second row starts after the run spacing.
TEST(JustifiedWrapItem, positionsItsChildrenInJustifiedRows) {
    QQuickWindow window;
    window.resize(400, 200);
    window.show();
    JustifiedWrap wrap(window.contentItem());
    wrap.setItemWidth(85);
    wrap.setSpacing(8);
    wrap.setRunSpacing(10);
    wrap.setWidth(400);
    std::vector<std::unique_ptr<QQuickItem>> items;
    for (int i = 0; i < 6; ++i) {
        auto child = std::make_unique<QQuickItem>();
        child->setHeight(30);
        child->setParentItem(&wrap);
        items.push_back(std::move(child));
    }
    ASSERT_TRUE(testing::waitForFrame(window));
    // The gap is (400 - 4 * 85) / 3 - 0.01 = 19.99, so the fourth item starts at 3 * 104.99 =
    // 314.97 and ends at 399.97, within the 0.05 allowed.
    EXPECT_NEAR(items[3]->x() + 85, 400, 0.05);
    EXPECT_EQ(items[3]->y(), 0);
    EXPECT_EQ(items[4]->x(), 0);
    EXPECT_EQ(items[4]->y(), 40);
    EXPECT_EQ(wrap.implicitHeight(), 70);
    // The vector owns the children and the wrap is just their visual parent, so they are detached
    // while the wrap still exists.
    for (auto& child : items) {
        child->setParentItem(nullptr);
    }
}

// The root window holds the state the tests read: both bars share selected, cardTaps and tabTaps
// count taps, and narrow turns true below a width of 700, which swaps the side bar for the bottom
// bar and moves the column from x 270 to 16. Some names the tests look up, such as
// p-sidebar-navigation-item-2, are set inside the components and not here.
const QByteArray kSurfaces = R"(
import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
Window {
    id: window
    width: 1000
    height: 640
    visible: true
    property int selected: 1
    property int cardTaps: 0
    property int tabTaps: 0
    property bool playing: true
    property bool narrow: width < 700
    Soft3DBackground {
        id: background
        anchors.fill: parent
        Rectangle {
            x: 230; y: 20; width: 300; height: 140; radius: 70
            color: "#8B5CF6"; opacity: 0.5
        }
        Soft3DSideNavigationBar {
            objectName: "side-bar"
            visible: !window.narrow
            width: 252
            height: window.height
            extended: true
            selectedIndex: window.selected
            items: [
                Soft3DNavigationItem { icon: "home"; label: "首页" },
                Soft3DNavigationItem { icon: "menu_book"; label: "词书" },
                Soft3DNavigationItem { icon: "person"; label: "我的" }
            ]
            onDestinationSelected: index => window.selected = index
        }
        Soft3DBottomNavigationBar {
            objectName: "bottom-bar"
            z: 2
            visible: window.narrow
            anchors.bottom: parent.bottom
            width: parent.width
            height: 72
            extended: true
            selectedIndex: window.selected
            items: [
                Soft3DNavigationItem { icon: "home"; label: "首页" },
                Soft3DNavigationItem { icon: "menu_book"; label: "词书" },
                Soft3DNavigationItem { icon: "person"; label: "我的" }
            ]
            onDestinationSelected: index => window.selected = index
        }
        ColumnLayout {
            x: window.narrow ? 16 : 270
            y: 40
            width: window.width - x - 20
            spacing: 16
            Soft3DCard {
                objectName: "tap-card"
                Layout.fillWidth: true
                Layout.preferredHeight: 110
                padding: 20
                backdrop: background
                onTap: window.cardTaps += 1
                Text { text: "Soft 3D card"; font.pixelSize: 18; color: AppDesignTheme.textPrimary }
            }
            RowLayout {
                spacing: 16
                Soft3DCard {
                    Layout.preferredWidth: 200; Layout.preferredHeight: 80; padding: 16
                    gradient: Gradient { GradientStop { position: 0; color: "#6366F1" } GradientStop { position: 1; color: "#22D3EE" } }
                    Text { text: "Gradient"; color: "white" }
                }
                Soft3DCard {
                    Layout.preferredWidth: 200; Layout.preferredHeight: 80; padding: 16; flat: true
                    Text { text: "Flat"; color: AppDesignTheme.textPrimary }
                }
            }
            Soft3DFilterRow {
                Layout.fillWidth: true
                Soft3DFilterTab { objectName: "tab-all"; label: "全部"; selected: true; onTap: window.tabTaps += 1 }
                Soft3DFilterTab { label: "英语"; selected: false }
                Soft3DFilterTab { label: "日语"; selected: false }
            }
            RowLayout {
                spacing: 16
                AnimatedAudioPlaybackIcon { objectName: "audio-icon"; playing: window.playing; size: 28 }
                AppImageLoadingIndicator { size: 24 }
                AppTopIconButton { glyph: "settings" }
                AppTopIconButton { objectName: "inert-button"; actionable: false }
            }
            SettingsPageHeaderCard {
                Layout.fillWidth: true
                icon: "palette"
                title: "主题颜色"
                subtitle: "选择应用的强调色"
            }
            AppSurface {
                Layout.preferredWidth: 240; Layout.preferredHeight: 50
                radius: 9; color: AppDesignTheme.surface; borderWidth: 1; borderColor: AppDesignTheme.border
                padding: 12
                Text { text: "AppSurface r=9→8"; color: AppDesignTheme.textSecondary }
            }
            AppLabeledInput {
                Layout.fillWidth: true
                icon: "mail"; label: "邮箱"; labelWidth: 90; hintText: "name@example.com"
                fieldKey: "labeled-field"
            }
            DictationSoftPanel {
                Layout.fillWidth: true
                padding: 4
                JustifiedWrap {
                    objectName: "wrap"
                    width: parent.width
                    itemWidth: 85; spacing: 8; runSpacing: 8
                    Repeater {
                        model: 6
                        Rectangle { width: 85; height: 24; radius: 6; color: AppDesignTheme.primarySoft }
                    }
                }
            }
        }
    }
}
)";

class SoftSurfacesViewTest : public testing::ChromeViewTest {
protected:
    void SetUp() override {
        ChromeViewTest::SetUp();
        load(kSurfaces);
    }
};

TEST_F(SoftSurfacesViewTest, railAndBottomBarReportTheTappedDestination) {
    EXPECT_TRUE(item("soft-3d-side-navigation-surface"));
    EXPECT_TRUE(item("soft-3d-background-root"));
    click("p-sidebar-navigation-item-2");
    EXPECT_EQ(object->property("selected").toInt(), 2);
    click("tap-card");
    click("tab-all");
    EXPECT_EQ(object->property("cardTaps").toInt(), 1);
    EXPECT_EQ(object->property("tabTaps").toInt(), 1);
    EXPECT_TRUE(item("inert-button")->property("effectiveDisabled").toBool());
    QQuickItem* wrap = item("wrap");
    ASSERT_TRUE(wrap);
    // The column is 1000 - 270 - 20 = 710 wide. Six items take 510 of it, so there is plenty left
    // to widen the gaps beyond the requested 8.
    EXPECT_GT(wrap->property("effectiveSpacing").toDouble(), 8);
    saveScreenshot("d1_soft_surfaces_wide_light");
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    saveScreenshot("d1_soft_surfaces_wide_dark");

    resize(600, 640);
    QQuickItem* bottom = item("soft-3d-bottom-navigation-surface");
    ASSERT_TRUE(bottom);
    ASSERT_TRUE(bottom->isVisible());
    // The bar's third equal-width cell.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      bottom->mapToScene(QPointF(bottom->width() * 0.5, 36)).toPoint());
    // With three equal cells the middle one spans 1/3 to 2/3 of the width, so 0.5 hits index 1,
    // and 0.16 lies in the first cell, index 0. The height of 36 is half of the bar's 72.
    EXPECT_EQ(object->property("selected").toInt(), 1);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      bottom->mapToScene(QPointF(bottom->width() * 0.16, 36)).toPoint());
    EXPECT_EQ(object->property("selected").toInt(), 0);
    saveScreenshot("d1_soft_surfaces_narrow_dark");
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Light);
    saveScreenshot("d1_soft_surfaces_narrow_light");
}

TEST_F(SoftSurfacesViewTest, playingIconStartsAtItsFirstFrameEachTimeItIsShown) {
    // The page starts with playing true, so it is switched off and settled first; otherwise
    // setting it to true would change nothing. The frame is then looked up with no settle() in
    // between, before the animation moves on.
    object->setProperty("playing", false);
    settle();
    object->setProperty("playing", true);
    EXPECT_TRUE(item("audio-playback-frame-0"));
    EXPECT_TRUE(item("audio-playback-playing-icon"));
}

TEST(Soft3DRailView, railNarrowerThan70DrawsNothingNotEvenItsFooter) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto rail = testing::createQmlObjectFromSource(engine, R"(
import QtQuick
import Corvanta.Shell
TesseraSidebarNavigation {
    width: 60; height: 300
    extended: false
    items: [ Soft3DNavigationItem { icon: "home"; label: "首页" } ]
    footer: Component { Rectangle { objectName: "footer"; height: 20 } }
}
)");
    ASSERT_TRUE(rail);
    auto* root = qobject_cast<QQuickItem*>(rail.get());
    QQuickItem* footer = testing::findItem(root, "soft-3d-side-navigation-footer");
    // The footer item must exist and be hidden, so its presence is checked first. isVisible() is
    // also false when an ancestor is hidden.
    ASSERT_TRUE(footer);
    EXPECT_FALSE(footer->isVisible());
    EXPECT_FALSE(testing::findItem(root, "soft-3d-side-navigation-rail")->isVisible());
}

}  // namespace
}  // namespace corvanta
