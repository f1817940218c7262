#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// The measures the day charts share: the scrollable chart, its taps and the three painters all
// place day i with the same formula.
namespace corvanta::learning_statistics_chart {

inline constexpr double kAxisWidth = 36;
inline constexpr double kRightMargin = 4;
inline constexpr double kDayGap = 10;
inline constexpr double kMinDayWidth = 70;
inline constexpr double kChartHeight = 260;
inline constexpr double kTapSlop = 6;
inline constexpr int kCentreMs = 220;

// Width of one day column when `count` days share `width`: never below 70.
double learningStatisticsDayWidth(int count, double width);
// n × 70 + 40 + (n − 1) × 10, or 40 without days.
double naturalContentWidth(int count);
double dayCentre(int index, double dayWidth);
// The day a tap at content x selects: the nearest centre, halves to the right; none outside.
std::optional<int> tapIndex(double contentX, double dayWidth, int itemCount);
// The offset that centres the day, within 0 … maxExtent.
double scrollTarget(int index, double dayWidth, double viewport, double maxExtent);

// left 36, top 32, right max(w − 4, 36), bottom max(h − 34, 32); empty when nothing fits.
QRectF plotRect(double width, double height);
double highlightWidth(double dayWidth);
// The two-digit day of a label such as 7, 2024-7 or 12/ 3; anything else unchanged.
QString dayLabelText(const QString& label);
// Minutes as 12, 12.5 or 0.3.
QString minutesText(double minutes);

// 50 up to 50 minutes, else the next multiple of 25.
double durationAxisMaximum(const QList<double>& minutes);
// 4 up to a total of 4, else the total rounded up to a multiple of 4.
int barAxisMaximum(const QList<double>& totals);
struct BarMetrics {
    double width;
    double gap;
};
BarMetrics barMetrics(double dayWidth);

// The first candidate with the highest (or lowest) value; -1 without candidates.
int extremeIndex(const QList<double>& values, const QList<int>& candidates, bool highest);
// The same over every day.
int durationExtremeIndex(const QList<double>& values, bool highest);

}  // namespace corvanta::learning_statistics_chart
