/*
 * Turns language tags into canonical locales and holds the fixed list of interface languages.
 * parse cuts a tag into subtags and hands them to fromParts, which brings each to its canonical
 * form, so "ZH_hant" and "zh-Hant" compare equal. The language and locale lists are built on first
 * use and then shared by reference, the second derived from the first.
 */
#include "app_locale.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

QString titleCase(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    return text.left(1).toUpper() + text.mid(1).toLower();
}

bool isAsciiLetters(const QString& text) {
    for (const QChar ch : text) {
        if (!((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
              (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))) {
            return false;
        }
    }
    // An empty text passes the loop without a test, so it has to be refused here.
    return !text.isEmpty();
}

bool isDigits(const QString& text) {
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            return false;
        }
    }
    return !text.isEmpty();
}

}  // namespace

AppLocale AppLocale::fromParts(const QString& language, const QString& script,
                               const QString& country) {
    return AppLocale{canonicalLanguageCode(language), titleCase(script), country.toUpper()};
}

std::optional<AppLocale> AppLocale::parse(const QString& tag) {
    QString text = tag.trimmed();
    // POSIX forms carry an encoding and a modifier: "nb_NO.UTF-8@euro".
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0) {
        text = text.left(cut);
    }
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[-_]")));
    // Refuses an empty tag, the POSIX locale "C" with its single letter, and a first part such as
    // "12".
    if (parts.isEmpty() || !isAsciiLetters(parts.first()) || parts.first().size() < 2 ||
        parts.first().size() > 8) {
        return std::nullopt;
    }
    QString script;
    QString country;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // A script counts only before the country and only once: "zh-Hant-TW" gives "Hant" and
        // then "TW".
        if (script.isEmpty() && country.isEmpty() && part.size() == 4 && isAsciiLetters(part)) {
            script = part;
        } else if (country.isEmpty() && ((part.size() == 2 && isAsciiLetters(part)) ||
                                         (part.size() == 3 && isDigits(part)))) {
            // Two letters or three digits, so "es-419" keeps "419" as its country.
            country = part;
        } else {
            // The first subtag that fits neither ends the walk: "de-DE-1996" keeps "DE" and drops
            // the rest.
            break;
        }
    }
    return fromParts(parts.first(), script, country);
}

QString AppLocale::toLanguageTag() const {
    // The country is left out, so a parsed "pt_BR" comes back as "pt".
    return scriptCode.isEmpty() ? languageCode : languageCode + QLatin1Char('-') + scriptCode;
}

QString canonicalLanguageCode(const QString& language) {
    // Lowered first because the table holds lower-case codes; a code the table lacks is returned
    // in this form.
    const QString code = language.toLower();
    static const QList<QPair<QString, QString>> replaced = {
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")}, {QStringLiteral("tl"), QStringLiteral("fil")},
        {QStringLiteral("nb"), QStringLiteral("no")}, {QStringLiteral("nn"), QStringLiteral("no")},
    };
    for (const auto& [from, to] : replaced) {
        if (code == from) {
            return to;
        }
    }
    return code;
}

const QList<AppLanguage>& appLanguages() {
    static const QList<AppLanguage> languages = [] {
        const struct {
            const char* language;
            const char* script;
            const char* label;
        } table[] = {
            {"zh", "Hans", "简体中文"}, {"zh", "Hant", "繁體中文"}, {"en", "", "English"},
            {"de", "", "Deutsch"},      {"es", "", "Español"},      {"fr", "", "Français"},
            {"it", "", "Italiano"},     {"ja", "", "日本語"},       {"ko", "", "한국어"},
            {"nl", "", "Nederlands"},   {"pt", "", "Português"},    {"ru", "", "Русский"},
            {"vi", "", "Tiếng Việt"},   {"fi", "", "Suomi"},        {"sv", "", "Svenska"},
            {"no", "", "Norsk"},        {"da", "", "Dansk"},
        };
        QList<AppLanguage> list;
        for (const auto& row : table) {
            // Built without fromParts, so the table itself must hold canonical codes; the labels
            // are not Latin-1 and need UTF-8.
            list.append(AppLanguage{AppLocale{QString::fromLatin1(row.language),
                                              QString::fromLatin1(row.script), QString()},
                                    QString::fromUtf8(row.label)});
        }
        return list;
    }();
    return languages;
}

const QList<AppLocale>& supportedAppLocales() {
    static const QList<AppLocale> locales = [] {
        QList<AppLocale> list;
        // Taken from the picker's list, so a language added there is supported here too, in the
        // same order.
        for (const AppLanguage& language : appLanguages()) {
            list.append(language.locale);
        }
        return list;
    }();
    return locales;
}

}  // namespace corvanta
