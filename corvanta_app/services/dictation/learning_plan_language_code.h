#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// One book language of the plan's table: its canonical name, the label's text key and the codes
// and names that mean it.
struct LearningPlanLanguageRow {
    const char* name;
    const char* labelKey;
    QStringList aliases;
};
const QList<LearningPlanLanguageRow>& learningPlanLanguageRows();

// A book's language as the learning plan names it: lower-case ASCII names such as "english"; ""
// means none given. The word books and the plan read their languages through this one table.
QString normalizeLearningPlanLanguageCode(const QString& value);

}  // namespace corvanta
