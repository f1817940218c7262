/*
 * Builds the three-item summary rows from day statistics, with values already formatted as text.
 * The word row reads a single optional day, while the accuracy and duration rows reduce a list of
 * days to average, highest and lowest and share one helper for icons, labels and colours. Every
 * item passes through item(), which leaves targetIndex at -1 for the caller to fill in.
 */
#include "learning_statistics_summary_items.h"

#include <algorithm>
#include <cmath>

#include "l10n/uii18n.h"

namespace corvanta::learning_statistics_summary {
namespace {

const QColor kAverage(0x4E, 0x7E, 0xFF);
const QColor kHighest(0x35, 0xC5, 0x6B);
const QColor kLowest(0xF4, 0x8A, 0x24);

LearningStatisticsSummaryItemData item(const char* key, const char* icon, const QString& value,
                                       const char* labelKey, const QColor& color) {
    LearningStatisticsSummaryItemData data;
    data.key = QString::fromLatin1(key);
    data.icon = QString::fromLatin1(icon);
    data.value = value;
    data.label = UiI18n::tr(QString::fromLatin1(labelKey));
    data.color = color;
    QColor tint = color;
    // The background is the item's own colour at 12 % opacity, so the two cannot drift apart.
    tint.setAlphaF(0.12F);
    data.backgroundColor = tint;
    return data;
}

LearningStatisticsSummaryItems averageHighestLowest(const QString& average, const QString& highest,
                                                    const QString& lowest) {
    return {item("", "insights", average, "common.average", kAverage),
            item("", "trending_up", highest, "common.highest", kHighest),
            item("", "trending_down", lowest, "common.minimum", kLowest)};
}

// Halves away from zero, as the percentages are shown.
QString wholePercent(double value) {
    return QString::number(static_cast<qint64>(std::round(value))) + u'%';
}

}  // namespace

LearningStatisticsSummaryItems wordSummaryItems(const std::optional<LearningStatisticsDay>& day) {
    const qint64 learned = day ? day->learnedWords : 0;
    const qint64 reviewed = day ? day->reviewedWords : 0;
    // The total is derived here from the two counts: 12 learned and 30 reviewed words show as 42.
    return {item("tools-learning-statistics-summary-all", "layers",
                 QString::number(learned + reviewed), "common.all", QColor(0x39, 0x78, 0xF6)),
            item("tools-learning-statistics-summary-new", "add_circle", QString::number(learned),
                 "learning.words.new", QColor(0x2D, 0xBE, 0x79)),
            item("tools-learning-statistics-summary-reviewed", "replay", QString::number(reviewed),
                 "learning.words.reviewed", QColor(0xF4, 0x7A, 0x1E))};
}

LearningStatisticsSummaryItems accuracySummaryItems(const QList<LearningStatisticsDay>& days) {
    QList<double> percents;
    for (const LearningStatisticsDay& day : days) {
        // Days without attempts are left out entirely: 80 %, an idle day and 90 % average to
        // 85.00, divided by two days and not three.
        if (day.practiceAttempts >= 1) {
            percents.append(day.accuracyPercent());
        }
    }
    // These zeros stand when no day has attempts, which also avoids dividing by zero; the row then
    // reads 0.00, 0% and 0%.
    double average = 0, highest = 0, lowest = 0;
    if (!percents.isEmpty()) {
        double sum = 0;
        for (double percent : percents) {
            sum += percent;
        }
        average = sum / static_cast<double>(percents.size());
        highest = *std::max_element(percents.begin(), percents.end());
        lowest = *std::min_element(percents.begin(), percents.end());
    }
    return averageHighestLowest(QString::number(average, 'f', 2), wholePercent(highest),
                                wholePercent(lowest));
}

LearningStatisticsSummaryItems durationSummaryItems(const QList<LearningStatisticsDay>& days) {
    double average = 0, highest = 0, lowest = 0;
    if (!days.isEmpty()) {
        double sum = 0;
        // Seeding from the first day matters for the minimum: starting at 0, std::min could never
        // rise to the true lowest value.
        highest = lowest = static_cast<double>(days.first().practiceSeconds) / 60.0;
        for (const LearningStatisticsDay& day : days) {
            const double minutes = static_cast<double>(day.practiceSeconds) / 60.0;
            sum += minutes;
            highest = std::max(highest, minutes);
            lowest = std::min(lowest, minutes);
        }
        average = sum / static_cast<double>(days.size());
    }
    // One decimal is forced for the average only, so 12 minutes reads "12.0" as the average but
    // "12" as the highest or lowest.
    return averageHighestLowest(formatDurationSummaryValue(average, 1),
                                formatDurationSummaryValue(highest),
                                formatDurationSummaryValue(lowest));
}

QString formatDurationSummaryValue(double value, qint64 decimals) {
    if (decimals < 1) {
        // The test is exact: 12.0 becomes "12", while 7.5 falls through and gets one decimal. A
        // value just off a whole number, such as 2.04, therefore shows as "2.0".
        if (value == std::round(value)) {
            return QString::number(static_cast<qint64>(std::round(value)));
        }
        decimals = 1;
    }
    return QString::number(value, 'f', static_cast<int>(decimals));
}

}  // namespace corvanta::learning_statistics_summary
