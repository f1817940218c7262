#include "models/word_data.h"

#include <QSet>

#include <algorithm>

#include "models/bundled_asset_path.h"
#include "models/json_value_utils.h"
#include "models/translation_language_codes.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

QString normalizedAnswer(const QString& text) {
    return jsToLowerCase(jsTrim(text));
}

// Cleans list entries into image references, at most nine.
QStringList cleanImageList(const Json& list) {
    QStringList result;
    for (const Json& entry : list) {
        const QString cleaned = normalizeBundledAssetPath(jsTrim(jsonString(entry)));
        if (cleaned.isEmpty()) {
            continue;
        }
        result.append(cleaned);
        if (result.size() == WordData::kMaxImageSources) {
            break;
        }
    }
    return result;
}

constexpr std::string_view kSingleImageKeys[] = {"image_src", "image_url",  "image",    "imageUrl",
                                                 "picture",   "image_path", "imagePath"};

QString jsonImageSource(const Json& object) {
    for (const auto key : kSingleImageKeys) {
        const QString text = jsTrim(jsonString(jsonValueAt(object, key)));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return QString();
}

QList<ExampleSentence> wordExamples(const Json& object) {
    QList<ExampleSentence> result;
    QSet<QString> seen;
    for (const auto key : {std::string_view("sentence"), std::string_view("examples")}) {
        const Json& list = jsonValueAt(object, key);
        if (!list.is_array()) {
            continue;
        }
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                continue;
            }
            ExampleSentence example = ExampleSentence::fromJson(entry);
            if (jsTrim(example.sentence).isEmpty()) {
                continue;
            }
            const QString pair = example.sentence + QChar(u'\0') + example.translation;
            if (seen.contains(pair)) {
                continue;
            }
            seen.insert(pair);
            result.append(example);
        }
    }
    return result;
}

}  // namespace

SourceJson makeSourceJson(const Json& object) {
    if (!object.is_object()) {
        return nullptr;
    }
    return std::make_shared<const Json>(cloneJsonMap(object));
}

// --- InputHistory ---

namespace {

// An entry read from `object`, which `source` holds (or a copy of it).
InputHistory historyEntryOf(const Json& object, SourceJson source) {
    InputHistory entry;
    entry.timeSeconds = jsonTimestamp(jsonValueAt(object, "t"));
    entry.value = jsonString(jsonValueAt(object, "v"));
    entry.mode = jsonString(jsonValueAt(object, "p"));
    entry.result = jsonBool(jsonValueAt(object, "r"));
    entry.sourceJson = std::move(source);
    return entry;
}

}  // namespace

InputHistory InputHistory::fromJson(const Json& object) {
    return historyEntryOf(object, std::make_shared<const Json>(cloneJsonMap(object)));
}

bool InputHistory::hasExplicitResult() const {
    if (!sourceJson) {
        return true;
    }
    const Json* r = jsonFind(*sourceJson, "r");
    return r != nullptr && !r->is_null();
}

Json InputHistory::toJson() const {
    Json out = sourceJson ? cloneJsonMap(*sourceJson) : Json::object();
    out["t"] = timeSeconds;
    out["v"] = value.toStdString();
    out["p"] = mode.toStdString();
    if (hasExplicitResult()) {
        out["r"] = result;
    } else {
        out.erase("r");
    }
    return out;
}

QString InputHistory::toString() const {
    return QStringLiteral("(%1, %2, %3)")
        .arg(mode, value, result ? QStringLiteral("true") : QStringLiteral("false"));
}

bool InputHistory::isCorrectFor(const QString& word) const {
    if (normalizedAnswer(value) == normalizedAnswer(word)) {
        return true;
    }
    return hasExplicitResult() && result;
}

// --- WordTranslation ---

WordTranslation WordTranslation::fromJson(const Json& object) {
    WordTranslation translation;
    const Json* language = jsonFirstPresent(object, {"languageCode", "language_code", "language"});
    translation.languageCode = canonicalTranslationLanguage(language ? *language : jsonNull());
    translation.text = jsonStringOf(object, {"text", "translation", "value"});
    translation.audioSrc = jsonStringOf(
        object, {"audioSrc", "audio_src", "translationAudioSrc", "translation_audio_src"});
    return translation;
}

