#include "special_corpus_localization.h"

#include "services/utils/text_semantics.h"
#include "uii18n.h"

namespace corvanta {

QString localizedSpecialCorpusLabel(const QString& corpusName, const QString& fallback) {
    QString key;
    QString builtIn;
    if (corpusName == QLatin1String("personal_corpus")) {
        key = QStringLiteral("common.my.vocabulary");
        builtIn = QStringLiteral("个人词库");
    } else if (corpusName == QLatin1String("review_corpus")) {
        key = QStringLiteral("reviewPlan.label");
        builtIn = QStringLiteral("复习计划");
    } else {
        return fallback;
    }
    const QString resolved = jsTrim(UiI18n::tr(key));
    if (!resolved.isEmpty() && resolved != key) {
        return resolved;
    }
    const QString trimmedFallback = jsTrim(fallback);
    if (!trimmedFallback.isEmpty() && trimmedFallback != key) {
        return trimmedFallback;
    }
    return builtIn;
}

}  // namespace corvanta
