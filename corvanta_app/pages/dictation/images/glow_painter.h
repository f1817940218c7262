#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace corvanta {

// The soft glow behind the default word picture: three radial glows on an offscreen layer whose
// edges fade out through two destination-in masks.
class GlowPainter : public QQuickPaintedItem {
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

private:
    bool m_dark = false;
};

}  // namespace corvanta