Json WordTranslation::toJson() const {
    Json out = Json::object();
    out["languageCode"] = canonicalTranslationLanguage(languageCode).toStdString();
    out["text"] = text.toStdString();
    const QString audio = jsTrim(audioSrc);
    if (!audio.isEmpty()) {
        out["audioSrc"] = audio.toStdString();
    }
    return out;
}

// --- ExampleSentence ---

ExampleSentence ExampleSentence::fromJson(const Json& object) {
    ExampleSentence example;
    example.sentence = jsonStringOf(object, {"sentence", "text"});
    example.translation = jsonStringOf(object, {"translation"});
    example.source = jsonStringOf(object, {"test", "source"});
    example.sourceJson = std::make_shared<const Json>(cloneJsonMap(object));
    return example;
}

Json ExampleSentence::toJson() const {
    Json out = sourceJson ? cloneJsonMap(*sourceJson) : Json::object();
    out.erase("text");
    out.erase("trans");
    out["sentence"] = sentence.toStdString();
    out["translation"] = translation.toStdString();
    out["test"] = source.toStdString();
    return out;
}

// --- image sources ---

QStringList parseDelimitedImageSources(const QString& text) {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        return {};
    }
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
        const auto decoded = jsonDecode(trimmed);
        if (decoded && decoded->is_array()) {
            const QStringList cleaned = cleanImageList(*decoded);
            if (!cleaned.isEmpty()) {
                return cleaned;
            }
        }
    }
    QChar separator;
    if (trimmed.contains(QLatin1Char('\n'))) {
        separator = QLatin1Char('\n');
    } else if (trimmed.contains(QLatin1Char(';'))) {
        separator = QLatin1Char(';');
    } else if (trimmed.contains(QLatin1Char(','))) {
        separator = QLatin1Char(',');
    }
    if (!separator.isNull()) {
        QStringList result;
        for (const QString& part : trimmed.split(separator)) {
            const QString cleaned = normalizeBundledAssetPath(jsTrim(part));
            if (cleaned.isEmpty()) {
                continue;
            }
            result.append(cleaned);
            if (result.size() == WordData::kMaxImageSources) {
                break;
            }
        }
        if (!result.isEmpty()) {
            return result;
        }
    }
    return {normalizeBundledAssetPath(trimmed)};
}

QStringList jsonImageSources(const Json& object) {
    constexpr std::string_view listKeys[] = {"images",    "image_list",   "image_urls",
                                             "imageUrls", "picture_list", "pictures"};
    // The first of keys holding a non-empty list that cleans to at least one image.
    const auto firstCleanList = [&object](const auto& keys) -> QStringList {
        for (const auto key : keys) {
            const Json& value = jsonValueAt(object, key);
            if (value.is_array() && !value.empty()) {
                const QStringList cleaned = cleanImageList(value);
                if (!cleaned.isEmpty()) {
                    return cleaned;
                }
            }
        }
        return {};
    };
    if (QStringList cleaned = firstCleanList(listKeys); !cleaned.isEmpty()) {
        return cleaned;
    }
    if (QStringList cleaned = firstCleanList(kSingleImageKeys); !cleaned.isEmpty()) {
        return cleaned;
    }
    const QString single = jsonImageSource(object);
    if (single.isEmpty()) {
        return {};
    }
    return parseDelimitedImageSources(single);
}

QString composePhoneticDisplay(const QString& phonetic, bool showPhonetic, bool showSyllables,
                               const QString& syllables) {
    QStringList parts;
    const QString trimmedPhonetic = jsTrim(phonetic);
    if (showPhonetic && !trimmedPhonetic.isEmpty()) {
        parts.append(trimmedPhonetic);
    }
    const QString trimmedSyllables = jsTrim(syllables);
    if (showSyllables && !trimmedSyllables.isEmpty()) {
        parts.append(trimmedSyllables);
    }
    return parts.join(QLatin1Char(' '));
}

