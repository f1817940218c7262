#include "models/corpus_localized_metadata.h"

#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

RecordLocaleProvider& localeProvider() {
    static RecordLocaleProvider provider;
    return provider;
}

using TextMap = CorpusLocalizedMetadata::TextMap;
using TagMap = CorpusLocalizedMetadata::TagMap;

QString normalizedLocaleKey(const QString& key) {
    QString normalized = jsToLowerCase(jsTrim(key));
    normalized.replace(QLatin1Char('_'), QLatin1Char('-'));
    return normalized;
}

// "zh-Hans-CN" -> zh-hans-cn, zh-hans, zh: the most specific key first.
QStringList localeKeys(const QString& locale) {
    QStringList keys;
    QString key = normalizedLocaleKey(locale);
    while (!key.isEmpty()) {
        keys.append(key);
        const qsizetype dash = key.lastIndexOf(QLatin1Char('-'));
        if (dash <= 0) {
            break;
        }
        key = key.left(dash);
    }
    return keys;
}

QStringList textList(const Json& value) {
    QStringList result;
    if (value.is_array()) {
        for (const Json& entry : value) {
            const QString text = jsTrim(jsonString(entry));
            if (!text.isEmpty() && !result.contains(text)) {
                result.append(text);
            }
        }
    } else if (value.is_string()) {
        const QString text = jsTrim(jsonString(value));
        if (!text.isEmpty()) {
            result.append(text);
        }
    }
    return result;
}

TextMap readTextMap(const Json& object, std::initializer_list<std::string_view> keys) {
    TextMap map;
    const Json* value = jsonFirstPresent(object, keys);
    if (value == nullptr || !value->is_object()) {
        return map;
    }
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (it.value().is_null()) {
            continue;
        }
        map.append({QString::fromStdString(it.key()), jsonString(it.value())});
    }
    return map;
}

TagMap readTagMap(const Json& object, std::initializer_list<std::string_view> keys) {
    TagMap map;
    const Json* value = jsonFirstPresent(object, keys);
    if (value == nullptr || !value->is_object()) {
        return map;
    }
    for (auto it = value->begin(); it != value->end(); ++it) {
        map.append({QString::fromStdString(it.key()), textList(it.value())});
    }
    return map;
}

QString readScalar(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const Json* value = jsonFind(object, key);
        if (value != nullptr && value->is_string()) {
            const QString text = jsTrim(jsonString(*value));
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return QString();
}

Json textMapJson(const TextMap& map) {
    Json out = Json::object();
    for (const auto& [key, text] : map) {
        out[key.toStdString()] = text.toStdString();
    }
    return out;
}

template <typename Value>
void mergeInto(QList<QPair<QString, Value>>& target, const QList<QPair<QString, Value>>& other,
               const std::function<void(Value&, const Value&)>& combine) {
    for (const auto& [key, value] : other) {
        bool found = false;
        for (auto& entry : target) {
            if (entry.first == key) {
                combine(entry.second, value);
                found = true;
                break;
            }
        }
        if (!found) {
            target.append({key, value});
        }
    }
}

void appendMissing(QStringList& target, const QStringList& other) {
    for (const QString& text : other) {
        if (!target.contains(text)) {
            target.append(text);
        }
    }
}

QString nameFor(const TextMap& map, const QString& scalar, const QString& locale,
                const QString& fallback) {
    const QStringList keys = localeKeys(locale);
    const bool chinese = !keys.isEmpty() && keys.last() == QLatin1String("zh");
    if (chinese && !scalar.isEmpty()) {
        return scalar;
    }
    for (const QString& key : keys) {
        for (const auto& [entryKey, text] : map) {
            if (normalizedLocaleKey(entryKey) == key && !jsIsBlank(text)) {
                return text;
            }
        }
    }
    for (const QString& key : keys) {
        const QString prefix = key + QLatin1Char('-');
        for (const auto& [entryKey, text] : map) {
            if (normalizedLocaleKey(entryKey).startsWith(prefix) && !jsIsBlank(text)) {
                return text;
            }
        }
    }
    const QString chosen = scalar.isEmpty() ? fallback : scalar;
    if (!chosen.isEmpty()) {
        return chosen;
    }
    for (const auto& entry : map) {
        if (!jsIsBlank(entry.second)) {
            return entry.second;
        }
    }
    return QString();
}

}  // namespace

void setRecordLocaleProvider(RecordLocaleProvider provider) {
    localeProvider() = std::move(provider);
}

QString recordDisplayLocale() {
    const auto& provider = localeProvider();
    const QString locale = provider ? provider() : QString();
    return jsIsBlank(locale) ? QStringLiteral("en") : locale;
}

