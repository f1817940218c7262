/*
 * Lays recorded practice drafts over the stored books, either over the whole practice data or over
 * the one section a reader has loaded. Each draft is followed from corpus to chapter to section,
 * where its words, state and rate are merged into a copy of that section. The changed section then
 * goes back up into its chapter, and in the whole-book path the chapter's rate is settled on the
 * way. Copies are written back only once the section has accepted the draft, so a draft that finds
 * no place leaves the data as it was.
 */
#include "services/practice_data/practice_data_drafts_apply.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

#include "models/json_value_utils.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {


Json draftWords(const Json& value) {
    return jsonListIfAny(value).value_or(Json::array());
}

// -1 stands for a missing or unreadable number. Callers rely on it failing their range checks, so
// a draft without an index is never taken for index 0.
qint64 draftInt(const Json& value) {
    return jsonRoundedIntOrNull(value).value_or(-1);
}

// A stored rate: percent, or a fraction when within 0..1 (the synced format allows both).
double ratePercent(const Json& value) {
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else {
        bool ok = false;
        number = jsTrim(jsonString(value)).toDouble(&ok);
        if (!ok || std::isnan(number)) {
            number = 0;
        }
    }
    // 0.5 becomes 50 and 1 becomes 100, while 1.5 stays 1.5 percent. Text that is no number counts
    // as 0, and 250 is cut to 100 below.
    if (number >= 0 && number <= 1) {
        number *= 100;
    }
    return std::clamp(number, 0.0, 100.0);
}

QString twoDecimals(double value) {
    return twoDecimalText(value);
}

// An entry that is not an object counts as wrong but still adds to the word total, which lowers
// the rate.
bool isCorrectWord(const Json& word) {
    return word.is_object() && jsonBool(jsonFirstPresentOrNull(word, {"correct", "is_correct"}));
}

// A percent computed here is kept as a number, so that 1 % never passes through the fraction
// rule and turns into 100 %.
std::optional<double> correctRateFromWords(const Json& words) {
    if (words.empty()) {
        return std::nullopt;
    }
    const auto correct = std::count_if(words.begin(), words.end(), isCorrectWord);
    return static_cast<double>(correct) / static_cast<double>(words.size()) * 100.0;
}

const Json& sectionWordsValue(const Json& section) {
    return jsonFirstPresentOrNull(section, {"words_data", "wordsData", "word_data", "words"});
}

const Json& chapterSectionsValue(const Json& chapter) {
    return jsonFirstPresentOrNull(chapter, {"chapter_data", "chapterData", "chapters"});
}

std::optional<QString> chapterCorrectRateFromTests(const Json& sections) {
    double total = 0;
    double sum = 0;
    bool anyWithWords = false;
    for (const Json& section : sections) {
        if (!section.is_object()) {
            continue;
        }
        const Json words = draftWords(sectionWordsValue(section));
        double weight = static_cast<double>(words.size());
        if (words.empty()) {
            weight = static_cast<double>(
                draftInt(jsonFirstPresentOrNull(section, {"words_number", "word_number"})));
        }
        // Drops sections with no words and no usable count, for which draftInt gave -1; a negative
        // weight would distort the sum.
        if (weight <= 0) {
            continue;
        }
        double rate = 0;
        if (!words.empty()) {
            anyWithWords = true;
            rate = correctRateFromWords(words).value_or(0);
        } else {
            rate = ratePercent(jsonValueAt(section, "correct_rate"));
        }
        total += weight * rate / 100.0;
        sum += weight;
    }
    if (!anyWithWords || sum == 0) {
        return std::nullopt;
    }
    return twoDecimals(total / sum * 100.0);
}

bool isExactlyTrueValue(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}

bool isPresent(const Json* value) {
    return value != nullptr && !value->is_null();
}

