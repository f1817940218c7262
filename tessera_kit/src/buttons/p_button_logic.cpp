/*
 * Turns a button's flags, severity, style overrides and interaction state into concrete colours,
 * radii, paddings, size limits and shadows. The functions keep no state between calls, so a caller
 * chains them by handing results on. lookOf and statesOf produce the look and states that
 * resolveColors takes, and its ButtonColors are then the input of resolveFill and resolveBorder.
 * ButtonDimensions::of supplies the metrics from which padding, constraints and icon size are
 * derived. Where a style override is accepted as an optional, an empty one means that the button's
 * own value holds.
 */
#include "p_button_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit_qml_helpers.h"
#include "tessera_colors.h"
#include "tessera_theme_data.h"

namespace tessera {

// The braces fill the fields by position: font size, horizontal padding, vertical padding, height,
// gap. Reordering the struct's fields would silently swap metrics here.
ButtonDimensions ButtonDimensions::of(PSize::Value size) {
    switch (size) {
        case PSize::Small:
            return {12, 11, 4, 30, 6};
        case PSize::Large:
            return {16, 18, 8, 40, 8};
        case PSize::Normal:
        case PSize::Medium:
            break;
    }
    return {14, 15, 6, 35, 8};
}

namespace PButtonLogic {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool isFinite(double v) {
    return std::isfinite(v);
}

}  // namespace

// The tessera:: qualifier is required: an unqualified call would find this function itself and
// recurse without end.
QColor withAlpha(const QColor& color, double alpha) {
    return tessera::withAlpha(color, alpha);
}

ButtonLook lookOf(bool text, bool outlined, bool soft) {
    if (soft) {
        return ButtonLook::Soft;
    }
    if (outlined) {
        return ButtonLook::Outlined;
    }
    return text ? ButtonLook::Text : ButtonLook::Filled;
}

bool isDisabled(bool disabled, bool loading) {
    return disabled || loading;
}

// The flag wins even when a label or child exists. Without it, a button that is loading and has no
// label, child or icon still counts as icon-only, while a wholly empty one that isn't loading does
// not.
bool isIconOnly(bool iconOnlyFlag, bool hasChild, bool hasLabel, bool hasIcon, bool loading) {
    if (iconOnlyFlag) {
        return true;
    }
    return !hasChild && !hasLabel && (hasIcon || loading);
}

// Hover is masked here, so later users of the states don't see it when hoverEffect is off. Pressed
// and focused pass through even for a disabled button, so each reader has to check disabled
// itself.
ButtonStates statesOf(bool disabled, bool hoverEffect, bool hovered, bool pressed, bool focused) {
    return {disabled, hoverEffect && hovered, pressed, focused};
}

ButtonColors resolveColors(const TesseraSeverityTheme& theme, PSeverity::Value severity,
                           ButtonLook look, bool raised, bool hoverEffect,
                           const ButtonStates& states) {
    const bool dark = theme.isDark();
    const QString name = severityName(severity);
    const SeverityPalette& palette = theme.palette(severity);
    const bool enabled = !states.disabled;
    ButtonColors c;
    switch (look) {
        // The soft look depends only on severity and the dark theme: hover, press, disabled and
        // raised leave it unchanged.
        case ButtonLook::Soft:
            c.background = dark ? TesseraColors::severityDarkSoftColor(name)
                                : TesseraColors::severitySoftColor(name);
            c.foreground =
                dark ? TesseraColors::severityDarkColor(name) : TesseraColors::severityColor(name);
            c.border = Qt::transparent;
            c.shadow = Qt::transparent;
            return c;
        case ButtonLook::Text:
        case ButtonLook::Outlined:
            if (severity == PSeverity::Secondary) {
                c.foreground = argb(dark ? 0xFF94A3B8 : 0xFF64748B);
            } else {
                c.foreground = palette.color;
            }
            c.background = raised ? theme.surfaceColor : QColor(Qt::transparent);
            // Pressed is tested before hovered because a pressed button is usually hovered too.
            // Either tint replaces the surface colour set for a raised button, leaving a
            // translucent background that resolveFill blends back onto the surface.
            if (states.pressed && enabled) {
                c.background = withAlpha(c.foreground, 0.16);
            } else if (states.hovered && hoverEffect && enabled) {
                c.background = withAlpha(c.foreground, dark ? 0.04 : 0.08);
            }
            c.shadow = withAlpha(QColor(17, 24, 39), 0.06);
            c.border = look == ButtonLook::Outlined ? c.foreground : QColor(Qt::transparent);
            return c;
        case ButtonLook::Filled:
            break;
    }
    if (states.pressed && enabled) {
        c.background = palette.activeColor;
    } else if (states.hovered && hoverEffect && enabled) {
        c.background = palette.hoverColor;
    } else {
        c.background = palette.color;
    }
    c.hasGradient = palette.hasGradient;
    c.gradientTop = palette.gradientTop;
    c.gradientBottom = palette.gradientBottom;
    c.shadow = palette.shadowColor;
    c.foreground = palette.contrastColor;
    // The border copies the background already chosen for the state, so it follows hover and press
    // and shows no separate outline.
    c.border = c.background;
    return c;
}

QColor inkHoverColor(ButtonLook look, bool hoverEffect, bool disabled, bool dark,
                     const QColor& foreground) {
    if (look == ButtonLook::Text && hoverEffect && !disabled) {
        return withAlpha(foreground, dark ? 0.06 : 0.08);
    }
    return Qt::transparent;
}

ButtonFill resolveFill(const ButtonColors& colors, ButtonLook look, bool raised,
                       const QColor& surfaceColor, const std::optional<QColor>& styleBackground,
                       bool hasBackgroundBuilder) {
    const bool raisedFlat = raised && (look == ButtonLook::Text || look == ButtonLook::Outlined);
    // A background builder outranks even an explicit style background: the fill turns transparent
    // and the gradient is dropped so that neither covers what the builder draws.
    if (hasBackgroundBuilder) {
        return {Qt::transparent, false};
    }
    // A style background also switches the gradient off, since PButtonSurface paints a visible
    // gradient in place of the fill and would hide the override.
    if (styleBackground) {
        return {*styleBackground, false};
    }
    QColor fill = colors.background;
    if (raisedFlat) {
        // Source-over of a translucent tint on the opaque surface.
        const double a = fill.alphaF();
        // With a = 0.08, a black tint on a white surface gives 0 * 0.08 + 1 * 0.92 = 0.92 per
        // channel and alpha 0.08 + 0.92 = 1. The channels aren't divided by the resulting alpha,
        // so the formula relies on surfaceColor being opaque. An unhovered raised button already
        // has the surface colour as its fill and comes out unchanged when that is opaque.
        fill = QColor::fromRgbF(
            static_cast<float>(fill.redF() * a + surfaceColor.redF() * (1 - a)),
            static_cast<float>(fill.greenF() * a + surfaceColor.greenF() * (1 - a)),
            static_cast<float>(fill.blueF() * a + surfaceColor.blueF() * (1 - a)),
            static_cast<float>(a + surfaceColor.alphaF() * (1 - a)));
    }
    return {fill, !raisedFlat && colors.hasGradient};
}

BorderSide resolveBorder(const ButtonColors& colors, ButtonLook look,
                         const std::optional<BorderSide>& styleSide,
                         const std::optional<BorderSide>& shapeSide,
                         const std::optional<QColor>& styleBackground) {
    if (styleSide) {
        return *styleSide;
    }
    if (shapeSide) {
        return *shapeSide;
    }
    // Only a filled button with an overridden background takes the border from that background;
    // otherwise the palette colour would outline a fill it no longer matches.
    if (look != ButtonLook::Filled || !styleBackground) {
        return {colors.border, 1};
    }
    return {*styleBackground, 1};
}

double baseRadius(ShapeKind shape, double shapeRadius, bool rounded) {
    switch (shape) {
        case ShapeKind::Stadium:
        case ShapeKind::Circle:
            // The radius of 100 is an upper bound, not a measured one: PButtonSurface::roundedPath
            // caps radii at half the shorter side, so on a button 35 high it becomes 17.5.
            return kRoundedRadius;
        case ShapeKind::RoundedRectangle:
            return shapeRadius;
        case ShapeKind::None:
            break;
    }
    return rounded ? kRoundedRadius : kDefaultRadius;
}

CornerRadii cornerRadii(double r, std::optional<PButtonGroupPosition::Value> position,
                        bool iconOnly, bool rounded, double maxHeight, double sizeHeight) {
    if (!position) {
        if (iconOnly && rounded) {
            // A finite maximum height of 40 gives a radius of 20; with an infinite one, the size's
            // own height of 35 gives 17.5. The passed-in r is ignored in this case.
            const double circle = (isFinite(maxHeight) ? maxHeight : sizeHeight) / 2;
            return {circle, circle, circle, circle};
        }
        return {r, r, r, r};
    }
    switch (*position) {
        case PButtonGroupPosition::First:
            // Radii run clockwise from the top left, so the first button rounds its two left
            // corners and the last its two right ones, leaving the joined edges square.
            return {r, 0, 0, r};
        case PButtonGroupPosition::Middle:
            return {0, 0, 0, 0};
        case PButtonGroupPosition::Last:
            return {0, r, r, 0};
        case PButtonGroupPosition::Only:
            break;
    }
    return {r, r, r, r};
}

BorderSides borderSides(std::optional<PButtonGroupPosition::Value> position) {
    BorderSides sides;
    if (position &&
        (*position == PButtonGroupPosition::Middle || *position == PButtonGroupPosition::Last)) {
        // A button with a neighbour on its left drops its own left side, so the joint shows one
        // border line instead of two.
        sides.left = false;
    }
    return sides;
}

QMarginsF defaultPadding(const ButtonDimensions& dims, bool iconOnly, bool hasIcon,
                         bool hasLabelOrChild, PIconPos::Value iconPos) {
    if (iconOnly) {
        return {};
    }
    const double h = dims.horizontalPadding;
    const double v = dims.verticalPadding;
    if (hasIcon && hasLabelOrChild) {
        if (iconPos == PIconPos::Left) {
            // The icon's side loses one unit and the text's side gains it, so the total width
            // doesn't change: Small with a left icon gets 11 and 13 instead of 12 and 12. Icon
            // positions other than left and right keep the symmetric padding.
            return {h - 1, v, h + 1, v};
        }
        if (iconPos == PIconPos::Right) {
            return {h + 1, v, h - 1, v};
        }
    }
    return {h, v, h, v};
}

ButtonConstraints resolveConstraints(const ButtonDimensions& dims, bool iconOnly,
                                     const SizeLimits& limits) {
    // An icon-only button starts out at least as wide as it is high, which keeps it square unless
    // a limit says otherwise.
    double minW = iconOnly ? dims.height : 0;
    double minH = dims.height;
    // The first finite component wins: fixed, then the style's minimum, then constraints'.
    const auto pickMin = [](double fallback, std::initializer_list<std::optional<double>> list) {
        for (const auto& v : list) {
            if (v && isFinite(*v)) {
                return *v;
            }
        }
        return fallback;
    };
    const auto w = [](const std::optional<QSizeF>& s) {
        return s ? std::optional<double>(s->width()) : std::nullopt;
    };
    const auto h = [](const std::optional<QSizeF>& s) {
        return s ? std::optional<double>(s->height()) : std::nullopt;
    };
    // The choice is made for the whole size, not per component: a styleMin with an infinite width
    // falls back to the default width, not to the width in constraintsMin. The maximum below
    // follows the same rule.
    const auto& styleMinOrConstraints = limits.styleMin ? limits.styleMin : limits.constraintsMin;
    minW = pickMin(minW, {w(limits.styleFixed), w(styleMinOrConstraints)});
    minH = pickMin(minH, {h(limits.styleFixed), h(styleMinOrConstraints)});
    const auto& maxSize = limits.styleMax ? limits.styleMax : limits.constraintsMax;
    const double maxW = pickMin(kInfinity, {w(limits.styleFixed), w(maxSize)});
    const double maxH = pickMin(kInfinity, {h(limits.styleFixed), h(maxSize)});
    // The maximum beats the minimum: a minimum height of 35 under a maximum of 30 becomes 30. The
    // inner std::max keeps the upper bound from dropping below 0, as std::clamp has undefined
    // behaviour when its bounds are reversed. A fixed size of 120 by infinity gives both width
    // limits 120 and leaves the height open above its minimum.
    return {std::clamp(minW, 0.0, std::max(0.0, maxW)), std::clamp(minH, 0.0, std::max(0.0, maxH)),
            maxW, maxH};
}

// resolveConstraints skips infinite components and so never returns an infinite minWidth; the last
// test matters only for a width taken from elsewhere.
bool fullWidth(bool expand, bool contentCentred, double minWidth) {
    return expand || !contentCentred || std::isinf(minWidth);
}

double effectiveIconSize(std::optional<double> iconSize, const ButtonDimensions& dims,
                         bool iconOnly) {
    if (iconSize) {
        return *iconSize;
    }
    // The icon scales with the font: at the normal font size of 14 it is 18 beside text and 20
    // alone.
    return dims.fontSize + (iconOnly ? 6 : 4);
}

PIconPos::Value effectiveIconPos(PIconPos::Value iconPos, IconAlignment alignment) {
    switch (alignment) {
        case IconAlignment::Start:
            return PIconPos::Left;
        case IconAlignment::End:
            return PIconPos::Right;
        case IconAlignment::None:
            break;
    }
    return iconPos;
}

ButtonShadow elevationShadow(bool raised, std::optional<double> styleElevation, ButtonLook look,
                             const QColor& shadowColor, const QColor& ambientShadow,
                             double fillAlpha, bool paintsGradient) {
    ButtonShadow shadow;
    if (raised || (styleElevation && *styleElevation > 0)) {
        shadow.visible = true;
        shadow.color = shadowColor;
        return shadow;
    }
    // An explicit style elevation, even 0, rules out this default shadow. It also needs something
    // painted to cast it: a visible fill or a gradient.
    if (look == ButtonLook::Filled && shadowColor.alpha() > 0 && !styleElevation &&
        (fillAlpha > 0 || paintsGradient)) {
        shadow.visible = true;
        shadow.color = ambientShadow;
    }
    return shadow;
}

bool showsFocusRing(bool focused, bool disabled, PSeverity::Value severity) {
    return focused && !disabled && severity != PSeverity::Contrast;
}

// The label stands in only when the flag itself is set, because the label isn't otherwise shown. A
// button that isIconOnly infers from its content has no label to offer.
QString tooltipText(const QString& tooltip, const QString& label, bool iconOnlyFlag) {
    if (!tooltip.isEmpty()) {
        return tooltip;
    }
    return iconOnlyFlag ? label : QString();
}

}  // namespace PButtonLogic

}  // namespace tessera
