/*
 * Builds the rounded popup outline with its arrow as a list of segments, and turns that list into
 * a painter path for filling and stroking. outline() holds the geometry, outerPath() translates it
 * segment by segment, and paint() strokes the result. Nothing is cached, so a changed field shows
 * in the next call.
 */
#include "app_anchored_popup_shape.h"

#include <QPainter>
#include <QPen>

namespace tessera {

namespace {

class OutlineBuilder {
public:
    void move(double x, double y) { m_out.push_back({PopupPathSegment::Op::Move, {x, y}, {}}); }
    void line(double x, double y) { m_out.push_back({PopupPathSegment::Op::Line, {x, y}, {}}); }
    void corner(double cx, double cy, double x, double y) {
        m_out.push_back({PopupPathSegment::Op::Quad, {x, y}, {cx, cy}});
    }
    // Moves the segments out, so it has to be the last call on a builder.
    std::vector<PopupPathSegment> close() {
        m_out.push_back({PopupPathSegment::Op::Close, {}, {}});
        return std::move(m_out);
    }

private:
    std::vector<PopupPathSegment> m_out;
};

}  // namespace

// Walks the outline clockwise. The arrow's height is taken from inside rect, so the tip touches
// rect's edge and the body is smaller. Nothing is clamped: for straight edges beside the arrow,
// arrowPosition must stay at least radius + arrowWidth / 2 from the body's corners, which is 24
// with the defaults 14 and 20. A direction other than the three cases yields a lone Close segment.
std::vector<PopupPathSegment> AppAnchoredPopupShape::outline(const QRectF& rect) const {
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const double p = arrowPosition, w = arrowWidth, h = arrowHeight, rad = radius;
    OutlineBuilder o;
    switch (direction) {
        case AppAnchoredPopupDirection::Up: {
            // For a rect of 200 by 100 at the origin, the default sizes and arrowPosition 60, the
            // body starts at y 10 and the arrow runs (50, 10), (60, 0), (70, 10).
            const double y0 = t + h;
            o.move(l + rad, y0);
            o.line(p - w / 2, y0);
            o.line(p, t);
            o.line(p + w / 2, y0);
            o.line(r - rad, y0);
            o.corner(r, y0, r, y0 + rad);
            o.line(r, b - rad);
            o.corner(r, b, r - rad, b);
            o.line(l + rad, b);
            o.corner(l, b, l, b - rad);
            o.line(l, y0 + rad);
            o.corner(l, y0, l + rad, y0);
            break;
        }
        case AppAnchoredPopupDirection::Down: {
            const double y1 = b - h;
            o.move(l + rad, t);
            o.line(r - rad, t);
            o.corner(r, t, r, t + rad);
            o.line(r, y1 - rad);
            o.corner(r, y1, r - rad, y1);
            // The bottom edge is walked from right to left, so the arrow's right foot comes first.
            o.line(p + w / 2, y1);
            o.line(p, b);
            o.line(p - w / 2, y1);
            o.line(l + rad, y1);
            o.corner(l, y1, l, y1 - rad);
            o.line(l, t + rad);
            o.corner(l, t, l + rad, t);
            break;
        }
        case AppAnchoredPopupDirection::Left: {
            const double x0 = l + h;
            o.move(x0 + rad, t);
            o.line(r - rad, t);
            o.corner(r, t, r, t + rad);
            o.line(r, b - rad);
            o.corner(r, b, r - rad, b);
            o.line(x0 + rad, b);
            o.corner(x0, b, x0, b - rad);
            // The left edge is walked upwards, so the lower foot comes first; here p is a y
            // coordinate.
            o.line(x0, p + w / 2);
            o.line(l, p);
            o.line(x0, p - w / 2);
            o.line(x0, t + rad);
            o.corner(x0, t, x0 + rad, t);
            break;
        }
    }
    return o.close();
}

QPainterPath AppAnchoredPopupShape::outerPath(const QRectF& rect) const {
    QPainterPath path;
    for (const PopupPathSegment& s : outline(rect)) {
        switch (s.op) {
            case PopupPathSegment::Op::Move:
                path.moveTo(s.to);
                break;
            case PopupPathSegment::Op::Line:
                path.lineTo(s.to);
                break;
            case PopupPathSegment::Op::Quad:
                path.quadTo(s.control, s.to);
                break;
            case PopupPathSegment::Op::Close:
                path.closeSubpath();
                break;
        }
    }
    return path;
}

QMarginsF AppAnchoredPopupShape::dimensions() const {
    return {borderWidth, borderWidth, borderWidth, borderWidth};
}

// Scales every length but keeps direction and colour: with t 0.5 the default arrow of 20 by 10
// becomes 10 by 5 and the radius 7.
AppAnchoredPopupShape AppAnchoredPopupShape::scale(double t) const {
    AppAnchoredPopupShape scaled = *this;
    scaled.arrowPosition *= t;
    scaled.arrowWidth *= t;
    scaled.arrowHeight *= t;
    scaled.radius *= t;
    scaled.borderWidth *= t;
    return scaled;
}

void AppAnchoredPopupShape::paint(QPainter* painter, const QRectF& rect) const {
    // The zero width must be caught here, because QPen draws width 0 as a one-pixel line.
    if (borderWidth <= 0 || !borderColor.isValid() || borderColor.alpha() == 0) {
        return;
    }
    painter->save();
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on the path, so half of the border falls outside the outline.
    painter->setPen(QPen(borderColor, borderWidth));
    painter->drawPath(outerPath(rect));
    painter->restore();
}

}  // namespace tessera
