/*
 * Routes a text action picked from a menu to the handler its owner supplied. Menu entries carry
 * names that turn back into actions, and handle() trims the text once before the chosen handler
 * runs. For an article sentence the three handlers share one immutable selection record. A failing
 * favourite dialog is caught and reported here, while a failing speak or translate call reaches
 * whoever awaits handle().
 */
#include "dictation_text_action_material.h"

#include <memory>

#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"

namespace corvanta {

// The match is exact and case-sensitive, so "Speak" gives none. These names must stay equal to the
// ones menuItems() hands out, or a chosen entry no longer maps to its action.
std::optional<DictationTextAction> dictationTextActionFromName(const QString& name) {
    if (name == QLatin1String("speak")) {
        return DictationTextAction::speak;
    }
    if (name == QLatin1String("favorite")) {
        return DictationTextAction::favorite;
    }
    if (name == QLatin1String("translate")) {
        return DictationTextAction::translate;
    }
    return std::nullopt;
}

DictationTextActionMaterial::DictationTextActionMaterial(Handler speak, Handler favorite,
                                                         Handler translate, bool collected)
    : m_speak(std::move(speak)),
      m_favorite(std::move(favorite)),
      m_translate(std::move(translate)),
      m_collected(collected) {}

QList<DictationTextActionMenuItem> DictationTextActionMaterial::menuItems() const {
    return {
        {DictationTextAction::speak, QStringLiteral("speak"), QStringLiteral("common.readed"),
         QStringLiteral("volume_up")},
        {DictationTextAction::favorite, QStringLiteral("favorite"),
         m_collected ? QStringLiteral("common.again.collection")
                     : QStringLiteral("common.collection.text"),
         QStringLiteral("star")},
        {DictationTextAction::translate, QStringLiteral("translate"),
         QStringLiteral("common.shortcut.toggle.translation"), QStringLiteral("translate")},
    };
}

QCoro::Task<> DictationTextActionMaterial::handle(DictationTextAction action, QString text,
                                                  bool selection) const {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        co_return;
    }
    // The handler is copied into the coroutine and no member is read after this, so the task can
    // stay suspended after the material is gone. An action other than speak or favourite falls
    // through to translate, so a new enum value needs its own branch.
    const Handler handler = action == DictationTextAction::speak      ? m_speak
                             : action == DictationTextAction::favorite ? m_favorite
                                                                       : m_translate;
    if (handler) {
        auto running = handler(DictationTextActionRequest{trimmed, selection});
        co_await std::move(running);
    }
}

// The translation is kept only on an exact match with the trimmed sentence, so the text must come
// without outer blanks, as handle() delivers it. The id joins both parts: "good day" in sentence
// s1 gives article-selection:s1:good day, and selecting it there again gives the same id.
WordData DictationTextActionMaterial::articleSelectionWord(const WordData& sentence,
                                                           const QString& text) {
    WordData word;
    word.word = text;
    word.id = QStringLiteral("article-selection:") + sentence.id + QLatin1Char(':') + text;
    word.originalIndex = sentence.originalIndex;
    word.transStr = text == jsTrim(sentence.word) ? sentence.transStr : QString();
    return word;
}

namespace {

using ArticleSelection = DictationTextActionMaterial::ArticleSelection;

// Coroutines take their inputs by value: a handler's lambda may go before its task ends.
QCoro::Task<> runTextCall(std::function<QCoro::Task<>(QString)> call, QString text) {
    if (call) {
        auto running = call(std::move(text));
        co_await std::move(running);
    }
}

QCoro::Task<> offerArticleSelection(std::shared_ptr<const ArticleSelection> selection,
                                    QString text) {
    DictationFavoriteDialogRequest dialog;
    dialog.word = DictationTextActionMaterial::articleSelectionWord(selection->sentence, text);
    dialog.titleKey = QStringLiteral("common.bookmark.selected.articleContent");
    dialog.user = selection->user;
    dialog.onUserUpdated = selection->onUserUpdated;
    std::exception_ptr failure;
    try {
        auto showing = selection->showFavoriteDialog(std::move(dialog));
        co_await std::move(showing);
    } catch (...) {
        failure = std::current_exception();
    }
    // Asked after the dialog has ended, as the page may have gone meanwhile; the failure is then
    // dropped. Without a mounted function the page counts as present.
    if (failure && (!selection->mounted || selection->mounted())) {
        // The learner sees the cleaned text, never server addresses or internals.
        AppInfoMessage::showError(
            UiI18n::tr(QStringLiteral("common.bookmark.word.failed"),
                       {UiI18nArg(UserFacingErrorMessage::from(failure))}));
    }
}

}  // namespace

DictationTextActionMaterial DictationTextActionMaterial::forArticleSelection(
    ArticleSelection selection) {
    // The lambdas share this one record, so it lives as long as one of them does, and a running
    // favourite task holds its own reference.
    auto shared = std::make_shared<const ArticleSelection>(std::move(selection));
    Handler speak = [shared](DictationTextActionRequest request) {
        return runTextCall(shared->speak, request.text);
    };
    Handler translate = [shared](DictationTextActionRequest request) {
        return runTextCall(shared->translate, request.text);
    };
    Handler favorite = [shared](DictationTextActionRequest request) {
        return offerArticleSelection(shared, request.text);
    };
    return DictationTextActionMaterial(std::move(speak), std::move(favorite),
                                       std::move(translate), false);
}

}  // namespace corvanta
