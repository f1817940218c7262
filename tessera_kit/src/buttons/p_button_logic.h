#pragma once

#include <QColor>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "tessera_enums.h"
#include "tessera_severity_theme.h"

namespace tessera {

// Metrics of one effective size; medium shares the normal row.
struct ButtonDimensions {
    double fontSize = 14;
    double horizontalPadding = 15;
    double verticalPadding = 6;
    double height = 35;
    double gap = 8;

    static ButtonDimensions of(PSize::Value size);
    bool operator==(const ButtonDimensions&) const = default;
};

struct ButtonColors {
    QColor background;
    bool hasGradient = false;
    QColor gradientTop, gradientBottom;
    QColor shadow;
    QColor foreground;
    QColor border;
};

enum class ButtonLook { Filled, Text, Outlined, Soft };

// The interaction state a colour or style value is resolved against.
struct ButtonStates {
    bool disabled = false;
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
};

struct CornerRadii {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    bool operator==(const CornerRadii&) const = default;
};

struct BorderSides {
    bool left = true, top = true, right = true, bottom = true;
    bool operator==(const BorderSides&) const = default;
};

// Minimum and maximum sizes; an unbounded maximum is infinity.
struct ButtonConstraints {
    double minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    bool operator==(const ButtonConstraints&) const = default;
};

struct ButtonShadow {
    bool visible = false;
    QColor color;
    double offsetY = 8;
    double blur = 24;
};

namespace PButtonLogic {

inline constexpr double kDefaultRadius = 8;
inline constexpr double kRoundedRadius = 100;
inline constexpr int kAnimationMs = 200;
inline constexpr int kLoadingTurnMs = 900;
inline constexpr double kDisabledOpacity = 0.6;

// `raised`, `text`, `outlined` and `soft` flags to the look that decides the colours; soft wins,
// then text/outlined, then filled.
ButtonLook lookOf(bool text, bool outlined, bool soft);

bool isDisabled(bool disabled, bool loading);
bool isIconOnly(bool iconOnlyFlag, bool hasChild, bool hasLabel, bool hasIcon, bool loading);
ButtonStates statesOf(bool disabled, bool hoverEffect, bool hovered, bool pressed, bool focused);

ButtonColors resolveColors(const TesseraSeverityTheme& theme, PSeverity::Value severity,
                           ButtonLook look, bool raised, bool hoverEffect,
                           const ButtonStates& states);

// The colour of the text-look ink hover layer; transparent for every other case.
QColor inkHoverColor(ButtonLook look, bool hoverEffect, bool disabled, bool dark,
                     const QColor& foreground);

// Radius before the group rule: a style shape wins over `rounded`.
enum class ShapeKind { None, RoundedRectangle, Stadium, Circle };
double baseRadius(ShapeKind shape, double shapeRadius, bool rounded);

// Per-corner radii for the group position (none = outside any group). An icon-only rounded
// button outside a group becomes a circle of half its maximum height (or the size's height).
CornerRadii cornerRadii(double r, std::optional<PButtonGroupPosition::Value> position,
                        bool iconOnly, bool rounded, double maxHeight, double sizeHeight);
BorderSides borderSides(std::optional<PButtonGroupPosition::Value> position);

QMarginsF defaultPadding(const ButtonDimensions& dims, bool iconOnly, bool hasIcon,
                         bool hasLabelOrChild, PIconPos::Value iconPos);

// Each optional size's components may be infinite (unset); styleFixed wins over the minima.
struct SizeLimits {
    std::optional<QSizeF> styleFixed, styleMin, styleMax, constraintsMin, constraintsMax;
};
ButtonConstraints resolveConstraints(const ButtonDimensions& dims, bool iconOnly,
                                     const SizeLimits& limits);

bool fullWidth(bool expand, bool contentCentred, double minWidth);

double effectiveIconSize(std::optional<double> iconSize, const ButtonDimensions& dims,
                         bool iconOnly);

// Icon `iconAlignment` (start/end) overrides `iconPos`.
enum class IconAlignment { None, Start, End };
PIconPos::Value effectiveIconPos(PIconPos::Value iconPos, IconAlignment alignment);

ButtonShadow elevationShadow(bool raised, std::optional<double> styleElevation, ButtonLook look,
                             const QColor& shadowColor, const QColor& ambientShadow,
                             double fillAlpha, bool paintsGradient);
struct ButtonFill {
    QColor color;
    bool gradient = false;
};
ButtonFill resolveFill(const ButtonColors& colors, ButtonLook look, bool raised,
                       const QColor& surfaceColor, const std::optional<QColor>& styleBackground,
                       bool hasBackgroundBuilder);

struct BorderSide {
    QColor color;
    double width = 1;
};
BorderSide resolveBorder(const ButtonColors& colors, ButtonLook look,
                         const std::optional<BorderSide>& styleSide,
                         const std::optional<BorderSide>& shapeSide,
                         const std::optional<QColor>& styleBackground);

bool showsFocusRing(bool focused, bool disabled, PSeverity::Value severity);

// The tooltip text, or empty when none is shown. Texts come in already translated.
QString tooltipText(const QString& tooltip, const QString& label, bool iconOnlyFlag);

QColor withAlpha(const QColor& color, double alpha);

}  // namespace PButtonLogic

}  // namespace tessera
