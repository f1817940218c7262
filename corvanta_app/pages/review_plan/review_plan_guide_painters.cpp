/*
 * Paints a chart that compares two fixed retention series, and a vertical line of short dashes.
 * paint() takes the overhang off the item's size, derives the plot rectangle from the rest, turns
 * both series into points with getOffsets() and joins them with curve(). The layers go on in
 * order, grid and axes, legend, fills, curves, then point markers with their texts, so later ones
 * cover earlier ones. A change of a colour property, the app's font scale or the interface texts
 * just calls update(), and the next paint() computes everything again.
 */
#include "pages/review_plan/review_plan_guide_painters.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "theme/app_font_sizes.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"

namespace corvanta {

namespace {

const QColor kOrange(0xFF, 0x7A, 0x00);
// Labels for points 1 to 6 of the curves: point 0 has none, so point i takes kDays[i - 1]. The
// list must stay one entry shorter than the two value series, or the loop in paint() runs past its
// end.
const int kDays[] = {1, 2, 4, 7, 15, 30};

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

QFont chartFont(int base, QFont::Weight weight) {
    return ReviewPlanFeatureForgettingCurvePainter::chartFont(base, weight);
}

void drawDashed(QPainter* painter, QPointF from, QPointF to) {
    for (const auto& dash : ReviewPlanFeatureForgettingCurvePainter::dashes(from, to)) {
        painter->drawLine(dash.first, dash.second);
    }
}

// Centres the text on x, with y as the top of the line: a text 40 wide at x = 100 starts at 80.
// The painter keeps the font and pen set here.
void drawCentredText(QPainter* painter, const QString& text, double x, double y,
                     const QColor& color) {
    const QString shown = UiI18n::trText(text);
    const QFont font = chartFont(12, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(color);
    const double width = metrics.horizontalAdvance(shown);
    painter->drawText(QRectF(x - width / 2, y, width + 1, metrics.height()),
                      Qt::AlignLeft | Qt::AlignTop, shown);
}

// The tangents of a curve through `points`.
QList<QPointF> tangents(const QList<QPointF>& points) {
    QList<QPointF> out;
    const int last = static_cast<int>(points.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        // At an inner point this is a fifth of the step between its two neighbours; the clamped
        // indices make an end point use itself in place of the missing one. Neighbours at x 0 and
        // 100 give a tangent of 20 in x.
        out.append(0.2 * (points[std::min(i + 1, last)] - points[std::max(i - 1, 0)]));
    }
    return out;
}

// Needs at least one point, since the path starts at points.first(). Each segment leaves along its
// start's tangent and arrives along its end's, so neighbouring segments meet without a corner.
QPainterPath curve(const QList<QPointF>& points) {
    const QList<QPointF> t = tangents(points);
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i) {
        path.cubicTo(points[i - 1] + t[i - 1], points[i] - t[i], points[i]);
    }
    return path;
}

}  // namespace

ReviewPlanFeatureForgettingCurvePainter::ReviewPlanFeatureForgettingCurvePainter(QQuickItem* parent)
    : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &ReviewPlanFeatureForgettingCurvePainter::colorsChanged, this,
            [this] { update(); });
    connect(AppFontSizes::instance(), &AppFontSizes::scaleChanged, this, [this] { update(); });
    UiI18nState::onTextsChanged(this, [this] { update(); });
}

QFont ReviewPlanFeatureForgettingCurvePainter::chartFont(int base, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    // The app's font scale, not the system's text scaling.
    font.setPixelSize(AppFontSizes::scaled(base));
    font.setWeight(weight);
    return font;
}

// Percentages, one for the start and one for each of the six days. Both series need the same
// length, since paint() walks them with one index.
const QList<double>& ReviewPlanFeatureForgettingCurvePainter::withoutReview() {
    static const QList<double> values{100, 33, 28, 26, 24, 22, 21};
    return values;
}

const QList<double>& ReviewPlanFeatureForgettingCurvePainter::withReview() {
    static const QList<double> values{100, 90, 80, 85, 80, 75, 70};
    return values;
}

