#include "dictation_chapter_snapshot.h"

#include "models/chapter_data.h"
#include "models/json_value_utils.h"
#include "models/test_data.h"
#include "models/translation_language_codes.h"
#include "pages/dictation/main_controller/practice_persistence_snapshot.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

namespace corvanta::chapter_snapshot {

namespace {
const Json& sectionsOf(const Json& chapter) {
    return jsonFirstPresentOrNull(chapter, {"chapter_data", "chapterData", "chapters"});
}
const Json& wordsOf(const Json& section) {
    return jsonFirstPresentOrNull(section, {"words_data", "wordsData", "word_data", "words"});
}
}  // namespace

std::optional<Json> chapterSnapshotForPersistence(const DictationState& state) {
    if (!state.currentChapter) {
        return std::nullopt;
    }
    Json chapter = state.currentChapter->toJson();
    const auto& stats = state.currentTestPracticeStats;
    if (state.currentTest && stats && !stats->words.isEmpty()) {
        Json& sections = chapter["chapter_data"];
        if (sections.is_array()) {
            for (Json& section : sections) {
                if (section.is_object() &&
                    jsonString(jsonValueAt(section, "id")) == state.currentTest->id) {
                    section["correct_rate"] =
                        practiceRateText(stats->correct, stats->total).toStdString();
                    section["practiced_number"] = stats->practiced;
                }
            }
        }
    }
    const auto& chapterStats = state.currentChapterPracticeStats;
    const double rate =
        chapterStats ? (chapterStats->total == 0
                            ? 0.0
                            : double(chapterStats->correct) / chapterStats->total * 100.0)
                     : TestData::normalizeCorrectRatePercent(state.currentChapter->chapterCorrectRate);
    chapter["chapter_correct_rate"] = twoDecimalText(rate).toStdString();
    return chapter;
}

Json listValue(const Json& value) {
    if (value.is_array()) {
        return value;
    }
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        if (!jsIsBlank(text)) {
            Json decoded = jsonParse(value.get<std::string>());
            if (decoded.is_array()) {
                return decoded;
            }
        }
    }
    return Json::array();
}

Json sanitizeChapterJson(const Json& json, const QString& corpusName) {
    Json out = cloneJsonMap(json);
    const Json& languages = jsonHasKey(out, "trans_languages") ? jsonValueAt(out, "trans_languages")
                                                               : jsonValueAt(out, "trans_language");
    const QStringList canonical = canonicalTranslationLanguages(languages);
    Json list = Json::array();
    for (const QString& language : canonical) {
        list.push_back(language.toStdString());
    }
    out["trans_language"] = canonical.first().toStdString();
    out["trans_languages"] = std::move(list);
    if (auto words = out.find("words_data"); words != out.end() && words->is_array()) {
        for (Json& word : *words) {
            if (word.is_object()) {
                word = sanitizePracticeWordForPersistence(word, corpusName);
            }
        }
    }
    return out;
}

namespace {

const Json* objectAt(const Json& list, size_t index) {
    return list.is_array() && index < list.size() && list[index].is_object() ? &list[index]
                                                                             : nullptr;
}

// The same word of the section: its id, else its text, agree.
bool sameWord(const Json& a, const Json& b) {
    const QString idA = jsTrim(jsonString(jsonValueAt(a, "id")));
    const QString idB = jsTrim(jsonString(jsonValueAt(b, "id")));
    if (!idA.isEmpty() || !idB.isEmpty()) {
        return idA == idB;
    }
    return jsTrim(jsonString(jsonValueAt(a, "word"))) == jsTrim(jsonString(jsonValueAt(b, "word")));
}

// Each value of `updated` that still equals the baseline's takes the stored one instead.
void keepStoredWhereUnchanged(Json& updated, const Json& baseline, const Json& stored,
                              const char* skipped = nullptr) {
    for (auto& [key, value] : updated.items()) {
        if (skipped && key == skipped) {
            continue;
        }
        const Json* before = jsonFind(baseline, key);
        const Json* now = jsonFind(stored, key);
        if (before && now && *before == value) {
            value = *now;
        }
    }
}

// The words the session did not change keep their stored versions.
void keepStoredWordsWhereUnchanged(Json& section, const Json& baseline, const Json& stored) {
    auto words = section.find("words_data");
    if (words == section.end() || !words->is_array()) {
        return;
    }
    const Json before = listValue(wordsOf(baseline));
    const Json now = listValue(wordsOf(stored));
    for (size_t i = 0; i < words->size(); ++i) {
        Json& word = (*words)[i];
        const Json* original = objectAt(before, i);
        const Json* kept = objectAt(now, i);
        if (word.is_object() && original && kept && *original == word && sameWord(*kept, word)) {
            word = *kept;
        }
    }
}

}  // namespace

