/*
 * Pure functions that turn day counts, widths and values into chart positions, axis maxima and
 * label texts. learningStatisticsDayWidth fixes the column width, and dayCentre, tapIndex and
 * scrollTarget then take that width, so drawing, taps and scrolling agree on where a day lies.
 * Callers must pass the same day width to all of them. The axis maxima have a floor, which keeps
 * them usable as divisors even without data.
 */
#include "learning_statistics_chart_geometry.h"

#include <QRegularExpression>

#include "services/utils/text_semantics.h"

#include <algorithm>
#include <cmath>

namespace corvanta::learning_statistics_chart {

double learningStatisticsDayWidth(int count, double width) {
    // The inner max stops the subtraction of the axis from going negative on a very narrow item.
    // Seven days in 1000 px have a plot of 960, less 60 for gaps, so about 128.6 each; in 400 px
    // the share is about 42.9 and rises to 70, wider than the item.
    const double plot = std::max(std::max(width - kRightMargin, kAxisWidth) - kAxisWidth, 0.0);
    if (count < 1) {
        return plot;
    }
    const double each = (plot - (count - 1) * kDayGap) / count;
    return std::max(each, kMinDayWidth);
}

double naturalContentWidth(int count) {
    if (count <= 0) {
        return kAxisWidth + kRightMargin;
    }
    // This is the width at which the columns come out at exactly 70: seven days need 590, and 590
    // put back into learningStatisticsDayWidth gives 70.
    return count * kMinDayWidth + kAxisWidth + kRightMargin + (count - 1) * kDayGap;
}

double dayCentre(int index, double dayWidth) {
    return dayWidth / 2 + kAxisWidth + index * (dayWidth + kDayGap);
}

std::optional<int> tapIndex(double contentX, double dayWidth, int itemCount) {
    const double step = dayWidth + kDayGap;
    // std::round takes halves away from zero.
    const double nearest = std::round((contentX - (dayWidth / 2 + kAxisWidth)) / step);
    // The range is tested on the double, before the cast, because casting a non-finite or
    // oversized value to int is undefined. With columns of 70 the first centre is 71 and the step
    // 80: x = 111 gives 0.5 and day 1, while x = 31 gives -0.5, rounds to -1 and selects nothing.
    if (!std::isfinite(nearest) || nearest < 0 || nearest >= itemCount) {
        return std::nullopt;
    }
    const int index = static_cast<int>(nearest);
    if (std::abs(contentX - dayCentre(index, dayWidth)) > step / 2) {
        return std::nullopt;
    }
    return index;
}

double scrollTarget(int index, double dayWidth, double viewport, double maxExtent) {
    const double target = dayCentre(index, dayWidth) - viewport / 2;
    // Day 6 with columns of 70 has its centre at 551; a 400 px viewport wants offset 351, but
    // content of 590 scrolls by 190 at most, so the result is 190.
    return std::clamp(target, 0.0, std::max(maxExtent, 0.0));
}

QRectF plotRect(double width, double height) {
    const double right = std::max(width - kRightMargin, kAxisWidth);
    const double bottom = std::max(height - 34, 32.0);
    return QRectF(QPointF(kAxisWidth, 32), QPointF(right, bottom));
}

double highlightWidth(double dayWidth) {
    return std::clamp(dayWidth * 0.72, 70.0, 94.0);
}

QString dayLabelText(const QString& label) {
    // The one optional prefix ends in a dash or slash, so 2024-7 gives 07, while a full date such
    // as 2024-07-12 does not match and comes back as it was, untrimmed.
    static const QRegularExpression kDay(QStringLiteral("^(?:[0-9]{1,4}[-/]\\s*)?([0-9]{1,2})$"));
    const QRegularExpressionMatch match = kDay.match(jsTrim(label));
    if (!match.hasMatch()) {
        return label;
    }
    return match.captured(1).rightJustified(2, u'0');
}

QString minutesText(double minutes) {
    if (minutes == std::round(minutes)) {
        return QString::number(static_cast<qint64>(std::round(minutes)));
    }
    return QString::number(minutes, 'f', 1);
}

double durationAxisMaximum(const QList<double>& minutes) {
    double largest = 0;
    for (double value : minutes) {
        largest = std::max(largest, value);
    }
    return largest <= 50 ? 50 : std::ceil(largest / 25) * 25;
}

int barAxisMaximum(const QList<double>& totals) {
    double largest = 0;
    for (double value : totals) {
        largest = std::max(largest, value);
    }
    const int ceiling = static_cast<int>(std::ceil(largest));
    // Integer division rounds up to a multiple of 4: 9 becomes 12 / 4 * 4 = 12. The four grid
    // steps are then whole numbers.
    return (std::max(ceiling, 4) + 3) / 4 * 4;
}

BarMetrics barMetrics(double dayWidth) {
    // A column of 70 gives 11.2, raised to 12, with a gap of 5.4; from 112.5 on, bars stay 18 wide
    // with a gap of 8.
    const double width = std::clamp(dayWidth * 0.16, 12.0, 18.0);
    return {width, std::clamp(width * 0.45, 5.0, 8.0)};
}

int extremeIndex(const QList<double>& values, const QList<int>& candidates, bool highest) {
    if (candidates.isEmpty()) {
        return -1;
    }
    int best = candidates.first();
    for (int candidate : candidates) {
        // The strict comparison keeps the earlier candidate on a tie. A candidate beyond the list
        // reads as 0.
        if (highest ? values.value(candidate) > values.value(best)
                    : values.value(candidate) < values.value(best)) {
            best = candidate;
        }
    }
    return best;
}

int durationExtremeIndex(const QList<double>& values, bool highest) {
    QList<int> all;
    for (int i = 0; i < values.size(); ++i) {
        all.append(i);
    }
    return extremeIndex(values, all, highest);
}

}  // namespace corvanta::learning_statistics_chart
