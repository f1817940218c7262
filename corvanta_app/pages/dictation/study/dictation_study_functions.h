#pragma once

#include <QString>

#include <optional>

#include "models/login_user.h"
#include "models/word_data.h"

namespace corvanta {

class DictationState;

// The word the study tabs are about: the one at the state's current index, none outside the list.
std::optional<WordData> dictationCurrentStudyWord(const DictationState& state);

// "<id>:<originalIndex>:<lower-cased word>", the per-word key of the study look-ups.
QString dictationStudyWordKey(const WordData& word);

// What a notes tab shows: the empty state with its text, or the hosted view with its key and
// the word it is about. The key changes with the word's text, so the view starts afresh.
struct DictationNotesTab {
    bool empty = true;
    QString emptyTextKey;
    QString viewKey;
    QString word;
    QString translation;
    std::optional<LoginUser> user;
};

}  // namespace corvanta
