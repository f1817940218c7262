/*
 * Declares a painted ring item and a separate state object that do not refer to each other. The
 * painter knows only fractions, widths and colours, and one signal covers all of its properties.
 * The state turns a raw value and a size into a target, texts and dimensions, computing them on
 * each read, so only the raw value, the shown number and the size are stored. Its notify signals
 * are grouped by those three inputs; a new derived property must name the signal of the input it
 * depends on.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include "p_painted_item.h"

#include "tessera_theme_data.h"

namespace tessera {

// Draws the ring: track, blurred shadow arc, gradient arc and knob.
class PProgressRingPainter : public PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress MEMBER m_progress NOTIFY appearanceChanged)
    Q_PROPERTY(double strokeWidth MEMBER m_strokeWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor MEMBER m_trackColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor primaryColor MEMBER m_primaryColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor gradientEndColor MEMBER m_gradientEndColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor NOTIFY appearanceChanged)

public:
    // Carries everything paintRing() needs, so that static function can draw without an item.
    struct Params {
        double progress = 0;
        double strokeWidth = 4;
        QColor track, primary, gradientEnd, shadow;
    };

    explicit PProgressRingPainter(QQuickItem* parent = nullptr);

    static double arcRadius(const QSizeF& size, double strokeWidth);
    static void paintRing(QPainter* painter, const QSizeF& size, const Params& params);
    // A Gaussian blur of a premultiplied image, in place.
    static void blur(QImage& image, double sigma);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void appearanceChanged();

private:
    double m_progress = 0;
    double m_strokeWidth = 4;
    QColor m_trackColor, m_primaryColor, m_gradientEndColor, m_shadowColor;
};

// The ring's state: the clamped target, the shown percentage (animated by the view), the sizes
// and colours. The first value shows at once; later ones animate from the value on screen.
class PProgressRingState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double target READ target NOTIFY valueChanged)
    Q_PROPERTY(double shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY shownChanged)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY valueChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth NOTIFY sizeChanged)
    Q_PROPERTY(double numberPixelSize READ numberPixelSize NOTIFY sizeChanged)
    Q_PROPERTY(double captionPixelSize READ captionPixelSize NOTIFY sizeChanged)
    Q_PROPERTY(double captionGap READ captionGap NOTIFY sizeChanged)

public:
    // The first four colours match the painter's; number and caption are for the texts.
    struct Colors {
        QColor track, primary, gradientEnd, shadow, number, caption;
    };

    using QObject::QObject;

    static double clampTarget(double value);
    static QString percentTextOf(double percent);
    static double strokeWidthFor(double size);
    static double numberPixelSizeFor(double size);
    static double captionPixelSizeFor(double size);
    // Proportional without limits, unlike the other sizes: 150 gives 9, and 0 gives 0.
    static double captionGapFor(double size) { return 0.06 * size; }
    static Colors colorsFor(const TesseraThemeData& theme, bool dark);
    // {track, primary, gradientEnd, shadow, number, caption} for QML bindings.
    Q_INVOKABLE QVariantMap colorsOf(const tessera::TesseraThemeData& theme, bool dark) const;

    double value() const { return m_value; }
    void setValue(double value);
    // value() keeps exactly what was set, while the target is limited on reading: a value of 250
    // has the target 100.
    double target() const { return clampTarget(m_value); }
    double shown() const { return m_shown; }
    void setShown(double shown);
    // Follows the animated number, whereas accessibleValue() names the target at once. On the way
    // from 20 to 80 with 35 on screen, they read "35%" and "80%".
    QString percentText() const { return percentTextOf(m_shown); }
    QString accessibleValue() const { return percentTextOf(target()); }
    double size() const { return m_size; }
    void setSize(double size);
    double strokeWidth() const { return strokeWidthFor(m_size); }
    double numberPixelSize() const { return numberPixelSizeFor(m_size); }
    double captionPixelSize() const { return captionPixelSizeFor(m_size); }
    double captionGap() const { return captionGapFor(m_size); }

    // QQmlParserStatus declares this as pure virtual, so it needs a body even with nothing to do.
    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void valueChanged();
    void shownChanged();
    void sizeChanged();
    // The view animates `shown` from `from` to `to`, restarting its animation.
    void animateRequested(double from, double to);

private:
    double m_value = 0;
    // Written by componentComplete() and by whoever runs the animation; setValue() only reads it
    // as the starting point.
    double m_shown = 0;
    double m_size = 150;
    // False until the QML properties have their first values. While it is false, setValue()
    // requests no animation.
    bool m_initialised = false;
};

}  // namespace tessera
