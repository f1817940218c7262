/*
 * Converts the word book between loosely shaped JSON and typed chapters, sections and words.
 * Reading goes down the levels, each fromJson accepting several key names and value forms, then
 * keeping the source object beside the typed fields. Writing starts from that kept object and lays
 * the typed fields over it, so unknown keys survive and the fields win where both have a value.
 * The helpers at the top hold the rules for missing, blank and unreadable values.
 */
#include "models/personal_corpus.h"

#include "models/json_value_utils.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace corvanta {

namespace {

// Limits the images kept per word; blank entries are dropped before counting and do not use up a
// place.
constexpr int kMaxImageSources = 9;

Json nullableText(const std::optional<QString>& text) {
    return text ? jsonFromString(*text) : Json();
}

// Takes the first value whose trimmed text is not empty. The list holds pointers, so the values
// must outlive the call.
std::optional<QString> readOptionalText(std::initializer_list<const Json*> values) {
    for (const Json* value : values) {
        const QString text = jsTrim(jsonString(*value));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return std::nullopt;
}

// Keeps null apart from an empty text, and does not trim, so an identifier is kept as it was
// written.
std::optional<QString> readNullableTextForm(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return jsonString(value);
}

// Clamps instead of letting the cast wrap: 3000000000 becomes 2147483647.
int clampToInt(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

int readInt(const Json& value, int fallback) {
    const auto number = jsonRoundedIntOrNull(value);
    return number ? clampToInt(*number) : fallback;
}

// Only null reads as no value; something present that is not a number becomes 0.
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
        real = jsTrim(jsonString(value)).toDouble(&ok);
        if (!ok) {
            return 0;
        }
    }
    return std::isfinite(real) ? real : 0;
}


// Repeated parts are kept in order, unlike in translations and tags, because a word can contain
// the same piece twice.
QStringList readWordSplit(const Json& value) {
    QStringList parts;
    const auto list = jsonListIfAny(value);
    if (!list) {
        return parts;
    }
    for (const Json& entry : *list) {
        if (entry.is_null()) {
            continue;
        }
        const QString part = jsTrim(jsonString(entry));
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts;
}

// Tri-state: a key that does not read as a boolean hands over to the next
// alias. Personal words take "yes"/"no" besides "true"/"1" and "false"/"0".
std::optional<bool> readBool(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        const auto flag =
            jsonBoolFromWords(jsonValueAt(object, key),
                              {QLatin1String("true"), QLatin1String("1"), QLatin1String("yes")},
                              {QLatin1String("false"), QLatin1String("0"), QLatin1String("no")});
        if (flag) {
            return flag;
        }
    }
    return std::nullopt;
}

// Reduces a translation to one line of text. For a list, objects contribute their word or
// translation, blanks and repeats are dropped, and the rest is joined with a full-width comma:
// ["a", {"w": "b"}, "a"] gives "a，b".
QString translationText(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return jsTrim(jsonString(value));
    }
    if (!value.is_array()) {
        return jsTrim(jsonString(value));
    }
    QStringList parts;
    for (const Json& entry : value) {
        const Json* shown = &entry;
        if (entry.is_object()) {
            shown = &jsonFirstPresentOrNull(entry, {"w", "word", "translation"});
        }
        const QString text = jsTrim(jsonString(*shown));
        if (!text.isEmpty() && !parts.contains(text)) {
            parts.append(text);
        }
    }
    return parts.join(QChar(0xFF0C));
}

// Tries the sources in order and moves on when one yields only blank text, so an empty "trans_str"
// does not hide a filled "trans".
QString readWordTranslation(const Json& object) {
    QString text = translationText(jsonValueAt(object, "trans_str"));
    if (!text.isEmpty()) {
        return text;
    }
    text = translationText(jsonValueAt(object, "trans"));
    if (!text.isEmpty()) {
        return text;
    }
    return translationText(jsonFirstPresentOrNull(object, {"translation", "meaning"}));
}

