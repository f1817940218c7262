/*
 * Reads labels, names, abstracts and tags that a row may carry per locale and as plain values, and
 * picks the one to show for a locale. fromJson fills the maps and plain fields, merge combines two
 * such sets, and toJson writes them under the keys that fromJson tries first. The lookups turn the
 * requested locale into an ordered list of keys through corpusLocaleKeys and compare them with the
 * map keys in the same normal form. The display locale itself comes from a scoped override on the
 * current thread or, without one, from a provider shared by the process.
 */
#include "models/corpus_localized_metadata.h"
#include "models/scoped_record_display_locale.h"

#include <QRegularExpression>

#include <utility>

#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// A function-local static is built on first use, so a provider can be set even while other globals
// are still being initialised.
RecordLocaleProvider& localeProvider() {
    static RecordLocaleProvider provider;
    return provider;
}

using TextMap = CorpusLocalizedMetadata::TextMap;
using TagMap = CorpusLocalizedMetadata::TagMap;

// The codes are held in lower case for comparison, while the tag keeps the letter case of the
// input: "zh_Hant_TW" gives "zh", "hant", "tw" and the tag "zh-Hant-TW".
struct LocaleParts {
    QString language;
    QString script;
    QString country;
    QString tag;
};

// Empty text is refused, so a true result means at least one letter.
bool isAsciiLetters(const QString& text) {
    for (const QChar ch : text) {
        if (!((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'))) {
            return false;
        }
    }
    return !text.isEmpty();
}

bool isDigits(const QString& text) {
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9') {
            return false;
        }
    }
    return !text.isEmpty();
}

// The codes a tag names; the tag joins only the codes that are present.
LocaleParts localeParts(const QString& locale) {
    static const QRegularExpression separator(QStringLiteral("[-_]"));
    const QStringList parts = jsTrim(locale).split(separator);
    LocaleParts result;
    result.language = jsToLowerCase(jsTrim(parts.value(0)));
    QString script;
    QString country;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = jsTrim(parts.at(i));
        // A script counts only before the country, and the first match of each kind is kept. A
        // country is two letters or three digits, as in "es-419"; parts of other shapes are
        // dropped from the tag.
        if (script.isEmpty() && country.isEmpty() && part.size() == 4 && isAsciiLetters(part)) {
            script = part;
        } else if (country.isEmpty() && ((part.size() == 2 && isAsciiLetters(part)) ||
                                         (part.size() == 3 && isDigits(part)))) {
            country = part;
        }
    }
    result.script = jsToLowerCase(script);
    result.country = jsToLowerCase(country);
    QStringList present{parts.value(0)};
    if (!script.isEmpty()) {
        present.append(script);
    }
    if (!country.isEmpty()) {
        present.append(country);
    }
    result.tag = present.join(QLatin1Char('-'));
    return result;
}

// An unlisted code gives an empty string, which corpusLocaleKeys then leaves out of its list.
QString languageAlias(const QString& code) {
    static const QList<QPair<QString, QString>> aliases = {
        {"en", "english"},    {"de", "german"},    {"es", "spanish"},    {"fr", "french"},
        {"it", "italian"},    {"ja", "japanese"},  {"ko", "korean"},     {"nl", "dutch"},
        {"pt", "portuguese"}, {"ru", "russian"},   {"vi", "vietnamese"}, {"fi", "finnish"},
        {"sv", "swedish"},    {"no", "norwegian"}, {"da", "danish"},
    };
    for (const auto& [from, word] : aliases) {
        if (from == code) {
            return word;
        }
    }
    return QString();
}

bool isChineseLocale(const QString& locale) {
    return localeParts(locale).language == QLatin1String("zh");
}

const Json* firstValue(const Json& row, std::initializer_list<std::string_view> keys) {
    return corpusFirstValue(row, keys);
}

