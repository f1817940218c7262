#include "models/personal_corpus.h"

#include "services/utils/text_semantics.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace corvanta {

namespace {

constexpr int kMaxImageSources = 9;

const Json& nullJson() {
    static const Json null;
    return null;
}

const Json& member(const Json& object, const char* key) {
    if (!object.is_object()) {
        return nullJson();
    }
    const auto found = object.find(key);
    return found == object.end() ? nullJson() : *found;
}

// Aliases: the first key whose value is not null wins; an absent key counts as
// null.
const Json& firstPresent(const Json& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const Json& value = member(object, key);
        if (!value.is_null()) {
            return value;
        }
    }
    return nullJson();
}

QString readText(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    return QString::fromStdString(jsonDump(value));
}

Json textJson(const QString& text) {
    return text.toStdString();
}

Json nullableText(const std::optional<QString>& text) {
    return text ? textJson(*text) : Json();
}

std::optional<QString> readOptionalText(std::initializer_list<const Json*> values) {
    for (const Json* value : values) {
        const QString text = jsTrim(readText(*value));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<QString> readNullableTextForm(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return readText(value);
}

int clampToInt(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

int readInt(const Json& value, int fallback) {
    if (value.is_number_integer()) {
        return clampToInt(value.get<qint64>());
    }
    if (value.is_number_unsigned()) {
        return std::numeric_limits<int>::max();
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (!std::isfinite(real)) {
            return fallback;
        }
        // std::round takes halves away from zero.
        return clampToInt(static_cast<qint64>(std::clamp(std::round(real), -1e18, 1e18)));
    }
    if (value.is_null()) {
        return fallback;
    }
    const auto parsed = parseIntegerText(readText(value));
    return parsed ? clampToInt(*parsed) : fallback;
}

std::optional<int> readNullableInt(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return readInt(value, 0);
}

// Non-finite rates are refused: they cannot be written back as JSON numbers.
double readDouble(const Json& value) {
    double real = 0;
    if (value.is_number()) {
        real = value.get<double>();
    } else if (!value.is_null()) {
        bool ok = false;
        real = jsTrim(readText(value)).toDouble(&ok);
        if (!ok) {
            return 0;
        }
    }
    return std::isfinite(real) ? real : 0;
}

// A list, or a text holding the JSON of a list (older exports stored nested
// lists as text).
std::optional<Json> readJsonList(const Json& value) {
    if (value.is_array()) {
        return value;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (jsIsBlank(QString::fromStdString(text))) {
            return std::nullopt;
        }
        Json decoded = Json::parse(text, nullptr, false);
        if (decoded.is_array()) {
            return decoded;
        }
    }
    return std::nullopt;
}

QStringList readWordSplit(const Json& value) {
    QStringList parts;
    const auto list = readJsonList(value);
    if (!list) {
        return parts;
    }
    for (const Json& entry : *list) {
        if (entry.is_null()) {
            continue;
        }
        const QString part = jsTrim(readText(entry));
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts;
}

// Tri-state: a key that does not read as a boolean hands over to the next
// alias.
std::optional<bool> readBool(const Json& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (!object.is_object() || !object.contains(key)) {
            continue;
        }
        const Json& value = object.at(key);
        if (value.is_boolean()) {
            return value.get<bool>();
        }
        if (value.is_number()) {
            return value.get<double>() != 0;
        }
        if (value.is_null()) {
            continue;
        }
        const QString word = jsToLowerCase(jsTrim(readText(value)));
        if (word == QLatin1String("true") || word == QLatin1String("1") ||
            word == QLatin1String("yes")) {
            return true;
        }
        if (word == QLatin1String("false") || word == QLatin1String("0") ||
            word == QLatin1String("no")) {
            return false;
        }
    }
    return std::nullopt;
}

QString translationText(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return jsTrim(readText(value));
    }
    if (!value.is_array()) {
        return jsTrim(readText(value));
    }
    QStringList parts;
    for (const Json& entry : value) {
        const Json* shown = &entry;
        if (entry.is_object()) {
            shown = &firstPresent(entry, {"w", "word", "translation"});
        }
        const QString text = jsTrim(readText(*shown));
        if (!text.isEmpty() && !parts.contains(text)) {
            parts.append(text);
        }
    }
    return parts.join(QChar(0xFF0C));
}

QString readWordTranslation(const Json& object) {
    QString text = translationText(member(object, "trans_str"));
    if (!text.isEmpty()) {
        return text;
    }
    text = translationText(member(object, "trans"));
    if (!text.isEmpty()) {
        return text;
    }
    return translationText(firstPresent(object, {"translation", "meaning"}));
}

QStringList imageTexts(const Json& list) {
    QStringList images;
    for (const Json& entry : list) {
        const QString text = jsTrim(readText(entry));
        if (!text.isEmpty()) {
            images.append(text);
            if (images.size() == kMaxImageSources) {
                break;
            }
        }
    }
    return images;
}

QStringList readImageSources(const Json& object) {
    for (const char* key : {"images", "image_list", "image_urls", "imageUrls"}) {
        const Json& value = member(object, key);
        if (value.is_array() && !value.empty()) {
            const QStringList images = imageTexts(value);
            if (!images.isEmpty()) {
                return images;
            }
        }
    }
    const Json& single = firstPresent(object, {"image_src", "image"});
    if (single.is_array()) {
        // A list is never a file name; its text form would only make a broken
        // reference.
        return imageTexts(single);
    }
    const QString text = jsTrim(readText(single));
    if (text.isEmpty()) {
        return {};
    }
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        const Json decoded = Json::parse(text.toStdString(), nullptr, false);
        if (decoded.is_array()) {
            const QStringList images = imageTexts(decoded);
            if (!images.isEmpty()) {
                return images;
            }
        }
    }
    QChar separator;
    if (text.contains(QLatin1Char('\n'))) {
        separator = QLatin1Char('\n');
    } else if (text.contains(QLatin1Char(';'))) {
        separator = QLatin1Char(';');
    } else if (text.contains(QLatin1Char(','))) {
        separator = QLatin1Char(',');
    }
    if (!separator.isNull()) {
        QStringList images;
        for (const QString& part : text.split(separator)) {
            const QString trimmed = jsTrim(part);
            if (!trimmed.isEmpty()) {
                images.append(trimmed);
                if (images.size() == kMaxImageSources) {
                    break;
                }
            }
        }
        if (!images.isEmpty()) {
            return images;
        }
    }
    return {text};
}

Json textList(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(text.toStdString());
    }
    return list;
}

