#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

#include "tessera_enums.h"

namespace tessera {

// How one popup entry counts when the popup's height is estimated before it is laid out.
struct PopupEntryMetrics {
    enum class Kind { Item, Divider, Content, Other };
    Kind kind = Kind::Other;
    // Item: its height; divider: its height; content: its minimum height.
    std::optional<double> height;
    // Content only: a fixed width, and whether the popup may shrink to its implicit width.
    std::optional<double> fixedWidth;
    bool intrinsicWidth = true;

    double estimatedHeight() const;
    bool isOpenContent() const { return kind == Kind::Content && !height; }
};

// The window a popup is placed in: its size and the system's paddings and insets.
struct PopupScreenMetrics {
    QSizeF size;
    QMarginsF padding;
    QMarginsF viewPadding;
    QMarginsF viewInsets;
};

struct PopupPlacementSettings {
    QRectF anchor;
    AppPopupMenuArrowAlignment::Value arrowAlignment = AppPopupMenuArrowAlignment::Anchor;
    double gap = 6;
    double itemSpacing = 0;
    bool matchAnchorWidth = false;
    double maxHeight = 500;
    double screenMargin = 0;
    std::optional<double> width;
    std::optional<double> measuredHeight;
    std::optional<double> measuredWidth;
};

// A resolved placement in the overlay's coordinates.
class AppAnchoredPopupGeometry {
    Q_GADGET
    QML_VALUE_TYPE(anchoredPopupGeometry)
    Q_PROPERTY(double left MEMBER left)
    Q_PROPERTY(double top MEMBER top)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double contentHeight MEMBER contentHeight)
    Q_PROPERTY(double maxContentHeight MEMBER maxContentHeight)
    Q_PROPERTY(int direction READ directionValue)
    Q_PROPERTY(double arrowOffset MEMBER arrowOffset)
    Q_PROPERTY(bool hasBottom READ hasBottom)
    Q_PROPERTY(double bottom READ bottomValue)
    Q_PROPERTY(bool widthFixed MEMBER widthFixed)
    Q_PROPERTY(QPointF transitionAlignment READ transitionAlignment)

public:
    double left = 0;
    double top = 0;
    double width = 1;
    double contentHeight = 0;
    double maxContentHeight = 1;
    AppAnchoredPopupDirection::Value direction = AppAnchoredPopupDirection::Up;
    double arrowOffset = 0;
    std::optional<double> bottom;
    bool widthFixed = false;

    // The scale origin of the open animation, each axis in -1..1.
    QPointF transitionAlignment() const;

    static AppAnchoredPopupGeometry resolve(const PopupPlacementSettings& settings,
                                            const std::vector<PopupEntryMetrics>& entries,
                                            const PopupScreenMetrics& screen);

    int directionValue() const { return direction; }
    bool hasBottom() const { return bottom.has_value(); }
    double bottomValue() const { return bottom.value_or(0); }
    bool operator==(const AppAnchoredPopupGeometry&) const = default;
};

}  // namespace tessera
