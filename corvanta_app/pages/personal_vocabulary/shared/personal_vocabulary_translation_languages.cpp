/*
 * Lists the speech languages for QML and carries a chosen pair across as a map. selection() writes
 * the keys that fromVariant() reads, so the two must change together.
 */
#include "pages/personal_vocabulary/shared/personal_vocabulary_translation_languages.h"

#include "l10n/uii18n.h"
#include "models/vocabulary_language.h"

#include <QQmlEngine>

namespace corvanta {

// A value that is no map, or a map without one of the keys, gives empty strings rather than an
// error.
PersonalVocabularyTranslationSelection PersonalVocabularyTranslationSelection::fromVariant(
    const QVariant& value) {
    const QVariantMap map = value.toMap();
    return {map.value(QStringLiteral("sourceLanguage")).toString(),
            map.value(QStringLiteral("targetLanguage")).toString()};
}

// Created without a parent, since the QML engine takes ownership of the object that a singleton's
// create() returns.
PersonalVocabularyTranslationLanguages* PersonalVocabularyTranslationLanguages::create(QQmlEngine*,
                                                                                       QJSEngine*) {
    return new PersonalVocabularyTranslationLanguages();
}

QStringList PersonalVocabularyTranslationLanguages::options() {
    QStringList out;
    for (const VocabularyLanguage& language : vocabularyLanguages()) {
        out.append(language.id());
    }
    return out;
}

// An identifier missing from the table is returned as its own label, so the popup still has
// something to show.
QString PersonalVocabularyTranslationLanguages::labelOf(const QString& identifier) {
    const std::optional<VocabularyLanguage> language = vocabularyLanguageForIdentifier(identifier);
    return language ? UiI18n::tr(language->label()) : identifier;
}

QVariantMap PersonalVocabularyTranslationLanguages::selection(const QString& source,
                                                              const QString& target) {
    return {{QStringLiteral("sourceLanguage"), source}, {QStringLiteral("targetLanguage"), target}};
}

}  // namespace corvanta
