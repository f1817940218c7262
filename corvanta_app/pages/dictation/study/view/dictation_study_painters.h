#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>

class QImage;

namespace corvanta {

// The tab of the panel's resize handle: it hangs off the panel's left edge with flared ends.
// The shadow is a blurred fill; the software renderer draws no graphical effects, so the blur
// is done on an image here.
class DictationDrawerHandlePainter : public QQuickPaintedItem {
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
// towards the right (a gradient mask in destination-in mode).
class DictationRightPanelShadowPainter : public QQuickPaintedItem {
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

private:
    QColor m_color = Qt::transparent;
    double m_elevation = 0;
    double m_radius = 16;
};

// A gaussian blur of an image's pixels with the given sigma (three box passes each way).
void blurImage(QImage& image, double sigma);

}  // namespace corvanta