// Shared steps: the draft's words, state and rate on a copy of one section. Nothing when the
// draft's words find no word of this section.
std::optional<Json> applyDraftToTest(const Json& section, const Json& draft) {
    Json updated = section;
    Json words = draftWords(sectionWordsValue(section));

    const Json& wordIds = jsonValueAt(draft, "word_ids");
    QHash<QString, int> positionById;
    // Ids let an answer follow its word when the list order differs from the one the draft was
    // recorded against.
    if (wordIds.is_object() && !wordIds.empty()) {
        for (int position = 0; position < static_cast<int>(words.size()); ++position) {
            const QString id = jsTrim(jsonString(jsonValueAt(words[position], "id")));
            if (!id.isEmpty()) {
                positionById.insert(id, position);  // a later word with the same id wins
            }
        }
    }

    // Answers keep the corpus-only keys of their own book.
    const QString corpusName = jsonString(jsonValueAt(draft, "corpus_name"));
    const Json& draftWordEntries = jsonValueAt(draft, "words");
    bool stored = false;
    if (draftWordEntries.is_object()) {
        for (const auto& [key, entry] : draftWordEntries.items()) {
            const std::optional<qint64> index = parseIntegerText(QString::fromStdString(key));
            if (!index || !entry.is_object()) {
                continue;
            }
            // The key is the recorded index, and a known id overrides it. Key "3" with an id now
            // found at position 5 writes to word 5; without an id match it stays at 3. A target
            // outside the list is skipped.
            qint64 target = *index;
            const QString id = jsTrim(jsonString(jsonValueAt(wordIds, key)));
            if (!id.isEmpty() && positionById.contains(id)) {
                target = positionById.value(id);
            }
            if (target < 0 || target >= static_cast<qint64>(words.size()) ||
                !words[target].is_object()) {
                continue;
            }
            Json word = words[target];
            jsonWriteOver(word, entry);
            words[target] = sanitizePracticeWordForPersistence(word, corpusName);
            stored = true;
        }
        // A draft with an empty words object only moves the position and goes on. One that has
        // entries but placed none is refused, so the caller does not count it as applied.
        if (!draftWordEntries.empty() && !stored) {
            return std::nullopt;
        }
    }

    // The rate has to be taken before the next line moves the words away.
    const std::optional<double> wordsRate = correctRateFromWords(words);
    updated["words_data"] = std::move(words);

    const Json& testState = jsonValueAt(draft, "test_state");
    if (testState.is_object()) {
        jsonWriteOver(updated, testState);
    }
    // Set after the draft's state was written over the section, so the draft's own index wins over
    // a practiced_index in that state.
    if (const qint64 wordIndex = draftInt(jsonValueAt(draft, "word_index")); wordIndex >= 0) {
        updated["practiced_index"] = wordIndex;
    }
    // Only a real boolean true marks the section as practiced; false or a missing value leaves the
    // mark alone.
    if (isExactlyTrueValue(jsonValueAt(draft, "completed"))) {
        updated["practice"] = true;
    }

    // The rate recorded in the draft's state goes first, then the one counted from the merged
    // words. With neither, the section keeps the rate it has.
    if (const Json* stateRate = jsonFind(testState, "correct_rate"); isPresent(stateRate)) {
        updated["correct_rate"] = *stateRate;
    } else if (wordsRate) {
        updated["correct_rate"] = twoDecimals(*wordsRate).toStdString();
    }
    return updated;
}

// The section a draft names: by id when one matches, else by position.
qint64 targetSectionIndex(const Json& sections, const Json& draft) {
    const QString testId = jsonString(jsonValueAt(draft, "test_id"));
    if (!testId.isEmpty()) {
        for (std::size_t position = 0; position < sections.size(); ++position) {
            const Json& section = sections[position];
            if (section.is_object() && jsonHasKey(section, "id") &&
                jsonString(section["id"]) == testId) {
                return static_cast<qint64>(position);
            }
        }
    }
    // May be -1 or past the end, so callers check the result with isMapAt before indexing.
    return draftInt(jsonValueAt(draft, "test_index"));
}

bool isMapAt(const Json& list, qint64 index) {
    return index >= 0 && index < static_cast<qint64>(list.size()) && list[index].is_object();
}

}  // namespace

