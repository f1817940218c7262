#pragma once

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QQuickItem>

class QImage;
class QPainter;

namespace tessera {

// An item drawn with QPainter, as QQuickPaintedItem draws it, whose pixels are held once: the
// software scene graph's painter node keeps the texture it made from its pixmap while painting
// detaches a second copy, so every painted item held its pixels twice. Here each paint goes into
// a fresh image that the image node's texture takes over, and items of the same look and size
// (a page's identical buttons) share one. update() repaints the whole item.
class PPaintedItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    // How much of the item, from its left edge, is ever seen; negative (the default) for all of
    // it. An item that a parent clips to a strip then paints and holds only the strip's pixels.
    Q_PROPERTY(qreal drawnWidth READ drawnWidth WRITE setDrawnWidth NOTIFY drawnWidthChanged)

public:
    explicit PPaintedItem(QQuickItem* parent = nullptr);

    virtual void paint(QPainter* painter) = 0;

    qreal drawnWidth() const { return m_drawnWidth; }
    void setDrawnWidth(qreal width);

signals:
    void drawnWidthChanged();

protected:
    // Everything paint() draws from besides the item's size, for items whose looks repeat:
    // items of equal keys and sizes share one image. Empty (the default) shares nothing.
    virtual QByteArray lookKey() const { return {}; }

    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    // The item's pixels at `ratio` device pixels a point, painted as Qt's painter node paints.
    QImage paintedImage(qreal ratio);
    QImage sharedImage(qreal ratio);

    qreal m_drawnWidth = -1;
};

}  // namespace tessera
