/*
 * Builds the shared seam table, binding showFavoriteDialog to the real dialog and leaving the
 * other members at their defaults. A call starts a detached coroutine that awaits the dialog and
 * then reports through `done`.
 */
#include "dictation_surface_seams.h"

#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"
#include "services/utils/detached_task.h"

namespace corvanta {

namespace {

// Word and callback are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> collectWord(WordData word, std::function<void(bool)> done) {
    QList<WordData> words{std::move(word)};
    // Named: this compiler mishandles a braced operand inside co_await.
    QCoro::Task<std::optional<PersonalVocabularyFavoriteResult>> showing =
        showFavoriteDialogForWordData(nullptr, std::nullopt, std::move(words),
                                      QStringLiteral("common.collections.personal.dictionary"));
    const std::optional<PersonalVocabularyFavoriteResult> result = co_await std::move(showing);
    // Collected only when the words were stored.
    if (done) {
        done(result.has_value());
    }
}

DictationSurfaceSeams makeSeams() {
    DictationSurfaceSeams seams;
    seams.showFavoriteDialog = [](const WordData& word, std::function<void(bool)> done) {
        startDetached(collectWord(word, std::move(done)));
    };
    return seams;
}

}  // namespace

DictationSurfaceSeams& DictationSurfaceSeams::current() {
    // Created on first use and returned by reference, so replacing a member changes it for all
    // later callers.
    static DictationSurfaceSeams seams = makeSeams();
    return seams;
}

}  // namespace corvanta
