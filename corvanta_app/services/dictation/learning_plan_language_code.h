#pragma once

#include <QString>

#include <functional>

namespace corvanta {

// A book's language as the learning plan names it. The plan installs its own table; until then
// the code is trimmed, lower-cased, "_" becomes "-" and white-space runs become one blank.
using LearningPlanLanguageNormalizer = std::function<QString(const QString& value)>;
void setLearningPlanLanguageNormalizer(LearningPlanLanguageNormalizer normalizer);
QString normalizeLearningPlanLanguageCode(const QString& value);

}  // namespace corvanta
