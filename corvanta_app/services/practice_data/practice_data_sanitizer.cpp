#include "services/practice_data/practice_data_sanitizer.h"

#include <QStringList>

#include <array>
#include <string_view>

#include "models/json_value_utils.h"
#include "models/translation_language_codes.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

const QString kPersonalCorpus = QStringLiteral("personal_corpus");
const QString kMainWordCorpus = QStringLiteral("179-538_corpus");
const QString kFrequencyCorpus = QStringLiteral("brimwell_listen_corpus");

// Keys only the live dictation needs; they are rebuilt when a section opens.
constexpr std::array<std::string_view, 19> kTransientWordKeys = {
    "familiar",   "input_box_id", "key_hint",       "show_word",     "speaker",
    "this_index", "trans",        "status",         "task_id",       "t_index",
    "index",      "sentence",     "cycled",         "picture",       "show_ori_after_fill",
    "phone",      "wrong_value",  "last_time_date", "merged_history"};

constexpr std::array<std::string_view, 4> kInputHistoryKeys = {"t", "v", "p", "r"};
constexpr std::array<std::string_view, 4> kShowWordKeys = {"letter", "class", "input_letter",
                                                           "correct"};

QString textValue(const Json& value) {
    return value.is_null() ? QString() : jsTrim(jsonString(value));
}

QString textValueAt(const Json& object, std::string_view key) {
    return textValue(jsonValueAt(object, key));
}

// The first key, in order, whose text is not empty.
QString firstNonEmptyText(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const QString text = textValueAt(object, key);
        if (!text.isEmpty()) {
            return text;
        }
    }
    return QString();
}

template <std::size_t N>
Json keptKeys(const Json& source, const std::array<std::string_view, N>& keys) {
    Json kept = Json::object();
    for (const auto key : keys) {
        if (const Json* value = jsonFind(source, key)) {
            kept[std::string(key)] = *value;  // a null is kept too
        }
    }
    return kept;
}

Json durableInputHistory(const Json& entry) {
    return keptKeys(entry, kInputHistoryKeys);
}

QString personalTranslationText(const Json& value) {
    if (value.is_null()) {
        return QString();
    }
    if (value.is_string()) {
        return jsTrim(jsonString(value));
    }
    if (!value.is_array()) {
        return textValue(value);
    }
    QStringList texts;
    for (const Json& item : value) {
        const Json& source =
            item.is_object() ? jsonFirstPresentOrNull(item, {"w", "word", "translation"}) : item;
        const QString text = textValue(source);
        if (!text.isEmpty() && !texts.contains(text)) {
            texts.append(text);
        }
    }
    return texts.join(QChar(0xFF0C));
}

// Sets `trans_language` and `trans_languages` from the record's own keys; returns the list.
QStringList canonicaliseLanguages(Json& record) {
    const Json* given = jsonFirstPresent(record, {"trans_languages", "trans_language"});
    const QStringList languages = canonicalTranslationLanguages(given ? *given : jsonNull());
    record["trans_language"] = languages.first().toStdString();
    record["trans_languages"] = jsonStringList(languages);
    return languages;
}

// A copy of the object whose value under `key`, when it is a list, is made by `replace` rather
// than copied first: a copy of every word only to replace it doubled what a save cost.
template <typename Replace>
Json copyReplacingList(const Json& object, const char* key, const Replace& replace) {
    Json copy = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == key && it.value().is_array()) {
            copy[it.key()] = replace(it.value());
        } else {
            copy[it.key()] = it.value();
        }
    }
    return copy;
}

Json sanitizeTest(const Json& section, const QString& corpusName) {
    Json copy = copyReplacingList(section, "words_data", [&corpusName](const Json& words) {
        Json sanitised = Json::array();
        for (const Json& word : words) {
            sanitised.push_back(
                word.is_object() ? sanitizePracticeWordForPersistence(word, corpusName) : word);
        }
        return sanitised;
    });
    copy.erase("original_words");
    canonicaliseLanguages(copy);
    return copy;
}

}  // namespace

