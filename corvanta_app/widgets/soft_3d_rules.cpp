/*
 * Works out the widths of soft 3D rails and the look of soft 3D cards as plain values, from the
 * arguments alone and without stored state. Soft3DRules repackages each result struct as a map,
 * whose string keys are what QML reads.
 */
#include "soft_3d_rules.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace corvanta {

double soft3DFitWidth(double width, double limit) {
    // This check comes first because std::clamp would let NaN through. Finite widths are clamped,
    // so with a limit of 220 a width of -5 gives 0 and 300 gives 220.
    if (!std::isfinite(width)) {
        return limit;
    }
    return std::clamp(width, 0.0, limit);
}

Soft3DRailWidths Soft3DRailWidths::forAvailable(double available) {
    Soft3DRailWidths widths;
    // An unbounded width is drawn; NaN compares false and is drawn with the limits as well.
    widths.drawn = !(available < 70);
    // A drawn finite width is at least 70, so collapsed comes out as 70 and only expanded varies:
    // 150 gives 150 and 70, infinity gives 220 and 70. At 60 nothing is drawn and both stay 0.
    if (widths.drawn) {
        widths.expanded = soft3DFitWidth(available, 220);
        widths.collapsed = soft3DFitWidth(available, 70);
    }
    return widths;
}

Soft3DCardLook Soft3DCardLook::resolve(const AppDesignTheme& theme, const QColor& color,
                                       bool hasGradient, bool hasShadows, bool flat) {
    Soft3DCardLook look;
    look.fillVisible = !hasGradient;
    // Only the default frosted white turns into the dark surface; a caller's colour stays.
    look.fill = theme.isDark && !hasGradient && color == kDefaultColor ? theme.surface : color;
    look.borderVisible = !flat;
    look.borderColor = theme.isDark ? theme.borderStrong : theme.border;
    // The order sets the precedence: flat drops even shadows the caller gave, given shadows apply
    // in both themes, and only the fallback depends on the theme.
    if (flat) {
        look.shadow = Shadow::None;
    } else if (hasShadows) {
        look.shadow = Shadow::Given;
    } else {
        look.shadow = theme.isDark ? Shadow::None : Shadow::Default;
    }
    // Frosting depends on neither colour nor shadows, so a light card with a custom colour is
    // frosted too.
    look.frosted = !theme.isDark && !hasGradient && !flat;
    return look;
}

Soft3DRules* Soft3DRules::create(QQmlEngine*, QJSEngine*) {
    return new Soft3DRules;
}

QVariantMap Soft3DRules::railWidths(double available) const {
    const auto widths = Soft3DRailWidths::forAvailable(available);
    return {{QStringLiteral("drawn"), widths.drawn},
            {QStringLiteral("expanded"), widths.expanded},
            {QStringLiteral("collapsed"), widths.collapsed}};
}

QVariantMap Soft3DRules::cardLook(const AppDesignTheme& theme, const QColor& color,
                                  bool hasGradient, bool hasShadows, bool flat) const {
    const auto look = Soft3DCardLook::resolve(theme, color, hasGradient, hasShadows, flat);
    // Indexed by the enum's value, so the names must stay in the order None, Default, Given.
    static const char* const shadows[] = {"none", "default", "given"};
    return {{QStringLiteral("fillVisible"), look.fillVisible},
            {QStringLiteral("fill"), look.fill},
            {QStringLiteral("borderVisible"), look.borderVisible},
            {QStringLiteral("borderColor"), look.borderColor},
            {QStringLiteral("shadow"), QString::fromLatin1(shadows[static_cast<int>(look.shadow)])},
            {QStringLiteral("frosted"), look.frosted}};
}

}  // namespace corvanta