// --- WordData ---

WordData WordData::fromJson(const Json& object, std::optional<qint64> originalIndex) {
    return fromSharedJson(std::make_shared<const Json>(cloneJsonMap(object)), originalIndex);
}

WordData WordData::fromSharedJson(SourceJson source, std::optional<qint64> originalIndex) {
    const Json& object = source ? *source : jsonNull();
    WordData data;
    data.originalIndex =
        originalIndex ? *originalIndex : jsonInt(jsonValueAt(object, "original_index"));
    data.word = jsonString(jsonValueAt(object, "word"));
    data.phonetic = jsonString(jsonValueAt(object, "phonetic"));
    data.transStr = jsonString(jsonValueAt(object, "trans_str"));
    const Json* languages = jsonFirstPresent(object, {"trans_languages", "trans_language"});
    // Most words name no language: they share one list of the default.
    static const QStringList noLanguages = canonicalTranslationLanguages(jsonNull());
    data.transLanguages = languages ? canonicalTranslationLanguages(*languages) : noLanguages;
    data.id = jsonString(jsonValueAt(object, "id"));
    data.audioSrc = jsonString(jsonValueAt(object, "audio_src"));
    data.inputValue = jsonString(jsonValueAt(object, "input_value"));
    data.practiced = jsonBool(jsonValueAt(object, "practiced"));
    data.correct = jsonBool(jsonValueAt(object, "correct"));
    data.pass = jsonBool(jsonValueAt(object, "pass"));
    data.time = jsonString(jsonValueAt(object, "time"));

    const Json& history = jsonValueAt(object, "input_history");
    if (!history.is_null()) {
        if (!history.is_array()) {
            throw JsonTypeError("input_history is not a list");
        }
        // The entries point into the word's source rather than each holding a copy of its own.
        for (const Json& entry : history) {
            if (entry.is_object()) {
                data.inputHistory.append(historyEntryOf(entry, SourceJson(source, &entry)));
            }
        }
    }

    const Json& showWords = jsonValueAt(object, "show_words");
    if (showWords.is_array()) {
        for (const Json& entry : showWords) {
            if (entry.is_object()) {
                data.showWords.append(cloneJsonMap(entry));
            }
        }
    }

    data.sentences = wordExamples(object);

    const Json* translations = jsonFirstPresent(object, {"translateList", "translate_list"});
    if (translations != nullptr && translations->is_array()) {
        for (const Json& entry : *translations) {
            if (!entry.is_object()) {
                continue;
            }
            WordTranslation translation = WordTranslation::fromJson(entry);
            if (!jsTrim(translation.text).isEmpty()) {
                data.translateList.append(translation);
            }
        }
    }

    data.syllables = jsonStringOf(object, {"syllables", "sybolls"});
    data.translationAudioSrc =
        jsonStringOf(object, {"translation_audio_src", "translation_audio_url", "trans_audio_src",
                              "trans_audio_url", "translated_audio_src", "translationAudioSrc",
                              "transAudioSrc"});
    data.translationAudioLanguage = jsonStringOf(
        object, {"translation_audio_language", "trans_audio_language", "translationAudioLanguage"});
    if (data.translationAudioLanguage.isEmpty() && !data.translationAudioSrc.isEmpty()) {
        data.translationAudioLanguage = data.transLanguages.first();
    }

    const Json* split = jsonFirstPresent(object, {"word_split", "wordSplit"});
    if (split != nullptr && split->is_array()) {
        for (const Json& entry : *split) {
            const QString part = jsTrim(jsonString(entry));
            if (!part.isEmpty()) {
                data.wordSplit.append(part);
            }
        }
    }

    data.imageId = jsonStringOf(object, {"image_id", "imageId"});
    data.imagePath = jsonStringOf(object, {"image_path", "imagePath"});
    data.imageSources = jsonImageSources(object);
    data.imageSrc = data.imageSources.isEmpty() ? QString() : data.imageSources.first();
    data.newParagraph = jsonBool(jsonValueAt(object, "new_paragraph"));
    data.sourceJson = std::move(source);
    return data;
}

