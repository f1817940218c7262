/*
 * Turns one stored section into a TestData and back, and answers counts, rates and audio lookups
 * from it. Reading also keeps the JSON in sourceJson; writing lays the typed fields over a clone
 * of it, so source keys that have no field are written too. The review-cycle getters and the audio
 * lookup read that source directly and answer nothing without it. Counts and the shown rate come
 * from the word list when it has words, and from the stored numbers otherwise.
 */
#include "models/test_data.h"

#include <algorithm>
#include <cmath>

#include "models/dictation_catalog.h"
#include "models/json_value_utils.h"
#include "models/translation_language_codes.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

QList<WordData> jsonWordsData(const Json& value) {
    QList<WordData> words;
    qint64 position = 0;
    for (const Json& entry : jsonList(value)) {
        if (entry.is_object()) {
            words.append(WordData::fromJson(entry, position));
        }
        // Skipped entries still advance the position: for [object, 5, object] the two words get
        // positions 0 and 2, their places in the stored list.
        ++position;
    }
    return words;
}

TestData TestData::fromJson(const Json& object) {
    TestData test;
    test.id = jsonString(jsonValueAt(object, "id"));
    test.index = jsonInt(jsonValueAt(object, "index"));
    test.filePath = jsonString(jsonValueAt(object, "file_path"));
    test.recordTime = jsonString(jsonValueAt(object, "record_time"));
    test.selected = jsonBool(jsonValueAt(object, "selected"));
    test.localizedMetadata = CorpusLocalizedMetadata::fromJson(object);
    const QString locale = recordDisplayLocale();
    test.name =
        test.localizedMetadata.testNameFor(locale, jsonStringOf(object, {"name", "test_name"}));
    test.chapterName = test.localizedMetadata.chapterNameFor(
        locale, jsonStringOf(object, {"chapter_name", "chapter"}));
    test.wordsData = jsonWordsData(jsonValueAt(object, "words_data"));
    test.wordsNumber = jsonInt(jsonValueAt(object, "words_number"));
    test.charNumber = jsonInt(jsonValueAt(object, "char_number"));
    test.practice = jsonBool(jsonValueAt(object, "practice"));
    if (const Json* rate = jsonFirstPresent(object, {"correct_rate"})) {
        test.correctRate = *rate;
    }
    test.editing = jsonBool(jsonValueAt(object, "editing"));
    test.exclusiveFromRemember = jsonBool(jsonValueAt(object, "exclusive_from_remember"));
    const Json* languages = jsonFirstPresent(object, {"trans_languages", "trans_language"});
    test.transLanguages = canonicalTranslationLanguages(languages ? *languages : jsonNull());
    test.oldCloudTime =
        jsonStringOf(object, {"old_cloud_time", "int_update_time", "update_time", "updated_time"});
    if (const Json* corpus = jsonFirstPresent(object, {"corpus_name"})) {
        test.corpusName = jsonString(*corpus);
    }
    // Has to follow both the name lookups and the corpus_name read, as it replaces names already
    // resolved for the locale. An absent corpusName compares unequal, so such a section keeps its
    // names.
    if (test.corpusName == QLatin1String("review_corpus")) {
        test.name = shownReviewCorpusName(test.id, test.name);
        test.chapterName = shownReviewCorpusName(QString(), test.chapterName);
    }
    test.practicedIndex = jsonIntOrNull(jsonValueAt(object, "practiced_index"));
    test.practicedNumber = jsonIntOrNull(jsonValueAt(object, "practiced_number"));
    test.sourceJson = makeSourceJson(object);
    // Gives each section read from JSON a source, if only an empty object; sourceJson stays null
    // just for sections built in code.
    if (!test.sourceJson) {
        test.sourceJson = std::make_shared<const Json>(Json::object());
    }
    return test;
}

// The reference may point into sourceJson, so it must not outlive the last holder of that pointer.
const Json& TestData::source() const {
    return sourceJson ? *sourceJson : jsonNull();
}

