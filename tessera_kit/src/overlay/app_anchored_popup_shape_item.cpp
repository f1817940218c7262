/*
 * Lets QML set the arrow shape's fields and paints the result over the item. Each setter stores a
 * changed value in the shared shape or fill and then calls changed(), which notifies bindings and
 * schedules a repaint; paint() later reads that state.
 */
#include "app_anchored_popup_shape_item.h"

#include <QPainter>

namespace tessera {

AppAnchoredPopupShapeItem::AppAnchoredPopupShapeItem(QQuickItem* parent) : PPaintedItem(parent) {
    setAntialiasing(true);
}

// Setters call this after storing, so that handlers of the signal already read the new value.
void AppAnchoredPopupShapeItem::changed() {
    Q_EMIT shapeChanged();
    update();
}

void AppAnchoredPopupShapeItem::setDirection(int direction) {
    // An equal value stops here, which spares a repaint and keeps bindings from being notified
    // again. The int is cast without a range check, so callers must pass a valid direction.
    if (m_shape.direction != direction) {
        m_shape.direction = static_cast<AppAnchoredPopupDirection::Value>(direction);
        changed();
    }
}

void AppAnchoredPopupShapeItem::setArrowPosition(qreal position) {
    if (m_shape.arrowPosition != position) {
        m_shape.arrowPosition = position;
        changed();
    }
}

void AppAnchoredPopupShapeItem::setArrowWidth(qreal width) {
    if (m_shape.arrowWidth != width) {
        m_shape.arrowWidth = width;
        changed();
    }
}

void AppAnchoredPopupShapeItem::setArrowHeight(qreal height) {
    if (m_shape.arrowHeight != height) {
        m_shape.arrowHeight = height;
        changed();
    }
}

void AppAnchoredPopupShapeItem::setRadius(qreal radius) {
    if (m_shape.radius != radius) {
        m_shape.radius = radius;
        changed();
    }
}

void AppAnchoredPopupShapeItem::setFillColor(const QColor& color) {
    if (m_fill != color) {
        m_fill = color;
        changed();
    }
}

void AppAnchoredPopupShapeItem::setBorderColor(const QColor& color) {
    if (m_shape.borderColor != color) {
        m_shape.borderColor = color;
        changed();
    }
}

void AppAnchoredPopupShapeItem::setBorderWidth(qreal width) {
    if (m_shape.borderWidth != width) {
        m_shape.borderWidth = width;
        changed();
    }
}

void AppAnchoredPopupShapeItem::paint(QPainter* painter) {
    const QRectF rect(0, 0, width(), height());
    // A width or height of zero or less leaves no area to draw in.
    if (rect.isEmpty()) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    // The fill goes first: the border straddles the outline, and a later fill would cover its
    // inner half.
    if (m_fill.isValid() && m_fill.alpha() > 0) {
        painter->fillPath(m_shape.outerPath(rect), m_fill);
    }
    m_shape.paint(painter, rect);
}

}  // namespace tessera
