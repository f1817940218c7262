#pragma once

#include <QString>
#include <QStringList>

#include "services/utils/json.h"

namespace corvanta {

inline constexpr const char* kDefaultTranslationLanguage = "zh_cn";

// The canonical code of any value ("zh-Hans" -> "zh_cn", "pt-BR" -> "pt"); unknown inputs and
// null give "zh_cn". Never empty.
QString canonicalTranslationLanguage(const Json& value);
QString canonicalTranslationLanguage(const QString& value);
QString canonicalTranslationLanguage(const char* value);

// A list (or a single value standing for a one-entry list) canonicalised, repeats dropped in
// first-seen order; never empty.
QStringList canonicalTranslationLanguages(const Json& value);
QStringList canonicalTranslationLanguages(const QStringList& values);

// Same canonical lists, order included.
bool translationLanguagesEqual(const Json& a, const Json& b);

// "en-US" -> "en"; only the listed recognition codes are known, anything else gives "zh_cn".
QString recognitionCodeToTranslationLanguage(const QString& code);
// "en" -> "en-US"; Chinese variants and unknown values give "cmn-CN".
QString translationLanguageToRecognitionCode(const Json& value);
QString translationLanguageToRecognitionCode(const QString& value);

}  // namespace corvanta
