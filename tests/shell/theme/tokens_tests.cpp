/*
 * Pins the shell's design values as tables of input and expected result: font sizes, font
 * families, tone colours, width classes and pane sizes. Most tests call a lookup and compare; the
 * font size tests also change a scale held in one shared AppFontSizes instance, which is why they
 * run in a fixture that puts it back. The last two tests cover the same window widths from two
 * sides, first the phone, pad and desktop classes, then the pixel sizes, and their edges do not
 * all fall on the same width.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app_design_theme.h"
#include "app_font_sizes.h"
#include "app_fonts.h"
#include "app_layout_constants.h"
#include "app_tokens.h"
#include "app_tone.h"
#include "responsive_breakpoints.h"
#include "tessera_localization.h"

using namespace corvanta;

namespace {

class FontSizesTest : public ::testing::Test {
protected:
    // The scale is static state that outlives a test. Without this reset, a test ending at 0.75
    // would hand that scale to the next one, and updateScaleClampsAndNotifiesOnlyOnChange counts
    // its signals from a start at 1.0.
    void TearDown() override { AppFontSizes::updateScale(1.0); }
};

// The halves 16.5, 4.5 and 62.5 tell this rounding from half to even, which would give 16, 4 and
// 62 instead of 17, 5 and 63. The 14.3 and 2.25 rows show that other fractions go to the nearest
// integer.
TEST_F(FontSizesTest, scaledRoundsHalvesAwayFromZero) {
    const struct {
        double scale;
        int base, expected;
    } cases[] = {
        {1.0, 15, 15},  {1.1, 15, 17},  // 16.5
        {1.1, 13, 14},                  // 14.3
        {0.9, 15, 14},                  // 13.5
        {0.9, 5, 5},                    // 4.5
        {1.25, 50, 63},                 // 62.5
        {0.75, 3, 2},                   // 2.25
    };
    for (const auto& c : cases) {
        // GIVEN a scale WHEN a base size is scaled THEN it is rounded half away from zero
        AppFontSizes::updateScale(c.scale);
        EXPECT_EQ(AppFontSizes::scaled(c.base), c.expected) << c.scale << " x " << c.base;
    }
}

TEST_F(FontSizesTest, updateScaleClampsAndNotifiesOnlyOnChange) {
    QSignalSpy spy(AppFontSizes::instance(), &AppFontSizes::scaleChanged);
    // WHEN the current value is set again THEN nothing is told
    AppFontSizes::updateScale(1.0);
    EXPECT_EQ(spy.count(), 0);
    // WHEN values beyond the range are set THEN they are clamped
    AppFontSizes::updateScale(2.0);
    EXPECT_DOUBLE_EQ(AppFontSizes::scale(), 1.25);
    // 0.5 is raised to 0.75, a change from 1.25, so it is the second signal after the one for 2.0.
    // The later 0.1 also ends at 0.75 and adds none: the comparison is made on the clamped value,
    // not on the argument.
    AppFontSizes::updateScale(0.5);
    EXPECT_DOUBLE_EQ(AppFontSizes::scale(), 0.75);
    EXPECT_EQ(spy.count(), 2);
    // AND a clamp onto the current value does not notify
    AppFontSizes::updateScale(0.1);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(FontSizesTest, everyTokenPropertyIsItsBaseSizeScaled) {
    // GIVEN the scale 1.1
    AppFontSizes::updateScale(1.1);
    const QList<int> bases = AppFontSizes::tokenBases();
    // The loop below would pass on an empty list, so the size is checked first. A new token size
    // changes this count and also needs its own sN property.
    ASSERT_EQ(bases.size(), 32);
    for (int base : bases) {
        // THEN the QML property sN is scaled(N)
        const QByteArray name = "s" + QByteArray::number(base);
        const QVariant value = AppFontSizes::instance()->property(name.constData());
        // property() gives an invalid QVariant for a name the object lacks, and toInt() would turn
        // that into 0. This check reports a missing property as such instead of as a wrong size.
        ASSERT_TRUE(value.isValid()) << name.constData();
        EXPECT_EQ(value.toInt(), AppFontSizes::scaled(base)) << name.constData();
    }
    EXPECT_EQ(AppFontSizes::s15(), 17);
}

TEST(FontsTest, everyStyleCarriesItsFamilyThenTheCjkFallbackList) {
    const QStringList fallback{"Microsoft YaHei",    "Segoe UI",         "PingFang SC",
                               "Heiti SC",           "Noto Sans CJK SC", "Noto Sans SC",
                               "Source Han Sans SC", "SimHei",           "sans-serif"};
    EXPECT_EQ(AppFonts::fallbackFamilies(), fallback);
    // The kit draws with the same list.
    EXPECT_EQ(tessera::TesseraLocalization::fallbackFamilies(), fallback);
    // The lists are joined without removing duplicates: "sans-serif" stands first and again last,
    // ten entries in all.
    EXPECT_EQ(AppFonts::inter({}).font.families(), QStringList{"sans-serif"} + fallback);
    EXPECT_EQ(AppFonts::cjk(std::nullopt, 14, 1.4).font.families(),
              QStringList{"sans-serif"} + fallback);
    // The serif family comes first, yet the list behind it is unchanged and still ends in
    // "sans-serif".
    EXPECT_EQ(AppFonts::lora(std::nullopt, 16).font.families(), QStringList{"serif"} + fallback);
}

TEST(FontsTest, textStyleFromQmlOptionsTakesEveryKnownKey) {
    // GIVEN options as a QML page passes them
    const QVariantMap options{{"color", QColor(0xFF, 0x00, 0x00)},
                              {"fontSize", 15},
                              {"fontWeight", 600},
                              {"height", 1.5},
                              {"letterSpacing", 0.5},
                              {"decoration", "underline"},
                              {"unknown", 3}};
    // WHEN the style is built
    const AppTextStyle style = AppTokens::instance()->textStyle(options);
    // THEN each option reaches the font or the style
    EXPECT_EQ(style.color, QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(style.font.pixelSize(), 15);
    // The plain number 600 from QML is the OpenType weight that Qt 6 names DemiBold.
    EXPECT_EQ(style.font.weight(), QFont::DemiBold);
    EXPECT_DOUBLE_EQ(style.lineHeight, 1.5);
    EXPECT_DOUBLE_EQ(style.font.letterSpacing(), 0.5);
    EXPECT_TRUE(style.font.underline());
    // The options name no family, so the style falls back to the sans-serif list.
    EXPECT_EQ(style.font.families().constFirst(), QStringLiteral("sans-serif"));
    // AND without options nothing is set but the families
    const AppTextStyle bare = AppTokens::instance()->textStyle(QVariantMap{});
    // An invalid QColor means no colour was given, which differs from black; a line height of 0
    // marks the same for the height.
    EXPECT_FALSE(bare.color.isValid());
    EXPECT_DOUBLE_EQ(bare.lineHeight, 0);
}

TEST(ToneTest, eachToneTakesItsDesignColour) {
    const AppDesignTheme d = AppDesignTheme::dark();
    const struct {
        AppTone tone;
        QColor expected;
    } cases[] = {
        {AppTone::neutral, d.textSecondary}, {AppTone::primary, d.primary},
        {AppTone::success, d.success},       {AppTone::warning, d.warning},
        {AppTone::danger, d.danger},         {AppTone::info, d.info},
    };
    for (const auto& c : cases) {
        // The expected colours are read from the same theme object, so the test fixes which field
        // a tone takes and leaves the colour values free to change. Neutral is the one tone whose
        // field has another name.
        EXPECT_EQ(AppToneColors::foreground(c.tone, d), c.expected) << static_cast<int>(c.tone);
    }
}

TEST(BreakpointsTest, widthClassesAtTheirEdges) {
    const struct {
        double width;
        bool phone, pad, desktop, mobileNav;
    } cases[] = {
        {0, true, false, false, true},     {599, true, false, false, true},
        {600, false, true, false, true},   {899.5, false, true, false, true},
        {900, false, true, false, false},  {1199, false, true, false, false},
        {1200, false, false, true, false},
    };
    // One context serves all rows, so a class kept from the previous width would fail the next
    // row. The row 899.5 shows that the width is compared unrounded: rounded to 900 it would lose
    // mobileNav. That edge lies inside the pad class, which runs from 600 to just below 1200.
    AppResponsiveContext context;
    for (const auto& c : cases) {
        // WHEN the bound width changes THEN the classes follow
        context.setWidth(c.width);
        EXPECT_EQ(context.isPhone(), c.phone) << c.width;
        EXPECT_EQ(context.isPad(), c.pad) << c.width;
        EXPECT_EQ(context.isDesktop(), c.desktop) << c.width;
        EXPECT_EQ(context.isMobileNav(), c.mobileNav) << c.width;
    }
}

TEST(BreakpointsTest, paneWidthsSearchFieldAndPagePadding) {
    const struct {
        double width, masterPane, searchField, vertical;
    } cases[] = {
        {500, 375, 150, 30},  {800, 375, 250, 30},  {899, 398, 250, 30},  {900, 399, 250, 40},
        {1200, 400, 250, 40}, {1201, 500, 250, 40}, {1100, 400, 250, 40}, {2000, 500, 250, 40},
    };
    // The master pane grows with the window, 398 at 899 and 399 at 900, stops at 400, and jumps to
    // 500 only above 1200. So 1200 still gives 400 although it already counts as desktop. The
    // vertical padding changes at 900, the edge of mobileNav.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(rightPaneMasterPaneWidthFor(c.width), c.masterPane) << c.width;
        EXPECT_DOUBLE_EQ(topRightSearchFieldWidthFor(c.width), c.searchField) << c.width;
        EXPECT_EQ(AppLayoutConstants::pagePaddingForWidth(c.width),
                  QMarginsF(20, c.vertical, 20, c.vertical))
            << c.width;
    }
}

}  // namespace
