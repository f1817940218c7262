#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app_design_theme.h"
#include "memory_preference_store.h"
#include "theme_controller.h"

using corvanta::AppDesignTheme;
using corvanta::AppLinearGradient;
using corvanta::MemoryPreferenceStore;
using corvanta::ThemeController;

namespace {

QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

struct AccentCase {
    const char* name;
    quint32 accent;
    bool dark;
    quint32 hover, soft, border, gradientEndColor;
    QPointF gradientBegin, gradientEnd;
};

class WithPrimaryColorTest : public ::testing::TestWithParam<AccentCase> {};

TEST_P(WithPrimaryColorTest, laysTheAccentIntoTheFiveAccentFields) {
    // GIVEN a constant design theme and an accent
    const AccentCase& c = GetParam();
    const AppDesignTheme base = c.dark ? AppDesignTheme::dark() : AppDesignTheme::light();
    // WHEN the accent is laid in
    const AppDesignTheme t = AppDesignTheme::withPrimaryColor(base, argb(c.accent), c.dark);
    // THEN the accent fields follow the mix and blend rules
    EXPECT_EQ(t.primary.rgba(), c.accent);
    EXPECT_EQ(t.primaryHover.rgba(), c.hover);
    EXPECT_EQ(t.primarySoft.rgba(), c.soft);
    EXPECT_EQ(t.primaryBorder.rgba(), c.border);
    EXPECT_EQ(t.primaryGradient.startColor.rgba(), c.accent);
    EXPECT_EQ(t.primaryGradient.endColor.rgba(), c.gradientEndColor);
    EXPECT_EQ(t.primaryGradient.begin, c.gradientBegin);
    EXPECT_EQ(t.primaryGradient.end, c.gradientEnd);
    // AND every other field keeps the base's value
    AppDesignTheme rest = t;
    rest.primary = base.primary;
    rest.primaryHover = base.primaryHover;
    rest.primarySoft = base.primarySoft;
    rest.primaryBorder = base.primaryBorder;
    rest.primaryGradient = base.primaryGradient;
    EXPECT_EQ(rest, base);
}

INSTANTIATE_TEST_SUITE_P(Accents, WithPrimaryColorTest,
                         ::testing::Values(
                             // 12 % towards black; 9 % over the canvas 0xFFF6F8FD; 30 % over white.
                             AccentCase{"greenLight", 0xFF10B981, false, 0xFF0EA372, 0xFFE1F2F2,
                                        0xFFB7EAD9, 0xFF0FAA77, QPointF(-1, -1), QPointF(1, 1)},
                             // 14 % towards white; 24 % and 56 % over the surface 0xFF1D2538.
                             AccentCase{"indigoDark", 0xFF6366F1, true, 0xFF797BF3, 0xFF2E3564,
                                        0xFF4449A0, 0xFF7F82F4, QPointF(-1, 0), QPointF(1, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ForegroundForTest, picksBlackAboveTheLuminanceThreshold) {
    // GIVEN colours on both sides of the 0.48 relative luminance
    const struct {
        quint32 color, expected;
    } cases[] = {
        {0xFFFFFFFF, 0xFF000000},
        {0xFF6366F1, 0xFFFFFFFF},
        {0xFF000000, 0xFFFFFFFF},
        {0xFFFFEB3B, 0xFF000000},
        // grey 180 has a luminance of 0.456, grey 186 one of 0.491
        {0xFFB4B4B4, 0xFFFFFFFF},
        {0xFFBABABA, 0xFF000000},
    };
    for (const auto& c : cases) {
        // WHEN the foreground is chosen THEN it is the expected contrast colour
        EXPECT_EQ(AppDesignTheme::foregroundFor(argb(c.color)).rgba(), c.expected)
            << std::hex << c.color;
    }
}

TEST(DesignThemeTest, derivedOverlaysUseTheAlphaOfTheirBrightness) {
    // GIVEN the two constants
    const AppDesignTheme light = AppDesignTheme::light();
    const AppDesignTheme dark = AppDesignTheme::dark();
    // THEN the derived colours carry the primary with the specified opacities (x 255, rounded)
    EXPECT_EQ(light.primaryShadow().alpha(), 71);
    EXPECT_EQ(dark.primaryShadow().alpha(), 107);
    EXPECT_EQ(light.primaryFocusRing().alpha(), 61);
    EXPECT_EQ(dark.primaryFocusRing().alpha(), 82);
    EXPECT_EQ(light.primaryPressedOverlay().alpha(), 31);
    EXPECT_EQ(light.primaryHoveredOverlay().alpha(), 13);
    EXPECT_EQ(light.primaryFocusedOverlay().alpha(), 23);
    EXPECT_EQ(light.primaryShadow().rgb(), light.primary.rgb());
    EXPECT_EQ(light.onPrimary().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(dark.resolveAlpha(argb(0xFF102030), 0.5, 0.2).alpha(), 128);
    EXPECT_EQ(light.resolveAlpha(argb(0xFF102030), 0.5, 0.2).alpha(), 51);
}

TEST(DesignThemeTest, lerpBlendsColoursAndSwitchesDarknessAtTheMiddle) {
    // GIVEN the light and the dark constant
    const AppDesignTheme light = AppDesignTheme::light();
    const AppDesignTheme dark = AppDesignTheme::dark();
    // WHEN interpolated THEN isDark comes from the other theme from t = 0.5 on
    EXPECT_FALSE(light.lerp(&dark, 0.49).isDark);
    EXPECT_TRUE(light.lerp(&dark, 0.5).isDark);
    // AND the ends are the two themes, the middle is channel by channel
    EXPECT_EQ(light.lerp(&dark, 0.0), light);
    EXPECT_EQ(light.lerp(&dark, 1.0), dark);
    EXPECT_EQ(light.lerp(&dark, 0.25).canvas.rgba(), 0xFFBDC1C9u);
    const AppDesignTheme middle = light.lerp(&dark, 0.5);
    EXPECT_EQ(middle.primaryGradient.begin, QPointF(-1, -0.5));
    // AND with no other theme the result is this one
    EXPECT_EQ(dark.lerp(nullptr, 0.7), dark);
}

TEST(DesignThemeTest, ofAndAppDesignFallBackByTheirOwnRules) {
    // GIVEN no installed design theme
    // THEN `of` gives the light constant even for a dark scheme, `appDesign` follows the scheme
    EXPECT_EQ(AppDesignTheme::of(nullptr), AppDesignTheme::light());
    EXPECT_EQ(AppDesignTheme::appDesign(nullptr, true), AppDesignTheme::dark());
    EXPECT_EQ(AppDesignTheme::appDesign(nullptr, false), AppDesignTheme::light());
    // AND an installed one wins in both
    const AppDesignTheme installed =
        AppDesignTheme::withPrimaryColor(AppDesignTheme::dark(), argb(0xFF10B981), true);
    EXPECT_EQ(AppDesignTheme::of(&installed), installed);
    EXPECT_EQ(AppDesignTheme::appDesign(&installed, false), installed);
}

TEST(DesignThemeTest, copyWithReplacesOnlyTheGivenFields) {
    AppDesignTheme::Changes changes;
    changes.canvas = argb(0xFF010203);
    changes.isDark = true;
    const AppDesignTheme copy = AppDesignTheme::light().copyWith(changes);
    AppDesignTheme expected = AppDesignTheme::light();
    expected.canvas = argb(0xFF010203);
    expected.isDark = true;
    EXPECT_EQ(copy, expected);
}

class ThemeControllerTest : public ::testing::Test {
protected:
    ThemeController controller{nullptr};
};

TEST_F(ThemeControllerTest, startsLightWithTheDefaultAccentAndScale) {
    EXPECT_EQ(controller.themeMode(), ThemeController::ThemeMode::Light);
    EXPECT_EQ(controller.primaryColor().rgba(), 0xFF6366F1u);
    EXPECT_DOUBLE_EQ(controller.scale(), 1.0);
    EXPECT_EQ(controller.themeFamily().name, QStringLiteral("purple"));
    EXPECT_EQ(controller.design(),
              AppDesignTheme::withPrimaryColor(AppDesignTheme::light(), argb(0xFF6366F1), false));
}

TEST_F(ThemeControllerTest, startsLightEvenOnADarkPlatformButSystemModeFollowsIt) {
    // GIVEN a dark platform
    controller.setPlatformDark(true);
    // THEN the light mode of the start still shows the light design
    EXPECT_FALSE(controller.isDark());
    // WHEN the mode becomes system THEN the platform's brightness chooses the design
    QSignalSpy designSpy(&controller, &ThemeController::designChanged);
    controller.setThemeMode(ThemeController::ThemeMode::System);
    EXPECT_TRUE(controller.isDark());
    controller.setPlatformDark(false);
    EXPECT_FALSE(controller.isDark());
    EXPECT_EQ(designSpy.count(), 2);
}

TEST_F(ThemeControllerTest, setPrimaryColorNotifiesOnlyOnADifferentArgbValue) {
    QSignalSpy spy(&controller, &ThemeController::primaryColorChanged);
    controller.setPrimaryColor(argb(0xFF6366F1));
    EXPECT_EQ(spy.count(), 0);
    controller.setPrimaryColor(argb(0xFF10B981));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(controller.design().primary.rgba(), 0xFF10B981u);
}

TEST_F(ThemeControllerTest, setScaleClampsAndIgnoresTinyMoves) {
    // GIVEN the scale 1.0
    const struct {
        double value, expected;
        int notifications;
    } steps[] = {
        {1.00005, 1.0, 0},      // below the 0.0001 threshold
        {2.0, 17.0 / 14.0, 1},  // clamped to the top
        {0.1, 12.0 / 14.0, 2},  // clamped to the bottom
        {13.0 / 14.0, 13.0 / 14.0, 3},
        {13.0 / 14.0, 13.0 / 14.0, 3},
    };
    QSignalSpy spy(&controller, &ThemeController::scaleChanged);
    for (const auto& step : steps) {
        // WHEN the scale is set THEN it is clamped and notifies only on a real move
        controller.setScale(step.value);
        EXPECT_DOUBLE_EQ(controller.scale(), step.expected) << step.value;
        EXPECT_EQ(spy.count(), step.notifications) << step.value;
    }
}

// The learner's picks hold over a restart: restored from the preferences, a value that does not
// read skipped, and every later pick written back; restoring itself writes nothing.
TEST_F(ThemeControllerTest, restoresTheStoredChoicesAndKeepsLaterOnes) {
    struct Stored {
        const char* mode;
        const char* color;
        double scale;
        ThemeController::ThemeMode expectedMode;
        QRgb expectedColor;
        double expectedScale;
    } cases[] = {
        {"dark", "#ff10b981", 15.0 / 14.0, ThemeController::ThemeMode::Dark, 0xFF10B981,
         15.0 / 14.0},
        {"system", "#FF3B82F6", 3.0, ThemeController::ThemeMode::System, 0xFF3B82F6,
         17.0 / 14.0},
        // Unreadable: an unknown mode, a translucent or misspelt colour; the defaults stay.
        {"purple", "#8010b981", 1.0, ThemeController::ThemeMode::Light, 0xFF6366F1, 1.0},
        {"", "green", 1.0, ThemeController::ThemeMode::Light, 0xFF6366F1, 1.0},
    };
    for (const Stored& stored : cases) {
        MemoryPreferenceStore store;
        store.setString(QString::fromLatin1(ThemeController::kModeKey), QLatin1String(stored.mode));
        store.setString(QString::fromLatin1(ThemeController::kPrimaryColorKey),
                        QLatin1String(stored.color));
        store.setDouble(QString::fromLatin1(ThemeController::kScaleKey), stored.scale);
        const QStringList keysBefore = store.keys();
        ThemeController fresh{nullptr};
        fresh.restoreChoicesFrom(store);
        EXPECT_EQ(fresh.themeMode(), stored.expectedMode) << stored.mode;
        EXPECT_EQ(fresh.primaryColor().rgba(), stored.expectedColor) << stored.color;
        EXPECT_DOUBLE_EQ(fresh.scale(), stored.expectedScale);
        EXPECT_EQ(store.getString(QString::fromLatin1(ThemeController::kPrimaryColorKey)),
                  QString::fromLatin1(stored.color));
        EXPECT_EQ(store.keys(), keysBefore);
    }
    MemoryPreferenceStore store;
    controller.restoreChoicesFrom(store);
    controller.setPrimaryColor(argb(0xFFEC4899));
    controller.setThemeMode(ThemeController::ThemeMode::Dark);
    controller.setScale(16.0 / 14.0);
    EXPECT_EQ(store.getString(QString::fromLatin1(ThemeController::kPrimaryColorKey)),
              QStringLiteral("#ffec4899"));
    EXPECT_EQ(store.getString(QString::fromLatin1(ThemeController::kModeKey)),
              QStringLiteral("dark"));
    EXPECT_DOUBLE_EQ(store.getDouble(QString::fromLatin1(ThemeController::kScaleKey)).value_or(0),
                     16.0 / 14.0);
}

TEST_F(ThemeControllerTest, configuredFamilyLaysTheAccentIntoBothForms) {
    const auto family = controller.configuredThemeFamily(argb(0xFF10B981));
    EXPECT_EQ(family.name, QStringLiteral("purple"));
    EXPECT_EQ(family.light,
              AppDesignTheme::withPrimaryColor(AppDesignTheme::light(), argb(0xFF10B981), false));
    EXPECT_EQ(family.dark,
              AppDesignTheme::withPrimaryColor(AppDesignTheme::dark(), argb(0xFF10B981), true));
}

}  // namespace
