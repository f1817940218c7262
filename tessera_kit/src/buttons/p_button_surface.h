#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPainterPath>
#include "p_painted_item.h"

namespace tessera {

// A box with one radius per corner, an optional vertical gradient and a border that may leave
// out its left side (Qt 6.4's Rectangle has neither).
class PButtonSurface : public PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fillColor MEMBER m_fillColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool gradientVisible MEMBER m_gradientVisible NOTIFY appearanceChanged)
    Q_PROPERTY(QColor gradientTop MEMBER m_gradientTop NOTIFY appearanceChanged)
    Q_PROPERTY(QColor gradientBottom MEMBER m_gradientBottom NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor NOTIFY appearanceChanged)
    Q_PROPERTY(double borderWidth MEMBER m_borderWidth NOTIFY appearanceChanged)
    Q_PROPERTY(bool borderLeft MEMBER m_borderLeft NOTIFY appearanceChanged)
    Q_PROPERTY(double radiusTopLeft MEMBER m_radiusTopLeft NOTIFY appearanceChanged)
    Q_PROPERTY(double radiusTopRight MEMBER m_radiusTopRight NOTIFY appearanceChanged)
    Q_PROPERTY(double radiusBottomRight MEMBER m_radiusBottomRight NOTIFY appearanceChanged)
    Q_PROPERTY(double radiusBottomLeft MEMBER m_radiusBottomLeft NOTIFY appearanceChanged)

public:
    explicit PButtonSurface(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    // A rounded rectangle with per-corner radii, each clamped to half the shorter side.
    static QPainterPath roundedPath(const QRectF& rect, double topLeft, double topRight,
                                    double bottomRight, double bottomLeft);

Q_SIGNALS:
    void appearanceChanged();

protected:
    QByteArray lookKey() const override;

private:
    QColor m_fillColor = Qt::transparent;
    bool m_gradientVisible = false;
    QColor m_gradientTop, m_gradientBottom;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    bool m_borderLeft = true;
    double m_radiusTopLeft = 0, m_radiusTopRight = 0, m_radiusBottomRight = 0,
           m_radiusBottomLeft = 0;
};

}  // namespace tessera
