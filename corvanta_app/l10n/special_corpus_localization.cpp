/*
 * Shows names stored in one language in the current one. A stored review name is replaced only if
 * it equals the text its key gives in some interface language, with the same date parts filled in.
 */
#include "special_corpus_localization.h"

#include "models/dictation_catalog.h"
#include "services/utils/text_semantics.h"
#include "uii18n.h"
#include "uii18n_source_text.h"

namespace corvanta {

QString localizedSpecialCorpusLabel(const QString& corpusName, const QString& fallback) {
    return builtInCorpusLabel(corpusName, fallback,
                              [](const QString& key) { return UiI18n::tr(key); });
}

namespace {

QString generatedOrStored(const QString& key, const QList<UiI18nArg>& args,
                          const QString& storedName) {
    // The trim serves the comparison only; a name that does not match is returned with its spaces.
    if (isKeyTextInAnyLanguage(key, args, jsTrim(storedName))) {
        return UiI18n::tr(key, args);
    }
    return storedName;
}

}  // namespace

QStringList reviewDayNameArgs(const QString& dayId) {
    // "20261231" gives "2026", "12" and "31".
    return {dayId.left(4), dayId.mid(4, 2), dayId.mid(6)};
}

QString localizedReviewDayName(const QString& dayId, const QString& storedName) {
    QList<UiI18nArg> args;
    for (const QString& part : reviewDayNameArgs(jsTrim(dayId))) {
        args.append(part);
    }
    return generatedOrStored(QString::fromLatin1(kReviewDayNameKey), args, storedName);
}

QString localizedReviewChapterName(const QString& storedName) {
    return generatedOrStored(QString::fromLatin1(kReviewChapterNameKey), {}, storedName);
}

}  // namespace corvanta
