#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include "p_painted_item.h"

#include "services/utils/made_ahead.h"

class QPainter;

namespace corvanta {

// The soft glow behind the default word picture: three radial glows on an offscreen layer whose
// edges fade out through two destination-in masks. The glow for the first paint is made on a
// worker once the item has its size, so the frame it first shows in only draws it.
class GlowPainter : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit GlowPainter(QQuickItem* parent = nullptr);

    bool dark() const { return m_dark; }
    void setDark(bool dark);

    void paint(QPainter* painter) override;

    // The whole glow of a box of `size` pixels; a null image for an empty box.
    static QImage renderGlow(const QSize& size, bool dark);
    // One glow: a circle of radius shorter side × k around (width × c.x, height × c.y).
    static void drawGlow(QPainter& canvas, const QSizeF& size, const QPointF& centre,
                         const QColor& colour, double alpha, double radiusFactor);

Q_SIGNALS:
    void darkChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    struct Look {
        QSize size;
        bool dark = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    static QImage render(const Look& look) { return renderGlow(look.size, look.dark); }
    void prepareSoon();

    bool m_dark = false;
    MadeAhead<Look, QImage> m_layer{&render};
};

}  // namespace corvanta
