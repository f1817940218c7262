/*
 * Paints the accuracy, duration and bar charts of the statistics page. The base painter holds the
 * days, theme and selected index, and a change to one of them schedules a repaint. Its paint
 * method lays down the highlighted column, then the grid, then the data, calling the concrete
 * painter's drawAxisLabel and drawSeries on the way. The two line charts share drawLineSeries and
 * differ in values, scale, glow and text. Soft shadows are blurred images kept in one cache shared
 * by all the painters, and positions come from the shared chart geometry.
 */
#include "learning_statistics_chart_painters.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "l10n/uii18n.h"
#include "learning_statistics_chart_geometry.h"
#include "theme/app_font_sizes.h"
#include "theme/app_tokens.h"

namespace corvanta {

namespace chart = learning_statistics_chart;

namespace {

// QColor::fromRgb ignores the alpha byte of the value, so the opacity comes from the second
// argument alone.
QColor rgb(QRgb value, double alpha = 1) {
    QColor color = QColor::fromRgb(value);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QFont style(int size, int weight) {
    AppTextStyleOptions options;
    options.fontSize = size;
    options.fontWeight = weight;
    QFont font = AppTokens::textStyle(options).font;
    // Setting the pixel size last makes the given size count in pixels, whatever unit the token's
    // font carried.
    font.setPixelSize(size);
    return font;
}

// Three box passes come close to a Gaussian of that sigma.
void boxBlur(QImage& image, double sigma) {
    // Sigma 10 gives radius 9, a box 19 pixels wide; sigma 3 gives radius 3 and a box of 7. The
    // floor of 1 keeps a small sigma from leaving the image unblurred.
    const int radius = std::max(1, static_cast<int>(std::round(sigma * 0.94)));
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> line;
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        line.resize(static_cast<std::size_t>(length));
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < length; ++i) {
                // The row or column is copied first because the results go back into the same
                // image; averaging straight from it would mix in pixels already blurred.
                line[static_cast<std::size_t>(i)] =
                    horizontal ? image.pixel(i, l) : image.pixel(l, i);
            }
            for (int i = 0; i < length; ++i) {
                int sums[4] = {0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    const int at = i + k;
                    // Pixels past the edge are skipped but still count in the divisor below, so
                    // they act as transparent and the shape fades out at the border.
                    if (at < 0 || at >= length) {
                        continue;
                    }
                    const QRgb p = line[static_cast<std::size_t>(at)];
                    sums[0] += qRed(p);
                    sums[1] += qGreen(p);
                    sums[2] += qBlue(p);
                    sums[3] += qAlpha(p);
                }
                const int n = 2 * radius + 1;
                // QImage hands over pixels of the premultiplied format as stored, so the averages
                // are of premultiplied channels and transparent neighbours do not tint the edge.
                const QRgb value = qRgba(sums[0] / n, sums[1] / n, sums[2] / n, sums[3] / n);
                if (horizontal) {
                    image.setPixel(i, l, value);
                } else {
                    image.setPixel(l, i, value);
                }
            }
        }
    };
    // Blurring rows and then columns equals a square box at far less cost. Three rounds spread the
    // shape by three times the radius: 27 pixels for sigma 10 and 9 for sigma 3.
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

QImage blurredShape(QSize size, double margin, double sigma,
                    const std::function<void(QPainter&, QPointF)>& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before the shape is drawn.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before boxBlur reads and writes the pixels directly.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QPointF(margin, margin));
    }
    boxBlur(image, sigma);
    return image;
}

QHash<QString, QImage>& blurCache() {
    static QHash<QString, QImage> cache;
    // Bars come in many heights; a full cache starts over rather than growing without end.
    if (cache.size() > 512) {
        // The check runs when the cache is fetched, before the lookup, so an entry just found or
        // added is not wiped by the same call. Images returned earlier survive the clearing,
        // because a QImage shares its data by reference count.
        cache.clear();
    }
    return cache;
}

QPainterPath topRoundedRect(const QRectF& rect, double radius) {
    // The radius gives way on small bars: a 12 wide bar asked for 8 gets 6, and one only 3 high
    // gets 3, so the curves cannot cross. The bottom corners stay square where the bar meets the
    // base line.
    const double r = std::min({radius, rect.width() / 2, rect.height()});
    QPainterPath path;
    path.moveTo(rect.left(), rect.bottom());
    path.lineTo(rect.left(), rect.top() + r);
    path.quadTo(rect.left(), rect.top(), rect.left() + r, rect.top());
    path.lineTo(rect.right() - r, rect.top());
    path.quadTo(rect.right(), rect.top(), rect.right(), rect.top() + r);
    path.lineTo(rect.right(), rect.bottom());
    path.closeSubpath();
    return path;
}

}  // namespace

