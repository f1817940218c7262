/*
 * Brings search terms and language names to the forms used as index keys, and works out the
 * language of a dictation selection. Index building and matching must both go through
 * normalizeSearchTag, as terms meet only when their normalised texts are equal.
 * languageForSelection tries its sources one after another and passes each candidate through
 * normalizeLanguage, so its result is always a name from the alias table.
 */
#include "word_image_search_text.h"

#include "models/dictation_selection.h"
#include "models/json_value_utils.h"
#include "models/vocabulary_language.h"
#include "services/utils/text_semantics.h"

#include <QHash>

namespace corvanta {

namespace {

// Language and its exact keys, "|"-separated; a name found inside a longer text is taken in this
// order.
constexpr std::pair<const char*, const char*> kLanguageAliases[] = {
    {"english", "en|en-us|en-gb|en-au|en-in|english|英语"},
    {"japanese", "ja|ja-jp|japanese|日语"},
    {"korean", "ko|ko-kr|korean|韩语"},
    {"spanish", "es|es-es|spanish|西班牙语"},
    {"german", "de|de-de|german|德语"},
    {"french", "fr|fr-fr|french|法语"},
    {"italian", "it|it-it|italian|意大利语"},
    {"portuguese", "pt|pt-pt|pt-br|portuguese|葡萄牙语"},
    {"russian", "ru|ru-ru|russian|俄语"},
    {"finnish", "fi|fi-fi|finnish|芬兰语"},
    {"swedish", "sv|sv-se|swedish|瑞典语"},
    {"norwegian", "nb|nb-no|no|no-no|nn|nn-no|norwegian|挪威语"},
    {"dutch", "nl|nl-nl|dutch|荷兰语"},
    {"danish", "da|da-dk|danish|丹麦语"},
    {"chinese",
     "zh|zh-cn|zh-hans|zh-tw|zh-hant|zh-hant-tw|zh-hk|cmn|cmn-cn|cmn-tw|yue|yue-hk|cantonese|"
     "粤语|粵語|taiwan-chinese|chinese-taiwan|台湾中文|台灣中文|chinese|中文"},
};

// Turns the table into a flat map on first use, for example "en-gb" to "english". Keys in the
// table must be lower-case with hyphens, because that is the form normalizeLanguage looks up.
const QHash<QString, QString>& languageAliases() {
    static const QHash<QString, QString> aliases = [] {
        QHash<QString, QString> map;
        for (const auto& [language, keys] : kLanguageAliases) {
            for (const QString& key : QString::fromUtf8(keys).split(QLatin1Char('|'))) {
                map.insert(key, QString::fromLatin1(language));
            }
        }
        return map;
    }();
    return aliases;
}

}  // namespace

QString WordImageSearchText::normalizeSearchTag(const QString& text) {
    if (text.isEmpty()) {
        return QString();
    }
    QString folded;
    folded.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        // Full-width forms lie 0xFEE0 above their ASCII counterparts: 0xFF21 becomes 0x41, "A".
        // The ideographic space becomes a plain one.
        if (unit >= 0xFF01 && unit <= 0xFF5E) {
            folded.append(QChar(char16_t(unit - 0xFEE0)));
        } else if (unit == 0x3000) {
            folded.append(QLatin1Char(' '));
        } else {
            folded.append(ch);
        }
    }
    return jsToLowerCase(jsReplaceWhiteSpaceRuns(jsTrim(folded), QLatin1Char(' ')));
}

std::optional<QString> WordImageSearchText::normalizeLanguage(const QString& value) {
    const QString trimmed = jsTrim(value);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    // Case and underscores are evened out first, so "EN_us" is looked up as "en-us".
    const QString key = jsToLowerCase(trimmed).replace(QLatin1Char('_'), QLatin1Char('-'));
    const auto hit = languageAliases().constFind(key);
    if (hit != languageAliases().constEnd()) {
        return hit.value();
    }
    // Only full names are searched for inside a longer text, so "business english" gives
    // "english". Short codes must match exactly: "en" also occurs inside "french".
    for (const auto& [name, keys] : kLanguageAliases) {
        if (key.contains(QLatin1String(name))) {
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

std::optional<QString> WordImageSearchText::normalizeLanguage(const Json& value) {
    return value.is_null() ? std::nullopt : normalizeLanguage(jsonString(value));
}

// The audio sources are asked first, then the section's fields, each word's fields and the corpus
// name. A candidate that is not recognised does not end the search; the next one is tried.
QString WordImageSearchText::languageForSelection(const DictationSelection& selection) {
    const QList<WordData>& words = selection.test.wordsData;
    QStringList audioSources;
    for (const WordData& word : words) {
        audioSources.append(word.audioSrc);
    }
    if (const auto heard = vocabularyLanguageForAudioSources(audioSources)) {
        if (const auto language = normalizeLanguage(heard->id())) {
            return *language;
        }
    }
    const Json section = selection.test.toJson();
    // Keys are tried in this order, so a recognised dictionary name wins over an explicit language
    // field.
    for (const auto key : {"dictionary_name", "language", "lang", "language_code"}) {
        if (const auto language = normalizeLanguage(jsonValueAt(section, key))) {
            return *language;
        }
    }
    // The first word with a recognised field decides for the whole selection.
    for (const WordData& word : words) {
        const Json json = word.toJson();
        for (const auto key : {"language", "language_code", "lang", "this_lang"}) {
            if (const auto language = normalizeLanguage(jsonValueAt(json, key))) {
                return *language;
            }
        }
    }
    if (const auto language = normalizeLanguage(selection.corpusName)) {
        return *language;
    }
    // The last resort, so callers always receive a usable language.
    return QStringLiteral("english");
}

}  // namespace corvanta