CorpusLocalizedMetadata CorpusLocalizedMetadata::fromJson(const Json& object) {
    CorpusLocalizedMetadata metadata;
    metadata.corpusLabels = readTextMap(
        object, {"multilingual_corpus_label", "localized_corpus_label", "corpus_labels"});
    metadata.tags = readTagMap(object, {"multilingual_tags", "localized_tags"});
    metadata.testNames =
        readTextMap(object, {"multilingual_test_names", "localized_test_names", "test_names"});
    metadata.chapterNames = readTextMap(
        object, {"multilingual_chapter_names", "localized_chapter_names", "chapter_names"});
    metadata.abstracts =
        readTextMap(object, {"multilingual_abstract", "multilingual_abstracts",
                             "localized_abstract", "localized_abstracts", "abstracts"});
    metadata.corpusLabel =
        readScalar(object, {"_scalar_corpus_label", "corpus_label", "label", "title"});
    const Json* tags = jsonFirstPresent(object, {"_scalar_tags", "tags"});
    metadata.scalarTags = tags ? textList(*tags) : QStringList();
    metadata.testName = readScalar(object, {"_scalar_test_name", "test_name", "name"});
    metadata.chapterName = readScalar(object, {"_scalar_chapter_name", "chapter_name", "chapter"});
    metadata.abstractText =
        readScalar(object, {"_scalar_abstract", "abstract", "description", "summary"});
    return metadata;
}

Json CorpusLocalizedMetadata::toJson() const {
    Json out = Json::object();
    out["multilingual_corpus_label"] = textMapJson(corpusLabels);
    Json tagMap = Json::object();
    for (const auto& [key, list] : tags) {
        tagMap[key.toStdString()] = jsonStringList(list);
    }
    out["multilingual_tags"] = std::move(tagMap);
    out["multilingual_test_names"] = textMapJson(testNames);
    out["multilingual_chapter_names"] = textMapJson(chapterNames);
    out["multilingual_abstract"] = textMapJson(abstracts);
    if (!corpusLabel.isEmpty()) {
        out["_scalar_corpus_label"] = corpusLabel.toStdString();
    }
    if (!scalarTags.isEmpty()) {
        out["_scalar_tags"] = jsonStringList(scalarTags);
    }
    if (!testName.isEmpty()) {
        out["_scalar_test_name"] = testName.toStdString();
    }
    if (!chapterName.isEmpty()) {
        out["_scalar_chapter_name"] = chapterName.toStdString();
    }
    if (!abstractText.isEmpty()) {
        out["_scalar_abstract"] = abstractText.toStdString();
    }
    return out;
}

bool CorpusLocalizedMetadata::isEmpty() const {
    return corpusLabels.isEmpty() && tags.isEmpty() && testNames.isEmpty() &&
           chapterNames.isEmpty() && abstracts.isEmpty() && corpusLabel.isEmpty() &&
           scalarTags.isEmpty() && testName.isEmpty() && chapterName.isEmpty() &&
           abstractText.isEmpty();
}

CorpusLocalizedMetadata CorpusLocalizedMetadata::merge(const CorpusLocalizedMetadata& other) const {
    if (other.isEmpty()) {
        return *this;
    }
    CorpusLocalizedMetadata merged = *this;
    const std::function<void(QString&, const QString&)> replace =
        [](QString& target, const QString& value) { target = value; };
    const std::function<void(QStringList&, const QStringList&)> append = appendMissing;
    mergeInto(merged.corpusLabels, other.corpusLabels, replace);
    mergeInto(merged.tags, other.tags, append);
    mergeInto(merged.testNames, other.testNames, replace);
    mergeInto(merged.chapterNames, other.chapterNames, replace);
    mergeInto(merged.abstracts, other.abstracts, replace);
    appendMissing(merged.scalarTags, other.scalarTags);
    if (!other.corpusLabel.isEmpty()) {
        merged.corpusLabel = other.corpusLabel;
    }
    if (!other.testName.isEmpty()) {
        merged.testName = other.testName;
    }
    if (!other.chapterName.isEmpty()) {
        merged.chapterName = other.chapterName;
    }
    if (!other.abstractText.isEmpty()) {
        merged.abstractText = other.abstractText;
    }
    return merged;
}

QString CorpusLocalizedMetadata::testNameFor(const QString& locale, const QString& fallback) const {
    return nameFor(testNames, testName, locale, fallback);
}

QString CorpusLocalizedMetadata::chapterNameFor(const QString& locale,
                                                const QString& fallback) const {
    return nameFor(chapterNames, chapterName, locale, fallback);
}

QString CorpusLocalizedMetadata::corpusLabelFor(const QString& locale,
                                                const QString& fallback) const {
    return nameFor(corpusLabels, corpusLabel, locale, fallback);
}

}  // namespace corvanta
