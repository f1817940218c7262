/*
 * Draws the ring in layers and computes the state behind it. paint() packs the item's properties
 * into a parameter set for paintRing(), which places every layer on the one radius from
 * arcRadius() and sends the two shadows through an offscreen blur. The state half works in percent
 * from 0 to 100, whereas the painter takes progress from 0 to 1. After completion, setValue() only
 * requests an animation; the displayed number moves when setShown() is called.
 */
#include "p_progress_ring_painter.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tessera_severity_theme.h"

namespace tessera {

namespace {

// Paints into an offscreen image, blurs it and draws it back: QPainter has no blur.
template <typename Draw>
void drawBlurred(QPainter* painter, const QSizeF& size, double sigma, Draw draw) {
    // Without a device the ratio falls back to 1. The image is sized in physical pixels, so a 150
    // x 150 item at ratio 2 gets 300 x 300.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // An empty size gives a null image, which cannot be painted on.
    if (image.isNull())
        return;
    // With the ratio set, the callback draws in the same logical coordinates as the target
    // painter, and drawImage() returns the picture at its logical size.
    image.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised memory, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    {
        // This scope ends the offscreen painter before blur() reads and writes the pixels.
        QPainter offscreen(&image);
        offscreen.setRenderHint(QPainter::Antialiasing);
        draw(offscreen);
    }
    // The blur counts physical pixels, so sigma has to grow with the ratio to look the same on
    // every screen.
    PProgressRingPainter::blur(image, sigma * dpr);
    painter->drawImage(QPointF(0, 0), image);
}

}  // namespace

PProgressRingPainter::PProgressRingPainter(QQuickItem* parent) : PPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &PProgressRingPainter::appearanceChanged, this, [this] { update(); });
}

double PProgressRingPainter::arcRadius(const QSizeF& size, double strokeWidth) {
    // Leaves room for the outer half of the stroke plus a margin of 4. A 150 x 150 item with
    // stroke 14 gives 75 - 7 - 4 = 64; small items can give zero or less.
    return std::min(size.width(), size.height()) / 2 - strokeWidth / 2 - 4;
}

// A Gaussian can be split into a horizontal and a vertical pass. With radius 6 that takes 2 x 13 =
// 26 samples per pixel instead of 13 x 13 = 169.
void PProgressRingPainter::blur(QImage& image, double sigma) {
    if (sigma <= 0 || image.isNull())
        return;
    // Three sigmas to each side hold nearly all of the curve's weight: sigma 2 gives radius 6 and
    // 13 weights.
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<double> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += kernel[i + radius];
    }
    // Scales the weights to a sum of 1, so evenly coloured areas keep their value.
    for (double& k : kernel)
        k /= sum;
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> line;
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        line.resize(inner);
        for (int o = 0; o < outer; ++o) {
            // Copies the whole line first; otherwise pixels already blurred would feed into their
            // neighbours.
            for (int i = 0; i < inner; ++i)
                line[i] = horizontal ? image.pixel(i, o) : image.pixel(o, i);
            for (int i = 0; i < inner; ++i) {
                double a = 0, r = 0, g = 0, b = 0;
                for (int k = -radius; k <= radius; ++k) {
                    // Beyond the border the edge pixel is repeated, so the full set of weights
                    // still applies.
                    const int j = std::clamp(i + k, 0, inner - 1);
                    const double weight = kernel[k + radius];
                    const QRgb p = line[j];
                    a += qAlpha(p) * weight;
                    r += qRed(p) * weight;
                    g += qGreen(p) * weight;
                    b += qBlue(p) * weight;
                }
                // Premultiplied channels never exceed alpha.
                const int alpha = std::clamp(static_cast<int>(std::lround(a)), 0, 255);
                const QRgb out = qRgba(std::min(alpha, static_cast<int>(std::lround(r))),
                                       std::min(alpha, static_cast<int>(std::lround(g))),
                                       std::min(alpha, static_cast<int>(std::lround(b))), alpha);
                // The outer index is the row in the horizontal pass and the column in the vertical
                // one, hence the swapped indices.
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(horizontal ? o : i));
                row[horizontal ? i : o] = out;
            }
        }
    };
    pass(true);
    pass(false);
}