// A map may arrive as an object or as text that holds an encoded object. Text that does not
// decode, and values of other types, count as no map rather than as an error.
std::optional<Json> decodeMap(const Json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_object()) {
        return *value;
    }
    if (value->is_string()) {
        const QString text = jsonString(*value);
        if (!jsIsBlank(text)) {
            std::optional<Json> decoded = jsonDecode(text);
            if (decoded && decoded->is_object()) {
                return decoded;
            }
        }
    }
    return std::nullopt;
}

// Arrays are flattened recursively and joined with single spaces, with empty parts skipped so that
// they leave no double gaps.
QString textValue(const Json& value) {
    if (value.is_array()) {
        QStringList parts;
        for (const Json& element : value) {
            const QString part = textValue(element);
            if (!part.isEmpty()) {
                parts.append(part);
            }
        }
        return jsTrim(parts.join(QLatin1Char(' ')));
    }
    if (value.is_null()) {
        return QString();
    }
    return jsTrim(jsonString(value));
}

// Keeps one entry for a key: a repeat replaces the value but stays at the first position. Repeats
// can arise because callers trim the keys, so " en" and "en" become one.
template <typename Value>
void putEntry(QList<QPair<QString, Value>>& map, const QString& key, Value value) {
    for (auto& entry : map) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    map.append({key, std::move(value)});
}

TextMap readTextMap(const Json& row, std::initializer_list<std::string_view> keys) {
    TextMap map;
    const std::optional<Json> decoded = decodeMap(firstValue(row, keys));
    if (!decoded) {
        return map;
    }
    for (auto it = decoded->begin(); it != decoded->end(); ++it) {
        const QString key = jsTrim(QString::fromStdString(it.key()));
        const QString text = textValue(it.value());
        // Blank entries are not stored, so a locale without text falls through to the next choice
        // at lookup.
        if (!key.isEmpty() && !text.isEmpty()) {
            putEntry(map, key, text);
        }
    }
    return map;
}

// Tags are compared without regard to case, and the spelling that was added first is the one that
// stays.
bool containsTag(const QStringList& list, const QString& tag) {
    const QString lower = jsToLowerCase(tag);
    for (const QString& existing : list) {
        if (jsToLowerCase(existing) == lower) {
            return true;
        }
    }
    return false;
}

void appendTag(QStringList& list, const QString& raw) {
    const QString tag = jsTrim(raw);
    if (!tag.isEmpty() && !containsTag(list, tag)) {
        list.append(tag);
    }
}

// Nested arrays are walked and text is cut at the separators below. For example "a, b;A" is cut
// into "a", " b" and "A", and the list ends as "a", "b" because the last piece repeats the first.
void appendTags(QStringList& list, const Json& value) {
    if (value.is_array()) {
        for (const Json& element : value) {
            appendTags(list, element);
        }
        return;
    }
    static const QRegularExpression separators(QStringLiteral("[、,，;；|\\n]+"));
    const QString text = value.is_null() ? QString() : jsonString(value);
    for (const QString& piece : text.split(separators)) {
        appendTag(list, piece);
    }
}

void appendUniqueTags(QStringList& list, const QStringList& tags) {
    for (const QString& tag : tags) {
        appendTag(list, tag);
    }
}

QStringList uniqueTags(const QStringList& tags) {
    QStringList list;
    appendUniqueTags(list, tags);
    return list;
}

TagMap readTagsMap(const Json& row) {
    TagMap map;
    const std::optional<Json> decoded =
        decodeMap(firstValue(row, {"multilingual_tags", "localized_tags"}));
    if (!decoded) {
        return map;
    }
    for (auto it = decoded->begin(); it != decoded->end(); ++it) {
        const QString key = jsTrim(QString::fromStdString(it.key()));
        if (key.isEmpty()) {
            continue;
        }
        QStringList tags;
        appendTags(tags, it.value());
        // A locale whose value yields no tags gets no entry.
        if (!tags.isEmpty()) {
            putEntry(map, key, tags);
        }
    }
    return map;
}

