/*
 * Paints a soft background of three overlapping colour glows that fade out towards the item's
 * edges. The work is split in two: renderGlow draws a whole layer into an image for a given size
 * and theme, and paint only copies a layer that m_layer holds ready. Both sides describe the layer
 * by the Look from look(), so a change of size or theme asks for a new one through prepareSoon.
 */
#include "glow_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace corvanta {

namespace {

// Positions are fractions of the item's size, and k times the shorter side is the radius. At 200
// by 100 the first glow is centred at (70, 35) with radius 50. The separate alphas replace the one
// inside the colours.
struct Glow {
    QPointF centre;
    double k;
    QRgb darkColour;
    QRgb lightColour;
    double darkAlpha;
    double lightAlpha;
};

constexpr Glow kGlows[] = {
    {{0.35, 0.35}, 0.5, 0xFF007BFF, 0xFFB8DFFF, 0.18, 0.2},
    {{0.7, 0.5}, 0.38, 0xFFFF8A25, 0xFFFFDBBB, 0.1, 0.13},
    {{0.48, 0.8}, 0.45, 0xFF6268FF, 0xFF6268FF, 0.05, 0.03},
};

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

// DestinationIn keeps what is already painted in proportion to the mask's alpha; the black itself
// is never seen. Over a width of 100, the picture is full between 18 and 82 and fades to nothing
// at 0 and 100.
void applyEdgeMask(QPainter& painter, const QSizeF& size, bool horizontal) {
    QLinearGradient mask(0, 0, horizontal ? size.width() : 0, horizontal ? 0 : size.height());
    mask.setColorAt(0, Qt::transparent);
    mask.setColorAt(0.18, Qt::black);
    mask.setColorAt(0.82, Qt::black);
    mask.setColorAt(1, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(QRectF(QPointF(0, 0), size), mask);
}

}  // namespace

GlowPainter::GlowPainter(QQuickItem* parent) : tessera::PPaintedItem(parent) {}

void GlowPainter::setDark(bool dark) {
    if (dark == m_dark) {
        return;
    }
    m_dark = dark;
    Q_EMIT darkChanged();
    prepareSoon();
    update();
}

void GlowPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    tessera::PPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the layer valid, as its look depends on size and theme alone.
    if (newGeometry.size() != oldGeometry.size()) {
        prepareSoon();
    }
}

GlowPainter::Look GlowPainter::look() const {
    // Fractions are cut off, so a width of 100.7 asks for 100 pixels, and resizing within the same
    // whole pixel leaves the look equal.
    return {QSize(static_cast<int>(width()), static_cast<int>(height())), m_dark};
}

void GlowPainter::prepareSoon() {
    m_layer.prepareSoon(this, [this]() -> std::optional<Look> {
        // Read when the callback runs, not when it is queued, so several changes in between end in
        // the latest look. An empty item asks for no layer.
        const Look wanted = look();
        return wanted.size.isEmpty() ? std::nullopt : std::optional(wanted);
    });
}

void GlowPainter::drawGlow(QPainter& canvas, const QSizeF& size, const QPointF& centre,
                           const QColor& colour, double alpha, double radiusFactor) {
    const QPointF c(size.width() * centre.x(), size.height() * centre.y());
    const double r = std::min(size.width(), size.height()) * radiusFactor;
    if (r <= 0) {
        return;
    }
    QRadialGradient gradient(c, r);
    gradient.setColorAt(0, withAlpha(colour, alpha));
    // The falloff is bent rather than linear: alpha 0.18 at the centre is down to 0.081 at 35
    // percent of the radius. It reaches zero at 85 percent, before the ellipse ends, so no rim
    // shows.
    gradient.setColorAt(0.35, withAlpha(colour, 0.45 * alpha));
    gradient.setColorAt(0.85, withAlpha(colour, 0));
    gradient.setColorAt(1, withAlpha(colour, 0));
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(gradient);
    canvas.drawEllipse(c, r, r);
}

QImage GlowPainter::renderGlow(const QSize& size, bool dark) {
    if (size.width() <= 0 || size.height() <= 0) {
        return {};
    }
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the glows blend over what is there, so it must
    // be cleared first.
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF box(size);
    for (const Glow& glow : kGlows) {
        drawGlow(painter, box, glow.centre, QColor::fromRgba(dark ? glow.darkColour : glow.lightColour),
                 dark ? glow.darkAlpha : glow.lightAlpha, glow.k);
    }
    // The masks come after the last glow because they leave the painter in DestinationIn mode, in
    // which further drawing would cut the picture instead of adding to it. The two multiply, so
    // corners fade the most.
    applyEdgeMask(painter, box, true);
    applyEdgeMask(painter, box, false);
    painter.end();
    return layer;
}

void GlowPainter::paint(QPainter* painter) {
    const QImage layer = m_layer.take(look());
    // Without a layer for this look nothing is drawn, and the item stays transparent for that
    // frame.
    if (!layer.isNull()) {
        painter->drawImage(QPointF(0, 0), layer);
    }
}

}  // namespace corvanta
