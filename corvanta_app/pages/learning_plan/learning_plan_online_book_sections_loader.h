#pragma once

#include <QList>
#include <QString>

#include "models/dictation_catalog.h"
#include "models/test_data.h"
#include "pages/learning_plan/learning_plan_records.h"
#include "services/utils/json.h"

namespace corvanta {

// A book known only through its online section index, as the navigation tree stored books
// give: one group, chapters by first appearance of their names, one section per index row.
// Only for navigation: the ids fall back to the row's position, which the online index lacks.
class LearningPlanOnlineBookSectionsLoader {
public:
    LearningPlanOnlineBookSectionsLoader() = delete;

    // Empty for no rows (or anything but a list), else exactly one group.
    static QList<DictationCorpusGroup> groupsFromIndexRows(const PlanBook& book, const Json& rows);
    static QList<DictationCorpusGroup> groupsFromSections(const PlanBook& book,
                                                          const QList<TestData>& sections);
    static TestData testFromRow(const PlanBook& book, const Json& row, int position);
    static Json normalizeWord(const Json& value);
    // The trimmed text form ("" for null), or the fallback when that is empty.
    static QString text(const Json& value, const QString& fallback = QString());
};

}  // namespace corvanta
