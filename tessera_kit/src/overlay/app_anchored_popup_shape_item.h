/*
 * Declares a QML item that holds one popup shape plus a fill colour and exposes them as
 * properties. The getters read straight from those two members, the setters change them, and
 * paint() draws from them, so there is no second copy to keep in step. All properties share one
 * notify signal.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include "p_painted_item.h"

#include "app_anchored_popup_shape.h"

namespace tessera {

// Draws the arrow outline over the item's own rectangle: a fill, then the border.
class AppAnchoredPopupShapeItem : public PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int direction READ direction WRITE setDirection NOTIFY shapeChanged)
    Q_PROPERTY(qreal arrowPosition READ arrowPosition WRITE setArrowPosition NOTIFY shapeChanged)
    Q_PROPERTY(qreal arrowWidth READ arrowWidth WRITE setArrowWidth NOTIFY shapeChanged)
    Q_PROPERTY(qreal arrowHeight READ arrowHeight WRITE setArrowHeight NOTIFY shapeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY shapeChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY shapeChanged)

public:
    explicit AppAnchoredPopupShapeItem(QQuickItem* parent = nullptr);

    int direction() const { return m_shape.direction; }
    void setDirection(int direction);
    qreal arrowPosition() const { return m_shape.arrowPosition; }
    void setArrowPosition(qreal position);
    qreal arrowWidth() const { return m_shape.arrowWidth; }
    void setArrowWidth(qreal width);
    qreal arrowHeight() const { return m_shape.arrowHeight; }
    void setArrowHeight(qreal height);
    qreal radius() const { return m_shape.radius; }
    void setRadius(qreal radius);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);
    QColor borderColor() const { return m_shape.borderColor; }
    void setBorderColor(const QColor& color);
    qreal borderWidth() const { return m_shape.borderWidth; }
    void setBorderWidth(qreal width);

    // The reference points into the item: it follows later setter calls and must not outlive the
    // item.
    const AppAnchoredPopupShape& shape() const { return m_shape; }
    void paint(QPainter* painter) override;

Q_SIGNALS:
    // Emitted for a change of any property, so bindings to the others are evaluated again too.
    void shapeChanged();

private:
    void changed();

    // Starts with the struct's defaults, such as radius 14 and no border.
    AppAnchoredPopupShape m_shape;
    // Invalid until set, and paint() then draws no fill.
    QColor m_fill;
};

}  // namespace tessera