LearningStatisticsChartColors LearningStatisticsChartColors::of(const AppDesignTheme& theme) {
    const bool dark = theme.isDark;
    LearningStatisticsChartColors colors;
    // In both themes the area under the line uses the hue of the series colour at low alpha, so a
    // change of one normally calls for a change of the other.
    colors.areaTop = dark ? rgb(0xFF5360FF, 0.18) : rgb(0xFF4D5FFF, 0.14);
    colors.areaBottom = dark ? rgb(0xFF5360FF, 0.04) : rgb(0xFF4D5FFF, 0.02);
    colors.todayHighlightTop = theme.resolveAlpha(rgb(0xFFEEF3FF), 0.18, 0.75);
    colors.todayHighlightBottom = theme.resolveAlpha(rgb(0xFFF8FAFF), 0.04, 0.3);
    colors.label = dark ? rgb(0xFFB5C0D5) : rgb(0xFF7C89A8);
    colors.series = dark ? rgb(0xFF5360FF) : rgb(0xFF4D5FFF);
    return colors;
}

QFont LearningStatisticsChartTypography::value(double width) {
    return style(isCompact(width) ? AppFontSizes::s12() : AppFontSizes::s14(), 700);
}

QFont LearningStatisticsChartTypography::xAxis(double width) {
    return style(isCompact(width) ? AppFontSizes::s11() : AppFontSizes::s14(), 500);
}

QFont LearningStatisticsChartTypography::axis(double width) {
    return style(isCompact(width) ? AppFontSizes::s11() : AppFontSizes::s13(), 500);
}

LearningStatisticsChartPainter::LearningStatisticsChartPainter(QQuickItem* parent)
    : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
}

void LearningStatisticsChartPainter::setChartDays(LearningStatisticsChartDays* days) {
    if (m_days == days) {
        return;
    }
    if (m_days) {
        // Without this, a replaced days object would go on repainting this chart. Null is accepted
        // and leaves the chart with grid and axis labels but no data.
        disconnect(m_days, nullptr, this, nullptr);
    }
    m_days = days;
    if (m_days) {
        connect(m_days, &LearningStatisticsChartDays::daysChanged, this, [this] { update(); });
    }
    emit chartDaysChanged();
    update();
}

void LearningStatisticsChartPainter::setTheme(const AppDesignTheme& theme) {
    if (theme == m_theme) {
        return;
    }
    m_theme = theme;
    emit themeChanged();
    update();
}

void LearningStatisticsChartPainter::setSelectedIndex(int index) {
    // The index is stored without a range check, since the days may change later; a negative one
    // means no selection, and paint tests the upper bound.
    if (index == m_selectedIndex) {
        return;
    }
    m_selectedIndex = index;
    emit selectedIndexChanged();
    update();
}

const QList<LearningStatisticsDay>& LearningStatisticsChartPainter::days() const {
    // The method returns a reference, so the empty case needs a list that outlives the call.
    static const QList<LearningStatisticsDay> kNone;
    return m_days ? m_days->days() : kNone;
}

double LearningStatisticsChartPainter::dayWidth() const {
    // The columns follow the item's own width, so the view that handles taps and scrolling must
    // use the same width and day count to hit the drawn days.
    return chart::learningStatisticsDayWidth(static_cast<int>(days().size()), width());
}

int LearningStatisticsChartPainter::highlightIndex() const {
    // An explicit selection wins; otherwise the first day that is today by label or by date is
    // highlighted.
    if (m_selectedIndex >= 0) {
        return m_selectedIndex;
    }
    const QList<LearningStatisticsDay>& list = days();
    for (int i = 0; i < list.size(); ++i) {
        if (LearningStatisticsChartDays::isToday(list[i])) {
            return i;
        }
    }
    return -1;
}