template <typename T>
Json nullableValue(const std::optional<T>& value) {
    return value ? Json(*value) : Json();
}

Json sourceCopy(const Json& source) {
    return source.is_object() ? source : Json::object();
}

}  // namespace

// ---- PersonalWord
// ----------------------------------------------------------------------------

bool PersonalWord::isRuntimeMetadata(const std::string& key, const Json& value) {
    if (key == "speaker_name" || key == "speakerName" || key == "language_code" ||
        key == "languageCode") {
        return true;
    }
    return (key == "speaker" || key == "language") && !value.is_object();
}

void PersonalWord::setSourceJson(const Json& source) {
    if (!source.is_object()) {
        m_sourceJson = Json();
        return;
    }
    Json kept = Json::object();
    for (auto it = source.begin(); it != source.end(); ++it) {
        if (!isRuntimeMetadata(it.key(), it.value())) {
            kept[it.key()] = it.value();
        }
    }
    m_sourceJson = std::move(kept);
}

PersonalWord PersonalWord::fromJson(const Json& object) {
    PersonalWord result(readText(firstPresent(object, {"word", "text"})));
    result.trans = readWordTranslation(object);
    result.phonetic = readText(member(object, "phonetic"));
    result.audioSrc = readText(firstPresent(object, {"audio_src", "audio"}));
    result.imageSources = readImageSources(object);
    result.imageSrc = result.imageSources.isEmpty()
                          ? readText(firstPresent(object, {"image_src", "image"}))
                          : result.imageSources.first();
    result.wordSplit = readWordSplit(firstPresent(object, {"word_split", "wordSplit"}));
    result.index = readNullableInt(member(object, "index"));
    result.practiced = readBool(object, {"practiced", "is_practiced"});
    result.correct = readBool(object, {"correct", "is_correct"});
    const QString inputBoxId = readText(member(object, "input_box_id"));
    if (!jsTrim(inputBoxId).isEmpty()) {
        result.inputBoxId = inputBoxId;
    }
    result.setSourceJson(object);
    return result;
}

Json PersonalWord::toJson() const {
    Json json = sourceCopy(m_sourceJson);
    for (const char* key :
         {"words_data", "speaker_name", "speakerName", "language_code", "languageCode"}) {
        json.erase(key);
    }
    json["word"] = textJson(word);
    json["trans"] = textJson(trans);
    json["phonetic"] = textJson(phonetic);
    json["audio_src"] = textJson(audioSrc);
    json["image_src"] = textJson(imageSrc);
    json["index"] = nullableValue(index);
    json["practiced"] = nullableValue(practiced);
    json["correct"] = nullableValue(correct);
    json["input_box_id"] = nullableText(inputBoxId);
    if (imageSources.size() >= 2) {
        json["images"] = textList(imageSources);
    }
    json["trans_str"] = textJson(trans);
    if (!wordSplit.isEmpty() || (m_sourceJson.is_object() && m_sourceJson.contains("word_split"))) {
        json["word_split"] = textList(wordSplit);
    }
    return json;
}

PersonalWord PersonalWord::copyWith(const Changes& changes) const {
    PersonalWord copy = *this;
    copy.word = changes.word.value_or(word);
    copy.trans = changes.trans.value_or(trans);
    copy.phonetic = changes.phonetic.value_or(phonetic);
    copy.audioSrc = changes.audioSrc.value_or(audioSrc);
    copy.wordSplit = changes.wordSplit.value_or(wordSplit);
    if (changes.index) {
        copy.index = changes.index;
    }
    if (changes.practiced) {
        copy.practiced = changes.practiced;
    }
    if (changes.correct) {
        copy.correct = changes.correct;
    }
    return copy;
}

