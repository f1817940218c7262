/*
 * Holds the table of languages an answer can be spoken in and maps between recognition codes,
 * translation languages and labels. Codes from elsewhere go through canonicalCode, which ends on a
 * listed code, so the label lookups find an entry. The translation helpers convert between the two
 * kinds of code and work on canonical selections.
 */
#include "pages/dictation/voice/dictation_recognition_language.h"

#include "l10n/uii18n.h"
#include "models/translation_language_codes.h"

namespace corvanta {

QString DictationRecognitionLanguage::label() const {
    // The table stores keys and the text is looked up on each call, so no translated string is
    // kept in the static list.
    return UiI18n::tr(labelKey);
}

const QList<DictationRecognitionLanguage>& DictationRecognitionLanguage::values() {
    static const QList<DictationRecognitionLanguage> list = {
        {QStringLiteral("en-US"), QStringLiteral("pageStyle.transcribe.language.english")},
        {QStringLiteral("ja-JP"), QStringLiteral("pageStyle.transcribe.language.japanese")},
        {QStringLiteral("ko-KR"), QStringLiteral("common.korean.language")},
        {QStringLiteral("es-ES"), QStringLiteral("common.spanish")},
        {QStringLiteral("de-DE"), QStringLiteral("common.german")},
        {QStringLiteral("fr-FR"), QStringLiteral("common.french")},
        {QStringLiteral("it-IT"), QStringLiteral("common.italian")},
        {QStringLiteral("pt-PT"), QStringLiteral("common.portuguese")},
        {QStringLiteral("ru-RU"), QStringLiteral("common.russian")},
        {QStringLiteral("fi-FI"), QStringLiteral("common.finnish.text")},
        {QStringLiteral("sv-SE"), QStringLiteral("common.swedish")},
        {QStringLiteral("nb-NO"), QStringLiteral("common.norwegian")},
        {QStringLiteral("nl-NL"), QStringLiteral("common.dutch")},
        {QStringLiteral("da-DK"), QStringLiteral("common.danish")},
        {QStringLiteral("vi-VN"), QStringLiteral("common.vietnamese")},
        {QStringLiteral("cmn-CN"), QStringLiteral("pageStyle.transcribe.language.chinese")},
    };
    return list;
}

QString DictationRecognitionLanguage::canonicalCode(const QString& code) {
    if (code == QLatin1String("en-GB")) {
        return QStringLiteral("en-US");
    }
    if (code == QLatin1String("zh-CN")) {
        return QStringLiteral("cmn-CN");
    }
    for (const DictationRecognitionLanguage& language : values()) {
        if (language.code == code) {
            return code;
        }
    }
    // An unlisted code, an empty one, or one in other case such as "EN-us" falls back to English.
    return QStringLiteral("en-US");
}

QString DictationRecognitionLanguage::labelFor(const QString& code) {
    const QString canonical = canonicalCode(code);
    // canonicalCode returns a code from this same list, so the empty result below is reached only
    // if its fixed targets, "en-US" or "cmn-CN", leave the list.
    for (const DictationRecognitionLanguage& language : values()) {
        if (language.code == canonical) {
            return language.label();
        }
    }
    return {};
}

QList<DictationRecognitionLanguage> DictationRecognitionLanguage::translationPickerOrder() {
    QList<DictationRecognitionLanguage> ordered;
    for (const DictationRecognitionLanguage& language : values()) {
        // "cmn-CN" is last in values(), and prepending moves it to the front while the rest keep
        // their order.
        if (language.code == QLatin1String("cmn-CN")) {
            ordered.prepend(language);
        } else {
            ordered.append(language);
        }
    }
    return ordered;
}

QStringList toggleTranslationLanguage(const QStringList& selection, const QString& recognitionCode) {
    QStringList next = canonicalTranslationLanguages(selection);
    const QString language = recognitionCodeToTranslationLanguage(recognitionCode);
    if (!next.contains(language)) {
        next.append(language);
    } else if (next.size() > 1) {
        // The size test keeps the last language selected: tapping the only one changes nothing,
        // tapping one of two leaves the other.
        next.removeAll(language);
    }
    return canonicalTranslationLanguages(next);
}

QString translationLanguagesLabel(const QStringList& selectedLanguages) {
    QStringList labels;
    for (const QString& language : canonicalTranslationLanguages(selectedLanguages)) {
        const QString label = DictationRecognitionLanguage::labelFor(
            DictationRecognitionLanguage::canonicalCode(
                translationLanguageToRecognitionCode(language)));
        // Different languages can end on one label, since codes without a listed match become
        // "en-US". The label is then shown once, at its first place.
        if (!labels.contains(label)) {
            labels.append(label);
        }
    }
    return labels.join(QChar(0x3001));
}

}  // namespace corvanta
