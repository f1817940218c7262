#pragma once

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace corvanta {

// Brings the stored learning statistics up to date for the given books before their practice
// is cleared. Does nothing until the statistics service installs itself.
using LearningPlanStatisticsRefresh = std::function<QCoro::Task<>(QStringList corpusIds)>;
void setLearningPlanStatisticsRefresh(LearningPlanStatisticsRefresh refresh);
QCoro::Task<> refreshLearningStatisticsForCorpora(QStringList corpusIds);

}  // namespace corvanta
