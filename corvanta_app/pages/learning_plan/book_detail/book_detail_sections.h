#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/dictation_catalog.h"
#include "pages/learning_plan/learning_plan_records.h"
#include "services/utils/json.h"

namespace corvanta {

class DictationCorpusLoader;
class LearningPlanController;

// A section's display rate: whole when it is whole, else two decimals with a trailing ".00" or
// one trailing "0" cut (85, 85.5, 85.25; 85.999 gives 86).
QString learningPlanBookDetailAccuracyText(double rate);

// Where the detail page looks for a book's chapters, in this order.
struct LearningPlanBookDetailSources {
    // The book as stored in the practice data.
    std::function<QCoro::Task<std::optional<DictationCorpusGroup>>()> storedGroup;
    // The plan's cached index rows of the book, if any.
    std::function<std::optional<Json>()> cachedIndexRows;
    // True once the page went away.
    std::function<bool()> removed;
    // The plan's fetch of the online index; none without a plan controller.
    std::function<QCoro::Task<Json>()> fetchIndex;
    // Every stored group, without words.
    std::function<QCoro::Task<QList<DictationCorpusGroup>>()> allGroups;

    // The page's sources over its loader and the plan controller (which may be none).
    static LearningPlanBookDetailSources over(const PlanBook& book, DictationCorpusLoader* loader,
                                              LearningPlanController* plan,
                                              std::function<bool()> removed);
};

// The stored book, else its cached index, else the fetched index, else the stored groups of
// its id; empty when the page went away before the fetch.
QCoro::Task<QList<DictationCorpusGroup>> learningPlanBookDetailLoadGroups(
    PlanBook book, LearningPlanBookDetailSources sources);

}  // namespace corvanta