Json mergeUpdatedChapterJson(const Json& stored, const Json& snapshot, int sectionIndex,
                             const QString& corpusName, const Json* baseline) {
    const Json updated = sanitizeChapterJson(snapshot, corpusName);
    if (!stored.is_object()) {
        return updated;
    }
    const Json storedSections = listValue(sectionsOf(stored));
    const Json& updatedSections = jsonValueAt(updated, "chapter_data");
    if (!updatedSections.is_array()) {
        return updated;
    }
    const Json original = baseline && baseline->is_object()
                              ? sanitizeChapterJson(*baseline, corpusName)
                              : Json();
    const Json originalSections =
        original.is_object() ? listValue(sectionsOf(original)) : Json::array();
    Json sections = storedSections;
    while (sections.size() < updatedSections.size()) {
        sections.push_back(Json::object());
    }
    for (size_t i = 0; i < updatedSections.size(); ++i) {
        const Json& section = updatedSections[i];
        if (!section.is_object()) {
            continue;
        }
        const Json* before = objectAt(originalSections, i);
        const Json* now = i < storedSections.size() && storedSections[i].is_object()
                              ? &storedSections[i]
                              : nullptr;
        if (int(i) == sectionIndex) {
            Json merged = sanitizeChapterJson(section, corpusName);
            if (before && now) {
                const Json taken = sanitizeChapterJson(*before, corpusName);
                keepStoredWhereUnchanged(merged, taken, *now, "words_data");
                keepStoredWordsWhereUnchanged(merged, taken, *now);
            }
            sections[i] = std::move(merged);
        } else if (now) {
            // The stored words stay; the section's other values come from memory.
            Json merged = *now;
            for (const auto& [key, value] : section.items()) {
                if (key == "words_data") {
                    continue;
                }
                const Json* unchanged = before ? jsonFind(*before, key) : nullptr;
                if (!unchanged || *unchanged != value || !jsonFind(*now, key)) {
                    merged[key] = value;
                }
            }
            sections[i] = std::move(merged);
        } else {
            sections[i] = section;
        }
    }
    Json result = stored;
    for (const char* key : {"chapter_name", "chapter_correct_rate", "chapter_words_number"}) {
        const Json& value = jsonValueAt(updated, key);
        const Json* unchanged = original.is_object() ? jsonFind(original, key) : nullptr;
        if (!unchanged || *unchanged != value || !jsonFind(stored, key)) {
            result[key] = value;
        }
    }
    result["chapter_data"] = std::move(sections);
    return result;
}

Json mergeIntoCorpus(const std::optional<Json>& storedCorpus, const Json& snapshot,
                     int chapterIndex, int sectionIndex, const QString& corpusName,
                     const Json* baseline) {
    Json chapters = listValue(storedCorpus.value_or(Json()));
    while (int(chapters.size()) <= chapterIndex) {
        chapters.push_back(Json::object());
    }
    chapters[size_t(chapterIndex)] = mergeUpdatedChapterJson(
        chapters[size_t(chapterIndex)], snapshot, sectionIndex, corpusName, baseline);
    return chapters;
}

qint64 countReviewWords(const Json& chapters) {
    qint64 count = 0;
    if (!chapters.is_array()) {
        return 0;
    }
    for (const Json& chapter : chapters) {
        if (!chapter.is_object()) {
            continue;
        }
        for (const Json& section : listValue(sectionsOf(chapter))) {
            if (section.is_object()) {
                count += qint64(listValue(wordsOf(section)).size());
            }
        }
    }
    return count;
}

}  // namespace corvanta::chapter_snapshot
