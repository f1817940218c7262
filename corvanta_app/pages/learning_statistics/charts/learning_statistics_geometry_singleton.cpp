/*
 * Forwards the width questions of the chart views to the shared geometry functions and builds the
 * bar legend from the colours the bar painter itself exposes.
 */
#include "learning_statistics_geometry_singleton.h"

#include <QVariantMap>

#include "l10n/uii18n.h"
#include "learning_statistics_chart_geometry.h"
#include "learning_statistics_chart_painters.h"

namespace corvanta {

double LearningStatisticsGeometry::dayWidth(int count, double width) {
    return learning_statistics_chart::learningStatisticsDayWidth(count, width);
}

double LearningStatisticsGeometry::naturalContentWidth(int count) {
    return learning_statistics_chart::naturalContentWidth(count);
}

QVariantList LearningStatisticsGeometry::barLegend() {
    // The order must match LearningStatisticsBarChartPainter::series(), since label i is paired
    // with the legend colour of series i; reordering one alone would mislabel the bars.
    const char* labels[] = {"common.all", "learning.words.new", "learning.words.reviewed"};
    QVariantList entries;
    for (int i = 0; i < 3; ++i) {
        entries.append(QVariantMap{
            {QStringLiteral("color"), LearningStatisticsBarChartPainter::series()[i].legend},
            {QStringLiteral("label"), UiI18n::tr(QString::fromLatin1(labels[i]))}});
    }
    return entries;
}

}  // namespace corvanta