// The keys are not united: the first key with any tags wins.
QStringList readScalarTags(const Json& row) {
    // The key that toJson writes comes first, so a row written by it gives its plain tags back
    // even if it also carries a "tag" or "tags" value.
    for (const auto key : {"_scalar_tags", "tag", "tags"}) {
        const Json* value = jsonFind(row, key);
        if (value == nullptr) {
            continue;
        }
        QStringList tags;
        appendTags(tags, *value);
        if (!tags.isEmpty()) {
            return tags;
        }
    }
    return {};
}

// Every candidate is tried for an exact key before any is tried as a prefix.
template <typename Value, typename Usable>
const Value* selectEntry(const QList<QPair<QString, Value>>& map, const QString& locale,
                         Usable usable) {
    if (map.isEmpty()) {
        return nullptr;
    }
    const QStringList candidates = corpusLocaleKeys(locale);
    QStringList keys;
    keys.reserve(map.size());
    // Stored keys are normalised once for both passes; indexes in keys and map must therefore stay
    // in step. The returned pointer refers into the map and holds only while the map lives
    // unchanged.
    for (const auto& entry : map) {
        keys.append(corpusLocaleKey(entry.first));
    }
    for (const QString& candidate : candidates) {
        for (qsizetype i = 0; i < map.size(); ++i) {
            // An entry that is not usable does not end the search; the next entry or candidate is
            // tried.
            if (keys.at(i) == candidate && usable(map.at(i).second)) {
                return &map.at(i).second;
            }
        }
    }
    for (const QString& candidate : candidates) {
        // The dash makes the match end at a whole code: "en" finds "en-gb" but not "eng".
        const QString prefix = candidate + QLatin1Char('-');
        for (qsizetype i = 0; i < map.size(); ++i) {
            if (keys.at(i).startsWith(prefix) && usable(map.at(i).second)) {
                return &map.at(i).second;
            }
        }
    }
    return nullptr;
}

QString selectLocalizedText(const TextMap& map, const QString& locale, const QString& fallback,
                            const QString& plain) {
    const QString trimmedPlain = jsTrim(plain);
    // A plain text displaces the caller's fallback entirely, so the fallback matters only when the
    // plain text is blank.
    const QString effectiveFallback = trimmedPlain.isEmpty() ? fallback : trimmedPlain;
    // For a Chinese locale the plain text wins even over an exact map entry. Other locales try the
    // map first, then the plain text or fallback, and at last the first entry that is not blank,
    // whatever its language.
    if (!trimmedPlain.isEmpty() && isChineseLocale(locale)) {
        return trimmedPlain;
    }
    const auto nonBlank = [](const QString& text) { return !jsIsBlank(text); };
    if (const QString* text = selectEntry(map, locale, nonBlank)) {
        return jsTrim(*text);
    }
    if (!jsIsBlank(effectiveFallback)) {
        return jsTrim(effectiveFallback);
    }
    for (const auto& entry : map) {
        if (!jsIsBlank(entry.second)) {
            return jsTrim(entry.second);
        }
    }
    return QStringLiteral("");
}

// The entries of mine win, and theirs only fill blanks or add new keys. Keys are compared exactly
// as stored, so "zh-TW" and "zh_tw" stay two entries and the lookup later takes the earlier one.
TextMap mergeTextMaps(const TextMap& mine, const TextMap& theirs) {
    TextMap merged = mine;
    for (const auto& [key, text] : theirs) {
        bool taken = false;
        for (auto& entry : merged) {
            if (entry.first == key) {
                if (jsIsBlank(entry.second)) {
                    entry.second = text;
                }
                taken = true;
                break;
            }
        }
        if (!taken) {
            merged.append({key, text});
        }
    }
    return merged;
}

// The preference is the reverse of mergeTextMaps: a text from theirs replaces mine unless it is
// blank.
QString firstNonEmptyText(const QString& theirs, const QString& mine) {
    const QString other = jsTrim(theirs);
    return other.isEmpty() ? jsTrim(mine) : other;
}

Json textMapJson(const TextMap& map) {
    Json out = Json::object();
    for (const auto& [key, text] : map) {
        out[key.toStdString()] = text.toStdString();
    }
    return out;
}

}  // namespace

