/*
 * Turns a language code, a native or Chinese name, or a label in the interface language into one
 * name per language. The input is first brought to a common spelling, then tried as an alias, as a
 * translated label and finally by its first subtag. The alias table is derived from the language
 * rows, so a language is added in the rows alone.
 */
#include "services/dictation/learning_plan_language_code.h"

#include <QHash>

#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Built on first use. Lookups are exact and come after normalization, so aliases in the rows must
// be lower case, with hyphens for underscores and single spaces; an alias `zh_CN` would never
// match. If two rows shared an alias, the later row would win.
const QHash<QString, QString>& aliasTable() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> aliases;
        for (const LearningPlanLanguageRow& row : learningPlanLanguageRows()) {
            for (const QString& alias : row.aliases) {
                aliases.insert(alias, QString::fromLatin1(row.name));
            }
        }
        return aliases;
    }();
    return table;
}

}  // namespace

// The order matters for the label search, where the first matching row is taken.
const QList<LearningPlanLanguageRow>& learningPlanLanguageRows() {
    static const QList<LearningPlanLanguageRow> rows{
        {"english",
         "pageStyle.transcribe.language.english",
         {"en", "en-us", "en-gb", "英语", "英文", "english (us)"}},
        {"spanish", "common.spanish", {"es", "es-es", "español", "espanol", "西班牙", "西班牙语"}},
        {"french", "common.french", {"fr", "fr-fr", "français", "法文", "法语"}},
        {"german", "common.german", {"de", "de-de", "deutsch", "德文", "德语"}},
        {"japanese",
         "pageStyle.transcribe.language.japanese",
         {"ja", "ja-jp", "日本語", "日文", "日语"}},
        {"korean", "common.korean.language", {"ko", "ko-kr", "한국어", "韩文", "韩语"}},
        {"portuguese", "common.portuguese", {"pt", "pt-pt", "português", "葡文", "葡萄牙语"}},
        {"italian", "common.italian", {"it", "it-it", "italiano", "意大利文", "意大利语"}},
        {"russian", "common.russian", {"ru", "ru-ru", "русский", "俄文", "俄语"}},
        {"dutch", "common.dutch", {"nl", "nl-nl", "nederlands", "荷兰文", "荷兰语"}},
        {"swedish", "common.swedish", {"sv", "sv-se", "svenska", "瑞典文", "瑞典语"}},
        {"norwegian", "common.norwegian", {"nb", "no", "nb-no", "norsk", "挪威文", "挪威语"}},
        {"danish", "common.danish", {"da", "da-dk", "dansk", "丹麦文", "丹麦语"}},
        {"finnish", "common.finnish.text", {"fi", "fi-fi", "suomi", "芬兰文", "芬兰语"}},
        {"cantonese",
         "common.english.cantonese",
         {"cantonese", "yue", "yue-hk", "zh-yue", "粤语", "粵語", "粤语-cantonese",
          "粵語-cantonese"}},
        {"chinese",
         "pageStyle.transcribe.language.chinese",
         {"zh", "cmn", "cmn-cn", "zh-cn", "zh-hans", "普通话", "普通話", "普通话-chinese",
          "普通話-chinese", "中文"}},
        {"taiwan_chinese",
         "common.chinese.taiwan",
         {"taiwan-chinese", "chinese-taiwan", "taiwan chinese", "cmn-tw", "zh-tw", "zh-hant-tw",
          "台湾中文", "台灣中文", "台湾中文-chinese (taiwan)", "台灣中文-chinese (taiwan)"}},
        {"arabic", "common.arabic", {"ar", "阿拉伯语"}},
    };
    return rows;
}

QString normalizeLearningPlanLanguageCode(const QString& value) {
    QString text = jsToLowerCase(jsTrim(value));
    if (text.isEmpty()) {
        return QString();
    }
    // Makes `zh_TW` and `zh-tw` equal. The name `taiwan_chinese` also becomes `taiwan-chinese`,
    // which its row lists as an alias, so that name maps back to itself.
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    text = jsReplaceWhiteSpaceRuns(text, QLatin1Char(' '));
    if (const auto it = aliasTable().constFind(text); it != aliasTable().constEnd()) {
        return *it;
    }
    // Each label is looked up only until one matches: books ask for theirs one by one.
    for (const LearningPlanLanguageRow& row : learningPlanLanguageRows()) {
        // Labels follow the interface language, so they are translated at each call instead of
        // being kept in the static table.
        if (jsToLowerCase(UiI18n::tr(QString::fromLatin1(row.labelKey))) == text) {
            return QString::fromLatin1(row.name);
        }
    }
    // Covers regions the rows do not list: `fr-ca` is reduced to `fr` and gives `french`. It must
    // come after the full lookup, or `zh-tw` would be reduced to `zh` and give `chinese`.
    const QString first = text.section(QLatin1Char('-'), 0, 0);
    if (const auto it = aliasTable().constFind(first); it != aliasTable().constEnd()) {
        return *it;
    }
    // An unknown language is returned in its normalized spelling, not as an empty text. This is
    // also how a row name that is no alias, such as `spanish`, comes back unchanged.
    return text;
}

}  // namespace corvanta
