/*
 * Turns the language tables into lists of maps that QML pickers can show, and passes single-code
 * and selection questions on to the shared language functions. Nothing is stored here: the caller
 * holds the selection, hands it in and takes the result back.
 */
#include "pages/dictation/voice/view/dictation_voice_languages.h"

#include "models/translation_language_codes.h"
#include "pages/dictation/voice/dictation_recognition_language.h"

#include <QVariantMap>

namespace corvanta {

QString DictationVoiceLanguages::canonicalCode(const QString& code) {
    return DictationRecognitionLanguage::canonicalCode(code);
}

QString DictationVoiceLanguages::labelFor(const QString& code) {
    return DictationRecognitionLanguage::labelFor(code);
}

QVariantList DictationVoiceLanguages::recognitionOptions(const QString& languageCode) {
    // Brought to canonical form before the loop, because the entries' codes are compared with it
    // by plain equality.
    const QString current = DictationRecognitionLanguage::canonicalCode(languageCode);
    QVariantList out;
    for (const DictationRecognitionLanguage& language : DictationRecognitionLanguage::values()) {
        out.append(QVariantMap{{QStringLiteral("code"), language.code},
                               {QStringLiteral("label"), language.label()},
                               {QStringLiteral("selected"), language.code == current}});
    }
    return out;
}

QVariantList DictationVoiceLanguages::translationOptions(const QStringList& selection) {
    // The selection holds translation languages while the picker's entries carry recognition
    // codes, so each entry's code is converted below before it is looked up. Comparing the two
    // kinds directly could miss chosen languages.
    const QStringList chosen = canonicalTranslationLanguages(selection);
    QVariantList out;
    for (const DictationRecognitionLanguage& language :
         DictationRecognitionLanguage::translationPickerOrder()) {
        const bool selected = chosen.contains(recognitionCodeToTranslationLanguage(language.code));
        out.append(QVariantMap{{QStringLiteral("code"), language.code},
                               {QStringLiteral("label"), language.label()},
                               {QStringLiteral("selected"), selected}});
    }
    return out;
}

QStringList DictationVoiceLanguages::canonicalSelection(const QStringList& selection) {
    return canonicalTranslationLanguages(selection);
}

// The given selection stays as it is; the caller must keep the returned list for the toggle to
// count.
QStringList DictationVoiceLanguages::toggleTranslation(const QStringList& selection,
                                                       const QString& recognitionCode) {
    return toggleTranslationLanguage(selection, recognitionCode);
}

QString DictationVoiceLanguages::translationLabel(const QStringList& selection) {
    return translationLanguagesLabel(selection);
}

}  // namespace corvanta