Json sanitizePracticeCorpusValue(const Json& value, const QString& corpusName) {
    if (value.is_array()) {
        Json list = Json::array();
        for (const Json& element : value) {
            list.push_back(sanitizePracticeCorpusValue(element, corpusName));
        }
        return list;
    }
    if (!value.is_object()) {
        return value;
    }
    const auto chapters = value.find("chapter_data");
    if (chapters != value.end() && chapters->is_array()) {
        // A chapter: its sections are cleaned, its other keys are left as they are.
        return copyReplacingList(value, "chapter_data", [&corpusName](const Json& list) {
            Json sections = Json::array();
            for (const Json& section : list) {
                sections.push_back(section.is_object() ? sanitizeTest(section, corpusName)
                                                       : section);
            }
            return sections;
        });
    }
    Json copy = value;
    for (auto& [key, child] : copy.items()) {
        child = sanitizePracticeCorpusValue(child, corpusName);
    }
    return copy;
}

Json sanitizePracticeDataForPersistence(const Json& practiceData) {
    if (!practiceData.is_object()) {
        return practiceData;
    }
    Json result = Json::object();
    for (const auto& [key, value] : practiceData.items()) {
        result[key] = sanitizePracticeCorpusValue(value, QString::fromStdString(key));
    }
    return result;
}

Json sanitizePersonalCorpusForPersistence(const Json& value) {
    return sanitizePracticeCorpusValue(value, kPersonalCorpus);
}

Json sanitizePracticeWordForPersistence(const Json& word, const QString& corpusName) {
    if (!word.is_object()) {
        return word;
    }
    Json copy = word;

    // Before `trans` goes: a personal word's translation may live only there.
    if (corpusName == kPersonalCorpus && textValueAt(copy, "trans_str").isEmpty()) {
        const QString text = personalTranslationText(jsonValueAt(copy, "trans"));
        if (!text.isEmpty()) {
            copy["trans_str"] = text.toStdString();
        }
    }

    for (const auto key : kTransientWordKeys) {
        copy.erase(std::string(key));
    }

    if (textValueAt(copy, "syllables").isEmpty()) {
        const QString syllables = textValueAt(copy, "sybolls");
        if (!syllables.isEmpty()) {
            copy["syllables"] = syllables.toStdString();
        }
    }

    const QStringList languages = canonicaliseLanguages(copy);

    const QString audioSource =
        firstNonEmptyText(copy, {"translation_audio_src", "translation_audio_url",
                                 "trans_audio_src", "trans_audio_url", "translated_audio_src"});
    if (!audioSource.isEmpty()) {
        copy["translation_audio_src"] = audioSource.toStdString();
        QString language = firstNonEmptyText(
            copy,
            {"translation_audio_language", "trans_audio_language", "translationAudioLanguage"});
        if (language.isEmpty()) {
            language = languages.first();
        }
        copy["translation_audio_language"] = canonicalTranslationLanguage(language).toStdString();
    }

    if (corpusName != kMainWordCorpus) {
        copy.erase("main_word");
    }
    if (corpusName != kFrequencyCorpus) {
        copy.erase("frequency");
    }

    if (const auto showWords = copy.find("show_words"); showWords != copy.end()) {
        Json cleaned = sanitizePracticeShowWords(*showWords);
        if (cleaned.empty()) {
            copy.erase(showWords);
        } else {
            *showWords = std::move(cleaned);
        }
    }

    if (const auto history = copy.find("input_history");
        history != copy.end() && history->is_array()) {
        Json durable = Json::array();
        for (const Json& entry : *history) {
            if (entry.is_object()) {
                durable.push_back(durableInputHistory(entry));
            }
        }
        *history = std::move(durable);
    }
    return copy;
}

Json sanitizePracticeShowWords(const Json& value) {
    Json items = Json::array();
    if (!value.is_array()) {
        return items;
    }
    for (const Json& element : value) {
        if (!element.is_object()) {
            continue;
        }
        Json item = keptKeys(element, kShowWordKeys);
        if (!item.empty()) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

}  // namespace corvanta
