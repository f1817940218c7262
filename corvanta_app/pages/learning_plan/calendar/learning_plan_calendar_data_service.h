#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "services/statistics/service/learning_statistics_service.h"
#include "services/utils/json.h"

namespace corvanta {

// Day key to statistics day, in the statistics' own order, over the given books (all books when
// none is given). Installed at module start with the statistics service's loadCalendarDays;
// without one there are no days.
using LearningStatisticsCalendarDaysLoader =
    std::function<QCoro::Task<LearningStatisticsCalendarDays>(std::optional<QStringList> bookIds)>;
void setLearningStatisticsCalendarDaysLoader(LearningStatisticsCalendarDaysLoader loader);

struct LearningPlanCalendarDay {
    int completedSections = 0;
    int learnedWords = 0;
    int reviewedWords = 0;
    int practiceSeconds = 0;

    static const LearningPlanCalendarDay& zero();
    bool operator==(const LearningPlanCalendarDay&) const = default;
};

// Day key (YYYYMMDD) to that day's counts; only days with statistics or a counted completion.
class LearningPlanCalendarData {
public:
    LearningPlanCalendarData() = default;
    explicit LearningPlanCalendarData(std::vector<std::pair<QString, LearningPlanCalendarDay>> days);

    static const LearningPlanCalendarData& empty();

    // The day of the date's local calendar day, or the all-zero day.
    const LearningPlanCalendarDay& dayFor(const QDate& date) const;
    const LearningPlanCalendarDay& dayFor(const QDateTime& time) const;
    const std::vector<std::pair<QString, LearningPlanCalendarDay>>& days() const { return m_days; }

private:
    std::vector<std::pair<QString, LearningPlanCalendarDay>> m_days;
    QHash<QString, qsizetype> m_index;
};

// Gathers the calendar's counts for the whole history from the practice data, the plan
// progress and the learning statistics of the current account; reads only, keeps nothing.
class LearningPlanCalendarDataService {
public:
    // Only the given books' sections are counted (every book of the practice data when none is
    // given); the set also limits the statistics.
    QCoro::Task<LearningPlanCalendarData> load(std::optional<QStringList> bookIds = std::nullopt);

    // The practice data's keys holding a list, the reserved top-level fields left out.
    static QStringList corpusBookIds(const Json& practiceData);
    static Json asMap(const Json& value);
};

}  // namespace corvanta