const Json& WordData::source() const {
    return sourceJson ? *sourceJson : jsonNull();
}

Json WordData::toJson() const {
    Json out = sourceJson ? cloneJsonMap(*sourceJson) : Json::object();
    for (const char* legacy : {"phone", "trans", "wrong_value", "last_time_date", "collections",
                               "examples", "translate_list"}) {
        out.erase(legacy);
    }
    out["original_index"] = originalIndex;
    out["word"] = word.toStdString();
    out["phonetic"] = phonetic.toStdString();
    out["trans_str"] = transStr.toStdString();
    const QStringList languages = canonicalTranslationLanguages(transLanguages);
    out["trans_language"] = languages.first().toStdString();
    out["trans_languages"] = jsonStringList(languages);
    out["id"] = id.toStdString();
    out["audio_src"] = audioSrc.toStdString();
    out["image_src"] = imageSrc.toStdString();
    out["input_value"] = inputValue.toStdString();
    out["practiced"] = practiced;
    out["correct"] = correct;
    out["pass"] = pass;
    out["time"] = time.toStdString();
    Json history = Json::array();
    for (const InputHistory& entry : inputHistory) {
        history.push_back(entry.toJson());
    }
    out["input_history"] = std::move(history);
    Json shown = Json::array();
    for (const Json& entry : showWords) {
        shown.push_back(entry);
    }
    out["show_words"] = std::move(shown);
    Json examples = Json::array();
    for (const ExampleSentence& example : sentences) {
        examples.push_back(example.toJson());
    }
    out["sentence"] = std::move(examples);

    const Json& src = source();
    if (hasTranslateListField()) {
        Json list = Json::array();
        for (const WordTranslation& translation : translateList) {
            list.push_back(translation.toJson());
        }
        out["translateList"] = std::move(list);
    }
    if (hasSyllablesField()) {
        out["syllables"] = syllables.toStdString();
    }
    if (!translationAudioSrc.isEmpty() || jsonHasKey(src, "translation_audio_src")) {
        out["translation_audio_src"] = translationAudioSrc.toStdString();
    }
    if (!translationAudioLanguage.isEmpty() || jsonHasKey(src, "translation_audio_language")) {
        out["translation_audio_language"] = translationAudioLanguage.toStdString();
    }
    if (!wordSplit.isEmpty() || jsonHasKey(src, "word_split")) {
        out["word_split"] = jsonStringList(wordSplit);
    }
    if (!imageId.isEmpty() || jsonHasKey(src, "image_id")) {
        out["image_id"] = imageId.toStdString();
    }
    if (!imagePath.isEmpty() || jsonHasKey(src, "image_path")) {
        out["image_path"] = imagePath.toStdString();
    }
    if (imageSources.size() >= 2) {
        out["images"] = jsonStringList(imageSources.mid(0, kMaxImageSources));
    }
    if (newParagraph || jsonHasKey(src, "new_paragraph")) {
        out["new_paragraph"] = newParagraph;
    }
    return out;
}

WordData WordData::copyWith(const WordDataChanges& c) const {
    WordData copy = *this;
    if (c.audioSrc)
        copy.audioSrc = *c.audioSrc;
    if (c.correct)
        copy.correct = *c.correct;
    if (c.imageId)
        copy.imageId = *c.imageId;
    if (c.imagePath)
        copy.imagePath = *c.imagePath;
    if (c.imageSources)
        copy.imageSources = c.imageSources->mid(0, kMaxImageSources);
    if (c.imageSrc)
        copy.imageSrc = *c.imageSrc;
    if (c.inputHistory)
        copy.inputHistory = *c.inputHistory;
    if (c.inputValue)
        copy.inputValue = *c.inputValue;
    if (c.originalIndex)
        copy.originalIndex = *c.originalIndex;
    if (c.pass)
        copy.pass = *c.pass;
    if (c.practiced)
        copy.practiced = *c.practiced;
    if (c.showWords)
        copy.showWords = *c.showWords;
    if (c.time)
        copy.time = *c.time;
    if (c.tokenImageSources)
        copy.tokenImageSources = *c.tokenImageSources;
    if (c.indexImageSources)
        copy.indexImageSources = *c.indexImageSources;
    if (c.translateList)
        copy.translateList = *c.translateList;
    if (c.translationAudioLanguage)
        copy.translationAudioLanguage = *c.translationAudioLanguage;
    if (c.translationAudioSrc)
        copy.translationAudioSrc = *c.translationAudioSrc;
    if (c.wordSplit)
        copy.wordSplit = *c.wordSplit;
    return copy;
}

