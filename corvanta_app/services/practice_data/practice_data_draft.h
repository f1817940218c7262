#pragma once

#include <QString>

#include <memory>

#include "services/utils/json.h"

namespace corvanta {

// One section's unsaved answers, keyed by draftKey(). A draft is a JSON map holding, in order:
// version, corpus_name, chapter_index, test_index, test_id, word_index, completed,
// chapter_correct_rate, test_state, words (word index text -> compact word state) and word_ids
// (word index text -> word id).
QString practiceDataDraftKey(const QString& corpusName, int chapterIndex, int testIndex,
                             const QString& testId);

// A fresh draft with the initial values.
Json newPracticeDataDraft(const QString& corpusName, int chapterIndex, int testIndex,
                          const QString& testId);

// The section fields a draft carries in `test_state`, taken from the caller's section state
// whenever present (also with a null value).
Json practiceDataDraftTestState(const Json& sectionState);

// The subset of a word's answer state that a draft keeps.
Json compactPracticeWordState(const Json& wordState);

// Writes `newer` onto `older` by the draft merge rule: top-level keys replaced, `words` merged
// per word, `test_state` and `word_ids` merged per key. A section once completed stays
// completed, whichever side is newer.
void mergePracticeDataDraftInPlace(Json& older, const Json& newer);

// An immutable set of drafts (draft key -> draft); copies share the data.
class PracticeDataDraftSnapshot {
public:
    PracticeDataDraftSnapshot();
    // Entries whose value is not a map are left out.
    explicit PracticeDataDraftSnapshot(const Json& drafts);

    static const PracticeDataDraftSnapshot& empty();

    const Json& drafts() const { return *m_drafts; }
    bool isEmpty() const { return m_drafts->empty(); }
    // The draft under key, or nullptr.
    const Json* draft(const QString& key) const;

private:
    std::shared_ptr<const Json> m_drafts;
};

}  // namespace corvanta