QStringList imageTexts(const Json& list) {
    QStringList images;
    for (const Json& entry : list) {
        const QString text = jsTrim(jsonString(entry));
        if (!text.isEmpty()) {
            images.append(text);
            if (images.size() == kMaxImageSources) {
                break;
            }
        }
    }
    return images;
}

// Looks for images in the list keys first, where a list with only blank entries hands over to the
// next key. After that the single-image value is tried as a list, as text holding a JSON list, as
// separated text, and at last as one reference.
QStringList readImageSources(const Json& object) {
    for (const char* key : {"images", "image_list", "image_urls", "imageUrls"}) {
        const Json& value = jsonValueAt(object, key);
        if (value.is_array() && !value.empty()) {
            const QStringList images = imageTexts(value);
            if (!images.isEmpty()) {
                return images;
            }
        }
    }
    const Json& single = jsonFirstPresentOrNull(object, {"image_src", "image"});
    if (single.is_array()) {
        // A list is never a file name; its text form would only make a broken
        // reference.
        return imageTexts(single);
    }
    const QString text = jsTrim(jsonString(single));
    if (text.isEmpty()) {
        return {};
    }
    // Text that looks like a list but does not decode to usable images falls through and is
    // treated as plain text below.
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        const Json decoded = jsonParse(text.toStdString());
        if (decoded.is_array()) {
            const QStringList images = imageTexts(decoded);
            if (!images.isEmpty()) {
                return images;
            }
        }
    }
    // Only one separator is used, the first found in the order newline, semicolon, comma. Thus
    // "a.png;b,c.png" gives "a.png" and "b,c.png", the comma staying part of the name.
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
    // Reached with no separator, or when splitting left nothing but blanks; the text is then kept
    // as the only reference.
    return {text};
}

// Writes an unset value as an explicit null, so the key is present in the output and replaces what
// the source held.
template <typename T>
Json nullableValue(const std::optional<T>& value) {
    return value ? Json(*value) : Json();
}

}  // namespace

int newPersonalRecordScreenIdentity() {
    // The upper bound is exclusive, so the result fits an int and is never 0. Numbers are drawn at
    // random and not checked against those already in use.
    return static_cast<int>(QRandomGenerator::global()->bounded(1u, 1u << 30));
}

// ---- PersonalWord
// ----------------------------------------------------------------------------

bool PersonalWord::isRuntimeMetadata(const std::string& key, const Json& value) {
    if (key == "speaker_name" || key == "speakerName" || key == "language_code" ||
        key == "languageCode") {
        return true;
    }
    // "speaker" and "language" count as run-time data only in their plain form; an object under
    // either key belongs to the record and is kept.
    return (key == "speaker" || key == "language") && !value.is_object();
}

// The reference points into the shared object, so it must not be held across a later set() or
// beyond the life of the last copy that shares it.
const Json& PersonalRecordSource::get() const {
    return m_value ? *m_value : jsonNull();
}

// Points to a new object instead of editing the old one, so copies made earlier go on seeing their
// own source.
void PersonalRecordSource::set(const Json& source) {
    m_value = source.is_object() ? std::make_shared<const Json>(source) : nullptr;
}

void PersonalRecordSource::set(Json&& source) {
    m_value = source.is_object() ? std::make_shared<const Json>(std::move(source)) : nullptr;
}

void PersonalWord::setSourceJson(const Json& source) {
    if (!source.is_object()) {
        m_sourceJson.set(Json());
        return;
    }
    // Filters into a fresh object, leaving the caller's JSON as it was; the run-time keys would
    // otherwise travel into the saved word.
    Json kept = Json::object();
    for (auto it = source.begin(); it != source.end(); ++it) {
        if (!isRuntimeMetadata(it.key(), it.value())) {
            kept[it.key()] = it.value();
        }
    }
    m_sourceJson.set(std::move(kept));
}

