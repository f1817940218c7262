#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QVariantList>

#include "pages/learning_statistics/data/learning_statistics_summary_items.h"
#include "services/statistics/service/learning_statistics_service.h"

namespace corvanta {

// The days one chart draws, oldest first, with what its view asks of them: the day it opens
// on, the summary items given their days to select, and the kit chart's points. The owner of
// a chart sets the days; the painters read them.
class LearningStatisticsChartDays : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY daysChanged)
    // The first day labelled with today's text, or -1 (the line charts open on it).
    Q_PROPERTY(int todayLabelIndex READ todayLabelIndex NOTIFY daysChanged)
    // The first day on today's date, or -1 (the bar chart opens on it).
    Q_PROPERTY(int todayDateIndex READ todayDateIndex NOTIFY daysChanged)
    // The kit line chart's points: the day label rule and the minutes.
    Q_PROPERTY(QVariantList minutePoints READ minutePoints NOTIFY daysChanged)

public:
    explicit LearningStatisticsChartDays(QObject* parent = nullptr);

    const QList<LearningStatisticsDay>& days() const { return m_days; }
    void setDays(QList<LearningStatisticsDay> days);
    int count() const { return static_cast<int>(m_days.size()); }
    int todayLabelIndex() const;
    int todayDateIndex() const;
    QVariantList minutePoints() const;

    // The day is today by its label or by its date.
    static bool isToday(const LearningStatisticsDay& day);
    static bool isTodayLabel(const QString& label);
    QList<double> accuracyValues() const;
    QList<double> minuteValues() const;

    // The highest and lowest items (found by their labels) select their days; days without
    // attempts are no candidates.
    Q_INVOKABLE QVariantList accuracySummaryTargets(const QVariantList& items) const;
    // The second and third items select the longest and the shortest day.
    Q_INVOKABLE QVariantList durationSummaryTargets(const QVariantList& items) const;

    static LearningStatisticsSummaryItems attachAccuracySummaryTargets(
        LearningStatisticsSummaryItems items, const QList<double>& values,
        const QList<int>& candidates);
    static LearningStatisticsSummaryItems attachDurationSummaryTargets(
        LearningStatisticsSummaryItems items, const QList<double>& minutes);

signals:
    void daysChanged();

private:
    QList<LearningStatisticsDay> m_days;
};

QVariantList summaryItemsToVariants(const LearningStatisticsSummaryItems& items);
LearningStatisticsSummaryItems summaryItemsFromVariants(const QVariantList& items);

}  // namespace corvanta
