#include <gtest/gtest.h>

#include <limits>

#include "p_button_base.h"
#include "p_button_group.h"
#include "p_button_logic.h"
#include "p_button_style.h"
#include "tessera_colors.h"
#include "tessera_theme_data.h"

namespace {

using namespace tessera;
using namespace tessera::PButtonLogic;

constexpr double kInf = std::numeric_limits<double>::infinity();

ButtonStates state(const char* name) {
    const QByteArray n(name);
    return {n.contains("disabled"), n.contains("hover"), n.contains("press"), n.contains("focus")};
}

// GIVEN a look, severity, state and brightness WHEN colours resolve THEN background, foreground
// and border follow the first matching rule.
TEST(PButtonColors, ResolveByLookSeverityStateAndBrightness) {
    const TesseraSeverityTheme light = TesseraSeverityTheme::light();
    const TesseraSeverityTheme dark = TesseraSeverityTheme::dark();
    const QColor slate = argb(0xFF64748B);
    const QColor slateDark = argb(0xFF94A3B8);
    const QColor primary = light.primary.color;
    struct Case {
        const char* what;
        const TesseraSeverityTheme& theme;
        PSeverity::Value severity;
        ButtonLook look;
        bool raised;
        const char* states;
        QColor background, foreground, border;
    };
    const Case cases[] = {
        {"filled rest", light, PSeverity::Primary, ButtonLook::Filled, false, "", primary,
         light.primary.contrastColor, primary},
        {"filled hover", light, PSeverity::Primary, ButtonLook::Filled, false, "hover",
         light.primary.hoverColor, light.primary.contrastColor, light.primary.hoverColor},
        {"filled press beats hover", light, PSeverity::Primary, ButtonLook::Filled, false,
         "hover press", light.primary.activeColor, light.primary.contrastColor,
         light.primary.activeColor},
        {"filled disabled stays on base", light, PSeverity::Danger, ButtonLook::Filled, false,
         "disabled hover press", light.danger.color, light.danger.contrastColor,
         light.danger.color},
        {"filled focus has no colour change", light, PSeverity::Primary, ButtonLook::Filled, false,
         "focus", primary, light.primary.contrastColor, primary},
        {"secondary filled uses its palette", light, PSeverity::Secondary, ButtonLook::Filled,
         false, "", light.secondary.color, light.secondary.contrastColor, light.secondary.color},
        {"secondary text is slate in light", light, PSeverity::Secondary, ButtonLook::Text, false,
         "", Qt::transparent, slate, Qt::transparent},
        {"secondary text is light slate in dark", dark, PSeverity::Secondary, ButtonLook::Text,
         false, "", Qt::transparent, slateDark, Qt::transparent},
        {"text hover light", light, PSeverity::Primary, ButtonLook::Text, false, "hover",
         withAlpha(primary, 0.08), primary, Qt::transparent},
        {"text hover dark", dark, PSeverity::Primary, ButtonLook::Text, false, "hover",
         withAlpha(dark.primary.color, 0.04), dark.primary.color, Qt::transparent},
        {"text press", light, PSeverity::Primary, ButtonLook::Text, false, "press hover",
         withAlpha(primary, 0.16), primary, Qt::transparent},
        {"text disabled ignores press", light, PSeverity::Primary, ButtonLook::Text, false,
         "disabled press", Qt::transparent, primary, Qt::transparent},
        {"raised text rests on the surface", light, PSeverity::Primary, ButtonLook::Text, true, "",
         light.surfaceColor, primary, Qt::transparent},
        {"outlined border is the foreground", light, PSeverity::Success, ButtonLook::Outlined,
         false, "", Qt::transparent, light.success.color, light.success.color},
        {"soft light ignores hover", light, PSeverity::Danger, ButtonLook::Soft, false,
         "hover press", TesseraColors::severitySoftColor("danger"),
         TesseraColors::severityColor("danger"), Qt::transparent},
        {"soft dark", dark, PSeverity::Info, ButtonLook::Soft, false, "",
         TesseraColors::severityDarkSoftColor("info"), TesseraColors::severityDarkColor("info"),
         Qt::transparent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ButtonColors colors =
            resolveColors(c.theme, c.severity, c.look, c.raised, true, state(c.states));
        EXPECT_EQ(colors.background, c.background);
        EXPECT_EQ(colors.foreground, c.foreground);
        EXPECT_EQ(colors.border, c.border);
    }
    // The secondary filled button of the light preset is white with dark text.
    EXPECT_EQ(light.secondary.color, argb(0xFFFFFFFF));
}

// GIVEN a raised text button pressed WHEN its fill resolves THEN the tint is blended over the
// surface, opaque, and no gradient paints; a style background or builder replaces the fill.
TEST(PButtonColors, FillBlendsRaisedTintAndYieldsToStyle) {
    const TesseraSeverityTheme light = TesseraSeverityTheme::light();
    const ButtonColors pressedText =
        resolveColors(light, PSeverity::Primary, ButtonLook::Text, true, true, state("press"));
    const ButtonFill blended =
        resolveFill(pressedText, ButtonLook::Text, true, Qt::white, {}, false);
    EXPECT_EQ(blended.color.alpha(), 255);
    EXPECT_FALSE(blended.gradient);

    const ButtonColors filled =
        resolveColors(light, PSeverity::Primary, ButtonLook::Filled, false, true, state(""));
    EXPECT_EQ(resolveFill(filled, ButtonLook::Filled, false, Qt::white, {}, false).gradient,
              light.primary.hasGradient);
    const ButtonFill styled =
        resolveFill(filled, ButtonLook::Filled, false, Qt::white, QColor(Qt::red), false);
    EXPECT_EQ(styled.color, QColor(Qt::red));
    EXPECT_FALSE(styled.gradient);
    const ButtonFill built = resolveFill(filled, ButtonLook::Filled, false, Qt::white, {}, true);
    EXPECT_EQ(built.color.alpha(), 0);
    EXPECT_FALSE(built.gradient);

    // A filled button's border takes the style's background; looks with their own border keep it.
    EXPECT_EQ(resolveBorder(filled, ButtonLook::Filled, {}, {}, QColor(Qt::red)).color,
              QColor(Qt::red));
    EXPECT_EQ(resolveBorder(filled, ButtonLook::Soft, {}, {}, QColor(Qt::red)).color,
              filled.border);
    EXPECT_DOUBLE_EQ(
        resolveBorder(filled, ButtonLook::Filled, BorderSide{Qt::blue, 2}, {}, {}).width, 2);
}

// GIVEN a radius and group position WHEN corners and sides resolve THEN inner corners are
// square, middle and last drop the left side, and an icon-only rounded button outside a group
// is a circle.
TEST(PButtonShape, CornersAndBordersByGroupPosition) {
    using P = PButtonGroupPosition::Value;
    struct Case {
        std::optional<P> position;
        bool iconOnly, rounded;
        double maxHeight;
        CornerRadii radii;
        bool leftSide;
    };
    const Case cases[] = {
        {std::nullopt, false, false, kInf, {8, 8, 8, 8}, true},
        {PButtonGroupPosition::Only, false, false, kInf, {8, 8, 8, 8}, true},
        {PButtonGroupPosition::First, false, false, kInf, {8, 0, 0, 8}, true},
        {PButtonGroupPosition::Middle, false, false, kInf, {0, 0, 0, 0}, false},
        {PButtonGroupPosition::Last, false, false, kInf, {0, 8, 8, 0}, false},
        {std::nullopt, true, true, kInf, {17.5, 17.5, 17.5, 17.5}, true},
        {std::nullopt, true, true, 60, {30, 30, 30, 30}, true},
        {PButtonGroupPosition::First, true, true, kInf, {8, 0, 0, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position ? int(*c.position) : -1);
        EXPECT_EQ(cornerRadii(8, c.position, c.iconOnly, c.rounded, c.maxHeight, 35), c.radii);
        EXPECT_EQ(borderSides(c.position).left, c.leftSide);
    }
    EXPECT_DOUBLE_EQ(baseRadius(ShapeKind::None, 0, true), 100);
    EXPECT_DOUBLE_EQ(baseRadius(ShapeKind::None, 0, false), 8);
    EXPECT_DOUBLE_EQ(baseRadius(ShapeKind::Circle, 0, false), 100);
    EXPECT_DOUBLE_EQ(baseRadius(ShapeKind::RoundedRectangle, 12, true), 12);
}

// GIVEN a size and content WHEN padding and limits resolve THEN they follow the size table,
// the icon side gets one unit less, and medium equals normal.
TEST(PButtonMetrics, PaddingAndMinimaBySize) {
    struct Case {
        PSize::Value size;
        bool iconOnly, hasIcon, hasLabel;
        PIconPos::Value pos;
        QMarginsF padding;
        double minWidth, minHeight, iconSize;
    };
    const Case cases[] = {
        {PSize::Small, false, false, true, PIconPos::Left, {11, 4, 11, 4}, 0, 30, 16},
        {PSize::Normal, false, true, true, PIconPos::Left, {14, 6, 16, 6}, 0, 35, 18},
        {PSize::Medium, false, true, true, PIconPos::Right, {16, 6, 14, 6}, 0, 35, 18},
        {PSize::Large, false, true, true, PIconPos::Top, {18, 8, 18, 8}, 0, 40, 20},
        {PSize::Normal, true, true, false, PIconPos::Left, {0, 0, 0, 0}, 35, 35, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.size));
        const ButtonDimensions dims = ButtonDimensions::of(c.size);
        EXPECT_EQ(defaultPadding(dims, c.iconOnly, c.hasIcon, c.hasLabel, c.pos), c.padding);
        const ButtonConstraints box = resolveConstraints(dims, c.iconOnly, {});
        EXPECT_DOUBLE_EQ(box.minWidth, c.minWidth);
        EXPECT_DOUBLE_EQ(box.minHeight, c.minHeight);
        EXPECT_TRUE(std::isinf(box.maxWidth));
        EXPECT_DOUBLE_EQ(effectiveIconSize(std::nullopt, dims, c.iconOnly), c.iconSize);
    }
    EXPECT_EQ(ButtonDimensions::of(PSize::Medium), ButtonDimensions::of(PSize::Normal));
}

// GIVEN fixed, minimum and maximum sizes from style and constraints WHEN limits resolve THEN the
// fixed size wins, the style's minimum beats the constraints', and minima clamp to maxima.
TEST(PButtonMetrics, ConstraintPrecedence) {
    const ButtonDimensions dims = ButtonDimensions::of(PSize::Normal);
    struct Case {
        const char* what;
        SizeLimits limits;
        ButtonConstraints expected;
    };
    const Case cases[] = {
        {"fixed wins", {QSizeF(32, 32), QSizeF(50, 50), QSizeF(80, 80), {}, {}}, {32, 32, 32, 32}},
        {"fixed open width keeps the default",
         {QSizeF(kInf, 60), {}, {}, {}, {}},
         {0, 60, kInf, 60}},
        {"style minimum beats constraints",
         {{}, QSizeF(70, kInf), {}, QSizeF(90, 90), {}},
         {70, 35, kInf, kInf}},
        {"constraints minimum", {{}, {}, {}, QSizeF(90, 50), {}}, {90, 50, kInf, kInf}},
        {"minimum clamps to maximum",
         {{}, {}, QSizeF(40, 20), QSizeF(90, 50), {}},
         {40, 20, 40, 20}},
        {"style maximum beats constraints",
         {{}, {}, QSizeF(100, kInf), {}, QSizeF(10, 10)},
         {0, 35, 100, kInf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resolveConstraints(dims, false, c.limits), c.expected);
    }
    EXPECT_TRUE(fullWidth(false, false, 0));
    EXPECT_TRUE(fullWidth(false, true, kInf));
    EXPECT_FALSE(fullWidth(false, true, 0));
}

// GIVEN looks, elevations and focus WHEN shadows resolve THEN raised or elevated buttons cast
// the shadow colour, plain filled ones the ambient one, elevation 0 none; contrast has no ring.
TEST(PButtonShadows, ElevationAmbientAndFocusRing) {
    const QColor coloured(10, 20, 30, 100);
    const QColor ambient(1, 2, 3, 15);
    struct Case {
        const char* what;
        bool raised;
        std::optional<double> elevation;
        ButtonLook look;
        QColor shadow;
        double fillAlpha;
        bool visible;
        QColor colour;
    };
    const Case cases[] = {
        {"raised", true, std::nullopt, ButtonLook::Text, coloured, 0, true, coloured},
        {"style elevation", false, 2.0, ButtonLook::Filled, coloured, 1, true, coloured},
        {"filled ambient", false, std::nullopt, ButtonLook::Filled, coloured, 1, true, ambient},
        {"style elevation 0", false, 0.0, ButtonLook::Filled, coloured, 1, false, {}},
        {"transparent shadow",
         false,
         std::nullopt,
         ButtonLook::Filled,
         Qt::transparent,
         1,
         false,
         {}},
        {"clear fill", false, std::nullopt, ButtonLook::Filled, coloured, 0, false, {}},
        {"outlined", false, std::nullopt, ButtonLook::Outlined, coloured, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ButtonShadow s =
            elevationShadow(c.raised, c.elevation, c.look, c.shadow, ambient, c.fillAlpha, false);
        EXPECT_EQ(s.visible, c.visible);
        if (c.visible) {
            EXPECT_EQ(s.color, c.colour);
        }
    }
    EXPECT_TRUE(showsFocusRing(true, false, PSeverity::Primary));
    EXPECT_FALSE(showsFocusRing(true, false, PSeverity::Contrast));
    EXPECT_FALSE(showsFocusRing(true, true, PSeverity::Primary));
}

// GIVEN tooltip, label and icon-only flag WHEN the tooltip resolves THEN a label shows only for
// the icon-only flag, never for a button icon-only by lacking a label.
TEST(PButtonText, TooltipRule) {
    struct Case {
        const char* tooltip;
        const char* label;
        bool iconOnlyFlag;
        const char* expected;
    };
    const Case cases[] = {
        {"", "Cancel", false, ""},
        {"", "Cancel", true, "Cancel"},
        {"Close", "", false, "Close"},
        {"Close", "Cancel", true, "Close"},
        {"", "", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tooltipText(c.tooltip, c.label, c.iconOnlyFlag), QString(c.expected))
            << c.tooltip << "/" << c.label;
    }
    EXPECT_TRUE(isIconOnly(false, false, false, true, false));
    EXPECT_TRUE(isIconOnly(false, false, false, false, true));
    EXPECT_FALSE(isIconOnly(false, false, false, false, false));
    EXPECT_FALSE(isIconOnly(false, true, false, true, false));
    EXPECT_EQ(effectiveIconPos(PIconPos::Top, IconAlignment::End), PIconPos::Right);
}

// GIVEN a number of children WHEN positions are given THEN one is only, two are first/last,
// and the outer radius is 32 only behind a rounded first button.
TEST(PButtonGroup, PositionsAndOuterRadius) {
    using P = PButtonGroupPosition::Value;
    EXPECT_EQ(PButtonGroupRow::positionFor(0, 1), P::Only);
    EXPECT_EQ(PButtonGroupRow::positionFor(0, 2), P::First);
    EXPECT_EQ(PButtonGroupRow::positionFor(1, 2), P::Last);
    EXPECT_EQ(PButtonGroupRow::positionFor(1, 3), P::Middle);

    PButtonGroupRow empty;
    EXPECT_DOUBLE_EQ(empty.outerRadius(), 6);
    PButtonGroupRow row;
    PButtonBase rounded(&row);
    PButtonBase square(&row);
    rounded.setRounded(true);
    EXPECT_DOUBLE_EQ(row.outerRadius(), 32);
    EXPECT_EQ(PButtonGroupScope::maybeOf(&square), P::Last);
    EXPECT_FALSE(PButtonGroupScope::maybeOf(&row).has_value());

    // A scope between wins over the row above it.
    PButtonGroupScope scope(&row);
    scope.setPosition(P::Middle);
    PButtonBase inner(&scope);
    EXPECT_EQ(PButtonGroupScope::maybeOf(&inner), P::Middle);
}

// GIVEN a style, an own foreground colour and a palette WHEN the button resolves THEN the
// style wins, then foregroundColor; a disabled styled button keeps full opacity and takes the
// style's disabled colours.
TEST(PButtonStyling, StyleWinsPerState) {
    PButtonBase button;
    button.setLabel("Go");
    button.setForegroundColor(Qt::green);
    EXPECT_EQ(button.foreground(), QColor(Qt::green));

    PButtonStyle style;
    style.setProperty("foregroundColor", QColor(Qt::red));
    style.setProperty("disabledForegroundColor", QColor(Qt::gray));
    style.setProperty("backgroundColor", QColor(Qt::white));
    style.setProperty("padding", 3);
    button.setStyle(&style);
    EXPECT_EQ(button.foreground(), QColor(Qt::red));
    EXPECT_EQ(button.fillColor(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(button.paddingLeft(), 3);

    button.setDisabled(true);
    EXPECT_EQ(button.foreground(), QColor(Qt::gray));
    EXPECT_DOUBLE_EQ(button.contentOpacity(), 1.0);
    button.setStyle(nullptr);
    EXPECT_DOUBLE_EQ(button.contentOpacity(), 0.6);

    std::unique_ptr<PButtonStyle> built(
        PButtonStyle::styleFrom({{"elevation", 0.0}, {"shadowColor", QColor(Qt::transparent)}}));
    const PButtonStyleValues values = built->resolve({});
    EXPECT_EQ(values.elevation, 0.0);
    EXPECT_EQ(values.shadowColor, QColor(Qt::transparent));
}

}  // namespace
