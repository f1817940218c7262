/*
 * Picks the word the study tabs refer to and builds its look-up key.
 */
#include "dictation_study_functions.h"

#include "pages/dictation/main_controller/state/dictation_state.h"

namespace corvanta {

std::optional<WordData> dictationCurrentStudyWord(const DictationState& state) {
    const QList<WordData>& words = state.wordList();
    // A list of three words accepts 0 to 2; an empty list accepts no index.
    if (state.currentIndex < 0 || state.currentIndex >= words.size()) {
        return std::nullopt;
    }
    return words.at(state.currentIndex);
}

QString dictationStudyWordKey(const WordData& word) {
    // Id "w7", original index 4 and "Apple" give "w7:4:apple".
    return word.id + QLatin1Char(':') + QString::number(word.originalIndex) + QLatin1Char(':') +
           word.word.toLower();
}

}  // namespace corvanta
