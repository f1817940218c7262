#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include "p_painted_item.h"

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The measures and texts of the learning-data card and the practice zone. In QML:
// ToolsOverviewCards.metricGap(w).
class ToolsOverviewCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kRingSize = 140;
    static constexpr double kRingGap = 16;
    static constexpr double kStatsSideBySideMinWidth = 260;
    static constexpr double kCanvasMinWidth = 465.4;
    static constexpr double kBandMinHeight = 301;
    static constexpr double kCardTop = 80;

    static ToolsOverviewCards* create(QQmlEngine*, QJSEngine*);

    // Whether the two figures stand side by side beside the ring at this available width.
    Q_INVOKABLE static bool statsSideBySide(double availableWidth);
    Q_INVOKABLE static double metricGap(double availableWidth);
    // The history bar's figure, 0 when nothing was practised.
    Q_INVOKABLE static QString historyValueText(const QVariantMap& learningData);
    Q_INVOKABLE static QString wordCountText(const QVariant& wordCount);
    Q_INVOKABLE static QString articlePracticeCount(const QVariant& articleCount,
                                                    const QVariant& bookCount);

    // The practice band for an available width and height (negative: unbounded): "width",
    // "height", "canvasWidth", "cardWidth", "cardHeight", "lefts" (playback, article, word).
    Q_INVOKABLE static QVariantMap practiceZone(double availableWidth, double availableHeight);

    // Where the ring's knob stands for a fraction, in a box of side `side`.
    static QPointF ringKnob(double fraction, double side, double strokeWidth = 14);
    // The card outline: rounded corners of 16 and a notch of 55 at the top-right.
    static QPainterPath cardOutline(double width, double height);
    // The notch's arc radius for a notch radius R.
    static double notchArcRadius(double notchRadius);

private:
    ToolsOverviewCards() = default;
};

// The learning-data card's ring (its glow and knob shadow blurred offscreen by the study
// painters' blurImage): a track, a blurred glow under a swept gradient arc from the
// top, and a knob with its soft shadow at the arc's end.
class ToolsOverviewLearningDataRing : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor NOTIFY changed)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY changed)

public:
    explicit ToolsOverviewLearningDataRing(QQuickItem* parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor& color);
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor& color);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    double m_fraction = 0;
    QColor m_trackColor = QColor(0xE5, 0xE7, 0xEB);
    QColor m_barColor = QColor(0x3B, 0x82, 0xF6);
    QColor m_endColor = QColor(0x8B, 0x5C, 0xF6);
};

// A practice card's painted shape: its blurred shadow and its gradient fill with a light
// bubble and a darker bottom band, both within the notched outline.
class ToolsOverviewPracticeCardShape : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY changed)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY changed)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY changed)

public:
    explicit ToolsOverviewPracticeCardShape(QQuickItem* parent = nullptr);

    QColor topColor() const { return m_top; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return m_bottom; }
    void setBottomColor(const QColor& color);
    QColor shadowColor() const { return m_shadow; }
    void setShadowColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    QColor m_top = QColor(0xF8, 0x71, 0x71);
    QColor m_bottom = QColor(0xDC, 0x26, 0x26);
    QColor m_shadow = QColor(0xDC, 0x26, 0x26, 0x55);
};

}  // namespace corvanta