// Setting an empty provider makes recordDisplayLocale fall back to "en".
void setRecordLocaleProvider(RecordLocaleProvider provider) {
    localeProvider() = std::move(provider);
}

namespace {
// Being thread-local, an override affects only records read on the thread that set it; work handed
// to another thread does not see it.
thread_local std::optional<QString> scopedLocale;
}  // namespace

// The earlier override is saved in the same step that installs the new one, so scopes can nest.
// They must end in reverse order and on the thread that opened them, or the wrong locale is put
// back.
ScopedRecordDisplayLocale::ScopedRecordDisplayLocale(QString locale)
    : m_previous(std::exchange(scopedLocale, std::move(locale))) {}

ScopedRecordDisplayLocale::~ScopedRecordDisplayLocale() {
    scopedLocale = std::move(m_previous);
}

QString recordDisplayLocale() {
    // An override is returned as it stands, even when blank; only the provider's answer is
    // replaced by "en".
    if (scopedLocale) {
        return *scopedLocale;
    }
    const auto& provider = localeProvider();
    const QString locale = provider ? provider() : QString();
    return jsIsBlank(locale) ? QStringLiteral("en") : locale;
}

// Brings spellings of a locale or language name to one form: "ZH_Hant TW" becomes "zh-hant-tw",
// and "Traditional Chinese" becomes "traditional-chinese", which is a key that corpusLocaleKeys
// offers. Map keys and candidates must both pass through the same form to meet.
QString corpusLocaleKey(const QString& text) {
    const QString lower = jsToLowerCase(jsTrim(text)).replace(QLatin1Char('_'), QLatin1Char('-'));
    return jsReplaceWhiteSpaceRuns(lower, QLatin1Char('-'));
}

// Lists keys from the closest match to the widest, since selectEntry takes the first that hits.
// "pt-BR" gives "pt-br", "pt", "portuguese". "zh-TW" gives "zh-tw", "zh-hant-tw", "zh-hk",
// "zh-mo", "zh-hant", "traditional-chinese", "zh"; repeats are dropped at their later position.
QStringList corpusLocaleKeys(const QString& locale) {
    const LocaleParts parts = localeParts(locale);
    QStringList keys;
    const auto add = [&keys](const QString& key) {
        if (!key.isEmpty() && !keys.contains(key)) {
            keys.append(key);
        }
    };
    const QString tagKey = corpusLocaleKey(parts.tag);
    add(tagKey);
    if (parts.language == QLatin1String("zh")) {
        // Either the script or the region is enough to choose the traditional list; a bare "zh"
        // takes the simplified one.
        const bool traditional =
            parts.script == QLatin1String("hant") || parts.country == QLatin1String("tw") ||
            parts.country == QLatin1String("hk") || parts.country == QLatin1String("mo") ||
            tagKey.contains(QLatin1String("hant"));
        if (traditional) {
            add(QStringLiteral("zh-hant-") + parts.country);
            add(QStringLiteral("zh-") + parts.country);
            for (const char* key : {"zh-tw", "zh-hk", "zh-mo", "zh-hant", "traditional-chinese"}) {
                add(QLatin1String(key));
            }
        } else {
            add(QStringLiteral("zh-hans-") + parts.country);
            add(QStringLiteral("zh-") + parts.country);
            for (const char* key : {"zh-cn", "zh-sg", "zh-hans", "simplified-chinese"}) {
                add(QLatin1String(key));
            }
        }
        // Last for both scripts: in the prefix pass it matches keys that start with "zh-", so a
        // reader gets text in the other script before a different language is considered.
        add(QStringLiteral("zh"));
    } else {
        add(parts.language);
        add(languageAlias(parts.language));
    }
    return keys;
}

QStringList splitCorpusTags(const Json& value) {
    QStringList tags;
    appendTags(tags, value);
    return tags;
}

const CorpusLocalizedMetadata& CorpusLocalizedMetadata::empty() {
    static const CorpusLocalizedMetadata value;
    return value;
}

