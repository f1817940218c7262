/*
 * Declares a chart point usable as a QML value type and the painted item that draws a list of
 * them. Geometry, scaling and drawing are static functions fed by arguments, so they work without
 * an item; the instance adds the data, the colours and the repaint on change.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include "p_painted_item.h"

#include <vector>

namespace tessera {

// One point of the line chart.
class PLineChartData {
    Q_GADGET
    QML_VALUE_TYPE(pLineChartData)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(double value MEMBER value)

public:
    QString label;
    double value = 0;

    // Compares both the label and the value, the latter exactly.
    bool operator==(const PLineChartData& other) const = default;
};

// A small single-series line chart: zero-based y axis in four steps, one labelled point per
// category, a smoothed curve over a tinted area, ringed dots.
class PLineChartPainter : public PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // PLineChartData values or {label, value} objects.
    Q_PROPERTY(QVariantList data READ data WRITE setData NOTIFY appearanceChanged)
    Q_PROPERTY(QColor gridColor MEMBER m_gridColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor axisColor MEMBER m_axisColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor labelColor MEMBER m_labelColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor lineColor MEMBER m_lineColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor pointFillColor MEMBER m_pointFillColor NOTIFY appearanceChanged)

public:
    // paint() fills this by position, so a reordering here must be matched there or the colours
    // swap silently.
    struct Colors {
        QColor grid, axis, label, line, pointFill;
    };

    explicit PLineChartPainter(QQuickItem* parent = nullptr);

    static QRectF chartRect(const QSizeF& size);
    static double axisMaximum(const std::vector<double>& values);
    static QString gridLabel(double value);
    // A base size, before the text scale is applied. The width is that of the whole item, not of
    // the plot inside its margins.
    static int xLabelPixelSize(double chartWidth) { return chartWidth >= 420 ? 10 : 9; }
    static std::vector<QPointF> pointPositions(const QRectF& plot,
                                               const std::vector<double>& values, double max);
    // Empty for no points, and a bare starting position for one.
    static QPainterPath curvePath(const std::vector<QPointF>& points);
    static void paintChart(QPainter* painter, const QSizeF& size,
                           const std::vector<PLineChartData>& data, const Colors& colors);

    QVariantList data() const { return m_data; }
    void setData(const QVariantList& data);
    // Converts the stored list anew on each call, keeping its order and length.
    std::vector<PLineChartData> points() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void appearanceChanged();

private:
    static void drawCenteredText(QPainter* painter, const QString& text, const QColor& color,
                                 double centreX, double top, int pixelSize);

    // Kept in the form QML gave it, so data() returns the same entries rather than converted
    // points.
    QVariantList m_data;
    QColor m_gridColor = QColor(0xE2, 0xE8, 0xF0);
    QColor m_axisColor = QColor(0x94, 0xA3, 0xB8);
    QColor m_labelColor = QColor(0x64, 0x74, 0x8B);
    QColor m_lineColor = QColor(0x63, 0x66, 0xF1);
    QColor m_pointFillColor = Qt::white;
};

}  // namespace tessera
