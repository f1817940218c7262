/*
 * Holds the list of days behind one chart and derives from it what the views and painters need:
 * opening indexes, value lists, chart points and the days that summary items select. Replacing the
 * list through setDays emits daysChanged, the notify signal of every property here. The value
 * lists keep one entry per day in the same order, so an index means the same day throughout.
 * Summary items arrive from QML as variants, are unpacked, given a target index by the static
 * attach methods and packed again.
 */
#include "learning_statistics_chart_days.h"

#include "l10n/uii18n.h"
#include "learning_statistics_chart_geometry.h"
#include "p_line_chart_painter.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace chart = learning_statistics_chart;

LearningStatisticsChartDays::LearningStatisticsChartDays(QObject* parent) : QObject(parent) {}

void LearningStatisticsChartDays::setDays(QList<LearningStatisticsDay> days) {
    // An equal list ends here, so setting the same days again causes no repaint and no new
    // evaluation in QML.
    if (days == m_days) {
        return;
    }
    m_days = std::move(days);
    emit daysChanged();
}

bool LearningStatisticsChartDays::isTodayLabel(const QString& label) {
    return label == UiI18n::tr(QStringLiteral("common.today"));
}

bool LearningStatisticsChartDays::isToday(const LearningStatisticsDay& day) {
    // Either sign is enough: a day whose label is a plain number still counts through its date,
    // and one labelled with today's text counts whatever its date.
    return isTodayLabel(day.label) || day.date.date() == clockToday();
}

int LearningStatisticsChartDays::todayLabelIndex() const {
    for (int i = 0; i < count(); ++i) {
        if (isTodayLabel(m_days[i].label)) {
            return i;
        }
    }
    return -1;
}

int LearningStatisticsChartDays::todayDateIndex() const {
    for (int i = 0; i < count(); ++i) {
        if (m_days[i].date.date() == clockToday()) {
            return i;
        }
    }
    return -1;
}

QList<double> LearningStatisticsChartDays::accuracyValues() const {
    QList<double> values;
    for (const LearningStatisticsDay& day : m_days) {
        // A day without attempts still gets an entry, 0.0, because dropping it would shift the
        // later values onto the wrong days.
        values.append(day.practiceAttempts < 1 ? 0.0 : day.accuracyPercent());
    }
    return values;
}

QList<double> LearningStatisticsChartDays::minuteValues() const {
    QList<double> values;
    for (const LearningStatisticsDay& day : m_days) {
        values.append(static_cast<double>(day.practiceSeconds) / 60.0);
    }
    return values;
}

QVariantList LearningStatisticsChartDays::minutePoints() const {
    QVariantList points;
    for (const LearningStatisticsDay& day : m_days) {
        // Labels pass through the same rule the painters use: a day labelled 2024-7 with 90
        // seconds becomes the point "07" at 1.5 minutes.
        tessera::PLineChartData point;
        point.label = chart::dayLabelText(day.label);
        point.value = static_cast<double>(day.practiceSeconds) / 60.0;
        points.append(QVariant::fromValue(point));
    }
    return points;
}

LearningStatisticsSummaryItems LearningStatisticsChartDays::attachAccuracySummaryTargets(
    LearningStatisticsSummaryItems items, const QList<double>& values,
    const QList<int>& candidates) {
    const int highest = chart::extremeIndex(values, candidates, true);
    const int lowest = chart::extremeIndex(values, candidates, false);
    const QString highestLabel = UiI18n::tr(QStringLiteral("common.highest"));
    const QString lowestLabel = UiI18n::tr(QStringLiteral("common.minimum"));
    // Items are matched by translated label, so their order is free. With no candidates both
    // indexes are -1 and the items keep the target they came with; with a single candidate both
    // select that day.
    for (LearningStatisticsSummaryItemData& item : items) {
        if (item.label == highestLabel && highest >= 0) {
            item.targetIndex = highest;
        } else if (item.label == lowestLabel && lowest >= 0) {
            item.targetIndex = lowest;
        }
    }
    return items;
}

LearningStatisticsSummaryItems LearningStatisticsChartDays::attachDurationSummaryTargets(
    LearningStatisticsSummaryItems items, const QList<double>& minutes) {
    const int highest = chart::durationExtremeIndex(minutes, true);
    const int lowest = chart::durationExtremeIndex(minutes, false);
    // Here the position decides, not the label: item 0 is left alone, and the size checks let a
    // shorter list through unchanged. Days of zero minutes take part, so minutes of 20, 0 and 35
    // send the second item to day 2 and the third to day 1.
    if (items.size() > 1 && highest >= 0) {
        items[1].targetIndex = highest;
    }
    if (items.size() > 2 && lowest >= 0) {
        items[2].targetIndex = lowest;
    }
    return items;
}

QVariantList LearningStatisticsChartDays::accuracySummaryTargets(const QVariantList& items) const {
    // Leaving out days without attempts keeps their placeholder 0.0 from being picked as the
    // lowest accuracy.
    QList<int> candidates;
    for (int i = 0; i < count(); ++i) {
        if (m_days[i].practiceAttempts > 0) {
            candidates.append(i);
        }
    }
    return summaryItemsToVariants(attachAccuracySummaryTargets(summaryItemsFromVariants(items),
                                                               accuracyValues(), candidates));
}

QVariantList LearningStatisticsChartDays::durationSummaryTargets(const QVariantList& items) const {
    return summaryItemsToVariants(
        attachDurationSummaryTargets(summaryItemsFromVariants(items), minuteValues()));
}

QVariantList summaryItemsToVariants(const LearningStatisticsSummaryItems& items) {
    QVariantList list;
    for (const LearningStatisticsSummaryItemData& item : items) {
        list.append(QVariant::fromValue(item));
    }
    return list;
}

LearningStatisticsSummaryItems summaryItemsFromVariants(const QVariantList& items) {
    LearningStatisticsSummaryItems list;
    for (const QVariant& item : items) {
        // An entry of another type is skipped and those after it move up one place, which matters
        // to the duration targets, since they go by position.
        if (item.canConvert<LearningStatisticsSummaryItemData>()) {
            list.append(item.value<LearningStatisticsSummaryItemData>());
        }
    }
    return list;
}

}  // namespace corvanta