CorpusLocalizedMetadata CorpusLocalizedMetadata::fromJson(const Json& row) {
    // A row that is not an object, or has no keys, gives a copy of the shared empty value.
    if (!row.is_object() || row.empty()) {
        return empty();
    }
    CorpusLocalizedMetadata metadata;
    // The first key with a value decides alone. If that value is not a map, the result is an empty
    // map and the later keys are not tried.
    metadata.corpusLabelsByLocale =
        readTextMap(row, {"multilingual_corpus_label", "localized_corpus_label", "corpus_labels"});
    metadata.tagsByLocale = readTagsMap(row);
    metadata.testNamesByLocale =
        readTextMap(row, {"multilingual_test_names", "localized_test_names", "test_names"});
    metadata.chapterNamesByLocale = readTextMap(
        row, {"multilingual_chapter_names", "localized_chapter_names", "chapter_names"});
    metadata.abstractsByLocale =
        readTextMap(row, {"multilingual_abstract", "multilingual_abstracts", "localized_abstract",
                          "localized_abstracts", "abstracts"});
    // The "_scalar_" keys come before the ordinary ones because a written row can also hold a name
    // already resolved for display, as ChapterData::toJson does with "chapter_name"; the plain
    // text must not be taken from that.
    metadata.plainCorpusLabel =
        jsonFirstNonBlankText(row, {"_scalar_corpus_label", "corpus_label", "label", "title"});
    metadata.plainTags = readScalarTags(row);
    metadata.plainTestName = jsonFirstNonBlankText(row, {"_scalar_test_name", "test_name", "name"});
    metadata.plainChapterName =
        jsonFirstNonBlankText(row, {"_scalar_chapter_name", "chapter_name", "chapter"});
    metadata.plainAbstract =
        jsonFirstNonBlankText(row, {"_scalar_abstract", "abstract", "description", "summary"});
    return metadata;
}

Json CorpusLocalizedMetadata::toJson() const {
    Json out = Json::object();
    // The per-locale maps are written even when empty, while the plain values below are written
    // only when they hold something.
    out["multilingual_corpus_label"] = textMapJson(corpusLabelsByLocale);
    Json tagMap = Json::object();
    for (const auto& [key, list] : tagsByLocale) {
        tagMap[key.toStdString()] = jsonStringList(list);
    }
    out["multilingual_tags"] = std::move(tagMap);
    out["multilingual_test_names"] = textMapJson(testNamesByLocale);
    out["multilingual_chapter_names"] = textMapJson(chapterNamesByLocale);
    out["multilingual_abstract"] = textMapJson(abstractsByLocale);
    if (!plainCorpusLabel.isEmpty()) {
        out["_scalar_corpus_label"] = plainCorpusLabel.toStdString();
    }
    if (!plainTags.isEmpty()) {
        out["_scalar_tags"] = jsonStringList(plainTags);
    }
    if (!plainTestName.isEmpty()) {
        out["_scalar_test_name"] = plainTestName.toStdString();
    }
    if (!plainChapterName.isEmpty()) {
        out["_scalar_chapter_name"] = plainChapterName.toStdString();
    }
    if (!plainAbstract.isEmpty()) {
        out["_scalar_abstract"] = plainAbstract.toStdString();
    }
    return out;
}

// merge returns early on this answer, so a field added to the class must be tested here too, or a
// set holding only that field would be ignored.
bool CorpusLocalizedMetadata::isEmpty() const {
    return corpusLabelsByLocale.isEmpty() && tagsByLocale.isEmpty() &&
           testNamesByLocale.isEmpty() && chapterNamesByLocale.isEmpty() &&
           abstractsByLocale.isEmpty() && plainCorpusLabel.isEmpty() && plainTags.isEmpty() &&
           plainTestName.isEmpty() && plainChapterName.isEmpty() && plainAbstract.isEmpty();
}

