/*
 * Stateless choices that turn a selected, active or extended flag, together with the sizes and
 * theme colours passed in, into the values the navigation views draw with. Nothing is remembered
 * between calls, so the caller passes everything a result depends on. Several sidebar functions
 * switch on the same extended flag, so one entry must be given the same value in all of them to
 * get a matching layout.
 */
#include "p_navigation_rules.h"

#include <algorithm>

#include "p_button_logic.h"

namespace tessera {

QString PNavigationRules::iconGlyph(const QVariant& icon) {
    return icon.typeId() == QMetaType::QString ? icon.toString() : QString();
}

// Strings are turned away first because toInt() would also parse a numeric one: "123" is a glyph
// name for iconGlyph() and must not count as code point 123 too. Zero means no code point, and is
// the answer for invalid, null, unconvertible and negative values.
int PNavigationRules::iconCodePoint(const QVariant& icon) {
    if (!icon.isValid() || icon.isNull() || icon.typeId() == QMetaType::QString)
        return 0;
    bool ok = false;
    const int value = icon.toInt(&ok);
    return ok && value > 0 ? value : 0;
}

// Shares the width left between the two side paddings: a bar of 324 with 3 entries gives (324 -
// 24) / 3 = 100. A count of zero or less returns before the division, and a bar narrower than 24
// gives 0 rather than a negative width.
double PNavigationRules::bottomCellWidth(double barWidth, int count) {
    if (count <= 0)
        return 0;
    return std::max(0.0, barWidth - 2 * kBottomBarPadding) / count;
}

QColor PNavigationRules::bottomIconColor(bool selected, const QColor& primaryColorText,
                                         const QColor& textSecondary) {
    return selected ? primaryColorText : textSecondary;
}

int PNavigationRules::bottomLabelWeight(bool selected) {
    return selected ? 700 : 600;
}

QColor PNavigationRules::bottomLabelColor(bool selected, const QColor& primary,
                                          const QColor& textSecondary) {
    return selected ? primary : textSecondary;
}

double PNavigationRules::railWidth(bool extended, double extendedWidth, double collapsedWidth) {
    return extended ? extendedWidth : collapsedWidth;
}

QVariantMap PNavigationRules::toggleEntry(bool extended) {
    if (extended)
        return {{"codePoint", PNavigationGlyphs::kCollapse},
                {"label", QStringLiteral("收起导航")},
                {"tooltip", QString()}};
    // The collapsed entry repeats its label as the tooltip.
    return {{"codePoint", PNavigationGlyphs::kExpand},
            {"label", QStringLiteral("展开导航")},
            {"tooltip", QStringLiteral("展开导航")}};
}

// An undefined or null tooltip from QML ends up as an empty string, the same result as for an
// extended rail.
QString PNavigationRules::itemTooltip(bool extended, const QVariant& tooltip) {
    if (extended || !tooltip.isValid() || tooltip.isNull())
        return {};
    return tooltip.toString();
}

double PNavigationRules::iconBoxRadius(bool extended) {
    return extended ? 17 : 10;
}

QColor PNavigationRules::sidebarIconColor(bool selected, const QColor& primaryColorText,
                                          const QColor& textSecondary) {
    return selected ? primaryColorText : textSecondary;
}

int PNavigationRules::sidebarLabelWeight(bool selected) {
    return selected ? 700 : 500;
}

QColor PNavigationRules::sidebarLabelColor(bool selected, const QColor& primary,
                                           const QColor& text) {
    return selected ? primary : text;
}

// Collapsed, the box is as wide as it is high, whatever the rail's width; extended, it spans the
// rail.
double PNavigationRules::sidebarBoxWidth(bool extended, double railWidth, double height) {
    return extended ? railWidth : height;
}

double PNavigationRules::sidebarCellWidth(bool extended, double railWidth) {
    return extended ? railWidth : kCollapsedCellWidth;
}

double PNavigationRules::sidebarRowPadding(bool extended) {
    return extended ? 16 : 0;
}

QColor PNavigationRules::sidebarBoxFill(bool selected, const QColor& primary) {
    return selected ? PButtonLogic::withAlpha(primary, 0.1) : QColor(Qt::transparent);
}

QColor PNavigationRules::tabBorderColor(bool active, const QColor& primary,
                                        const QColor& surfaceBorder) {
    return active ? primary : surfaceBorder;
}

QColor PNavigationRules::tabLabelColor(bool active, const QColor& primary,
                                       const QColor& textSecondary) {
    return active ? primary : textSecondary;
}

}  // namespace tessera