Json TestData::toJson() const {
    // The source is const and shared between copies, hence the clone. Later writes win: localized
    // metadata goes over the source, and the typed fields go over both.
    Json out = sourceJson ? cloneJsonMap(*sourceJson) : Json::object();
    out.erase("original_words");
    jsonWriteOver(out, localizedMetadata.toJson());
    out["id"] = id.toStdString();
    out["index"] = index;
    out["file_path"] = filePath.toStdString();
    out["record_time"] = recordTime.toStdString();
    out["selected"] = selected;
    out["name"] = name.toStdString();
    out["chapter_name"] = chapterName.toStdString();
    Json words = Json::array();
    for (const WordData& word : wordsData) {
        words.push_back(word.toJson());
    }
    out["words_data"] = std::move(words);
    out["words_number"] = wordsNumber;
    out["char_number"] = charNumber;
    out["practice"] = practice;
    out["correct_rate"] = correctRate;
    out["editing"] = editing;
    out["exclusive_from_remember"] = exclusiveFromRemember;
    // transLanguages is a public field that may have been set directly, so it is brought to
    // canonical form again. Calling first() below relies on that result having at least one entry.
    const QStringList languages = canonicalTranslationLanguages(transLanguages);
    out["trans_language"] = languages.first().toStdString();
    out["trans_languages"] = jsonStringList(languages);
    const QString cloudTime = jsTrim(oldCloudTime);
    if (!cloudTime.isEmpty()) {
        // Cloud times were stored as integers by the sync; keep them integers.
        if (const auto seconds = parseIntegerText(cloudTime)) {
            out["old_cloud_time"] = *seconds;
        } else {
            // Trimming only serves the tests above; a text that is not an integer is written with
            // its spaces as held.
            out["old_cloud_time"] = oldCloudTime.toStdString();
        }
    }
    // An empty optional, here and in the next two blocks, writes nothing, so a value the cloned
    // source has under that key stays in the output.
    if (corpusName) {
        out["corpus_name"] = corpusName->toStdString();
    }
    if (practicedIndex) {
        out["practiced_index"] = *practicedIndex;
    }
    if (practicedNumber) {
        out["practiced_number"] = *practicedNumber;
    }
    return out;
}

// Starts from a full copy that shares sourceJson. Fields are replaced independently: new wordsData
// leaves wordsNumber and correctRate as they were unless the caller passes those too.
TestData TestData::copyWith(const TestDataChanges& c) const {
    TestData copy = *this;
    if (c.chapterName)
        copy.chapterName = *c.chapterName;
    if (c.charNumber)
        copy.charNumber = *c.charNumber;
    if (c.corpusName)
        copy.corpusName = *c.corpusName;
    if (c.correctRate)
        copy.correctRate = *c.correctRate;
    if (c.editing)
        copy.editing = *c.editing;
    if (c.exclusiveFromRemember)
        copy.exclusiveFromRemember = *c.exclusiveFromRemember;
    if (c.id)
        copy.id = *c.id;
    if (c.oldCloudTime)
        copy.oldCloudTime = *c.oldCloudTime;
    if (c.practice)
        copy.practice = *c.practice;
    if (c.practicedIndex)
        copy.practicedIndex = *c.practicedIndex;
    if (c.practicedNumber)
        copy.practicedNumber = *c.practicedNumber;
    if (c.recordTime)
        copy.recordTime = *c.recordTime;
    if (c.selected)
        copy.selected = *c.selected;
    if (c.transLanguages)
        copy.transLanguages = canonicalTranslationLanguages(*c.transLanguages);
    if (c.wordsData)
        copy.wordsData = *c.wordsData;
    if (c.wordsNumber)
        copy.wordsNumber = *c.wordsNumber;
    return copy;
}

// Builds from a default TestData, so whatever is not copied here is reset, including recordTime,
// practice, correctRate and practicedIndex. Leaving out sourceJson matters too: toJson would
// otherwise bring back old keys such as review_cycle_month. A new field that should survive a
// reset has to be added to this list.
TestData TestData::clearPracticeState() const {
    TestData cleared;
    cleared.id = id;
    cleared.index = index;
    cleared.filePath = filePath;
    cleared.selected = selected;
    cleared.name = name;
    cleared.chapterName = chapterName;
    cleared.wordsNumber = wordsNumber;
    cleared.charNumber = charNumber;
    cleared.editing = editing;
    cleared.corpusName = corpusName;
    cleared.oldCloudTime = oldCloudTime;
    cleared.exclusiveFromRemember = exclusiveFromRemember;
    cleared.localizedMetadata = localizedMetadata;
    cleared.transLanguages = transLanguages;
    for (const WordData& word : wordsData) {
        cleared.wordsData.append(word.clearPracticeState());
    }
    cleared.practicedNumber = 0;
    return cleared;
}

double TestData::normalizeCorrectRatePercent(const Json& value) {
    double rate = 0.0;
    if (value.is_number()) {
        rate = value.get<double>();
    } else {
        bool ok = false;
        const double parsed = jsTrim(jsonString(value)).toDouble(&ok);
        rate = ok ? parsed : 0.0;
    }
    // Must come before the clamp, which would hand NaN back because each comparison with it is
    // false.
    if (std::isnan(rate)) {
        return 0.0;
    }
    return std::clamp(rate, 0.0, 100.0);
}

