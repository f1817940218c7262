#include "p_painted_item.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>

#include <iterator>

namespace tessera {

namespace {

// Qt's painted item draws over a box of the item's size rounded to whole points.
QSize paintedSize(const QQuickItem& item) {
    return QSize(qRound(item.width()), qRound(item.height()));
}

// The images of shared looks. An entry whose image only the cache still holds is dropped when the
// next look is added. Render threads of several windows may paint at once.
struct SharedLooks {
    QMutex mutex;
    QHash<QByteArray, QImage> images;
};

SharedLooks& sharedLooks() {
    static SharedLooks looks;
    return looks;
}

// Texture pixels a point across, as the whole item's image has them.
qreal pixelsPerPoint(const QSize& size, qreal ratio) {
    return qRound(size.width() * ratio) / qreal(size.width());
}

}  // namespace

PPaintedItem::PPaintedItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void PPaintedItem::setDrawnWidth(qreal width) {
    if (width == m_drawnWidth) {
        return;
    }
    m_drawnWidth = width;
    update();
    emit drawnWidthChanged();
}

QImage PPaintedItem::paintedImage(qreal ratio) {
    const QSize size = paintedSize(*this);
    const QSize pixels = size * ratio;
    if (pixels.isEmpty()) {
        return {};
    }
    // The same steps as the painter node's paint: a transparent premultiplied pixmap, the hints
    // the item asks for and the scale from points to texture pixels.
    // A drawn part is the whole item's image cut at its right edge, painted at the same scale.
    QSize imageSize = pixels;
    if (m_drawnWidth >= 0) {
        imageSize.setWidth(
            qBound(1, qCeil(m_drawnWidth * pixelsPerPoint(size, ratio)), pixels.width()));
    }
    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (antialiasing()) {
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
    }
    painter.scale(pixels.width() / qreal(size.width()), pixels.height() / qreal(size.height()));
    paint(&painter);
    painter.end();
    return image;
}

QImage PPaintedItem::sharedImage(qreal ratio) {
    QByteArray key = lookKey();
    if (key.isEmpty()) {
        return paintedImage(ratio);
    }
    const double facts[] = {width(), height(), ratio, antialiasing() ? 1.0 : 0.0, m_drawnWidth};
    key.append(reinterpret_cast<const char*>(facts), sizeof facts);
    SharedLooks& looks = sharedLooks();
    {
        QMutexLocker lock(&looks.mutex);
        if (const auto found = looks.images.constFind(key); found != looks.images.cend()) {
            return *found;
        }
    }
    QImage image = paintedImage(ratio);
    if (image.isNull()) {
        return image;
    }
    QMutexLocker lock(&looks.mutex);
    for (auto it = looks.images.begin(); it != looks.images.end();) {
        it = it->isDetached() ? looks.images.erase(it) : std::next(it);
    }
    looks.images.insert(key, image);
    return image;
}

QSGNode* PPaintedItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    const qreal ratio = window()->effectiveDevicePixelRatio();
    QImage image = sharedImage(ratio);
    if (image.isNull()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
    }
    // Like the painter node, every call repaints: Qt calls this on update() and on changes of
    // size, smoothing and window.
    const QRectF source(QPointF(), image.size());
    const QSize size = paintedSize(*this);
    const QSizeF shown(m_drawnWidth < 0 ? size.width() : image.width() / pixelsPerPoint(size, ratio),
                       size.height());
    node->setTexture(window()->createTextureFromImage(image));
    image = QImage();
    node->setSourceRect(source);
    node->setRect(QRectF(QPointF(), shown));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

}  // namespace tessera
