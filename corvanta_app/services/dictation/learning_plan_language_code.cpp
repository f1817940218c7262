#include "services/dictation/learning_plan_language_code.h"

#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

LearningPlanLanguageNormalizer& installedNormalizer() {
    static LearningPlanLanguageNormalizer normalizer;
    return normalizer;
}

}  // namespace

void setLearningPlanLanguageNormalizer(LearningPlanLanguageNormalizer normalizer) {
    installedNormalizer() = std::move(normalizer);
}

QString normalizeLearningPlanLanguageCode(const QString& value) {
    if (const LearningPlanLanguageNormalizer& normalizer = installedNormalizer()) {
        return normalizer(value);
    }
    QString code = jsToLowerCase(jsTrim(value));
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    return jsReplaceWhiteSpaceRuns(code, QLatin1Char(' '));
}

}  // namespace corvanta
