#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include "p_painted_item.h"

namespace corvanta {

// The grooved record: a radial gradient, ten grooves and a sweep sheen in screen blend. It
// depends on its size only, so it is painted once per size.
class ListeningVinylPainter : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int kGrooves = 10;

    explicit ListeningVinylPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

// The disc: its two shadows (depth and glow), the record and the label's diagonal gradient. The
// glow follows the breathing value `glow` (0..1); the label's picture is an item drawn over it.
class ListeningVinylDisc : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double glow READ glow WRITE setGlow NOTIFY glowChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The disc's diameter inside the item, which leaves room for the shadows around it.
    Q_PROPERTY(double discSize READ discSize WRITE setDiscSize NOTIFY discSizeChanged)

public:
    explicit ListeningVinylDisc(QQuickItem* parent = nullptr);

    double glow() const { return m_glow; }
    void setGlow(double glow);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    double discSize() const { return m_discSize; }
    void setDiscSize(double size);

    // The glow shadow's look for a breathing value.
    struct Shadow {
        QColor color;
        double spread = 0;
        double blur = 0;
        QPointF offset;
    };
    static Shadow depthShadow(bool dark);
    static Shadow glowShadow(bool dark, double glow);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void glowChanged();
    void darkChanged();
    void discSizeChanged();

private:
    double m_glow = 0;
    bool m_dark = false;
    double m_discSize = 0;
};

// A circle's soft shadow alone (the stage glow, the dots' and bubbles' halos): the circle of
// `diameter` centred in the item, its shadow grown by `spread`, blurred over `blur`, moved by
// `offsetY`.
class ListeningShadowCircle : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(double diameter READ diameter WRITE setDiameter NOTIFY shapeChanged)
    Q_PROPERTY(double spread READ spread WRITE setSpread NOTIFY shapeChanged)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY shapeChanged)

public:
    explicit ListeningShadowCircle(QQuickItem* parent = nullptr);
    QColor color() const { return m_shadow.color; }
    void setColor(const QColor& color);
    double diameter() const { return m_diameter; }
    void setDiameter(double value);
    double spread() const { return m_shadow.spread; }
    void setSpread(double value);
    double blur() const { return m_shadow.blur; }
    void setBlur(double value);
    double offsetY() const { return m_shadow.offset.y(); }
    void setOffsetY(double value);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void shapeChanged();

private:
    void changed();
    ListeningVinylDisc::Shadow m_shadow;
    double m_diameter = 0;
};

// The record of radius r around c.
void paintVinylRecord(QPainter* painter, QPointF c, double r);
// Paints a soft circular shadow: a circle of `radius` + spread, fading out over `blur`.
void paintCircleShadow(QPainter* painter, QPointF centre, double radius,
                       const ListeningVinylDisc::Shadow& shadow);

}  // namespace corvanta
