/*
 * Draws a line chart in item coordinates. paint() converts the QML data to typed points and hands
 * them with the colours to paintChart(), which depends on no item state. There the size gives the
 * plot rectangle, the values give the axis maximum, and both together give the point positions
 * used for the labels, the curve and the dots. Layers are painted from back to front, so the order
 * of the drawing steps decides what stays visible.
 */
#include "p_line_chart_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

#include "tessera_localization.h"
#include "tessera_theme_provider.h"

namespace tessera {

namespace {

constexpr double kDotRadius = 4;

// Sizes are base sizes; the interface text scale applies here, where they are drawn.
QFont labelFont(int pixelSize) {
    QFont font = TesseraLocalization::resolveFont(QFont());
    font.setPixelSize(TesseraThemeProvider::instance()->textScaler().px(pixelSize));
    font.setWeight(QFont::DemiBold);
    return font;
}

void drawDot(QPainter* painter, const QPointF& at, const QColor& fill, const QColor& rim) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(at, kDotRadius, kDotRadius);
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so half of its width lies outside and the dot reaches 5
    // units from its centre.
    painter->setPen(QPen(rim, 2));
    painter->drawEllipse(at, kDotRadius, kDotRadius);
}

}  // namespace

PLineChartPainter::PLineChartPainter(QQuickItem* parent) : PPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &PLineChartPainter::appearanceChanged, this, [this] { update(); });
    // The text scale is not a property of this item, so its changes need their own repaint.
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::textScalerChanged, this,
            [this] { update(); });
}

// The margins leave room for the value labels on the left and the category labels below. An item
// of 300 by 200 gets a plot from (34, 8) to (292, 166), which is 258 by 158.
QRectF PLineChartPainter::chartRect(const QSizeF& size) {
    return QRectF(QPointF(34, 8), QPointF(size.width() - 8, size.height() - 34));
}

// The result is at least 5, even for no values, so pointPositions() can divide by it. Otherwise
// the maximum is rounded up to a multiple of a step: 37 gives s = 9.25, step 10 and an axis up to
// 40; 90 gives s = 22.5, step 30 and stays 90.
double PLineChartPainter::axisMaximum(const std::vector<double>& values) {
    double m = 0;
    for (double v : values)
        m = std::max(m, v);
    if (m <= 5)
        return 5;
    const double s = m / 4;
    double step;
    if (s <= 2)
        step = 2;
    else if (s <= 5)
        step = 5;
    else if (s <= 10)
        step = 10;
    else
        step = std::ceil(s / 10) * 10;
    return std::ceil(m / step) * step;
}

// Fractions do occur, since the axis is split into quarters whatever its step: a maximum of 5
// yields the labels 0, 1.3, 2.5, 3.8 and 5.
QString PLineChartPainter::gridLabel(double value) {
    if (value == std::floor(value))
        return QString::number(static_cast<long long>(value));
    // Halves round up ("1.3" for 1.25), as a fixed one-decimal text of the value reads.
    return QString::number(std::floor(value * 10 + 0.5) / 10, 'f', 1);
}

std::vector<QPointF> PLineChartPainter::pointPositions(const QRectF& plot,
                                                       const std::vector<double>& values,
                                                       double max) {
    std::vector<QPointF> points;
    const double n = static_cast<double>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Each value sits in the middle of an equal slot. Three values in a plot of width 258
        // starting at 34 have slots of 86 and land at 77, 163 and 249.
        const double x = plot.left() + plot.width() / n * (static_cast<double>(i) + 0.5);
        const double y = plot.bottom() - values[i] * plot.height() / max;
        points.emplace_back(x, y);
    }
    return points;
}

QPainterPath PLineChartPainter::curvePath(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF& prev = points[i - 1];
        const QPointF& p = points[i];
        // Each control point keeps the height of its own end, so the curve is level at every point
        // and never rises above or dips below the two values it joins. A factor under one half
        // keeps the control points from crossing.
        const double c = 0.42 * (p.x() - prev.x());
        path.cubicTo(QPointF(prev.x() + c, prev.y()), QPointF(p.x() - c, p.y()), p);
    }
    return path;
}