// The amounts taken off the size include the left and top offsets. A narrow chart of 400 by 300
// gets a plot from (16, 34) to (390, 290), which leaves 10 free at the right and at the bottom;
// from a width of 520 on, the right margin is 14.
QRectF ReviewPlanFeatureForgettingCurvePainter::plotRect(const QSizeF& size) {
    const bool narrow = size.width() < 520;
    const double left = narrow ? 16 : 26;
    const double top = narrow ? 34 : 38;
    const double right = left + size.width() - (narrow ? 26 : 40);
    const double bottom = top + size.height() - (narrow ? 44 : 48);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QList<QPointF> ReviewPlanFeatureForgettingCurvePainter::getOffsets(const QList<double>& values,
                                                                  const QRectF& plot) {
    QList<QPointF> points;
    const int steps = static_cast<int>(values.size()) - 1;
    for (int i = 0; i < values.size(); ++i) {
        if (i == 0) {
            points.append(plot.topLeft());
            continue;
        }
        // With seven values and a plot 600 wide and 200 high, point 1 with the value 33 lies 100
        // from the left edge and 66 above the bottom. A single value never gets here, so steps is
        // not zero.
        points.append(QPointF(plot.left() + i * plot.width() / steps,
                              plot.bottom() - values[i] * plot.height() / 100));
    }
    return points;
}

QList<QPair<QPointF, QPointF>> ReviewPlanFeatureForgettingCurvePainter::dashes(QPointF from,
                                                                              QPointF to) {
    QList<QPair<QPointF, QPointF>> out;
    const QPointF delta = to - from;
    const double length = std::hypot(delta.x(), delta.y());
    // Equal end points give no dashes, and the division below needs a length above zero.
    if (length <= 0) {
        return out;
    }
    const QPointF unit = delta / length;
    // The last dash is cut at the end point: a length of 8 gives dashes from 0 to 3 and from 7 to
    // 8.
    for (double s = 0; s < length; s += 7) {
        out.append({from + unit * s, from + unit * std::min(s + 3, length)});
    }
    return out;
}

void ReviewPlanFeatureForgettingCurvePainter::paint(QPainter* painter) {
    // The day labels and the axis caption hang below the chart's box, the last day's label and
    // value past its right edge; the item is that much larger, since a painted item draws only
    // inside itself.
    const QSizeF size(std::max(0.0, width() - kSideOverhang),
                      std::max(0.0, height() - kLabelOverhang));
    const bool narrow = size.width() < 520;
    const QRectF plot = plotRect(size);
    painter->setRenderHint(QPainter::Antialiasing);

    painter->setPen(QPen(m_border, 1));
    for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double y = plot.bottom() - f * plot.height();
        drawDashed(painter, QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter->setPen(QPen(m_strongBorder, 1.5));
    painter->drawLine(plot.bottomLeft(), plot.bottomRight());
    painter->drawLine(plot.bottomLeft(), plot.topLeft());

    drawLegend(painter, plot, narrow);

    const QList<QPointF> natural = getOffsets(withoutReview(), plot);
    const QList<QPointF> reviewed = getOffsets(withReview(), plot);
    const QPainterPath naturalCurve = curve(natural);
    const QPainterPath reviewedCurve = curve(reviewed);

    QPainterPath area = naturalCurve;
    area.lineTo(plot.bottomRight());
    area.lineTo(plot.bottomLeft());
    area.closeSubpath();
    painter->fillPath(area, withAlpha(m_primary, 0.1));

    QPainterPath band = reviewedCurve;
    band.lineTo(natural.last());
    const QList<QPointF> t = tangents(natural);
    // Follows the curve without review backwards from its last point. The two control points of
    // each segment swap places, so the band's lower edge falls on the curve drawn below. The walk
    // ends at point 0, which both series share at the plot's top-left corner.
    for (int i = static_cast<int>(natural.size()) - 1; i >= 1; --i) {
        band.cubicTo(natural[i] - t[i], natural[i - 1] + t[i - 1], natural[i - 1]);
    }
    band.closeSubpath();
    QLinearGradient gradient(plot.topLeft(), plot.bottomLeft());
    gradient.setColorAt(0, withAlpha(kOrange, 0.3));
    gradient.setColorAt(1, withAlpha(kOrange, 0));
    painter->fillPath(band, gradient);

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_primary, 2.5));
    painter->drawPath(naturalCurve);
    painter->setPen(QPen(kOrange, 2.5));
    painter->drawPath(reviewedCurve);

    const QFont valueFont = chartFont(narrow ? 11 : 13, QFont::Bold);
    for (int i = 1; i < natural.size(); ++i) {
        painter->setPen(QPen(m_border, 1));
        drawDashed(painter, reviewed[i], QPointF(reviewed[i].x(), plot.bottom()));
        for (const auto& [point, ring] :
             {std::pair{natural[i], m_primary}, std::pair{reviewed[i], kOrange}}) {
            // The disc in the surface colour hides the lines under the marker before the ring is
            // stroked around it.
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_surface);
            painter->drawEllipse(point, 5, 5);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(ring, 2.5));
            painter->drawEllipse(point, 5, 5);
        }
        painter->setFont(valueFont);
        painter->setPen(m_primary);
        const QString naturalText =
            UiI18n::trText(QString::number(std::lround(withoutReview()[i])) + QLatin1Char('%'));
        // drawText() at a point takes the baseline, so the ascent is added to put the top of the
        // text 24 above the point.
        painter->drawText(QPointF(natural[i].x() - 12,
                                  natural[i].y() - 24 + QFontMetricsF(valueFont).ascent()),
                          naturalText);
        drawCentredText(painter,
                        QString::number(std::lround(withReview()[i])) + QLatin1Char('%'),
                        reviewed[i].x(), reviewed[i].y() - 20, kOrange);
        drawCentredText(painter, UiI18n::trPlural(QStringLiteral("common.value.days"), kDays[i - 1]),
                        natural[i].x(), plot.bottom() + 12, m_muted);
    }
    drawCentredText(painter, UiI18n::tr(QStringLiteral("time.passed")), plot.center().x(),
                    plot.bottom() + 36, m_muted);
}

