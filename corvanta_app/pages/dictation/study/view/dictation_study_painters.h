#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include "p_painted_item.h"

#include "services/utils/made_ahead.h"

class QImage;

namespace corvanta {

// The tab of the panel's resize handle: it hangs off the panel's left edge with flared ends.
// The shadow is a blurred fill; the software renderer draws no graphical effects, so the blur
// is done on an image here.
class DictationDrawerHandlePainter : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY colorsChanged)

public:
    explicit DictationDrawerHandlePainter(QQuickItem* parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);
    QColor outlineColor() const { return m_outline; }
    void setOutlineColor(const QColor& color);
    QColor shadowColor() const { return m_shadow; }
    void setShadowColor(const QColor& color);

    void paint(QPainter* painter) override;
    // The tab's outline for a box of w by h; `closed` adds the right edge.
    static QPainterPath outline(double w, double h, bool closed);

Q_SIGNALS:
    void colorsChanged();

private:
    QColor m_fill = Qt::white;
    QColor m_outline = Qt::transparent;
    QColor m_shadow = Qt::transparent;
};

// The panel's shadow: a blurred rounded box that shows on the panel's left and fades out
// towards the right (a gradient mask in destination-in mode). The layer for the first paint is
// made on a worker once the item has its size and look, so the frame it first shows in only
// draws it; later changes paint at once.
class DictationRightPanelShadowPainter : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(double elevation READ elevation WRITE setElevation NOTIFY shadowChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shadowChanged)

public:
    // The layer spreads this far around the box.
    static constexpr int spread = 40;

    explicit DictationRightPanelShadowPainter(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double elevation() const { return m_elevation; }
    void setElevation(double elevation);
    double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void shadowChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Compared exactly: the layer's pixels follow the box's fractional size.
    struct Look {
        double width = 0;
        double height = 0;
        QColor color;
        double elevation = 0;
        double radius = 0;
        bool operator==(const Look&) const = default;
        bool shows() const { return width > 0 && height > 0 && elevation > 0 && color.alpha() > 0; }
    };
    Look look() const;
    // The blurred, faded layer, spread wide on every side; null when nothing shows.
    static QImage layer(const Look& look);
    void prepareSoon();

    QColor m_color = Qt::transparent;
    double m_elevation = 0;
    double m_radius = 16;
    MadeAhead<Look, QImage> m_layer{&layer};
};

// A gaussian blur of an image's pixels with the given sigma (three box passes each way).
void blurImage(QImage& image, double sigma);

}  // namespace corvanta
