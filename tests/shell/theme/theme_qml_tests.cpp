#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app_design_theme.h"
#include "app_font_sizes.h"
#include "app_theme_builder.h"
#include "qml_test_helpers.h"
#include "tessera_theme_provider.h"
#include "theme_controller.h"

using namespace corvanta;
using tessera::TesseraThemeProvider;

namespace {

const QByteArray kView = R"(
import QtQuick
import Corvanta.Shell
import Tessera

Rectangle {
    id: root
    width: 800; height: 400
    color: AppDesignTheme.canvas
    property bool dark: AppDesignTheme.isDark
    property color accent: ThemeController.primaryColor
    property color kitPrimary: TesseraThemeProvider.data.primaryColor
    property int titleSize: AppFontSizes.s20
    property var style: AppTokens.textStyle({ fontSize: AppFontSizes.s14, fontWeight: 600 })
    property string image: AppAssetPaths.normalizeBundledAssetPath("assets/images/a.png")
    property real padding: AppLayoutConstants.pageVertical(width)
    property color neutral: AppDesignTheme.toneColor(0)

    AppResponsiveContext { id: responsive; width: root.width }
    property bool phone: responsive.isPhone
    property bool mobileNav: responsive.isMobileNav

    Text {
        objectName: "title"
        text: "Corvanta"
        textFormat: Text.PlainText
        color: AppDesignTheme.textPrimary
        font: root.style.font
    }
}
)";

class ThemeQmlTest : public ::testing::Test {
protected:
    void SetUp() override { engine.addImportPath(QStringLiteral("qrc:/")); }

    QQmlEngine engine;
};

TEST_F(ThemeQmlTest, viewBoundToTheSingletonsLoadsAndFollowsTheTheme) {
    // GIVEN a view bound to the theme singletons
    auto object = corvanta::testing::createQmlObjectFromSource(engine, kView);
    ASSERT_TRUE(object);
    const AppDesignTheme light = ThemeController::instance()->design();
    EXPECT_EQ(object->property("color").value<QColor>(), light.canvas);
    EXPECT_FALSE(object->property("dark").toBool());
    EXPECT_EQ(object->property("titleSize").toInt(), 20);
    EXPECT_EQ(object->property("image").toString(),
              QStringLiteral("assets/app_images/images/a.webp"));
    EXPECT_DOUBLE_EQ(object->property("padding").toDouble(), 30);
    EXPECT_FALSE(object->property("phone").toBool());
    EXPECT_TRUE(object->property("mobileNav").toBool());
    EXPECT_EQ(object->property("neutral").value<QColor>(), light.textSecondary);
    auto* title = corvanta::testing::findItem(qobject_cast<QQuickItem*>(object.get()), "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 14);

    // WHEN the mode turns dark and the window widens
    ThemeController::instance()->setThemeMode(ThemeController::ThemeMode::Dark);
    object->setProperty("width", 1300);
    // THEN the bindings follow
    EXPECT_TRUE(object->property("dark").toBool());
    EXPECT_EQ(object->property("color").value<QColor>(),
              ThemeController::instance()->design().canvas);
    EXPECT_FALSE(object->property("mobileNav").toBool());
    EXPECT_DOUBLE_EQ(object->property("padding").toDouble(), 40);

    // WHEN the font-size scale changes THEN the token binding follows
    AppFontSizes::updateScale(1.1);
    EXPECT_EQ(object->property("titleSize").toInt(), 22);
    AppFontSizes::updateScale(1.0);
}

// GIVEN the builder attached WHEN the controller's scale changes THEN the token sizes go
// through the kit's text scaler after the dictation scale, in place; the design is not rebuilt.
TEST_F(ThemeQmlTest, interfaceTextScaleReachesTheTokensThroughTheKit) {
    ThemeController* controller = ThemeController::instance();
    AppThemeBuilder::attach(controller);
    auto object = corvanta::testing::createQmlObjectFromSource(engine, kView);
    ASSERT_TRUE(object);
    QSignalSpy rebuilt(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed);

    controller->setScale(17.0 / 14);
    EXPECT_DOUBLE_EQ(TesseraThemeProvider::instance()->textScaler().factor, 17.0 / 14);
    EXPECT_EQ(object->property("titleSize").toInt(), 24);
    // 1.1 x 15 = 16.5 rounds to 17, then 17 x 17/14 = 20.6 rounds to 21.
    AppFontSizes::updateScale(1.1);
    EXPECT_EQ(AppFontSizes::instance()->token15(), 21);
    EXPECT_EQ(AppFontSizes::scaled(15), 17);
    AppFontSizes::updateScale(1.0);
    controller->setScale(1.0);
    EXPECT_EQ(object->property("titleSize").toInt(), 20);
    EXPECT_EQ(rebuilt.count(), 0);
}

TEST_F(ThemeQmlTest, themeSwitchReachesTheKitProvider) {
    // GIVEN the builder attached to the controller
    ThemeController* controller = ThemeController::instance();
    AppThemeBuilder::attach(controller);
    TesseraThemeProvider* provider = TesseraThemeProvider::instance();
    auto object = corvanta::testing::createQmlObjectFromSource(engine, kView);
    ASSERT_TRUE(object);

    // THEN the light design with the start accent is installed
    EXPECT_FALSE(provider->isDark());
    EXPECT_EQ(provider->data().primaryColor.rgba(), 0xFF6366F1u);
    EXPECT_EQ(provider->data().surfaceGround, AppDesignTheme::light().canvas);
    EXPECT_EQ(provider->data().surfaceBorder, AppDesignTheme::light().border);
    EXPECT_EQ(object->property("kitPrimary").value<QColor>().rgba(), 0xFF6366F1u);

    // WHEN the mode turns dark
    controller->setThemeMode(ThemeController::ThemeMode::Dark);
    // THEN the kit shows the dark design over its dark preset
    EXPECT_TRUE(provider->isDark());
    EXPECT_EQ(provider->data().surfaceGround, AppDesignTheme::dark().canvas);
    EXPECT_EQ(provider->data().surfaceBorder, AppDesignTheme::dark().borderStrong);
    EXPECT_EQ(provider->data().textColor, tessera::TesseraThemeData::dark().textColor);
    EXPECT_TRUE(provider->severity().isDark());

    // WHEN the accent changes
    controller->setPrimaryColor(QColor::fromRgba(0xFF10B981));
    // THEN the kit's accent and the severity theme's primary palette follow
    EXPECT_EQ(provider->data().primaryColor.rgba(), 0xFF10B981u);
    EXPECT_EQ(provider->severity().primary.color.rgba(), 0xFF10B981u);
    EXPECT_EQ(provider->severity().primary.hoverColor, controller->design().primaryHover);
    EXPECT_EQ(object->property("kitPrimary").value<QColor>().rgba(), 0xFF10B981u);
    EXPECT_EQ(object->property("accent").value<QColor>().rgba(), 0xFF10B981u);
}

}  // namespace
