#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace tessera {

namespace PNavigationGlyphs {
inline constexpr int kExpand = 0xF425;
inline constexpr int kCollapse = 0xF426;
}  // namespace PNavigationGlyphs

// Selection, width and colour rules of the bottom bar, the sidebar rail and the tab menu.
class PNavigationRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kBottomBarHeight = 72;
    static constexpr double kBottomBarPadding = 12;
    static constexpr double kCollapsedCellWidth = 70;

    using QObject::QObject;

    // An icon value: a string is a Material glyph name, a number a Lucide code point.
    Q_INVOKABLE static QString iconGlyph(const QVariant& icon);
    Q_INVOKABLE static int iconCodePoint(const QVariant& icon);

    // --- bottom bar
    Q_INVOKABLE static double bottomCellWidth(double barWidth, int count);
    Q_INVOKABLE static QColor bottomIconColor(bool selected, const QColor& primaryColorText,
                                              const QColor& textSecondary);
    Q_INVOKABLE static int bottomLabelWeight(bool selected);
    Q_INVOKABLE static QColor bottomLabelColor(bool selected, const QColor& primary,
                                               const QColor& textSecondary);

    // --- sidebar rail
    Q_INVOKABLE static double railWidth(bool extended, double extendedWidth, double collapsedWidth);
    // {codePoint, label, tooltip} of the toggle entry; the tooltip is empty when extended.
    Q_INVOKABLE static QVariantMap toggleEntry(bool extended);
    // The tooltip an entry shows: only while collapsed, and only when it has one.
    Q_INVOKABLE static QString itemTooltip(bool extended, const QVariant& tooltip);
    Q_INVOKABLE static double iconBoxRadius(bool extended);
    Q_INVOKABLE static QColor sidebarIconColor(bool selected, const QColor& primaryColorText,
                                               const QColor& textSecondary);
    Q_INVOKABLE static int sidebarLabelWeight(bool selected);
    Q_INVOKABLE static QColor sidebarLabelColor(bool selected, const QColor& primary,
                                                const QColor& text);
    Q_INVOKABLE static double sidebarBoxWidth(bool extended, double railWidth, double height);
    Q_INVOKABLE static double sidebarCellWidth(bool extended, double railWidth);
    Q_INVOKABLE static double sidebarRowPadding(bool extended);
    Q_INVOKABLE static QColor sidebarBoxFill(bool selected, const QColor& primary);

    // --- tab menu
    Q_INVOKABLE static QColor tabBorderColor(bool active, const QColor& primary,
                                             const QColor& surfaceBorder);
    Q_INVOKABLE static QColor tabLabelColor(bool active, const QColor& primary,
                                            const QColor& textSecondary);
};

}  // namespace tessera
