/*
 * Answers questions about a locale for the settings pages: whether two are the same language,
 * which short form and name to show, and how many columns fit. The functions keep no state beyond
 * one constant table. Chinese is the special case throughout, since its script, not only its
 * language code, tells the entries apart.
 */
#include "settings_language_table.h"

#include <QHash>

namespace corvanta {

namespace {

QString scriptOrHans(const AppLocale& locale) {
    return locale.scriptCode.isEmpty() ? QStringLiteral("Hans") : locale.scriptCode;
}

}  // namespace

// Without a script Chinese matches Hans but not Hant. For other languages the script is ignored
// along with the country, so en-US matches en-GB.
bool settingsFeatureLocalesMatch(const AppLocale& a, const AppLocale& b) {
    if (a.languageCode != b.languageCode) {
        return false;
    }
    return a.languageCode != QStringLiteral("zh") || scriptOrHans(a) == scriptOrHans(b);
}

QString settingsFeatureLanguageAbbreviation(const AppLocale& locale) {
    if (locale.languageCode == QStringLiteral("zh")) {
        // Only Hant gives the traditional sign; a missing script falls to the simplified one, in
        // line with the matching above.
        return locale.scriptCode == QStringLiteral("Hant") ? QStringLiteral("繁")
                                                           : QStringLiteral("简");
    }
    return locale.languageCode.toUpper();
}

QString settingsFeatureLanguageNameKey(const AppLocale& locale) {
    // Built once, on the first call. Chinese is not in it because the code alone cannot choose
    // between its two keys.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("en"), QStringLiteral("pageStyle.transcribe.language.english")},
        {QStringLiteral("de"), QStringLiteral("common.german")},
        {QStringLiteral("es"), QStringLiteral("common.spanish")},
        {QStringLiteral("fr"), QStringLiteral("common.french")},
        {QStringLiteral("it"), QStringLiteral("common.italian")},
        {QStringLiteral("ja"), QStringLiteral("pageStyle.transcribe.language.japanese")},
        {QStringLiteral("ko"), QStringLiteral("common.korean.language")},
        {QStringLiteral("nl"), QStringLiteral("common.dutch")},
        {QStringLiteral("pt"), QStringLiteral("common.portuguese")},
        {QStringLiteral("ru"), QStringLiteral("common.russian")},
        {QStringLiteral("vi"), QStringLiteral("common.vietnamese")},
        {QStringLiteral("fi"), QStringLiteral("common.finnish.text")},
        {QStringLiteral("sv"), QStringLiteral("common.swedish")},
        {QStringLiteral("no"), QStringLiteral("common.norwegian")},
        {QStringLiteral("da"), QStringLiteral("common.danish")},
    };
    if (locale.languageCode == QStringLiteral("zh")) {
        return locale.scriptCode == QStringLiteral("Hant")
                   ? QStringLiteral("common.traditional.chinese")
                   : QStringLiteral("common.simplified.chinese");
    }
    return keys.value(locale.languageCode);
}

QString settingsFeatureLanguageName(const AppLocale& locale) {
    // The first match in list order wins, so the order of appLanguages() matters if two entries
    // share a language.
    for (const AppLanguage& language : appLanguages()) {
        if (settingsFeatureLocalesMatch(locale, language.locale)) {
            return language.label;
        }
    }
    return appLanguages().first().label;
}

int settingsFeatureLanguageColumns(double width) {
    // Tested from the widest down: 800 gives 3, 799.5 gives 2 and 499 gives 1.
    return width >= 800 ? 3 : width >= 500 ? 2 : 1;
}

}  // namespace corvanta