// ---- PersonalTest
// ----------------------------------------------------------------------------

PersonalTest PersonalTest::fromJson(const Json& object) {
    std::vector<PersonalWord> words;
    if (const auto list =
            readJsonList(firstPresent(object, {"words_data", "wordsData", "word_data", "words"}))) {
        words.reserve(list->size());
        for (const Json& entry : *list) {
            words.push_back(
                PersonalWord::fromJson(entry.is_object() ? entry : Json{{"word", entry}}));
        }
    }
    PersonalTest test(readText(firstPresent(object, {"name", "test_name", "section_name"})),
                      std::move(words));
    test.index = readNullableInt(member(object, "index"));
    test.wordsNumber = readInt(firstPresent(object, {"words_number", "word_number"}),
                               static_cast<int>(test.wordsData.size()));
    test.correctRate = readDouble(member(object, "correct_rate"));
    test.dictionaryName =
        readOptionalText({&member(object, "dictionary_name"), &member(object, "language"),
                          &member(object, "language_code")});
    test.url = readNullableTextForm(member(object, "url"));
    test.corpusId = readNullableTextForm(member(object, "corpus_id"));
    test.id = readNullableTextForm(member(object, "id"));
    test.setSourceJson(object);
    return test;
}

Json PersonalTest::toJson() const {
    Json json = sourceCopy(m_sourceJson);
    json.erase("original_words");
    json.erase("words_data");
    const bool sourceHasCount = m_sourceJson.is_object() && m_sourceJson.contains("words_number");
    json["name"] = textJson(name);
    json["index"] = nullableValue(index);
    json["words_number"] =
        (wordsNumber == 0 && !sourceHasCount) ? static_cast<int>(wordsData.size()) : wordsNumber;
    json["correct_rate"] = correctRate;
    json["dictionary_name"] = nullableText(dictionaryName);
    json["url"] = nullableText(url);
    json["corpus_id"] = nullableText(corpusId);
    json["id"] = nullableText(id);
    if (dictionaryName && !jsIsBlank(*dictionaryName)) {
        for (const char* key : {"language", "language_code"}) {
            if (!json.contains(key) || json[key].is_null()) {
                json[key] = textJson(*dictionaryName);
            }
        }
    }
    Json words = Json::array();
    for (const PersonalWord& word : wordsData) {
        words.push_back(word.toJson());
    }
    json["words_data"] = std::move(words);
    return json;
}

PersonalTest PersonalTest::copyWith(const Changes& changes) const {
    PersonalTest copy = *this;
    copy.name = changes.name.value_or(name);
    if (changes.wordsData) {
        copy.wordsData = *changes.wordsData;
    }
    copy.wordsNumber = changes.wordsNumber.value_or(wordsNumber);
    copy.correctRate = changes.correctRate.value_or(correctRate);
    if (changes.dictionaryName) {
        copy.dictionaryName = changes.dictionaryName;
    }
    if (changes.corpusId) {
        copy.corpusId = changes.corpusId;
    }
    if (changes.id) {
        copy.id = changes.id;
    }
    return copy;
}

// ---- PersonalChapter
// -------------------------------------------------------------------------

PersonalChapter PersonalChapter::fromJson(const Json& object) {
    std::vector<PersonalTest> sections;
    if (const auto list =
            readJsonList(firstPresent(object, {"chapter_data", "chapterData", "chapters"}))) {
        sections.reserve(list->size());
        for (const Json& entry : *list) {
            sections.push_back(
                PersonalTest::fromJson(entry.is_object() ? entry : Json{{"words_data", entry}}));
        }
    }
    PersonalChapter chapter(
        std::move(sections),
        readText(firstPresent(object, {"chapter_name", "chapterName", "name"})));
    if (const auto list = readJsonList(member(object, "tags"))) {
        for (const Json& entry : *list) {
            const QString tag = jsTrim(readText(entry));
            if (!tag.isEmpty() && !chapter.tags.contains(tag)) {
                chapter.tags.append(tag);
            }
        }
    }
    chapter.index = readNullableInt(member(object, "index"));
    chapter.chapterWordsNumber =
        readInt(firstPresent(object, {"chapter_words_number", "words_number"}), 0);
    chapter.chapterCorrectRate =
        readDouble(firstPresent(object, {"chapter_correct_rate", "correct_rate"}));
    chapter.setSourceJson(object);
    return chapter;
}

Json PersonalChapter::toJsonMetadata() const {
    Json json = sourceCopy(m_sourceJson);
    json.erase("chapter_data");
    json["chapter_name"] = textJson(chapterName);
    json["index"] = nullableValue(index);
    json["tags"] = textList(tags);
    json["chapter_words_number"] = chapterWordsNumber;
    json["chapter_correct_rate"] = chapterCorrectRate;
    return json;
}

Json PersonalChapter::toJson() const {
    Json json = toJsonMetadata();
    Json sections = Json::array();
    for (const PersonalTest& section : chapterData) {
        sections.push_back(section.toJson());
    }
    json["chapter_data"] = std::move(sections);
    return json;
}

}  // namespace corvanta
