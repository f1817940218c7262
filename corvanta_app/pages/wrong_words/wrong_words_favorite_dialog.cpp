/*
 * Runs the favourite dialog for the current session's user and reduces its optional result to a
 * yes or no: no result means false. Without a session the dialog is still shown, with no user.
 */
#include "pages/wrong_words/wrong_words_favorite_dialog.h"

#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"
#include "services/auth/auth_session_controller.h"

namespace corvanta {

QCoro::Task<bool> collectWrongWordsIntoPersonalVocabulary(QList<WordData> words) {
    const AuthSessionController* session = AuthSessionController::instance();
    std::optional<LoginUser> user = session ? session->currentUser() : std::nullopt;
    const std::optional<PersonalVocabularyFavoriteResult> result =
        co_await showFavoriteDialogForWordData(
            nullptr, std::move(user), std::move(words),
            QStringLiteral("common.collections.personal.dictionary"));
    co_return result.has_value();
}

}  // namespace corvanta
