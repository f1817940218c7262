/*
 * Checks how one design theme turns into the kit's colours, its severity palettes, the toolkit
 * looks and the component looks, without creating a QML engine or a window. A test picks or builds
 * an AppDesignTheme, passes it through a mapping function and compares the result with fields of
 * that same design, so most expectations are roles rather than fixed colours. Two tables drive
 * parameterised tests through member pointers: one for kit colour fields, one for button kinds and
 * states. The component looks are reached in two steps, first TailwindTheme::build and then
 * tesseraComponentThemeFor. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include "app_design_theme.h"
#include "app_tessera_theme.h"
#include "tailwind_theme.h"
#include "tessera_severity_theme.h"
#include "tessera_theme_data.h"

using namespace corvanta;
using tessera::TesseraThemeData;

namespace {

// Takes 0xAARRGGBB. fromRgba keeps the alpha byte, whereas the QColor constructor that takes a
// QRgb ignores it and gives an opaque colour.
QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

// A design whose every colour differs, so that a field taken from the wrong role shows.
AppDesignTheme distinctDesign(bool dark) {
    // Starting from a constant leaves isDark and the primary gradient at their usual values; only
    // the colours listed below are replaced.
    AppDesignTheme d = dark ? AppDesignTheme::dark() : AppDesignTheme::light();
    // The first field, canvas, gets 0xFF000010, surface 0xFF000020, and so on up to shadow at
    // 0xFF000140. The alpha byte stays 0xFF throughout.
    quint32 next = 0xFF000010;
    // The pointers refer to the local d, so the loop writes straight into the result. A colour
    // role missing from this list would keep its preset value, and a mix-up involving it could go
    // unnoticed.
    for (QColor* field : {&d.canvas,        &d.surface,         &d.surfaceElevated,
                          &d.surfaceMuted,  &d.surfaceSelected, &d.navigationBackground,
                          &d.primary,       &d.primaryHover,    &d.primarySoft,
                          &d.primaryBorder, &d.textPrimary,     &d.textSecondary,
                          &d.textMuted,     &d.border,          &d.borderStrong,
                          &d.success,       &d.warning,         &d.danger,
                          &d.info,          &d.shadow}) {
        *field = argb(next);
        // With steps of 0x10 the sixteenth field, success, reaches 0xFF000100. The carry into the
        // green byte does no harm, as the values still differ from one another.
        next += 0x10;
    }
    return d;
}

using KitField = QColor TesseraThemeData::*;
using DesignField = QColor AppDesignTheme::*;

// One row of the mapping table. Member pointers let a single test body read whichever field a row
// names, from a theme that is only built when the test runs.
struct KitMappingCase {
    // Also serves as the test name suffix, so it must be unique in the table and hold only
    // characters GoogleTest accepts in a name.
    const char* kitName;
    KitField kit;
    DesignField light;  // source in a light design
    DesignField dark;   // source in a dark design
};

class KitMappingTest : public ::testing::TestWithParam<KitMappingCase> {};

// Runs a row for both brightnesses, so a role that is right in light and wrong in dark still
// fails. EXPECT rather than ASSERT lets the dark pass run after a light failure.
TEST_P(KitMappingTest, takesTheKitFieldFromItsDesignRole) {
    const KitMappingCase& c = GetParam();
    for (bool dark : {false, true}) {
        // GIVEN a design with distinct colours over the kit's preset of the same brightness
        const AppDesignTheme design = distinctDesign(dark);
        // The preset has the same brightness as the design, which is the pairing the mapping is
        // tested with.
        const TesseraThemeData base = dark ? TesseraThemeData::dark() : TesseraThemeData::light();
        // WHEN mapped THEN the kit field holds the design role of the table
        const TesseraThemeData kit = tesseraThemeForDesign(base, design);
        // The parentheses are needed: .* binds tighter than ?:, so without them the expression
        // would apply design.* to dark alone.
        EXPECT_EQ(kit.*c.kit, design.*(dark ? c.dark : c.light))
            << c.kitName << (dark ? " dark" : " light");
    }
}

// "elevated" is surfaceElevated in a light design and surface in a dark one.
#define ELEVATED &AppDesignTheme::surfaceElevated, &AppDesignTheme::surface
// Expands to two initialisers, filling both the light and the dark source with the same role.
#define SAME(field) &AppDesignTheme::field, &AppDesignTheme::field
// Produces the name and the pointer from one token, so they cannot drift apart: KIT(surfaceA)
// becomes "surfaceA", &TesseraThemeData::surfaceA.
#define KIT(field) #field, &TesseraThemeData::field

// Most rows use one role for both brightnesses. The exceptions are the ELEVATED rows, which expect
// 0xFF000030 in light and 0xFF000020 in dark, and surfaceBorder, which expects border (0xFF0000E0)
// in light and borderStrong (0xFF0000F0) in dark.
INSTANTIATE_TEST_SUITE_P(
    Table, KitMappingTest,
    ::testing::Values(
        KitMappingCase{KIT(primaryColor), SAME(primary)},
        KitMappingCase{KIT(focusRingColor), SAME(primaryBorder)},
        KitMappingCase{KIT(surfaceA), ELEVATED}, KitMappingCase{KIT(surfaceE), ELEVATED},
        KitMappingCase{KIT(surfaceF), ELEVATED}, KitMappingCase{KIT(surface0), ELEVATED},
        KitMappingCase{KIT(surfaceB), SAME(surfaceMuted)},
        KitMappingCase{KIT(surfaceC), SAME(surfaceMuted)},
        KitMappingCase{KIT(surface50), SAME(surfaceMuted)},
        KitMappingCase{KIT(surface100), SAME(surfaceMuted)},
        KitMappingCase{KIT(surfaceD), SAME(borderStrong)},
        KitMappingCase{KIT(surface300), SAME(borderStrong)},
        KitMappingCase{KIT(surface200), SAME(border)},
        KitMappingCase{KIT(surface400), SAME(textMuted)},
        KitMappingCase{KIT(surface500), SAME(textMuted)},
        KitMappingCase{KIT(surface600), SAME(textSecondary)},
        KitMappingCase{KIT(surface700), SAME(textSecondary)},
        KitMappingCase{KIT(surface800), SAME(textPrimary)},
        KitMappingCase{KIT(surface900), SAME(textPrimary)},
        KitMappingCase{KIT(surfaceGround), SAME(canvas)},
        KitMappingCase{KIT(surfaceSection), ELEVATED}, KitMappingCase{KIT(surfaceCard), ELEVATED},
        KitMappingCase{KIT(surfaceOverlay), ELEVATED},
        KitMappingCase{KIT(surfaceBorder), &AppDesignTheme::border, &AppDesignTheme::borderStrong},
        KitMappingCase{KIT(surfaceHover), SAME(surfaceMuted)}),
    [](const auto& info) { return std::string(info.param.kitName); });

#undef ELEVATED
#undef SAME
#undef KIT

// A plain TEST, so it is reported under KitMappingTest, while the table rows appear under
// Table/KitMappingTest. A test filter has to cover both names.
TEST(KitMappingTest, keepsTheBaseTextColoursAndDerivesTheAccentText) {
    const TesseraThemeData base = TesseraThemeData::light();
    AppDesignTheme design = distinctDesign(false);
    // distinctDesign leaves a near-black primary, 0xFF000070. White forces the opposite contrast,
    // so the text on the accent must come out black.
    design.primary = argb(0xFFFFFFFF);
    const TesseraThemeData kit = tesseraThemeForDesign(base, design);
    // The design's textPrimary goes to surface800 and surface900 only; the kit's own text colours
    // have to survive the mapping.
    EXPECT_EQ(kit.textColor, base.textColor);
    EXPECT_EQ(kit.textSecondaryColor, base.textSecondaryColor);
    EXPECT_EQ(kit.primaryColorText, argb(0xFF000000));
}

// Covers both directions of mixing: a light design darkens its accent for hover and active, a dark
// one lightens it.
TEST(SeverityThemeTest, primaryPaletteComesFromTheAccent) {
    const struct {
        const char* name;
        quint32 accent;
        bool dark;
        // Built from the hover colour, not from the accent. For the light case the green channel
        // goes from 0xB9 (185) to 163 on hover, then 163 x 0.9 = 146.7 rounds to 147, which is
        // 0x93.
        quint32 active;
    } cases[] = {
        // hover (12 % towards black) mixed a further 10 % towards black
        {"light", 0xFF10B981, false, 0xFF0D9367},
        // hover (14 % towards white) mixed a further 14 % towards white
        {"dark", 0xFF6366F1, true, 0xFF8C8DF5},
    };
    for (const auto& c : cases) {
        // GIVEN a design with the accent laid in
        const AppDesignTheme base = c.dark ? AppDesignTheme::dark() : AppDesignTheme::light();
        // The accent has to be laid in first, because the active colour is mixed from the
        // primaryHover computed here.
        const AppDesignTheme d = AppDesignTheme::withPrimaryColor(base, argb(c.accent), c.dark);
        // WHEN the severity theme is derived
        const tessera::TesseraSeverityTheme s = TailwindTheme::tesseraSeverityTheme(d);
        // The yardstick for the palettes that must not change, taken at the same brightness as the
        // design.
        const tessera::TesseraSeverityTheme preset =
            c.dark ? tessera::TesseraSeverityTheme::dark() : tessera::TesseraSeverityTheme::light();
        // THEN its primary palette follows the accent
        EXPECT_EQ(s.isDark(), c.dark) << c.name;
        EXPECT_EQ(s.primary.color, d.primary) << c.name;
        EXPECT_EQ(s.primary.hoverColor, d.primaryHover) << c.name;
        // Compared as 8-bit rgba(), because QColor holds 16 bits per channel and a mixed colour
        // may differ from the literal below the 8-bit step.
        EXPECT_EQ(s.primary.activeColor.rgba(), c.active) << c.name;
        EXPECT_EQ(s.primary.ringColor, d.primaryFocusRing()) << c.name;
        EXPECT_EQ(s.primary.contrastColor, d.onPrimary()) << c.name;
        EXPECT_EQ(s.primary.shadowColor, d.primaryShadow()) << c.name;
        EXPECT_EQ(s.primary.gradientTop, d.primaryGradient.startColor) << c.name;
        EXPECT_EQ(s.primary.gradientBottom, d.primaryGradient.endColor) << c.name;
        // AND every other severity keeps the preset's palette
        tessera::TesseraSeverityTheme rest = s;
        // With the one palette that may differ put back, a single comparison covers the remaining
        // severities.
        rest.primary = preset.primary;
        EXPECT_EQ(rest, preset) << c.name;
    }
}

// Background and elevation are decided separately: with hovered and pressed both set, the
// background follows hover and the elevation follows the press, dropping to 1. Disabled overrides
// hover and the raised flag alike, giving border and 0.
TEST(ToolkitThemeTest, filledButtonFollowsItsState) {
    const AppDesignTheme d = AppDesignTheme::light();
    const struct {
        const char* name;
        // Rows name only the flags they set and the others keep their defaults. Designated
        // initialisers must follow the declaration order of the struct.
        AppWidgetStates states;
        // Matters at rest, where it lifts the elevation from 3 to 4.
        bool elevated;
        QColor background;
        double elevation;
    } cases[] = {
        {"rest", {}, false, d.primary, 3},
        {"restRaised", {}, true, d.primary, 4},
        {"hovered", {.hovered = true}, false, d.primaryHover, 6},
        {"pressed", {.pressed = true}, false, d.primary, 1},
        {"hoveredAndPressed", {.hovered = true, .pressed = true}, false, d.primaryHover, 1},
        {"disabled", {.disabled = true, .hovered = true}, true, d.border, 0},
    };
    for (const auto& c : cases) {
        const AppButtonLook look = TailwindTheme::filledButtonStyle(d, c.states, c.elevated);
        EXPECT_EQ(look.background, c.background) << c.name;
        EXPECT_DOUBLE_EQ(look.elevation, c.elevation) << c.name;
        // The text stays white in the disabled row too, although its background is no longer the
        // primary.
        EXPECT_EQ(look.foreground, argb(0xFFFFFFFF)) << c.name;
    }
}

// Pressed, hovered and focused overlays have the distinct alphas 31, 13 and 23, so the alpha alone
// tells which state won.
TEST(ToolkitThemeTest, outlinedSideAndOverlayFollowTheState) {
    const AppDesignTheme d = AppDesignTheme::light();
    EXPECT_EQ(TailwindTheme::outlinedButtonStyle(d, {}).side, d.primaryBorder);
    EXPECT_EQ(TailwindTheme::outlinedButtonStyle(d, {.hovered = true}).side, d.primary);
    // The overlay: pressed, else hovered, else focused, else transparent.
    EXPECT_EQ(TailwindTheme::interactionOverlay(d, {.hovered = true, .pressed = true}).alpha(), 31);
    // 13 instead of 23 shows that hover takes precedence over focus when both are set.
    EXPECT_EQ(TailwindTheme::interactionOverlay(d, {.hovered = true, .focused = true}).alpha(), 13);
    EXPECT_EQ(TailwindTheme::interactionOverlay(d, {.focused = true}).alpha(), 23);
    EXPECT_EQ(TailwindTheme::interactionOverlay(d, {}).alpha(), 0);
}

TEST(ToolkitThemeTest, navigationUsesSurfaceOnlyWhenDark) {
    EXPECT_EQ(TailwindTheme::navigationBackground(AppDesignTheme::dark()),
              AppDesignTheme::dark().surface);
    EXPECT_EQ(TailwindTheme::navigationBackground(AppDesignTheme::light()),
              AppDesignTheme::light().navigationBackground);
}

// Uses distinctDesign so that textPrimary, textSecondary and textMuted cannot be confused with one
// another.
TEST(ToolkitThemeTest, textRolesHaveTheirSizeWeightColourAndLineHeight) {
    const AppDesignTheme d = distinctDesign(false);
    const AppTextTheme t = TailwindTheme::textTheme(d);
    const struct {
        // Points into the local t, which therefore has to outlive the table.
        const AppTextStyle* style;
        int size, weight;
        QColor color;
        // Only the three body roles carry a line height; headings and labels expect 0.
        double height;
    } roles[] = {
        {&t.displayLarge, 48, 700, d.textPrimary, 0},
        {&t.displayMedium, 40, 700, d.textPrimary, 0},
        {&t.displaySmall, 34, 700, d.textPrimary, 0},
        {&t.headlineLarge, 30, 700, d.textPrimary, 0},
        {&t.headlineMedium, 26, 700, d.textPrimary, 0},
        {&t.headlineSmall, 22, 700, d.textPrimary, 0},
        {&t.titleLarge, 20, 700, d.textPrimary, 0},
        {&t.titleMedium, 16, 700, d.textPrimary, 0},
        {&t.titleSmall, 14, 700, d.textPrimary, 0},
        {&t.bodyLarge, 16, 400, d.textSecondary, 1.5},
        {&t.bodyMedium, 14, 400, d.textSecondary, 1.45},
        {&t.bodySmall, 12, 400, d.textMuted, 1.4},
        {&t.labelLarge, 14, 700, d.textSecondary, 0},
        {&t.labelMedium, 12, 600, d.textSecondary, 0},
        {&t.labelSmall, 11, 600, d.textMuted, 0},
    };
    // Ties the table to the theme: a role added to roles() without a row here fails at once
    // instead of going unchecked.
    ASSERT_EQ(t.roles().size(), 15);
    int index = 0;
    for (const auto& r : roles) {
        // pixelSize() returns -1 for a font that was sized in points, so this also proves the size
        // was set in pixels.
        EXPECT_EQ(r.style->font.pixelSize(), r.size) << index;
        // Qt 6 weights run from 1 to 1000, with 400 as normal and 700 as bold.
        EXPECT_EQ(r.style->font.weight(), r.weight) << index;
        EXPECT_EQ(r.style->color, r.color) << index;
        EXPECT_DOUBLE_EQ(r.style->lineHeight, r.height) << index;
        // The generic family leads the list and nine further names follow it as fallbacks.
        EXPECT_EQ(r.style->font.families().constFirst(), QStringLiteral("sans-serif")) << index;
        EXPECT_EQ(r.style->font.families().size(), 10) << index;
        // Ligatures off: Qt 6.4 has no per-feature switch, so shaping that a script does not
        // need is off.
        EXPECT_TRUE(r.style->font.styleStrategy() & QFont::PreferNoShaping) << index;
        ++index;
    }
}

TEST(ToolkitThemeTest, buildCarriesTheDesignAndTheThemeWideColours) {
    const AppDesignTheme dark = AppDesignTheme::dark();
    const AppToolkitTheme t = TailwindTheme::build(dark);
    EXPECT_TRUE(t.dark);
    EXPECT_EQ(t.design, dark);
    // Follows the same rule as the elevated kit surfaces: surface when dark, surfaceElevated when
    // light.
    EXPECT_EQ(t.card, dark.surface);
    EXPECT_EQ(TailwindTheme::build(AppDesignTheme::light()).card,
              AppDesignTheme::light().surfaceElevated);
    EXPECT_EQ(t.colorScheme.secondary, dark.primaryHover);
    EXPECT_EQ(t.colorScheme.outlineVariant, dark.borderStrong);
    EXPECT_EQ(t.disabled.alpha(), 122);
    // The toolkit theme must carry the same severity theme as a direct derivation from the design.
    EXPECT_EQ(t.severity, TailwindTheme::tesseraSeverityTheme(dark));
}

// The looks the kit's buttons take, per kind and state, from the toolkit theme installed.
struct KitButtonCase {
    const char* name;
    tessera::TesseraComponentTheme::ButtonKind kind;
    bool dark;
    AppWidgetStates states;
    // A role instead of a colour, since the row does not hold a design; the test resolves it on
    // the light or dark constant chosen by the dark flag.
    QColor AppDesignTheme::*background;
    double elevation;
    QColor AppDesignTheme::*side;  // nullptr: no side
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KitButtonCase. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const KitButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class KitButtonLookTest : public ::testing::TestWithParam<KitButtonCase> {};

TEST_P(KitButtonLookTest, kitLookIsTheToolkitLookOfTheState) {
    const KitButtonCase c = GetParam();
    const AppDesignTheme d = c.dark ? AppDesignTheme::dark() : AppDesignTheme::light();
    const tessera::TesseraComponentTheme kit = tesseraComponentThemeFor(TailwindTheme::build(d));
    // Four positional flags in the order disabled, hovered, pressed, focused. Swapping two of them
    // would still compile and select another state's look.
    const tessera::TesseraButtonLook look = kit.button(c.kind).look(
        c.states.disabled, c.states.hovered, c.states.pressed, c.states.focused);
    EXPECT_EQ(look.background, d.*c.background);
    EXPECT_DOUBLE_EQ(look.elevation, c.elevation);
    // Expected for all kinds in the table, filled and outlined alike, and also for the disabled
    // row.
    EXPECT_EQ(look.overlay, TailwindTheme::interactionOverlay(d, c.states));
    if (c.side) {
        EXPECT_EQ(look.side, d.*c.side);
        EXPECT_DOUBLE_EQ(look.sideWidth, 1.3);
    } else {
        // A kind without a side leaves a default-constructed QColor, which is invalid; a
        // transparent colour would be valid and fail here.
        EXPECT_FALSE(look.side.isValid());
    }
    EXPECT_DOUBLE_EQ(look.radius, 12);
}

using Kind = tessera::TesseraComponentTheme::ButtonKind;
// The outlined background is surfaceElevated in the dark row as well, unlike cards and elevated
// kit surfaces, which switch to surface. Row names become test names and must stay unique.
INSTANTIATE_TEST_SUITE_P(
    States, KitButtonLookTest,
    ::testing::Values(
        KitButtonCase{"filledRest", Kind::Filled, false, {}, &AppDesignTheme::primary, 3, nullptr},
        KitButtonCase{"filledHovered", Kind::Filled, false, {.hovered = true},
                      &AppDesignTheme::primaryHover, 6, nullptr},
        KitButtonCase{"filledPressed", Kind::Filled, false, {.hovered = true, .pressed = true},
                      &AppDesignTheme::primaryHover, 1, nullptr},
        KitButtonCase{"filledDisabled", Kind::Filled, true, {.disabled = true, .hovered = true},
                      &AppDesignTheme::border, 0, nullptr},
        KitButtonCase{"raisedRest", Kind::Raised, false, {}, &AppDesignTheme::primary, 4, nullptr},
        KitButtonCase{"outlinedRest", Kind::Outlined, false, {}, &AppDesignTheme::surfaceElevated,
                      1, &AppDesignTheme::primaryBorder},
        KitButtonCase{"outlinedHovered", Kind::Outlined, true, {.hovered = true},
                      &AppDesignTheme::surfaceElevated, 3, &AppDesignTheme::primary},
        KitButtonCase{"iconHovered", Kind::Icon, false, {.hovered = true},
                      &AppDesignTheme::surfaceMuted, 3, nullptr}),
    [](const ::testing::TestParamInfo<KitButtonCase>& info) { return info.param.name; });

TEST(KitComponentThemeTest, standardComponentLooksReachTheKitStructure) {
    for (const bool dark : {false, true}) {
        // Adds the current brightness to failure messages, which would otherwise look the same for
        // both passes.
        SCOPED_TRACE(dark);
        const AppDesignTheme d = dark ? AppDesignTheme::dark() : AppDesignTheme::light();
        const tessera::TesseraComponentTheme k = tesseraComponentThemeFor(TailwindTheme::build(d));
        // In dark mode the navigation bar and rail use surface, in light mode
        // navigationBackground.
        const QColor navigation = dark ? d.surface : d.navigationBackground;
        EXPECT_EQ(k.navigationBarBackground, navigation);
        EXPECT_EQ(k.navigationRailBackground, navigation);
        EXPECT_EQ(k.selectionColor, color_math::withAlpha(d.primary, 0.2));
        EXPECT_EQ(k.cursorColor, d.primary);
        // Tooltips invert the usual pairing: the text colour becomes the background and the
        // surface colour the text.
        EXPECT_EQ(k.tooltipBackground, d.textPrimary);
        EXPECT_EQ(k.tooltipTextColor, d.surface);
        EXPECT_DOUBLE_EQ(k.tooltipRadius, 8);
        EXPECT_DOUBLE_EQ(k.tooltipTextSize, 12);
        EXPECT_DOUBLE_EQ(k.scrollbarThickness, 6);
        EXPECT_EQ(k.scrollbarThumb, d.primary);
        // Only the transparency is fixed; the track's red, green and blue values are left open.
        EXPECT_EQ(k.scrollbarTrack.alpha(), 0);
        EXPECT_EQ(k.progressColor, d.primary);
        EXPECT_EQ(k.progressTrack, d.primarySoft);
        EXPECT_EQ(k.dataTableHeadingBackground, d.surfaceMuted);
        EXPECT_EQ(k.dataTableHeadingTextColor, d.textSecondary);
        EXPECT_EQ(k.dataTableHeadingWeight, 700);
        EXPECT_EQ(k.dataTableSelectedRowColor, d.surfaceSelected);
        EXPECT_EQ(k.dataTableRowColor, d.surfaceElevated);
        EXPECT_EQ(k.dataTableBorder, d.border);
        EXPECT_DOUBLE_EQ(k.dataTableRadius, 16);
        // Every state of every kind is there.
        for (const Kind kind : {Kind::Filled, Kind::Raised, Kind::Outlined, Kind::Text, Kind::Icon}) {
            EXPECT_FALSE(k.button(kind).isEmpty());
        }
        // The counterpart to the loop above: a lookup that returned some filled-in set for any
        // kind would pass the loop but fail here.
        EXPECT_TRUE(k.button(Kind::None).isEmpty());
    }
}

}  // namespace
