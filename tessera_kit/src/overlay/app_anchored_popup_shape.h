#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <vector>

#include "tessera_enums.h"

class QPainter;

namespace tessera {

// One step of the arrow outline; a corner is a quadratic curve whose control point is the corner.
struct PopupPathSegment {
    enum class Op { Move, Line, Quad, Close };
    Op op = Op::Move;
    QPointF to;
    QPointF control;
    bool operator==(const PopupPathSegment&) const = default;
};

// The rounded outline with an arrow that every anchored popup draws.
struct AppAnchoredPopupShape {
    AppAnchoredPopupDirection::Value direction = AppAnchoredPopupDirection::Up;
    // The tip's coordinate along the arrow edge: x for up and down, y for left.
    double arrowPosition = 0;
    double arrowWidth = 20;
    double arrowHeight = 10;
    double radius = 14;
    double borderWidth = 0;  // 0: no border
    QColor borderColor;

    std::vector<PopupPathSegment> outline(const QRectF& rect) const;
    QPainterPath outerPath(const QRectF& rect) const;
    // The border is not inset, so the inner path is the outer one.
    QPainterPath innerPath(const QRectF& rect) const { return outerPath(rect); }
    QMarginsF dimensions() const;
    AppAnchoredPopupShape scale(double t) const;
    // Strokes the outline; nothing when there is no border.
    void paint(QPainter* painter, const QRectF& rect) const;
};

}  // namespace tessera