QList<WordData> TestData::getCurrentWordList(bool wrongWordMode) const {
    if (!wrongWordMode) {
        return wordsData;
    }
    QList<WordData> wrong;
    for (const WordData& word : wordsData) {
        // The correct flag alone decides; whether the word was practiced is not looked at.
        if (!word.correct) {
            wrong.append(word);
        }
    }
    return wrong;
}

// Searches the stored words in three passes, by id, then original index, then text. Each pass
// covers the whole list before a weaker key is tried, and the first match wins. An entry found
// without audio ends in nullopt; the later passes are not tried for it.
std::optional<QString> TestData::originalAudioSrcForWord(const WordData& word) const {
    if (!sourceJson) {
        return std::nullopt;
    }
    // An empty list finds no entry, which ends in nullopt below.
    const Json list = jsonList(jsonValueAt(*sourceJson, "words_data"));
    // Points into the local list, which therefore has to live until the audio is read.
    const Json* found = nullptr;
    const QString wordId = jsTrim(word.id);
    if (!wordId.isEmpty()) {
        for (const Json& entry : list) {
            if (entry.is_object() && jsTrim(jsonString(jsonValueAt(entry, "id"))) == wordId) {
                found = &entry;
                break;
            }
        }
    }
    if (found == nullptr) {
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                continue;
            }
            const Json& stored = jsonValueAt(entry, "original_index");
            // The type check keeps a null original_index from becoming a position, so it cannot
            // match a word whose originalIndex is 0.
            const auto position = stored.is_number() || stored.is_string()
                                      ? jsonIntOrNull(stored)
                                      : std::optional<qint64>();
            if (position && *position == word.originalIndex) {
                found = &entry;
                break;
            }
        }
    }
    const QString text = jsTrim(word.word);
    if (found == nullptr && !text.isEmpty()) {
        for (const Json& entry : list) {
            if (entry.is_object() && jsTrim(jsonString(jsonValueAt(entry, "word"))) == text) {
                found = &entry;
                break;
            }
        }
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    const QString audio = jsTrim(jsonStringOf(*found, {"audio_src", "audioSrc"}));
    if (audio.isEmpty()) {
        return std::nullopt;
    }
    return audio;
}

QString TestData::transLanguage() const {
    return transLanguages.isEmpty() ? QString::fromLatin1(kDefaultTranslationLanguage)
                                    : transLanguages.first();
}

int TestData::correctCount() const {
    return static_cast<int>(std::count_if(wordsData.begin(), wordsData.end(),
                                          [](const WordData& word) { return word.correct; }));
}

// The list outranks the stored number: 18 loaded words with wordsNumber 20 count as 18.
qint64 TestData::totalWordCount() const {
    return wordsData.isEmpty() ? wordsNumber : wordsData.size();
}

double TestData::calculatedCorrectRate() const {
    const qint64 total = totalWordCount();
    if (total == 0) {
        return 0.0;
    }
    // The casts avoid integer division: 17 correct of 20 gives 85.0, not 0.
    return static_cast<double>(correctCount()) / static_cast<double>(total) * 100.0;
}

double TestData::displayCorrectRate() const {
    // Without loaded words correctCount() is 0 and the calculated rate would be 0 as well, so the
    // stored rate is shown instead.
    if (!wordsData.isEmpty()) {
        return calculatedCorrectRate();
    }
    return normalizeCorrectRatePercent(correctRate);
}

// Falls through three sources: the words' own flags, the stored number, then the practice flag,
// which counts all words or none.
qint64 TestData::practicedCount() const {
    if (!wordsData.isEmpty()) {
        return std::count_if(wordsData.begin(), wordsData.end(),
                             [](const WordData& word) { return word.practiced; });
    }
    if (practicedNumber) {
        return *practicedNumber;
    }
    return practice ? totalWordCount() : 0;
}

std::optional<qint64> TestData::reviewCycleStartSecond() const {
    const Json& value = jsonValueAt(source(), "review_cycle_start_second");
    // Only a number or a text is converted, so a missing key or a boolean gives nullopt.
    if (!value.is_number() && !value.is_string()) {
        return std::nullopt;
    }
    return jsonIntOrNull(value);
}

std::optional<QString> TestData::reviewCycleMonth() const {
    const Json* value = jsonFirstPresent(source(), {"review_cycle_month"});
    if (value == nullptr) {
        return std::nullopt;
    }
    const QString month = jsTrim(jsonString(*value));
    if (month.isEmpty()) {
        return std::nullopt;
    }
    return month;
}

}  // namespace corvanta