// Each kind of field has its own rule: per-locale texts keep this object's value, tags are united,
// and plain texts take the other's value unless blank. Merging is therefore not symmetric: plain
// names "A" and then "B" give "B", while the map texts "A" and "B" under one key give "A".
CorpusLocalizedMetadata CorpusLocalizedMetadata::merge(const CorpusLocalizedMetadata& other) const {
    if (other.isEmpty()) {
        return *this;
    }
    CorpusLocalizedMetadata merged;
    merged.corpusLabelsByLocale = mergeTextMaps(corpusLabelsByLocale, other.corpusLabelsByLocale);
    merged.testNamesByLocale = mergeTextMaps(testNamesByLocale, other.testNamesByLocale);
    merged.chapterNamesByLocale = mergeTextMaps(chapterNamesByLocale, other.chapterNamesByLocale);
    merged.abstractsByLocale = mergeTextMaps(abstractsByLocale, other.abstractsByLocale);
    merged.tagsByLocale = tagsByLocale;
    for (const auto& [key, tags] : other.tagsByLocale) {
        bool found = false;
        for (auto& entry : merged.tagsByLocale) {
            if (entry.first == key) {
                appendUniqueTags(entry.second, tags);
                found = true;
                break;
            }
        }
        if (!found) {
            QStringList list;
            // Going through appendUniqueTags also trims a newly added list and removes its
            // repeats.
            appendUniqueTags(list, tags);
            merged.tagsByLocale.append({key, list});
        }
    }
    merged.plainTags = plainTags;
    appendUniqueTags(merged.plainTags, other.plainTags);
    merged.plainCorpusLabel = firstNonEmptyText(other.plainCorpusLabel, plainCorpusLabel);
    merged.plainTestName = firstNonEmptyText(other.plainTestName, plainTestName);
    merged.plainChapterName = firstNonEmptyText(other.plainChapterName, plainChapterName);
    merged.plainAbstract = firstNonEmptyText(other.plainAbstract, plainAbstract);
    return merged;
}

QString CorpusLocalizedMetadata::corpusLabelFor(const QString& locale,
                                                const QString& fallback) const {
    return selectLocalizedText(corpusLabelsByLocale, locale, fallback, plainCorpusLabel);
}

QString CorpusLocalizedMetadata::chapterNameFor(const QString& locale,
                                                const QString& fallback) const {
    return selectLocalizedText(chapterNamesByLocale, locale, fallback, plainChapterName);
}

QString CorpusLocalizedMetadata::testNameFor(const QString& locale, const QString& fallback) const {
    return selectLocalizedText(testNamesByLocale, locale, fallback, plainTestName);
}

QString CorpusLocalizedMetadata::abstractFor(const QString& locale, const QString& fallback) const {
    return selectLocalizedText(abstractsByLocale, locale, fallback, plainAbstract);
}

QStringList CorpusLocalizedMetadata::tagsFor(const QString& locale,
                                             const QStringList& fallbackTags) const {
    const QStringList plain = uniqueTags(plainTags);
    const QStringList given = uniqueTags(fallbackTags);
    // Follows the order of selectLocalizedText: plain tags lead for a Chinese locale, otherwise
    // they come after the map. The caller's tags are used only if there are no plain ones, and
    // another locale's tags come last.
    if (!plain.isEmpty() && isChineseLocale(locale)) {
        return plain;
    }
    const auto nonEmpty = [](const QStringList& tags) { return !tags.isEmpty(); };
    if (const QStringList* tags = selectEntry(tagsByLocale, locale, nonEmpty)) {
        return *tags;
    }
    if (!plain.isEmpty()) {
        return plain;
    }
    if (!given.isEmpty()) {
        return given;
    }
    for (const auto& entry : tagsByLocale) {
        if (!entry.second.isEmpty()) {
            return entry.second;
        }
    }
    return {};
}

// Skips absent keys, nulls and blank strings. Other values end the search, including an empty
// object, 0 or false. With "multilingual_tags" blank and "localized_tags" an object, the object is
// returned. A null pointer means that no key had a value.
const Json* corpusFirstValue(const Json& row, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const Json* value = jsonFind(row, key);
        if (value == nullptr || value->is_null()) {
            continue;
        }
        if (value->is_string() && jsIsBlank(jsonString(*value))) {
            continue;
        }
        return value;
    }
    return nullptr;
}

}  // namespace corvanta