void LearningStatisticsChartPainter::paint(QPainter* painter) {
    const QRectF plot = chart::plotRect(width(), height());
    // An item too small for a plot draws nothing at all, which also spares the later steps a zero
    // height.
    if (plot.width() <= 0 || plot.height() <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    const int highlight = highlightIndex();
    // A selected index may point past a list that has since become shorter; such an index draws no
    // band.
    if (highlight >= 0 && highlight < days().size()) {
        drawHighlight(painter, plot, highlight);
    }
    // The order sets the layers: the grid lies over the highlight, and curves or bars cover both.
    drawGrid(painter, plot);
    drawSeries(painter, plot);
}

void LearningStatisticsChartPainter::drawHighlight(QPainter* painter, const QRectF& plot,
                                                   int index) {
    const LearningStatisticsChartColors colors = LearningStatisticsChartColors::of(m_theme);
    // A column of 70 asks for 50.4 and gets the minimum of 70, while one of 120 gets 86.4.
    const double w = chart::highlightWidth(dayWidth());
    const double centre = chart::dayCentre(index, dayWidth());
    const QRectF rect(QPointF(centre - w / 2, std::max(plot.top() - 8, 0.0)),
                      QPointF(centre + w / 2, plot.bottom() + 34));
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, colors.todayHighlightTop);
    gradient.setColorAt(1, colors.todayHighlightBottom);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawRoundedRect(rect, 16, 16);
}

void LearningStatisticsChartPainter::drawGrid(QPainter* painter, const QRectF& plot) {
    const bool dark = m_theme.isDark;
    for (int k = 0; k <= 4; ++k) {
        // Step 0 is the base line and step 4 the top of the plot. Dividing by 4.0 matters, as an
        // integer division would put steps 1 to 3 on the base line.
        const double y = plot.bottom() - k / 4.0 * plot.height();
        if (k == 0) {
            painter->setPen(QPen(dark ? rgb(0xFF66738F) : rgb(0xFFCBD4E4), 1));
            painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        } else {
            painter->setPen(QPen(dark ? rgb(0xFF3C4862, 0.75) : rgb(0xFFE8EDF6, 0.8), 1));
            // A period of twice the dash makes gaps and dashes equally long.
            drawDashedLine(painter, QPointF(plot.left(), y), QPointF(plot.right(), y), dashLength(),
                           dashLength() * 2);
        }
        drawAxisLabel(painter, k, y);
    }
}

void LearningStatisticsChartPainter::drawDashedLine(QPainter* painter, QPointF from, QPointF to,
                                                    double dash, double period) {
    const QPointF delta = to - from;
    const double length = std::hypot(delta.x(), delta.y());
    // Equal end points have no direction, and dividing by their distance would fail.
    if (length == 0) {
        return;
    }
    const QPointF unit = delta / length;
    // The last dash is cut at the end point: over a length of 10 with dash 4 and period 8, the
    // dashes run from 0 to 4 and from 8 to 10. The period must be above 0, or the loop would not
    // advance.
    for (double s = 0; s < length; s += period) {
        painter->drawLine(from + unit * s, from + unit * std::min(s + dash, length));
    }
}