void PLineChartPainter::drawCenteredText(QPainter* painter, const QString& text,
                                         const QColor& color, double centreX, double top,
                                         int pixelSize) {
    const QFont font = labelFont(pixelSize);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    painter->setFont(font);
    painter->setPen(color);
    // drawText() takes the baseline, hence the ascent added to the top edge.
    painter->drawText(QPointF(centreX - width / 2, top + metrics.ascent()), text);
}

void PLineChartPainter::paintChart(QPainter* painter, const QSizeF& size,
                                   const std::vector<PLineChartData>& data, const Colors& colors) {
    const QRectF plot = chartRect(size);
    std::vector<double> values;
    for (const PLineChartData& point : data)
        values.push_back(point.value);
    const double max = axisMaximum(values);

    // Paired with the restore at the end, so the caller's pen, brush, font and hints survive.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont gridFont = labelFont(9);
    const QFontMetricsF gridMetrics(gridFont);
    for (int i = 0; i <= 4; ++i) {
        const double y = plot.bottom() - i * plot.height() / 4;
        painter->setPen(QPen(colors.grid, 1));
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const QString label = gridLabel(max * i / 4);
        const double right = plot.left() - 6;
        painter->setFont(gridFont);
        painter->setPen(colors.label);
        painter->drawText(
            QPointF(right - gridMetrics.horizontalAdvance(label), y - 6 + gridMetrics.ascent()),
            label);
    }
    // Drawn after the grid so that it covers the grid line for zero.
    painter->setPen(QPen(colors.axis, 1));
    painter->drawLine(plot.bottomLeft(), plot.bottomRight());

    if (!data.empty()) {
        const std::vector<QPointF> points = pointPositions(plot, values, max);
        const int labelSize = xLabelPixelSize(size.width());
        for (size_t i = 0; i < data.size(); ++i)
            drawCenteredText(painter, data[i].label, colors.label, points[i].x(),
                             plot.bottom() + 10, labelSize);
        // A single point has no curve or area, just its label and dot.
        if (points.size() >= 2) {
            const QPainterPath curve = curvePath(points);
            // The closing edges go into a copy; stroking them with the curve would outline the
            // sides and bottom of the area as well.
            QPainterPath area = curve;
            area.lineTo(points.back().x(), plot.bottom());
            area.lineTo(points.front().x(), plot.bottom());
            area.closeSubpath();
            QColor areaColor = colors.line;
            areaColor.setAlphaF(0.08);
            painter->setPen(Qt::NoPen);
            painter->setBrush(areaColor);
            painter->drawPath(area);
            // Without this, drawPath() would also fill the open curve with the area colour.
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(colors.line, 2.3));
            painter->drawPath(curve);
        }
        // Last, so that the dots cover the curve passing beneath them.
        for (const QPointF& point : points)
            drawDot(painter, point, colors.pointFill, colors.line);
    }
    painter->restore();
}

void PLineChartPainter::setData(const QVariantList& data) {
    m_data = data;
    emit appearanceChanged();
}

std::vector<PLineChartData> PLineChartPainter::points() const {
    std::vector<PLineChartData> points;
    for (const QVariant& entry : m_data) {
        // The exact type is required, not mere convertibility; everything else is read as a map,
        // where a missing label becomes empty and a missing value 0.
        if (entry.canConvert<PLineChartData>() &&
            entry.metaType() == QMetaType::fromType<PLineChartData>()) {
            points.push_back(entry.value<PLineChartData>());
            continue;
        }
        const QVariantMap map = entry.toMap();
        points.push_back({map.value("label").toString(), map.value("value").toDouble()});
    }
    return points;
}

void PLineChartPainter::paint(QPainter* painter) {
    paintChart(painter, size(), points(),
               {m_gridColor, m_axisColor, m_labelColor, m_lineColor, m_pointFillColor});
}

}  // namespace tessera