PersonalWord PersonalWord::fromJson(const Json& object) {
    PersonalWord result(jsonString(jsonFirstPresentOrNull(object, {"word", "text"})));
    result.trans = readWordTranslation(object);
    result.phonetic = jsonString(jsonValueAt(object, "phonetic"));
    result.audioSrc = jsonString(jsonFirstPresentOrNull(object, {"audio_src", "audio"}));
    result.imageSources = readImageSources(object);
    // The first source is the main image. When there is none, the raw text of the single-image
    // value is taken.
    result.imageSrc = result.imageSources.isEmpty()
                          ? jsonString(jsonFirstPresentOrNull(object, {"image_src", "image"}))
                          : result.imageSources.first();
    result.wordSplit = readWordSplit(jsonFirstPresentOrNull(object, {"word_split", "wordSplit"}));
    result.index = readNullableInt(jsonValueAt(object, "index"));
    result.practiced = readBool(object, {"practiced", "is_practiced"});
    result.correct = readBool(object, {"correct", "is_correct"});
    const QString inputBoxId = jsonString(jsonValueAt(object, "input_box_id"));
    // A blank identifier counts as none, but one with content is stored untrimmed.
    if (!jsTrim(inputBoxId).isEmpty()) {
        result.inputBoxId = inputBoxId;
    }
    result.setSourceJson(object);
    return result;
}

// Lays the typed fields over a copy of the source object. The erased keys are removed first,
// whether or not the source went through the filter in setSourceJson.
Json PersonalWord::toJson() const {
    Json json = cloneJsonMap(sourceJson());
    for (const char* key :
         {"words_data", "speaker_name", "speakerName", "language_code", "languageCode"}) {
        json.erase(key);
    }
    json["word"] = jsonFromString(word);
    json["trans"] = jsonFromString(trans);
    json["phonetic"] = jsonFromString(phonetic);
    json["audio_src"] = jsonFromString(audioSrc);
    json["image_src"] = jsonFromString(imageSrc);
    json["index"] = nullableValue(index);
    json["practiced"] = nullableValue(practiced);
    json["correct"] = nullableValue(correct);
    json["input_box_id"] = nullableText(inputBoxId);
    // A single image is already covered by "image_src", so the list is written only from two
    // images up.
    if (imageSources.size() >= 2) {
        json["images"] = jsonStringList(imageSources);
    }
    // Must follow "trans": reading prefers "trans_str", so an old text left there would undo an
    // edited translation at the next load.
    json["trans_str"] = jsonFromString(trans);
    // An emptied split is still written if the source had the key, so that the old parts do not
    // come back; a word that never had one does not gain an empty list.
    if (!wordSplit.isEmpty() || (sourceJson().is_object() && sourceJson().contains("word_split"))) {
        json["word_split"] = jsonStringList(wordSplit);
    }
    return json;
}

// Changes can set the index and the two flags but not clear them to null, since an unset change
// means keep. The image fields, the input box and the source object are carried over as they are.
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
    if (const auto list = jsonListIfAny(
            jsonFirstPresentOrNull(object, {"words_data", "wordsData", "word_data", "words"}))) {
        words.reserve(list->size());
        // An entry that is no object is taken as the word itself: "cat" is read like {"word":
        // "cat"}.
        for (const Json& entry : *list) {
            words.push_back(
                PersonalWord::fromJson(entry.is_object() ? entry : Json{{"word", entry}}));
        }
    }
    PersonalTest test(
        jsonString(jsonFirstPresentOrNull(object, {"name", "test_name", "section_name"})),
        std::move(words));
    test.index = readNullableInt(jsonValueAt(object, "index"));
    // The fallback counts the words already moved into the section, so this has to come after its
    // construction. A stored count wins even if it differs from the list.
    test.wordsNumber = readInt(jsonFirstPresentOrNull(object, {"words_number", "word_number"}),
                               static_cast<int>(test.wordsData.size()));
    test.correctRate = readDouble(jsonValueAt(object, "correct_rate"));
    // Older places for the language are tried in turn when the dictionary name is blank.
    test.dictionaryName =
        readOptionalText({&jsonValueAt(object, "dictionary_name"), &jsonValueAt(object, "language"),
                          &jsonValueAt(object, "language_code")});
    test.url = readNullableTextForm(jsonValueAt(object, "url"));
    test.corpusId = readNullableTextForm(jsonValueAt(object, "corpus_id"));
    test.id = readNullableTextForm(jsonValueAt(object, "id"));
    test.setSourceJson(object);
    return test;
}

