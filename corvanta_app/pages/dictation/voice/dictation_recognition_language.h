#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// One language an answer can be spoken in.
struct DictationRecognitionLanguage {
    QString code;
    QString labelKey;

    QString label() const;

    // The 16 languages in picker order.
    static const QList<DictationRecognitionLanguage>& values();
    // "en-GB" → "en-US", "zh-CN" → "cmn-CN", a listed code (exact case) → itself, else "en-US".
    static QString canonicalCode(const QString& code);
    static QString labelFor(const QString& code);
    // The translation picker's order: Chinese first, then the others as listed.
    static QList<DictationRecognitionLanguage> translationPickerOrder();
};

// The translation picker's working selection after tapping the option of `recognitionCode`:
// appended when absent, removed when present unless it is the only one, made canonical.
QStringList toggleTranslationLanguage(const QStringList& selection, const QString& recognitionCode);

// The translation button's text: each language's recognition label once, in selection order,
// joined by "、".
QString translationLanguagesLabel(const QStringList& selectedLanguages);

}  // namespace corvanta
