#include "services/backend/corpus_reply_normalizer.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/text_semantics.h"

#include <QSet>

#include <array>
#include <optional>
#include <string_view>

namespace corvanta {

namespace {

QStringList textList(const Json& value) {
    QStringList texts;
    if (!value.is_array()) {
        return texts;
    }
    for (const Json& element : value) {
        if (element.is_null()) {
            continue;
        }
        const QString text = jsTrim(backend_reply::text(element));
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    return texts;
}

const Json& presentOrNull(const Json& object, std::string_view key) {
    return jsonValueAt(object, key);
}

// Word to parts in reply order; a later entry for a word replaces the earlier one in place.
Json splitsFromData(const Json& data) {
    Json result = Json::object();
    const auto store = [&result](const QString& word, const QStringList& parts) {
        if (!word.isEmpty() && !parts.isEmpty()) {
            result[word.toStdString()] = jsonStringList(parts);
        }
    };
    if (!data.is_object()) {
        return result;
    }
    const Json* entries = &presentOrNull(data, "items");
    if (entries->is_null()) {
        entries = &presentOrNull(data, "results");
    }
    if (entries->is_array()) {
        for (const Json& entry : *entries) {
            if (!entry.is_object()) {
                continue;
            }
            const Json* parts = &presentOrNull(entry, "word_split");
            if (parts->is_null()) {
                parts = &presentOrNull(entry, "wordSplit");
            }
            store(backend_reply::textAt(entry, "word"), textList(*parts));
        }
        return result;
    }
    for (const auto& [key, value] : data.items()) {
        store(QString::fromStdString(key), textList(value));
    }
    return result;
}

constexpr std::array<std::string_view, 6> kLanguageKeys = {
    "language", "language_code", "lang", "locale", "language_name", "lang_name"};
constexpr std::array<std::string_view, 14> kContainerKeys = {"items",
                                                             "books",
                                                             "online_books",
                                                             "book_list",
                                                             "corpus_list",
                                                             "list",
                                                             "rows",
                                                             "records",
                                                             "result",
                                                             "corpus",
                                                             "corpus_info",
                                                             "online_corpus",
                                                             "online_corpus_group",
                                                             "data"};
constexpr std::array<std::string_view, 4> kIdentityKeys = {"corpus_name", "name", "corpus_id",
                                                           "id"};

bool isContainer(const Json& value) {
    return value.is_array() || value.is_object();
}

bool hasIdentity(const Json& record) {
    for (std::string_view key : kIdentityKeys) {
        if (!presentOrNull(record, key).is_null()) {
            return true;
        }
    }
    return false;
}

bool hasAnyLanguageKey(const Json& record) {
    for (std::string_view key : kLanguageKeys) {
        if (jsonHasKey(record, key)) {
            return true;
        }
    }
    return false;
}

// The language of a record, else the hint from an enclosing level; null when neither is known.
Json languageOf(const Json& record, const Json& hint) {
    for (std::string_view key : kLanguageKeys) {
        const Json& value = presentOrNull(record, key);
        if (!value.is_null()) {
            return value;
        }
    }
    return hint;
}

Json hintFor(const Json& language, const QString& groupName) {
    if (!language.is_null()) {
        return language;
    }
    if (!groupName.isEmpty()) {
        return Json(groupName.toStdString());
    }
    return nullptr;
}

void appendBooks(const Json& value, const Json& hint, Json& out) {
    if (value.is_array()) {
        for (const Json& element : value) {
            appendBooks(element, hint, out);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    Json record = value;
    const Json language = languageOf(record, hint);

    bool hadContainer = false;
    for (std::string_view key : kContainerKeys) {
        const Json& container = presentOrNull(record, key);
        if (isContainer(container)) {
            hadContainer = true;
            appendBooks(container, language, out);
        }
    }
    if (hadContainer) {
        return;
    }

    if (hasIdentity(record)) {
        if (!language.is_null() && !hasAnyLanguageKey(record)) {
            record["language"] = language;
        }
        out.push_back(std::move(record));
        return;
    }

    for (const auto& [key, entry] : record.items()) {
        const QString groupName = jsTrim(QString::fromStdString(key));
        if (entry.is_array()) {
            appendBooks(entry, hintFor(language, groupName), out);
        } else if (entry.is_object()) {
            Json child = entry;
            bool nested = false;
            for (const auto& [childKey, childValue] : child.items()) {
                if (isContainer(childValue)) {
                    nested = true;
                    break;
                }
            }
            if (hasIdentity(child) || !nested) {
                if (!jsonHasKey(child, "corpus_name")) {
                    child["corpus_name"] = groupName.toStdString();
                }
                appendBooks(child, language, out);
            } else {
                appendBooks(child, hintFor(language, groupName), out);
            }
        }
    }
}

void decodeListText(Json& section, const char* key) {
    Json* value = nullptr;
    if (auto found = section.find(key); found != section.end()) {
        value = &*found;
    }
    if (value == nullptr || !value->is_string()) {
        return;
    }
    const QString text = QString::fromStdString(value->get_ref<const std::string&>());
    if (jsTrim(text).isEmpty()) {
        return;
    }
    if (std::optional<Json> decoded = jsonDecode(text); decoded && decoded->is_array()) {
        *value = std::move(*decoded);
    }
}

}  // namespace

QStringList CorpusReplyNormalizer::wordsToSplit(const QStringList& words) {
    QStringList kept;
    QSet<QString> seen;
    for (const QString& word : words) {
        if (jsIsBlank(word) || seen.contains(word)) {
            continue;
        }
        seen.insert(word);
        kept.append(word);
    }
    return kept;
}

QHash<QString, QStringList> CorpusReplyNormalizer::wordSplits(const Json& data) {
    QHash<QString, QStringList> splits;
    // Named, since the range-for would not keep a temporary alive through items().
    const Json all = splitsFromData(data);
    for (const auto& [word, parts] : all.items()) {
        QStringList texts;
        for (const Json& part : parts) {
            texts.append(QString::fromStdString(part.get<std::string>()));
        }
        splits.insert(QString::fromStdString(word), texts);
    }
    return splits;
}

Json CorpusReplyNormalizer::wordSplitsJson(const Json& data) {
    return splitsFromData(data);
}

Json CorpusReplyNormalizer::section(const Json& data, SectionSource source) {
    if (data.is_object()) {
        return normalizedSection(data);
    }
    if (source == SectionSource::ById && data.is_array()) {
        Json section = Json::object();
        section["words_data"] = data;
        return section;
    }
    return Json::object();
}

Json CorpusReplyNormalizer::normalizedSection(const Json& section) {
    Json copy = section.is_object() ? section : Json::object();
    decodeListText(copy, "words_data");
    decodeListText(copy, "original_words");
    return copy;
}

Json CorpusReplyNormalizer::sectionWords(const Json& section) {
    const Json& words = jsonValueAt(section, "words_data");
    if (words.is_array()) {
        return words;
    }
    const Json& original = jsonValueAt(section, "original_words");
    if (original.is_array()) {
        return original;
    }
    return Json::array();
}

Json CorpusReplyNormalizer::flattenBooks(const Json& data) {
    Json out = Json::array();
    appendBooks(data, nullptr, out);
    return out;
}

Json CorpusReplyNormalizer::dataMapOrEmpty(const Json& data) {
    return data.is_object() ? data : Json::object();
}

}  // namespace corvanta
