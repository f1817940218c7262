#include "special_corpus_localization.h"

#include "models/dictation_catalog.h"
#include "uii18n.h"

namespace corvanta {

QString localizedSpecialCorpusLabel(const QString& corpusName, const QString& fallback) {
    return builtInCorpusLabel(corpusName, fallback,
                              [](const QString& key) { return UiI18n::tr(key); });
}

}  // namespace corvanta
