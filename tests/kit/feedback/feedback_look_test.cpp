/*
 * Checks the values that feedback and panel components draw with, without loading any QML: icons,
 * accents, translucent fills, dialog widths and card surfaces. Each test calls the style or layout
 * functions directly and compares the results with literal values or with the theme the colours
 * are derived from.
 */
#include <QVariantMap>

#include <gtest/gtest.h>

#include "p_feedback_style.h"
#include "p_panel_layout.h"
#include "tessera_severity_theme.h"
#include "tessera_theme_data.h"

namespace {

using namespace tessera;

TEST(PFeedbackStyle, ToastIconAndAccentFollowTheSeverity) {
    struct Case {
        PSeverity::Value severity;
        const char* icon;
        quint32 accent;
    };
    const Case cases[] = {
        {PSeverity::Success, "check_circle_outline", 0xFF22C55E},
        {PSeverity::Warning, "warning", 0xFFF97316},
        {PSeverity::Danger, "error_outline", 0xFFEF4444},
        {PSeverity::Info, "info_outline", 0xFF0EA5E9},
        {PSeverity::Help, "info_outline", 0xFFA855F7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PFeedbackStyle::toastIcon(c.severity), c.icon) << c.icon;
        EXPECT_EQ(PFeedbackStyle::toastAccent(c.severity), argb(c.accent)) << c.icon;
    }
    EXPECT_EQ(PFeedbackStyle::toastBackground(true).rgb(), argb(0xFF1E293B).rgb());
    // The tolerance of 0.005 is just over one step of 8-bit alpha (1/255 ≈ 0.0039), so rounding a
    // fraction such as 0.6 to a stored channel does not fail the test.
    EXPECT_NEAR(PFeedbackStyle::toastBackground(false).alphaF(), 0.6, 0.005);
    EXPECT_NEAR(PFeedbackStyle::toastBadgeBackground(PSeverity::Danger).alphaF(), 0.12, 0.005);
}

TEST(PFeedbackStyle, MessageUsesTheBaseColourInDarkAndTheActiveColourInLight) {
    for (const TesseraSeverityTheme& theme :
         {TesseraSeverityTheme::dark(), TesseraSeverityTheme::light()}) {
        const SeverityPalette& palette = theme.palette(PSeverity::Warning);
        const PMessageColors colors = PFeedbackStyle::messageColors(theme, PSeverity::Warning);
        const QColor content = theme.isDark() ? palette.color : palette.activeColor;
        EXPECT_EQ(colors.content, content);
        // rgb() leaves the alpha out, so hue and opacity are checked separately: the border is the
        // content colour at 0.3.
        EXPECT_EQ(colors.border.rgb(), content.rgb());
        EXPECT_NEAR(colors.border.alphaF(), 0.3, 0.005);
        EXPECT_EQ(colors.background.rgb(), palette.color.rgb());
        EXPECT_NEAR(colors.background.alphaF(), theme.isDark() ? 0.15 : 0.1, 0.005);
    }
}

TEST(PPanelLayout, DialogIsAtMost500WideAndShrinksInsideItsInsets) {
    struct Case {
        double window;
        QVariant insets;
        double width;
    };
    // Without insets 40 is kept free on each side: 560 − 80 = 480, while 1200 − 80 is capped at
    // 500. A window of 50 would give −30 and is held at 0. Given insets replace the 40s, so 520 −
    // 10 − 10 = 500.
    const Case cases[] = {
        {1200, QVariant(), 500},
        {560, QVariant(), 480},
        {300, QVariant(), 220},
        {50, QVariant(), 0},
        {520, QVariantMap{{"left", 10}, {"right", 10}}, 500},
        {400, QVariantMap{{"left", 0}, {"right", 0}}, 400},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PPanelLayout::dialogWidth(c.window, c.insets), c.width) << c.window;
    }
    EXPECT_DOUBLE_EQ(PPanelLayout::dialogContentBottomPadding(true), 26);
    EXPECT_DOUBLE_EQ(PPanelLayout::dialogContentBottomPadding(false), 24);
}

TEST(PPanelLayout, CardFallsBackToTheThemesCardSurface) {
    const QColor light = TesseraThemeData::light().surfaceCard;
    const QColor dark = TesseraThemeData::dark().surfaceCard;
    // An invalid QVariant means no colour was set, which selects the theme's surface; a valid one
    // wins over it, as the red case below shows.
    EXPECT_EQ(PPanelLayout::cardBackground(QVariant(), light), argb(0xFFFFFFFF));
    EXPECT_EQ(PPanelLayout::cardBackground(QVariant(), dark), argb(0xFF1F2937));
    EXPECT_EQ(PPanelLayout::cardBackground(QColor(Qt::red), light), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(PPanelLayout::cardTitleGap(false), 0);
}

}  // namespace
