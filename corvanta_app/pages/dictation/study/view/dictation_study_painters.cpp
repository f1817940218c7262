#include "dictation_study_painters.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace corvanta {
namespace {

// One box-blur pass of radius r along rows (horizontal) or columns, on premultiplied ARGB. The
// pixels are read through one pointer: `scanLine` detaches on every call, and it was most of a
// large panel's paint. A shadow's layer is mostly runs of equal rows (the box's straight sides),
// and the sums over equal pixels give those pixels back exactly, so such rows are copied or
// left as they are instead of summed again.
void boxBlur(QImage& image, int r, bool horizontal) {
    if (r <= 0) {
        return;
    }
    const int w = image.width();
    const int h = image.height();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* const bits = reinterpret_cast<QRgb*>(image.bits());
    const int span = 2 * r + 1;
    const size_t rowBytes = size_t(w) * sizeof(QRgb);
    if (horizontal) {
        std::vector<QRgb> line(static_cast<size_t>(w));
        std::vector<QRgb> previous(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            QRgb* const row = bits + y * stride;
            // A row equal to the one above blurs to that row's result.
            if (y > 0 && std::memcmp(row, previous.data(), rowBytes) == 0) {
                std::memcpy(row, row - stride, rowBytes);
                continue;
            }
            std::copy(row, row + w, line.begin());
            const auto pixel = [&](int i) { return i < 0 || i >= w ? 0u : line[size_t(i)]; };
            int a = 0, red = 0, green = 0, blue = 0;
            for (int i = -r; i <= r; ++i) {
                const QRgb p = pixel(i);
                a += qAlpha(p), red += qRed(p), green += qGreen(p), blue += qBlue(p);
            }
            for (int i = 0; i < w; ++i) {
                row[i] = qRgba(red / span, green / span, blue / span, a / span);
                const QRgb out = pixel(i - r);
                const QRgb in = pixel(i + r + 1);
                a += qAlpha(in) - qAlpha(out);
                red += qRed(in) - qRed(out);
                green += qGreen(in) - qGreen(out);
                blue += qBlue(in) - qBlue(out);
            }
            line.swap(previous);
        }
        return;
    }
    // The columns side by side, a row at a time, with every column's running sums; the rows
    // leaving the window are read from a copy made before the pass wrote over them.
    const std::vector<QRgb> source(bits, bits + h * stride);
    // Each row's run of equal rows starts at runStart and ends before runEnd.
    std::vector<int> runStart(static_cast<size_t>(h));
    std::vector<int> runEnd(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const bool same = y > 0 && std::memcmp(source.data() + y * stride,
                                               source.data() + (y - 1) * stride, rowBytes) == 0;
        runStart[size_t(y)] = same ? runStart[size_t(y - 1)] : y;
    }
    for (int y = h - 1; y >= 0; --y) {
        const bool last = y == h - 1 || runStart[size_t(y + 1)] != runStart[size_t(y)];
        runEnd[size_t(y)] = last ? y + 1 : runEnd[size_t(y + 1)];
    }
    const auto sameRun = [&](int y0, int y1) {
        return y0 >= 0 && y1 < h && runStart[size_t(y0)] == runStart[size_t(y1)];
    };
    const auto w4 = static_cast<size_t>(w);
    std::vector<int> sums(4 * w4, 0);
    int* const a = sums.data();
    int* const red = a + w4;
    int* const green = red + w4;
    int* const blue = green + w4;
    const auto add = [&](int y, int sign) {
        if (y < 0 || y >= h) {
            return;
        }
        const QRgb* const row = source.data() + y * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb p = row[x];
            a[x] += sign * qAlpha(p);
            red[x] += sign * qRed(p);
            green[x] += sign * qGreen(p);
            blue[x] += sign * qBlue(p);
        }
    };
    for (int i = -r; i <= r; ++i) {
        add(i, 1);
    }
    for (int y = 0; y < h; ++y) {
        // A window wholly inside one run averages to the row itself, which is still in place.
        if (!sameRun(y - r, y + r)) {
            QRgb* const row = bits + y * stride;
            for (int x = 0; x < w; ++x) {
                row[x] = qRgba(red[x] / span, green[x] / span, blue[x] / span, a[x] / span);
            }
        }
        // The row coming in equals the one going out: the sums stay.
        if (!sameRun(y - r, y + r + 1)) {
            add(y + r + 1, 1);
            add(y - r, -1);
        }
    }
}

}  // namespace

void blurImage(QImage& image, double sigma) {
    if (sigma <= 0 || image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Three box passes of this radius come close to a gaussian of the sigma.
    const int r = std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, r, true);
        boxBlur(image, r, false);
    }
}

DictationDrawerHandlePainter::DictationDrawerHandlePainter(QQuickItem* parent)
    : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &DictationDrawerHandlePainter::colorsChanged, this, [this] { update(); });
}