void PProgressRingPainter::paintRing(QPainter* painter, const QSizeF& size, const Params& params) {
    const double s = params.strokeWidth;
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double d = arcRadius(size, s);
    // No room for a ring: size 16 with stroke 8 gives 8 - 4 - 4 = 0, and nothing is drawn.
    if (d <= 0)
        return;
    const QRectF circle(centre.x() - d, centre.y() - d, 2 * d, 2 * d);
    const double progress = std::clamp(params.progress, 0.0, 1.0);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen track(params.track, 5.0 / 14.0 * s);
    track.setCapStyle(Qt::RoundCap);
    painter->setPen(track);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
    // An empty ring shows only its track. Going on would leave the knob and its shadow at the top.
    // This exit needs its own restore() to match the save() above.
    if (progress <= 0) {
        painter->restore();
        return;
    }

    // QPainter angles run counter-clockwise from 3 o'clock in 1/16°: start at the top and
    // sweep clockwise.
    const int start = 90 * 16;
    // A quarter, 0.25, becomes -1440 sixteenths, which is 90 degrees clockwise.
    const int span = -static_cast<int>(std::lround(progress * 360 * 16));
    drawBlurred(painter, size, 0.72 * s, [&](QPainter& p) {
        QPen shadow(params.shadow, 1.08 * s);
        shadow.setCapStyle(Qt::RoundCap);
        p.setPen(shadow);
        p.drawArc(circle.translated(0, 0.18 * s), start, span);
    });

    // The conical gradient runs counter-clockwise; mirrored so it grows with the arc.
    QConicalGradient sweep(centre, 90);
    sweep.setColorAt(0, params.primary);
    sweep.setColorAt(1, params.gradientEnd);
    // Flips the x axis about the centre. In the mirrored system a positive, counter-clockwise span
    // appears clockwise, which is why the arc is drawn with -span. The inner save and restore keep
    // the flip away from the knob.
    painter->save();
    painter->translate(centre);
    painter->scale(-1, 1);
    painter->translate(-centre);
    QPen arc(QBrush(sweep), s);
    arc.setCapStyle(Qt::RoundCap);
    painter->setPen(arc);
    painter->drawArc(circle, start, -span);
    painter->restore();

    // Here y points down, so growing angles run clockwise. Subtracting 90 puts progress 0 at the
    // top; 0.25 gives angle 0, the 3 o'clock position where the arc ends.
    const double angle = (progress * 360 - 90) * M_PI / 180;
    const QPointF knob(centre.x() + d * std::cos(angle), centre.y() + d * std::sin(angle));
    drawBlurred(painter, size, 0.55 * s, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(params.shadow);
        p.drawEllipse(knob + QPointF(0, 0.12 * s), 0.47 * s, 0.47 * s);
    });
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawEllipse(knob, 0.36 * s, 0.36 * s);
    painter->restore();
}

void PProgressRingPainter::paint(QPainter* painter) {
    paintRing(painter, size(),
              {m_progress, m_strokeWidth, m_trackColor, m_primaryColor, m_gradientEndColor,
               m_shadowColor});
}

double PProgressRingState::clampTarget(double value) {
    // NaN must be caught first: all its comparisons are false, so std::clamp would hand it back
    // unchanged.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 100.0);
}

QString PProgressRingState::percentTextOf(double percent) {
    return QString::number(std::lround(percent)) + QLatin1Char('%');
}

double PProgressRingState::strokeWidthFor(double size) {
    // Size 150 gives 13.5. The lower limit holds below about 44, the upper one above about 189.
    return std::clamp(0.09 * size, 4.0, 17.0);
}

double PProgressRingState::numberPixelSizeFor(double size) {
    return std::clamp(0.225 * size, 11.0, 38.0);
}

double PProgressRingState::captionPixelSizeFor(double size) {
    return std::clamp(0.1 * size, 9.0, 17.0);
}

PProgressRingState::Colors PProgressRingState::colorsFor(const TesseraThemeData& theme, bool dark) {
    Colors colors;
    colors.track = theme.surface100;
    colors.primary = theme.primaryColor;
    colors.gradientEnd = lerpColor(theme.primaryColor, Qt::white, 0.12);
    QColor shadow = dark ? QColor(Qt::black) : theme.primaryColor;
    // The alpha is set on a copy, so the theme's primary colour stays as it is.
    shadow.setAlphaF(dark ? 0.38 : 0.2);
    colors.shadow = shadow;
    colors.number = theme.primaryColor;
    colors.caption = theme.textSecondaryColor;
    return colors;
}

QVariantMap PProgressRingState::colorsOf(const TesseraThemeData& theme, bool dark) const {
    const Colors colors = colorsFor(theme, dark);
    return {
        {"track", colors.track},   {"primary", colors.primary}, {"gradientEnd", colors.gradientEnd},
        {"shadow", colors.shadow}, {"number", colors.number},   {"caption", colors.caption}};
}

void PProgressRingState::setValue(double value) {
    if (m_value == value)
        return;
    // The old target must be read before m_value is overwritten. Going from 120 to 150 leaves the
    // target at 100, so valueChanged is emitted but no animation is requested.
    const double before = target();
    m_value = value;
    emit valueChanged();
    if (!m_initialised || target() == before)
        return;
    // The animation starts from the number on screen, so a change during a running animation does
    // not jump back to the old target.
    if (target() != m_shown)
        emit animateRequested(m_shown, target());
}

void PProgressRingState::setShown(double shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

void PProgressRingState::setSize(double size) {
    if (m_size == size)
        return;
    m_size = size;
    emit sizeChanged();
}

void PProgressRingState::componentComplete() {
    m_initialised = true;
    // Shows the first target directly, without animateRequested. Values set before this point were
    // only stored.
    setShown(target());
}

}  // namespace tessera
