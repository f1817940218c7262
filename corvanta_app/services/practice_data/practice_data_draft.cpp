/*
 * Builds practice drafts as JSON maps, trims what goes into them and merges one onto another. A
 * word's state is cut down by compactPracticeWordState and a section's by
 * practiceDataDraftTestState before they enter a draft, while mergePracticeDataDraftInPlace lays a
 * newer draft or a partial delta over an older one. That merge works on partial maps because keys
 * the newer side does not name stay as they were. PracticeDataDraftSnapshot then holds a filtered
 * set of drafts behind a shared pointer to const data.
 */
#include "services/practice_data/practice_data_draft.h"

#include <array>
#include <string_view>

#include "models/json_value_utils.h"
#include "services/practice_data/practice_data_sanitizer.h"

namespace corvanta {

namespace {

constexpr std::array<std::string_view, 7> kTestStateKeys = {"record_time",
                                                            "practice",
                                                            "correct_rate",
                                                            "practiced_index",
                                                            "practiced_number",
                                                            "review_cycle_month",
                                                            "review_cycle_start_second"};

constexpr std::array<std::string_view, 7> kCompactWordKeys = {
    "input_value", "practiced", "correct", "pass", "input_history", "show_words", "time"};

// A missing key, null, the number 1 and the text "true" all count as not completed, so a malformed
// flag cannot close a section.
bool isExactlyTrue(const Json* value) {
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// Items that are not maps are dropped, so the result can be shorter than the input. The key r is
// written just when it has a non-null value, which keeps entries without one small.
Json compactInputHistory(const Json& history) {
    Json entries = Json::array();
    for (const Json& item : history) {
        if (!item.is_object()) {
            continue;
        }
        Json entry = Json::object();
        entry["t"] = jsonValueAt(item, "t");
        entry["v"] = jsonValueAt(item, "v");
        entry["p"] = jsonValueAt(item, "p");
        if (const Json& result = jsonValueAt(item, "r"); !result.is_null()) {
            entry["r"] = result;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool isNonEmptyMap(const Json* value) {
    return value != nullptr && value->is_object() && !value->empty();
}

// A word answered on both sides keeps the older fields the newer one does not name.
void mergeDraftWords(Json& words, const Json& newerWords) {
    // Example: older {"3": {"practiced": true, "pass": true}} and newer {"3": {"pass": false}}
    // give {"3": {"practiced": true, "pass": false}}. If either entry is empty or not a map, the
    // newer one takes the place whole.
    for (const auto& [index, entry] : newerWords.items()) {
        const auto found = words.find(index);
        if (found == words.end()) {
            words[index] = entry;
        } else if (isNonEmptyMap(&*found) && entry.is_object() && !entry.empty()) {
            jsonWriteOver(*found, entry);
        } else {
            *found = entry;
        }
    }
}

}  // namespace

// For example, corpus "A", chapter 2, test 0 and id "x" give "A|2|0|x".
QString practiceDataDraftKey(const QString& corpusName, int chapterIndex, int testIndex,
                             const QString& testId) {
    return corpusName + QLatin1Char('|') + QString::number(chapterIndex) + QLatin1Char('|') +
           QString::number(testIndex) + QLatin1Char('|') + testId;
}

Json newPracticeDataDraft(const QString& corpusName, int chapterIndex, int testIndex,
                          const QString& testId) {
    Json draft = Json::object();
    draft["version"] = 1;
    draft["corpus_name"] = corpusName.toStdString();
    draft["chapter_index"] = chapterIndex;
    draft["test_index"] = testIndex;
    draft["test_id"] = testId.toStdString();
    draft["word_index"] = 0;
    draft["completed"] = false;
    draft["chapter_correct_rate"] = 0;
    draft["test_state"] = Json::object();
    draft["words"] = Json::object();
    draft["word_ids"] = Json::object();
    return draft;
}

Json practiceDataDraftTestState(const Json& sectionState) {
    Json state = Json::object();
    for (const auto key : kTestStateKeys) {
        if (const Json* value = jsonFind(sectionState, key)) {
            state[std::string(key)] = *value;
        }
    }
    return state;
}

Json compactPracticeWordState(const Json& wordState) {
    Json compact = Json::object();
    for (const auto key : kCompactWordKeys) {
        // A key the caller did not supply stays out instead of becoming null, because a null would
        // overwrite the older value when the states are merged.
        const Json* value = jsonFind(wordState, key);
        if (value == nullptr) {
            continue;
        }
        if (key == "input_history") {
            if (value->is_array()) {
                compact["input_history"] = compactInputHistory(*value);
            }
        } else if (key == "show_words") {
            compact["show_words"] = sanitizePracticeShowWords(*value);
        } else {
            compact[std::string(key)] = *value;
        }
    }
    return compact;
}

void mergePracticeDataDraftInPlace(Json& older, const Json& newer) {
    if (!newer.is_object()) {
        return;
    }
    if (!older.is_object()) {
        older = newer;
        return;
    }
    // A fresh in-process draft starts with completed false; taking the newer side blindly
    // would reopen a section whose completion was only persisted.
    const bool completed =
        isExactlyTrue(jsonFind(older, "completed")) || isExactlyTrue(jsonFind(newer, "completed"));

    // Each key is changed where it stands: a pending draft holds the whole section's words,
    // and one answer must not copy them.
    for (const auto& [key, value] : newer.items()) {
        // operator[] adds a null for a key that older lacks. Words then start from an empty map,
        // while test_state and word_ids fall through to the plain copy.
        Json& target = older[key];
        if (key == "words" && value.is_object()) {
            if (!target.is_object()) {
                target = Json::object();
            }
            mergeDraftWords(target, value);
        } else if ((key == "test_state" || key == "word_ids") && value.is_object() &&
                   target.is_object()) {
            jsonWriteOver(target, value);
        } else {
            target = value;
        }
    }
    // Set after the loop, since the loop may just have written the newer side's false over an
    // older true.
    if (completed) {
        older["completed"] = true;
    }
}

// Starts with an empty map rather than a null pointer, because drafts() and isEmpty() dereference
// m_drafts unchecked.
PracticeDataDraftSnapshot::PracticeDataDraftSnapshot()
    : m_drafts(std::make_shared<const Json>(Json::object())) {}

PracticeDataDraftSnapshot::PracticeDataDraftSnapshot(const Json& drafts) {
    Json kept = Json::object();
    if (drafts.is_object()) {
        for (const auto& [key, draft] : drafts.items()) {
            if (draft.is_object()) {
                kept[key] = draft;
            }
        }
    }
    m_drafts = std::make_shared<const Json>(std::move(kept));
}

const PracticeDataDraftSnapshot& PracticeDataDraftSnapshot::empty() {
    static const PracticeDataDraftSnapshot snapshot;
    return snapshot;
}

// The pointer leads into the shared map, so some snapshot sharing that map must outlive its use.
const Json* PracticeDataDraftSnapshot::draft(const QString& key) const {
    return jsonFind(*m_drafts, key.toStdString());
}

}  // namespace corvanta