void DictationDrawerHandlePainter::setFillColor(const QColor& color) {
    if (color != m_fill) {
        m_fill = color;
        Q_EMIT colorsChanged();
    }
}

void DictationDrawerHandlePainter::setOutlineColor(const QColor& color) {
    if (color != m_outline) {
        m_outline = color;
        Q_EMIT colorsChanged();
    }
}

void DictationDrawerHandlePainter::setShadowColor(const QColor& color) {
    if (color != m_shadow) {
        m_shadow = color;
        Q_EMIT colorsChanged();
    }
}

QPainterPath DictationDrawerHandlePainter::outline(double w, double h, bool closed) {
    // Every arc runs counter-clockwise on screen: positive sweeps in Qt's y-up angles.
    QPainterPath path(QPointF(w, 0));
    path.arcTo(QRectF(w - 10, 0, 20, 20), 90, 90);  // (w, 0) to (w - 10, 10)
    path.lineTo(8, 10);
    path.arcTo(QRectF(0, 10, 16, 16), 90, 90);  // (8, 10) to (0, 18)
    path.lineTo(0, h - 18);
    path.arcTo(QRectF(0, h - 26, 16, 16), 180, 90);  // (0, h - 18) to (8, h - 10)
    path.lineTo(w - 10, h - 10);
    path.arcTo(QRectF(w - 10, h - 20, 20, 20), 180, 90);  // (w - 10, h - 10) to (w, h)
    if (closed) {
        path.closeSubpath();
    }
    return path;
}

void DictationDrawerHandlePainter::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = outline(w, h, true);
    if (m_shadow.alpha() > 0) {
        // The shadow spreads beyond the item's box on the left, top and bottom.
        const int margin = 30;
        QImage layer(int(std::ceil(w)) + margin, int(std::ceil(h)) + 2 * margin,
                     QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(margin - 2, margin);
            p.fillPath(shape, m_shadow);
        }
        blurImage(layer, 6);
        painter->save();
        painter->setClipRect(QRectF(-margin, -margin, w + margin, h + 2 * margin));
        painter->drawImage(QPointF(-margin, -margin), layer);
        painter->restore();
    }
    painter->fillPath(shape, m_fill);
    if (m_outline.alpha() > 0) {
        QPen pen(m_outline, 1);
        painter->strokePath(outline(w, h, false), pen);
    }
}

DictationRightPanelShadowPainter::DictationRightPanelShadowPainter(QQuickItem* parent)
    : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &DictationRightPanelShadowPainter::shadowChanged, this, [this] {
        prepareSoon();
        update();
    });
}

void DictationRightPanelShadowPainter::geometryChange(const QRectF& newGeometry,
                                                      const QRectF& oldGeometry) {
    tessera::PPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        prepareSoon();
    }
}

DictationRightPanelShadowPainter::Look DictationRightPanelShadowPainter::look() const {
    return {width(), height(), m_color, m_elevation, m_radius};
}

void DictationRightPanelShadowPainter::prepareSoon() {
    m_layer.prepareSoon(this, [this]() -> std::optional<Look> {
        const Look wanted = look();
        return wanted.shows() ? std::optional(wanted) : std::nullopt;
    });
}

void DictationRightPanelShadowPainter::setColor(const QColor& color) {
    if (color != m_color) {
        m_color = color;
        Q_EMIT shadowChanged();
    }
}

void DictationRightPanelShadowPainter::setElevation(double elevation) {
    if (elevation != m_elevation) {
        m_elevation = elevation;
        Q_EMIT shadowChanged();
    }
}

void DictationRightPanelShadowPainter::setRadius(double radius) {
    if (radius != m_radius) {
        m_radius = radius;
        Q_EMIT shadowChanged();
    }
}

QImage DictationRightPanelShadowPainter::layer(const Look& look) {
    if (!look.shows()) {
        return {};
    }
    const double w = look.width;
    const double h = look.height;
    // The layer covers the box inflated by the spread; the item does not clip its painting.
    const int layerW = int(std::ceil(w)) + 2 * spread;
    const int layerH = int(std::ceil(h)) + 2 * spread;
    QImage layer(layerW, layerH, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(spread, spread + look.elevation / 2, w, h), look.radius, look.radius);
    p.fillPath(box, look.color);
    p.end();
    blurImage(layer, look.elevation);
    // Opaque up to 45% of the width, then fading out towards the right edge.
    QPainter mask(&layer);
    mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(QPointF(0, 0), QPointF(layerW, 0));
    fade.setColorAt(0.45, QColor(0, 0, 0, 255));
    fade.setColorAt(1.0, QColor(0, 0, 0, 0));
    mask.fillRect(layer.rect(), fade);
    mask.end();
    return layer;
}

void DictationRightPanelShadowPainter::paint(QPainter* painter) {
    const QImage drawn = m_layer.take(look());
    if (!drawn.isNull()) {
        painter->drawImage(QPointF(-spread, -spread), drawn);
    }
}

}  // namespace corvanta