void ReviewPlanFeatureForgettingCurvePainter::drawLegend(QPainter* painter, const QRectF& plot,
                                                         bool narrow) const {
    const QList<std::pair<QString, QColor>> entries{
        {UiI18n::trText(UiI18n::tr(QStringLiteral("common.forgetting.curve.reviewed"))), kOrange},
        {UiI18n::trText(UiI18n::tr(QStringLiteral("common.forgetting.curve.naturalForgetting"))),
         m_primary},
    };
    const QFont font = chartFont(narrow ? 10 : 12, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double r = narrow ? 4 : 5;
    const double g = narrow ? 5 : 7;
    const double s = narrow ? 10 : 16;
    const double y0 = narrow ? 8 : 9;
    double total = 0;
    for (const auto& entry : entries) {
        total += 2 * r + g + metrics.horizontalAdvance(entry.first);
    }
    // The total leaves the gaps out, and two entries need one gap. In a narrow chart with texts 60
    // and 80 wide, 73 + 93 = 166, so the row starts 176 left of the plot's right edge and ends on
    // it. A third entry would need one more s here.
    double x = plot.right() - total - s;
    painter->setFont(font);
    for (const auto& [text, color] : entries) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawEllipse(QPointF(x + r, y0 + metrics.height() / 2), r, r);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(m_muted);
        painter->drawText(QPointF(x + 2 * r + g, y0 + metrics.ascent()), text);
        x += 2 * r + g + metrics.horizontalAdvance(text) + s;
    }
}

ReviewPlanFeatureVerticalDottedLinePainter::ReviewPlanFeatureVerticalDottedLinePainter(
    QQuickItem* parent)
    : tessera::PPaintedItem(parent) {
    connect(this, &ReviewPlanFeatureVerticalDottedLinePainter::colorChanged, this,
            [this] { update(); });
}

void ReviewPlanFeatureVerticalDottedLinePainter::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, 1.5, Qt::SolidLine, Qt::RoundCap));
    const double x = width() / 2;
    // Pieces 3 long start every 6: a height of 13 gives 0 to 3, 6 to 9 and 12 to 13. The round
    // caps add half the pen's width, 0.75, at both ends of a piece.
    for (double y = 0; y < height(); y += 6) {
        painter->drawLine(QPointF(x, y), QPointF(x, std::min(y + 3, height())));
    }
}

}  // namespace corvanta
