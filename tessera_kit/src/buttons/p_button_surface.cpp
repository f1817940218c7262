/*
 * Paints a button's background: a rounded shape filled with a gradient or a flat colour, and a
 * border ring on top. Each appearanceChanged signal schedules a repaint. paint builds the outline
 * with roundedPath and uses the same function for the border's inner edge, while lookKey packs the
 * appearance values that paint reads into bytes.
 */
#include "p_button_surface.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace tessera {

PButtonSurface::PButtonSurface(QQuickItem* parent) : PPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &PButtonSurface::appearanceChanged, this, [this] { update(); });
}

QPainterPath PButtonSurface::roundedPath(const QRectF& rect, double topLeft, double topRight,
                                         double bottomRight, double bottomLeft) {
    const double limit = std::min(rect.width(), rect.height()) / 2;
    // A radius of 100 on a 120 by 35 rectangle becomes 17.5, so opposite arcs meet without
    // overlapping. The inner std::max keeps the clamp bounds in order when a thick border has
    // inset the rectangle to a negative size.
    const auto clampR = [limit](double r) { return std::clamp(r, 0.0, std::max(0.0, limit)); };
    const double tl = clampR(topLeft), tr = clampR(topRight), br = clampR(bottomRight),
                 bl = clampR(bottomLeft);
    QPainterPath path;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Qt measures arc angles counter-clockwise from three o'clock, so each -90 sweep continues the
    // clockwise outline. With a zero radius the arc's box has no size and the line before it has
    // already reached the corner.
    path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// Width and height are left out, so equal keys mean an equal look but not an equal size. An
// appearance value newly used by paint must be added here too, or differing looks would share a
// key.
QByteArray PButtonSurface::lookKey() const {
    QByteArray key;
    for (const QColor& color : {m_fillColor, m_gradientTop, m_gradientBottom, m_borderColor}) {
        const QRgba64 rgba = color.rgba64();
        key.append(char(color.spec()));
        key.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);
    }
    // Flags are stored as doubles so that the array has one element type and no padding bytes,
    // whose contents could make equal looks compare as different.
    const double numbers[] = {m_borderWidth,           m_radiusTopLeft,
                              m_radiusTopRight,        m_radiusBottomRight,
                              m_radiusBottomLeft,      m_gradientVisible ? 1.0 : 0.0,
                              m_borderLeft ? 1.0 : 0.0};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    return key;
}

void PButtonSurface::paint(QPainter* painter) {
    const QRectF outer(0, 0, width(), height());
    if (outer.isEmpty()) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QPainterPath shape = roundedPath(outer, m_radiusTopLeft, m_radiusTopRight,
                                           m_radiusBottomRight, m_radiusBottomLeft);
    if (m_gradientVisible) {
        QLinearGradient gradient(outer.center().x(), outer.top(), outer.center().x(),
                                 outer.bottom());
        gradient.setColorAt(0, m_gradientTop);
        gradient.setColorAt(1, m_gradientBottom);
        painter->fillPath(shape, gradient);
    } else if (m_fillColor.alpha() > 0) {
        painter->fillPath(shape, m_fillColor);
    }
    if (m_borderWidth <= 0 || m_borderColor.alpha() == 0) {
        return;
    }
    // The border is the ring between the outline and the inset inner outline; without a left
    // side the inner outline keeps the outer left edge.
    const double w = m_borderWidth;
    // With a border of 1 on a 120 by 35 item, the inner outline runs from (1, 1) to (119, 34), or
    // from x = 0 when the left side is off.
    const QRectF inner = outer.adjusted(m_borderLeft ? w : 0, w, -w, -w);
    // Reducing the radius by the border width keeps the ring evenly thick round the corners: an
    // outer 8 with a border of 1 gives an inner 7.
    const auto shrink = [w](double r) { return std::max(0.0, r - w); };
    const QPainterPath hole = roundedPath(inner, shrink(m_radiusTopLeft), shrink(m_radiusTopRight),
                                          shrink(m_radiusBottomRight), shrink(m_radiusBottomLeft));
    painter->fillPath(shape.subtracted(hole), m_borderColor);
}

}  // namespace tessera