// The anchor's y is the top of the text, not its baseline; its x is the left edge, middle or right
// edge, depending on the alignment.
void LearningStatisticsChartPainter::paintText(QPainter* painter, const QString& text,
                                               QPointF anchor, const QFont& font,
                                               const QColor& color, Align align, double maxWidth,
                                               bool ellipsize) {
    const QFontMetricsF metrics(font);
    const double limit = std::max(maxWidth, 1.0);
    const QString shown = ellipsize ? metrics.elidedText(text, Qt::ElideRight, limit) : text;
    // Alignment uses the width of the text as shown, after shortening. Without ellipsizing,
    // maxWidth has no effect and a long text simply runs on.
    const double w = std::min(metrics.horizontalAdvance(shown), ellipsize ? limit : 1e9);
    double left = anchor.x();
    if (align == Align::Right) {
        left -= w;
    } else if (align == Align::Centre) {
        left -= w / 2;
    }
    painter->setFont(font);
    painter->setPen(color);
    // The extra pixel gives a fractional text width some slack, so the last glyph is not clipped.
    painter->drawText(QRectF(left, anchor.y(), w + 1, metrics.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

QImage LearningStatisticsChartPainter::blurredDisc(const QColor& color, double radius,
                                                   double sigma) {
    // The key holds each input that shapes the image, alpha included, so the glows of the two line
    // charts stay apart. A new parameter that alters the picture must join the key.
    const QString key = QStringLiteral("disc/%1/%2/%3").arg(color.rgba()).arg(radius).arg(sigma);
    QHash<QString, QImage>& cache = blurCache();
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    // Three sigmas of margin hold the whole spread of the blur. Radius 9 with sigma 10 gives a
    // margin of 30 and a square of 78, with the disc's centre at 39, so callers can place it by
    // its middle.
    const double margin = std::ceil(sigma * 3);
    const int side = static_cast<int>(std::ceil((radius + margin) * 2));
    const QImage image =
        blurredShape(QSize(side, side), margin, sigma, [&](QPainter& p, QPointF origin) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(origin + QPointF(radius, radius), radius, radius);
        });
    cache.insert(key, image);
    return image;
}

QImage LearningStatisticsChartPainter::blurredRect(const QColor& color, QSizeF size,
                                                   double topRadius, double sigma) {
    // Rounding up to whole pixels lets bars of nearly equal height share one image: 12 by 40.3 is
    // drawn as 12 by 41 and, with a margin of 9 on each side, gives an image of 30 by 59.
    const QSize whole(static_cast<int>(std::ceil(size.width())),
                      static_cast<int>(std::ceil(size.height())));
    const QString key = QStringLiteral("rect/%1/%2x%3/%4/%5")
                            .arg(color.rgba())
                            .arg(whole.width())
                            .arg(whole.height())
                            .arg(topRadius)
                            .arg(sigma);
    QHash<QString, QImage>& cache = blurCache();
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    const double margin = std::ceil(sigma * 3);
    const QImage image =
        blurredShape(whole + QSize(static_cast<int>(margin * 2), static_cast<int>(margin * 2)),
                     margin, sigma, [&](QPainter& p, QPointF origin) {
                         p.setPen(Qt::NoPen);
                         p.setBrush(color);
                         p.drawPath(topRoundedRect(QRectF(origin, QSizeF(whole)), topRadius));
                     });
    cache.insert(key, image);
    return image;
}

// Values are matched to days by index, and a day without a value counts as 0. The axis maximum
// divides each value, so it must be above 0; it should also be the one used for the axis labels,
// or the curve and the grid would disagree.
void LearningStatisticsChartPainter::drawLineSeries(
    QPainter* painter, const QRectF& plot, const QList<double>& values, double axisMaximum,
    double glowAlpha, const std::function<QString(double)>& valueText) {
    const QList<LearningStatisticsDay>& list = days();
    // The path below starts at the first point, so an empty list has to leave here.
    if (list.isEmpty()) {
        return;
    }
    const LearningStatisticsChartColors colors = LearningStatisticsChartColors::of(m_theme);
    const double w = dayWidth();
    QList<QPointF> points;
    for (int i = 0; i < list.size(); ++i) {
        // With a plot from 32 to 226, a value of 75 on an axis of 100 lies 145.5 above the base,
        // at y = 80.5.
        points.append(QPointF(chart::dayCentre(i, w),
                              plot.bottom() - values.value(i) * plot.height() / axisMaximum));
    }
    QPainterPath line(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QPointF previous = points[i - 1];
        const double dx = points[i].x() - previous.x();
        // Each control point keeps the height of its own end, 42 percent of the way across, so the
        // curve is level at every day and does not overshoot between two of them. A single day
        // yields no segment, and its marker alone shows it.
        line.cubicTo(QPointF(previous.x() + 0.42 * dx, previous.y()),
                     QPointF(points[i].x() - 0.42 * dx, points[i].y()), points[i]);
    }
    // The area copies the open curve before being closed along the base line, so the stroke below
    // follows the data and not the sides.
    QPainterPath area = line;
    area.lineTo(points.last().x(), plot.bottom());
    area.lineTo(points.first().x(), plot.bottom());
    area.closeSubpath();
    QLinearGradient fill(QPointF(0, plot.top()), QPointF(0, plot.bottom()));
    fill.setColorAt(0, colors.areaTop);
    fill.setColorAt(1, colors.areaBottom);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawPath(area);
    QPen stroke(colors.series, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(stroke);
    // The gradient brush of the area is still set, and would fill the open curve if it were not
    // cleared.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(line);

    QColor glow = colors.series;
    glow.setAlphaF(static_cast<float>(glowAlpha));
    // Colour, radius and sigma are the same for each day, so one image serves them all.
    const QImage glowImage = blurredDisc(glow, 9, 10);
    const QColor inner = m_theme.isDark ? m_theme.textPrimary : QColor(Qt::white);
    const QString todayText = UiI18n::tr(QStringLiteral("common.today"));
    const double labelWidth =
        std::max(w, LearningStatisticsChartTypography::isCompact(width()) ? 32.0 : 48.0);
    for (int i = 0; i < points.size(); ++i) {
        const QPointF point = points[i];
        painter->drawImage(
            point + QPointF(0, 4) - QPointF(glowImage.width() / 2.0, glowImage.height() / 2.0),
            glowImage);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.series);
        painter->drawEllipse(point, 9, 9);
        painter->setBrush(inner);
        painter->drawEllipse(point, 5, 5);
        // A day at 0 gets its marker but no number; on the accuracy chart that includes days
        // without attempts.
        if (values.value(i) != 0) {
            paintText(painter, valueText(values.value(i)),
                      QPointF(point.x(), std::max(point.y() - 34, 2.0)),
                      LearningStatisticsChartTypography::value(width()), colors.series,
                      Align::Centre, w);
        }
        // The label alone decides the emphasis here, whereas highlightIndex also accepts the date.
        const bool today = list[i].label == todayText;
        QFont font = LearningStatisticsChartTypography::xAxis(width());
        if (today) {
            font.setWeight(QFont::Bold);
        }
        paintText(painter, chart::dayLabelText(list[i].label),
                  QPointF(point.x(), plot.bottom() + 10), font,
                  today ? colors.series : colors.label, Align::Centre, labelWidth);
    }
}

void LearningStatisticsAccuracyChartPainter::drawAxisLabel(QPainter* painter, int k, double y) {
    // The steps are fixed at 0, 25, 50, 75 and 100, matching the axis of 100 that drawSeries
    // passes. Lifting the text by 7 roughly centres it on its grid line.
    paintText(painter, QString::number(k * 25) + u'%', QPointF(2, y - 7),
              LearningStatisticsChartTypography::axis(width()),
              LearningStatisticsChartColors::of(theme()).label, Align::Left, 1e6, false);
}

void LearningStatisticsAccuracyChartPainter::drawSeries(QPainter* painter, const QRectF& plot) {
    const QList<double> values = chartDays() ? chartDays()->accuracyValues() : QList<double>{};
    drawLineSeries(painter, plot, values, 100, 0.16, [](double value) {
        // The number is rounded to a whole percent, while the point keeps its exact height: 66.7
        // reads 67% but is drawn at 66.7.
        return QString::number(static_cast<qint64>(std::round(value))) + u'%';
    });
}

namespace {
// Labels and curve both take their scale from here, so they cannot drift apart; without days it
// gives the minimum axis of 50.
double durationMaximum(const LearningStatisticsChartDays* days) {
    return chart::durationAxisMaximum(days ? days->minuteValues() : QList<double>{});
}
}  // namespace

void LearningStatisticsDurationChartPainter::drawAxisLabel(QPainter* painter, int k, double y) {
    // Only the text is rounded, not the grid line: a maximum of 75 reads 0, 19, 38, 56 and 75,
    // though the second line stands at 18.75.
    const double value = std::round(k / 4.0 * durationMaximum(chartDays()));
    // Right-aligned at 26 with at most 22 of width, the text keeps between 4 and 26, clear of the
    // plot that starts at 36.
    paintText(painter, QString::number(static_cast<qint64>(value)), QPointF(26, y - 7),
              LearningStatisticsChartTypography::axis(width()),
              LearningStatisticsChartColors::of(theme()).label, Align::Right, 22);
}

void LearningStatisticsDurationChartPainter::drawSeries(QPainter* painter, const QRectF& plot) {
    const double maximum = durationMaximum(chartDays());
    QList<double> values = chartDays() ? chartDays()->minuteValues() : QList<double>{};
    for (double& value : values) {
        // The maximum already covers the largest value, so in effect this lifts negative ones to 0
        // and keeps the curve from dipping under the base line.
        value = std::clamp(value, 0.0, maximum);
    }
    drawLineSeries(painter, plot, values, maximum, 0.14, chart::minutesText);
}

const std::array<LearningStatisticsBarChartPainter::Series, 3>&
LearningStatisticsBarChartPainter::series() {
    // The order is part of the contract: total, learned, reviewed, the same as the counts in
    // drawSeries, which picks colours by position.
    static const std::array<Series, 3> kSeries = {{
        {rgb(0xFF6B8FFF), rgb(0xFF3478F6), rgb(0xFF3B82F6)},
        {rgb(0xFF59DAA2), rgb(0xFF21B873), rgb(0xFF2FC67A)},
        {rgb(0xFFFFA552), rgb(0xFFFF7417), rgb(0xFFFF7A1A)},
    }};
    return kSeries;
}

int LearningStatisticsBarChartPainter::axisMaximum() const {
    QList<double> totals;
    for (const LearningStatisticsDay& day : days()) {
        totals.append(static_cast<double>(
            std::max({day.learnedWords + day.reviewedWords, day.learnedWords, day.reviewedWords})));
    }
    return chart::barAxisMaximum(totals);
}

void LearningStatisticsBarChartPainter::drawAxisLabel(QPainter* painter, int k, double y) {
    // The maximum is a multiple of 4, so the steps are whole already: 16 reads 0, 4, 8, 12 and 16.
    const double value = std::round(k / 4.0 * axisMaximum());
    paintText(painter, QString::number(static_cast<qint64>(value)), QPointF(26, y - 7),
              LearningStatisticsChartTypography::axis(width()),
              LearningStatisticsChartColors::of(theme()).label, Align::Right, 1e6, false);
}

void LearningStatisticsBarChartPainter::drawSeries(QPainter* painter, const QRectF& plot) {
    const QList<LearningStatisticsDay>& list = days();
    const double w = dayWidth();
    const chart::BarMetrics bar = chart::barMetrics(w);
    const int maximum = axisMaximum();
    const double shadowAlpha = theme().isDark ? 0.18 : 0.15;
    for (int i = 0; i < list.size(); ++i) {
        // These are total, learned and reviewed, and the position of each also sets its colours
        // and its place in the group.
        const qint64 counts[3] = {list[i].learnedWords + list[i].reviewedWords,
                                  list[i].learnedWords, list[i].reviewedWords};
        const double centre = chart::dayCentre(i, w);
        for (int j = 0; j < 3; ++j) {
            // An empty count draws neither bar nor shadow but keeps its slot, so the other bars of
            // the day do not move.
            if (counts[j] <= 0) {
                continue;
            }
            // The middle bar is centred on the day. With columns of 70, bars are 12 wide with gaps
            // of 5.4, and their left edges lie at -23.4, -6 and 11.4 from the centre.
            const double left = centre + (j - 1) * (bar.gap + bar.width) - bar.width / 2;
            const double top = plot.bottom() - counts[j] * plot.height() / maximum;
            const QRectF rect(QPointF(left, top), QPointF(left + bar.width, plot.bottom()));
            QColor shadow = series()[j].bottom;
            shadow.setAlphaF(static_cast<float>(shadowAlpha));
            const QImage blurred = blurredRect(shadow, rect.size(), 8, 3);
            // This repeats the margin blurredRect adds for a sigma of 3, namely 9. The two must
            // agree, or the shadow would slip sideways; it is meant to lie just 3 lower than the
            // bar.
            const double margin = std::ceil(3.0 * 3);
            painter->drawImage(rect.topLeft() + QPointF(-margin, 3 - margin), blurred);
            QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
            fill.setColorAt(0, series()[j].top);
            fill.setColorAt(1, series()[j].bottom);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawPath(topRoundedRect(rect, 8));
        }
    }
    const bool compact = LearningStatisticsChartTypography::isCompact(width());
    // Labels wait for a second loop because the shadows reach about 12 below the base line and the
    // text starts at 10, so a neighbour's shadow could otherwise fall on a finished label.
    for (int i = 0; i < list.size(); ++i) {
        // Unlike the line charts, the date counts here as well, so a day with a plain number as
        // its label is still emphasised when it is today.
        const bool today = LearningStatisticsChartDays::isToday(list[i]);
        const QColor color =
            today ? rgb(0xFF5360FF) : (theme().isDark ? rgb(0xFFB5C0D5) : rgb(0xFF7583A3));
        paintText(painter, chart::dayLabelText(list[i].label),
                  QPointF(chart::dayCentre(i, w), plot.bottom() + 10),
                  style(compact ? AppFontSizes::s11() : AppFontSizes::s14(), today ? 700 : 500),
                  color, Align::Centre, w);
    }
}

}  // namespace corvanta
