#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// An interface locale as the shell understands it: language, optional script and optional
// country, each canonical (language lower-case, script title-case, country upper-case). QLocale
// is not used for this because it fills in a default country and turns "no" into "nb".
struct AppLocale {
    QString languageCode;
    QString scriptCode;
    QString countryCode;

    static AppLocale fromParts(const QString& language, const QString& script = QString(),
                               const QString& country = QString());
    // Parses a BCP 47 or POSIX tag ("zh-Hant-TW", "pt_BR", "nb-NO.UTF-8"); nothing for a tag
    // without a language subtag.
    static std::optional<AppLocale> parse(const QString& tag);

    // Language and script joined by a hyphen, as stored ("zh-Hant", "de").
    QString toLanguageTag() const;

    bool operator==(const AppLocale&) const = default;
};

// The language code with deprecated codes replaced ("iw" → "he"). Norwegian Bokmål and Nynorsk
// both map to "no", the one Norwegian interface language.
QString canonicalLanguageCode(const QString& language);

// One entry of the language picker.
struct AppLanguage {
    AppLocale locale;
    QString label;
};

// The 17 interface languages in picker order.
const QList<AppLanguage>& appLanguages();
const QList<AppLocale>& supportedAppLocales();

}  // namespace corvanta

Q_DECLARE_METATYPE(corvanta::AppLocale)