Json PersonalTest::toJson() const {
    // The word list is dropped from the copy and rebuilt at the end from the typed words, so edits
    // to them reach the output.
    Json json = cloneJsonMap(sourceJson());
    json.erase("original_words");
    json.erase("words_data");
    const bool sourceHasCount = sourceJson().is_object() && sourceJson().contains("words_number");
    json["name"] = jsonFromString(name);
    json["index"] = nullableValue(index);
    // A count of 0 is replaced by the list's size only when the source had no "words_number"; a
    // section built in code with three words thus writes 3, while a stored 0 stays 0.
    json["words_number"] =
        (wordsNumber == 0 && !sourceHasCount) ? static_cast<int>(wordsData.size()) : wordsNumber;
    json["correct_rate"] = correctRate;
    json["dictionary_name"] = nullableText(dictionaryName);
    json["url"] = nullableText(url);
    json["corpus_id"] = nullableText(corpusId);
    json["id"] = nullableText(id);
    // Fills the two language keys only where they are missing or null, so a value from the source
    // is not overwritten by the dictionary name.
    if (dictionaryName && !jsIsBlank(*dictionaryName)) {
        for (const char* key : {"language", "language_code"}) {
            if (!json.contains(key) || json[key].is_null()) {
                json[key] = jsonFromString(*dictionaryName);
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

// The copy keeps its screen identity and source object. Replacing the words does not adjust the
// count: a caller that changes the list passes the new number too.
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
    if (const auto list = jsonListIfAny(
            jsonFirstPresentOrNull(object, {"chapter_data", "chapterData", "chapters"}))) {
        sections.reserve(list->size());
        // An entry that is no object is taken as a section's word list, so a chapter may be a bare
        // list of lists.
        for (const Json& entry : *list) {
            sections.push_back(
                PersonalTest::fromJson(entry.is_object() ? entry : Json{{"words_data", entry}}));
        }
    }
    PersonalChapter chapter(
        std::move(sections),
        jsonString(jsonFirstPresentOrNull(object, {"chapter_name", "chapterName", "name"})));
    if (const auto list = jsonListIfAny(jsonValueAt(object, "tags"))) {
        // Tags are trimmed before the comparison, so "a" and " a " become one; the first
        // occurrence sets the order.
        for (const Json& entry : *list) {
            const QString tag = jsTrim(jsonString(entry));
            if (!tag.isEmpty() && !chapter.tags.contains(tag)) {
                chapter.tags.append(tag);
            }
        }
    }
    chapter.index = readNullableInt(jsonValueAt(object, "index"));
    // Unlike a section's count, this one falls back to 0 and is not worked out from the sections.
    chapter.chapterWordsNumber =
        readInt(jsonFirstPresentOrNull(object, {"chapter_words_number", "words_number"}), 0);
    chapter.chapterCorrectRate =
        readDouble(jsonFirstPresentOrNull(object, {"chapter_correct_rate", "correct_rate"}));
    chapter.setSourceJson(object);
    return chapter;
}

Json PersonalChapter::toJsonMetadata() const {
    Json json = cloneJsonMap(sourceJson());
    // Removes the sections the source object carried, which may be out of date; toJson() adds the
    // current ones on top of this result.
    json.erase("chapter_data");
    json["chapter_name"] = jsonFromString(chapterName);
    json["index"] = nullableValue(index);
    json["tags"] = jsonStringList(tags);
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
