#include "listening_vinyl.h"

#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace corvanta {

namespace {

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return color;
}

}  // namespace

ListeningVinylPainter::ListeningVinylPainter(QQuickItem* parent) : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
}

void ListeningVinylPainter::paint(QPainter* painter) {
    paintVinylRecord(painter, QPointF(width() / 2.0, height() / 2.0),
                     std::min(width(), height()) / 2.0);
}

void paintVinylRecord(QPainter* painter, QPointF c, double r) {
    if (r <= 0) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QRadialGradient body(c, r);
    body.setColorAt(0.0, QColor(0x27, 0x27, 0x27));
    body.setColorAt(0.58, QColor(0x09, 0x09, 0x09));
    body.setColorAt(0.84, QColor(0x1A, 0x1A, 0x1A));
    body.setColorAt(1.0, QColor(0x05, 0x05, 0x05));
    painter->setPen(Qt::NoPen);
    painter->setBrush(body);
    painter->drawEllipse(c, r, r);

    QPen groove(withOpacity(Qt::white, 0.12), 1.4);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(groove);
    for (int i = 0; i < ListeningVinylPainter::kGrooves; ++i) {
        const double radius = (0.73 + 0.023 * i) * r;
        painter->drawEllipse(c, radius, radius);
    }

    QConicalGradient sheen(c, 0);
    sheen.setColorAt(0.0, Qt::transparent);
    sheen.setColorAt(0.25, QColor(0xFF, 0xFF, 0xFF, 0x22));
    sheen.setColorAt(0.5, Qt::transparent);
    sheen.setColorAt(0.75, QColor(0xFF, 0xFF, 0xFF, 0x18));
    sheen.setColorAt(1.0, Qt::transparent);
    painter->setCompositionMode(QPainter::CompositionMode_Screen);
    painter->setPen(Qt::NoPen);
    painter->setBrush(sheen);
    painter->drawEllipse(c, r, r);
    painter->restore();
}

ListeningVinylDisc::ListeningVinylDisc(QQuickItem* parent) : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
}

void ListeningVinylDisc::setGlow(double glow) {
    glow = std::clamp(glow, 0.0, 1.0);
    if (qFuzzyCompare(glow + 1.0, m_glow + 1.0)) {
        return;
    }
    m_glow = glow;
    update();
    Q_EMIT glowChanged();
}

void ListeningVinylDisc::setDark(bool dark) {
    if (dark == m_dark) {
        return;
    }
    m_dark = dark;
    update();
    Q_EMIT darkChanged();
}

void ListeningVinylDisc::setDiscSize(double size) {
    if (qFuzzyCompare(size + 1.0, m_discSize + 1.0)) {
        return;
    }
    m_discSize = size;
    update();
    Q_EMIT discSizeChanged();
}

ListeningVinylDisc::Shadow ListeningVinylDisc::depthShadow(bool dark) {
    return dark ? Shadow{withOpacity(Qt::black, 0.55), 2, 40, {0, 14}}
                : Shadow{withOpacity(QColor(0x1E, 0x29, 0x3B), 0.28), 2, 36, {0, 14}};
}

ListeningVinylDisc::Shadow ListeningVinylDisc::glowShadow(bool dark, double glow) {
    const QColor base = dark ? QColor(0x81, 0x8C, 0xF8) : QColor(0x63, 0x66, 0xF1);
    const double opacity = (dark ? 0.22 : 0.18) + 0.14 * glow;
    return {withOpacity(base, opacity), 6 + 10 * glow, 46 + 20 * glow, {}};
}

void paintCircleShadow(QPainter* painter, QPointF centre, double radius,
                       const ListeningVinylDisc::Shadow& shadow) {
    const double inner = radius + shadow.spread;
    const double outer = inner + shadow.blur / 2.0;
    if (outer <= 0) {
        return;
    }
    const QPointF at = centre + shadow.offset;
    QRadialGradient gradient(at, outer);
    const double solid = std::clamp((inner - shadow.blur / 2.0) / outer, 0.0, 1.0);
    gradient.setColorAt(0.0, shadow.color);
    gradient.setColorAt(solid, shadow.color);
    gradient.setColorAt(1.0, withOpacity(shadow.color, 0.0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(at, outer, outer);
}

void ListeningVinylDisc::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    const double s = m_discSize > 0 ? m_discSize : std::min(width(), height());
    const double r = s / 2.0;
    paintCircleShadow(painter, c, r, depthShadow(m_dark));
    paintCircleShadow(painter, c, r, glowShadow(m_dark, m_glow));
    // The label, under the centre picture.
    const double label = 0.35 * s;
    QLinearGradient gradient(c - QPointF(label, label), c + QPointF(label, label));
    gradient.setColorAt(0.0, m_dark ? QColor(0x1E, 0x27, 0x38) : QColor(Qt::white));
    gradient.setColorAt(1.0, m_dark ? QColor(0x14, 0x1C, 0x2B) : QColor(0xF8, 0xFA, 0xFC));
    paintVinylRecord(painter, c, r);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(c, label, label);
}

ListeningShadowCircle::ListeningShadowCircle(QQuickItem* parent) : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
}

void ListeningShadowCircle::changed() {
    update();
    Q_EMIT shapeChanged();
}

void ListeningShadowCircle::setColor(const QColor& color) {
    m_shadow.color = color;
    changed();
}

void ListeningShadowCircle::setDiameter(double value) {
    m_diameter = value;
    changed();
}

void ListeningShadowCircle::setSpread(double value) {
    m_shadow.spread = value;
    changed();
}

void ListeningShadowCircle::setBlur(double value) {
    m_shadow.blur = value;
    changed();
}

void ListeningShadowCircle::setOffsetY(double value) {
    m_shadow.offset = QPointF(0, value);
    changed();
}

void ListeningShadowCircle::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    paintCircleShadow(painter, QPointF(width() / 2.0, height() / 2.0), m_diameter / 2.0, m_shadow);
}

}  // namespace corvanta
