/*
 * Builds the shared table of study calls on first use, giving it a working favourite dialog and
 * leaving the other entries at their header defaults.
 */
#include "dictation_study_seams.h"

#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"

namespace corvanta {

namespace {

DictationStudySeams makeSeams() {
    DictationStudySeams seams;
    // The lambda captures nothing and takes the request by value, so a suspended call depends on
    // no outside object.
    seams.showFavoriteDialog = [](DictationFavoriteDialogRequest request) -> QCoro::Task<bool> {
        QList<WordData> words{std::move(request.word)};
        QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> showing =
            showFavoriteDialogForWordData(nullptr, std::move(request.user), std::move(words),
                                          std::move(request.titleKey));
        const std::optional<PersonalVocabularyFavoriteResult> result = co_await std::move(showing);
        co_return result.has_value();
    };
    return seams;
}

}  // namespace

// The reference is mutable: an entry replaced through it changes for all later callers.
DictationStudySeams& DictationStudySeams::current() {
    static DictationStudySeams seams = makeSeams();
    return seams;
}

}  // namespace corvanta
