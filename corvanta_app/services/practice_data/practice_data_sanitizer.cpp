#include "services/practice_data/practice_data_sanitizer.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>

#include "models/json_value_utils.h"
#include "models/translation_language_codes.h"
#include "services/utils/json_object_room.h"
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

// A record's canonical languages from what it gives (nothing, or the first of its language keys
// that is not null); words of one section mostly give the same, so the last answer is kept.
struct Languages {
    QStringList list;
    std::string first;
    Json stored;  // `list` as stored
};

class LanguageMemo {
public:
    const Languages& of(const Json* given) {
        const bool absent = given == nullptr;
        const bool reusable = absent || isTexts(*given);
        if (!reusable || !m_valid || absent != m_absent || (!absent && *given != m_given)) {
            m_languages.list = canonicalTranslationLanguages(absent ? jsonNull() : *given);
            m_languages.first = m_languages.list.first().toStdString();
            m_languages.stored = jsonStringList(m_languages.list);
            m_given = absent || !reusable ? Json() : *given;
            m_absent = absent;
            m_valid = reusable;
        }
        return m_languages;
    }

private:
    // Only texts compare as exactly as they read (a number 1 equals 1.0 but reads otherwise).
    static bool isTexts(const Json& value) {
        if (value.is_string()) {
            return true;
        }
        return value.is_array() &&
               std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); });
    }

    bool m_valid = false;
    bool m_absent = false;
    Json m_given;
    Languages m_languages;
};

const Json* givenLanguages(const Json& record) {
    return jsonFirstPresent(record, {"trans_languages", "trans_language"});
}

// Sets the key in place when the object has it, else adds it at the end.
void setKey(Json::object_t& object, std::string_view key, Json value) {
    for (auto& entry : object) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    object.emplace_back(std::string(key), std::move(value));
}

// Sets `trans_language` and `trans_languages` from the record's own keys.
const Languages& canonicaliseLanguages(Json::object_t& record, const Json* given,
                                       LanguageMemo& memo) {
    const Languages& languages = memo.of(given);
    setKey(record, "trans_language", languages.first);
    setKey(record, "trans_languages", languages.stored);
    return languages;
}

bool isTransientWordKey(std::string_view key) {
    return std::find(kTransientWordKeys.begin(), kTransientWordKeys.end(), key) !=
           kTransientWordKeys.end();
}

// What decides a word's corpus-only steps, worked out once per section.
struct WordRules {
    bool personal = false;
    bool mainWordCorpus = false;
    bool frequencyCorpus = false;
    explicit WordRules(const QString& corpusName)
        : personal(corpusName == kPersonalCorpus),
          mainWordCorpus(corpusName == kMainWordCorpus),
          frequencyCorpus(corpusName == kFrequencyCorpus) {}
};

// One pass over the word: the keys that go are never copied, the answer history and letter
// snapshot are built cleaned, and room is left for the keys the steps add, since growing an
// object copies every value in it. Every step reads the word as given: none reads a key another
// step sets, and only the personal translation reads one that goes (`trans`), as it did before
// it went.
Json sanitizeWord(const Json& word, const WordRules& rules, LanguageMemo& memo) {
    Json copy = Json::object();
    auto& object = copy.get_ref<Json::object_t&>();
    object.reserve(word.size() + 6);
    for (auto it = word.begin(); it != word.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (isTransientWordKey(key) || (key == "main_word" && !rules.mainWordCorpus) ||
            (key == "frequency" && !rules.frequencyCorpus)) {
            continue;
        }
        if (key == "show_words") {
            Json cleaned = sanitizePracticeShowWords(value);
            if (!cleaned.empty()) {
                object.emplace_back(key, std::move(cleaned));
            }
        } else if (key == "input_history" && value.is_array()) {
            Json durable = Json::array();
            durable.get_ref<Json::array_t&>().reserve(value.size());
            for (const Json& entry : value) {
                if (entry.is_object()) {
                    durable.push_back(durableInputHistory(entry));
                }
            }
            object.emplace_back(key, std::move(durable));
        } else {
            object.emplace_back(key, value);
        }
    }

    // A personal word's translation may live only in `trans`, which does not stay.
    if (rules.personal && textValueAt(word, "trans_str").isEmpty()) {
        const QString text = personalTranslationText(jsonValueAt(word, "trans"));
        if (!text.isEmpty()) {
            setKey(object, "trans_str", text.toStdString());
        }
    }

    if (textValueAt(word, "syllables").isEmpty()) {
        const QString syllables = textValueAt(word, "sybolls");
        if (!syllables.isEmpty()) {
            setKey(object, "syllables", syllables.toStdString());
        }
    }

    const Languages& languages = canonicaliseLanguages(object, givenLanguages(word), memo);

    const QString audioSource =
        firstNonEmptyText(word, {"translation_audio_src", "translation_audio_url",
                                 "trans_audio_src", "trans_audio_url", "translated_audio_src"});
    if (!audioSource.isEmpty()) {
        setKey(object, "translation_audio_src", audioSource.toStdString());
        QString language = firstNonEmptyText(
            word,
            {"translation_audio_language", "trans_audio_language", "translationAudioLanguage"});
        if (language.isEmpty()) {
            language = languages.list.first();
        }
        setKey(object, "translation_audio_language",
               canonicalTranslationLanguage(language).toStdString());
    }
    shrinkJsonObject(object);
    return copy;
}

// A copy of the object whose value under `key`, when it is a list, is made by `replace` rather
// than copied first: a copy of every word only to replace it doubled what a save cost. `room`
// keys more fit without the object growing (which copies every value in it).
template <typename Replace>
Json copyReplacingList(const Json& object, const char* key, const Replace& replace,
                       std::size_t room = 0, const char* dropped = nullptr) {
    Json copy = Json::object();
    auto& members = copy.get_ref<Json::object_t&>();
    members.reserve(object.size() + room);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (dropped != nullptr && it.key() == dropped) {
            continue;
        }
        if (it.key() == key && it.value().is_array()) {
            members.emplace_back(it.key(), replace(it.value()));
        } else {
            members.emplace_back(it.key(), it.value());
        }
    }
    return copy;
}

Json sanitizeTest(const Json& section, const QString& corpusName) {
    const WordRules rules(corpusName);
    LanguageMemo memo;
    Json copy = copyReplacingList(
        section, "words_data",
        [&](const Json& words) {
            Json sanitised = Json::array();
            sanitised.get_ref<Json::array_t&>().reserve(words.size());
            for (const Json& word : words) {
                sanitised.push_back(word.is_object() ? sanitizeWord(word, rules, memo) : word);
            }
            return sanitised;
        },
        2, "original_words");
    canonicaliseLanguages(copy.get_ref<Json::object_t&>(), givenLanguages(section), memo);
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
    LanguageMemo memo;
    return sanitizeWord(word, WordRules(corpusName), memo);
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
