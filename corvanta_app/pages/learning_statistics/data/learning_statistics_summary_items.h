#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

#include "services/statistics/service/learning_statistics_service.h"

namespace corvanta {

// One item of the summary row under a chart, with its texts already formatted and translated.
// The charts give the highest and lowest items a day to select: `targetIndex` (-1 for none)
// stands for the tap action.
class LearningStatisticsSummaryItemData {
    Q_GADGET
    QML_VALUE_TYPE(learningStatisticsSummaryItemData)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor CONSTANT)
    Q_PROPERTY(int targetIndex MEMBER targetIndex CONSTANT)

public:
    QString key;
    QString icon;
    QString value;
    QString label;
    QColor color;
    QColor backgroundColor;
    int targetIndex = -1;

    bool operator==(const LearningStatisticsSummaryItemData&) const = default;
};

using LearningStatisticsSummaryItems = QList<LearningStatisticsSummaryItemData>;

// The three builders of the summary rows and their number format.
namespace learning_statistics_summary {

// All, new and reviewed words of the day (zeros without a day).
LearningStatisticsSummaryItems wordSummaryItems(const std::optional<LearningStatisticsDay>& day);
// Average, highest and lowest accuracy over the days with attempts.
LearningStatisticsSummaryItems accuracySummaryItems(const QList<LearningStatisticsDay>& days);
// Average, highest and lowest practice minutes over every day, idle ones included.
LearningStatisticsSummaryItems durationSummaryItems(const QList<LearningStatisticsDay>& days);
// A whole number without a point when decimals < 1, otherwise (or with a fraction) the
// value with max(decimals, 1) decimals.
QString formatDurationSummaryValue(double value, qint64 decimals = 0);

}  // namespace learning_statistics_summary

}  // namespace corvanta