// Adds to `applied` the keys of the drafts that landed and does not clear what the set already
// holds.
Json applyPracticeDataDrafts(Json practiceData, const PracticeDataDraftSnapshot& snapshot,
                             QSet<QString>& applied) {
    if (snapshot.isEmpty() || !practiceData.is_object()) {
        return practiceData;
    }
    for (const auto& [draftKey, draft] : snapshot.drafts().items()) {
        const QString corpusName = jsonString(jsonValueAt(draft, "corpus_name"));
        if (corpusName.isEmpty()) {
            continue;
        }
        const std::string corpusKey = corpusName.toStdString();
        const qint64 chapterIndex = draftInt(jsonValueAt(draft, "chapter_index"));

        // Read afresh for each draft, so a second draft for the same book builds on what the first
        // one wrote back.
        std::optional<Json> book = jsonListIfAny(jsonValueAt(practiceData, corpusKey));
        if (!book || !isMapAt(*book, chapterIndex)) {
            continue;
        }
        Json chapter = (*book)[chapterIndex];
        std::optional<Json> sections = jsonListIfAny(chapterSectionsValue(chapter));
        if (!sections) {
            continue;
        }
        const qint64 target = targetSectionIndex(*sections, draft);
        if (!isMapAt(*sections, target)) {
            continue;
        }
        std::optional<Json> section = applyDraftToTest((*sections)[target], draft);
        if (!section) {
            continue;
        }
        (*sections)[target] = std::move(*section);

        const Json* chapterRate = jsonFind(draft, "chapter_correct_rate");
        const Json* stateRate = jsonFind(jsonValueAt(draft, "test_state"), "correct_rate");
        // The draft's chapter rate is taken directly only when the draft also brings a section
        // rate. Otherwise the rate is recomputed from the sections, which already include this
        // draft, and the draft's chapter rate serves only if that yields nothing.
        if (isPresent(chapterRate) && isPresent(stateRate)) {
            chapter["chapter_correct_rate"] = *chapterRate;
        } else if (const std::optional<QString> computed = chapterCorrectRateFromTests(*sections)) {
            chapter["chapter_correct_rate"] = computed->toStdString();
        } else if (isPresent(chapterRate)) {
            chapter["chapter_correct_rate"] = *chapterRate;
        }
        chapter["chapter_data"] = std::move(*sections);
        (*book)[chapterIndex] = std::move(chapter);
        practiceData[corpusKey] = std::move(*book);
        applied.insert(QString::fromStdString(draftKey));
    }
    return practiceData;
}

// Same merge for a single loaded section, with the draft looked up by key. The chapter rate is
// never recomputed here: it comes from the draft or stays as it is.
Json applyPracticeDataDraftToSection(Json sectionData, const PracticeDataDraftSnapshot& snapshot,
                                     const QString& draftKey) {
    const Json* draft = snapshot.draft(draftKey);
    const Json* chapterValue = jsonFind(sectionData, "chapter");
    if (draft == nullptr || chapterValue == nullptr || !chapterValue->is_object()) {
        return sectionData;
    }
    // Works on a copy, so the early returns below hand back sectionData unchanged.
    Json chapter = *chapterValue;
    std::optional<Json> sections = jsonListIfAny(chapterSectionsValue(chapter));
    if (!sections) {
        return sectionData;
    }
    const qint64 target = targetSectionIndex(*sections, *draft);
    if (!isMapAt(*sections, target)) {
        return sectionData;
    }
    std::optional<Json> section = applyDraftToTest((*sections)[target], *draft);
    if (!section) {
        return sectionData;
    }
    (*sections)[target] = std::move(*section);
    if (const Json* chapterRate = jsonFind(*draft, "chapter_correct_rate");
        isPresent(chapterRate)) {
        chapter["chapter_correct_rate"] = *chapterRate;
    }
    chapter["chapter_data"] = std::move(*sections);
    sectionData["chapter"] = std::move(chapter);
    return sectionData;
}

}  // namespace corvanta