WordData WordData::clearPracticeState() const {
    WordData copy = *this;
    copy.inputValue.clear();
    copy.time.clear();
    copy.practiced = false;
    copy.correct = false;
    copy.pass = false;
    copy.inputHistory.clear();
    copy.showWords.clear();
    return copy;
}

QString WordData::transLanguage() const {
    return transLanguages.isEmpty() ? QString::fromLatin1(kDefaultTranslationLanguage)
                                    : transLanguages.first();
}

bool WordData::hasSyllablesField() const {
    return !jsTrim(syllables).isEmpty() || jsonHasKey(source(), "syllables") ||
           jsonHasKey(source(), "sybolls");
}

bool WordData::hasTranslateListField() const {
    return !translateList.isEmpty() || jsonHasKey(source(), "translateList") ||
           jsonHasKey(source(), "translate_list");
}

bool WordData::hasDictionaryMetadata() const {
    return jsonInt(jsonValueAt(source(), "dictionary_metadata_version")) > 0;
}

QString WordData::originalAudioSrc() const {
    const Json* value = jsonFirstPresent(source(), {"audio_src", "audioSrc"});
    if (value == nullptr || !value->is_string()) {
        return QString();
    }
    return jsTrim(jsonString(*value));
}

QStringList WordData::allImageSources() const {
    if (!imageSources.isEmpty()) {
        return imageSources;
    }
    const QString single = jsTrim(imageSrc);
    return single.isEmpty() ? QStringList() : QStringList{single};
}

std::optional<QString> WordData::sourceCorpusName() const {
    for (const auto key : {"corpus_name", "source_corpus_name", "sourceCorpusName"}) {
        const QString text = jsTrim(jsonString(jsonValueAt(source(), key)));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return std::nullopt;
}

QList<WordTranslation> WordData::translationsForSpeech() const {
    QList<WordTranslation> result;
    for (const WordTranslation& translation : translateList) {
        if (!jsTrim(translation.text).isEmpty()) {
            result.append(translation);
        }
    }
    if (!result.isEmpty()) {
        return result;
    }
    if (jsTrim(transStr).isEmpty()) {
        return result;
    }
    WordTranslation own;
    own.languageCode = transLanguage();
    own.text = transStr;
    const bool audioMatches = !translationAudioLanguage.isEmpty() &&
                              canonicalTranslationLanguage(translationAudioLanguage) ==
                                  canonicalTranslationLanguage(transLanguage());
    own.audioSrc = audioMatches ? translationAudioSrc : QString();
    result.append(own);
    return result;
}

bool WordData::shouldMarkCorrectWrongMode(int requiredCount) const {
    const int needed = std::max(1, requiredCount);
    if (inputHistory.size() < needed) {
        return false;
    }
    for (int i = 0; i < needed; ++i) {
        const InputHistory& entry = inputHistory.at(i);
        if (entry.mode != QLatin1String("error_word") &&
            entry.mode != QLatin1String("wrong_mode")) {
            return false;
        }
        const bool byResult = !entry.sourceJson || jsonHasKey(*entry.sourceJson, "r");
        const bool correctAnswer =
            byResult ? entry.result : normalizedAnswer(entry.value) == normalizedAnswer(word);
        if (!correctAnswer) {
            return false;
        }
    }
    return true;
}

}  // namespace corvanta
