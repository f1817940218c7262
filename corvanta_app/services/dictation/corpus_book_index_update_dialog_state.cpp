/*
 * Asks the user whether to refresh a book's changed index and runs the update if they agree. The
 * prompt makes a state object per dialog and hands it to the presenter, and the QML body reads its
 * texts and calls back into it. Pressing the update button runs the supplied confirm action, which
 * ends in a close request or an error text that permits another try. Open dialogs are tracked by
 * trimmed book name across the process.
 */
#include "services/dictation/corpus_book_index_update_dialog_state.h"

#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_dialogs.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>

#include <exception>

namespace corvanta {

namespace {

QSet<QString>& visibleCorpusNames() {
    static QSet<QString> names;
    return names;
}

CorpusBookIndexUpdatePrompt::Presenter& presenter() {
    static CorpusBookIndexUpdatePrompt::Presenter current;
    return current;
}

// On the root overlay, through the custom dialog frame; the body finds its state in its context.
QCoro::Task<> presentOnOverlay(QQuickItem* context, CorpusBookIndexUpdateDialogState* state) {
    co_await showAppCustomDialogWithState(
        context, QUrl(QStringLiteral("qrc:/Corvanta/Corpus/CorpusBookIndexUpdateDialog.qml")),
        QStringLiteral("corpusBookIndexUpdateState"), state);
}

}  // namespace

CorpusBookIndexUpdateDialogState::CorpusBookIndexUpdateDialogState(
    DictationOnlineCorpusIndexUpdate update, CorpusBookIndexConfirmAction confirm, QObject* parent)
    : QObject(parent), m_update(std::move(update)), m_confirm(std::move(confirm)) {}

QString CorpusBookIndexUpdateDialogState::titleText() const {
    return UiI18n::tr(QStringLiteral("bookIndex.update.found"));
}

QString CorpusBookIndexUpdateDialogState::changedText() const {
    return UiI18n::tr(QStringLiteral("book.online.index.changed"), {m_update.corpusName});
}

QString CorpusBookIndexUpdateDialogState::noticeText() const {
    return UiI18n::tr(QStringLiteral("chapter.structure.changed.notice"),
                      {m_update.chapterCount, static_cast<int>(m_update.rows.size())});
}

QString CorpusBookIndexUpdateDialogState::updatingText() const {
    return UiI18n::tr(QStringLiteral("common.updating.book.index"));
}

QString CorpusBookIndexUpdateDialogState::laterText() const {
    return UiI18n::tr(QStringLiteral("common.update.later"));
}

QString CorpusBookIndexUpdateDialogState::nowText() const {
    return UiI18n::tr(QStringLiteral("common.update.now"));
}

void CorpusBookIndexUpdateDialogState::confirmUpdate() {
    if (m_updating) {
        return;
    }
    // The returned task is dropped, yet the coroutine runs on. It sets m_updating before it first
    // suspends, so a second press already meets the check above.
    runConfirm();
}

void CorpusBookIndexUpdateDialogState::dismissed() {
    m_dismissed = true;
}

QCoro::Task<> CorpusBookIndexUpdateDialogState::runConfirm() {
    // The state can be destroyed while the confirm action is suspended; the pointer then turns
    // null, and no member may be touched before it is tested.
    QPointer<CorpusBookIndexUpdateDialogState> self(this);
    m_updating = true;
    m_errorText.clear();
    emit stateChanged();
    std::exception_ptr failure;
    try {
        // An empty action counts as success and just closes the dialog.
        if (m_confirm) {
            co_await m_confirm();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_dismissed) {
        co_return;
    }
    // m_updating stays true on success, so the button remains inert while the dialog closes; only
    // a failure resets it for a retry.
    if (!failure) {
        emit closeRequested();
        co_return;
    }
    m_updating = false;
    // The error object, so that its user-facing text is shown rather than a raw message.
    m_errorText = UiI18n::tr(QStringLiteral("bookIndex.update.failed.value"), {failure});
    emit stateChanged();
}

QCoro::Task<> CorpusBookIndexUpdatePrompt::show(QQuickItem* context,
                                                CorpusBookIndexConfirmAction confirm,
                                                DictationOnlineCorpusIndexUpdate update) {
    // " Genesis " and "Genesis" share one key; a blank name shows no dialog.
    const QString name = jsTrim(update.corpusName);
    if (name.isEmpty() || visibleCorpusNames().contains(name)) {
        co_return;
    }
    visibleCorpusNames().insert(name);
    // Lives in the coroutine frame, so the name is released when the dialog ends, even by an
    // exception.
    const auto forget = qScopeGuard([name] { visibleCorpusNames().remove(name); });
    auto* state = new CorpusBookIndexUpdateDialogState(std::move(update), std::move(confirm));
    QCoro::Task<> presenting = presentDialogState(context, state, presenter(), &presentOnOverlay);
    co_await std::move(presenting);
}

bool CorpusBookIndexUpdatePrompt::isVisible(const QString& corpusName) {
    return visibleCorpusNames().contains(jsTrim(corpusName));
}

void CorpusBookIndexUpdatePrompt::setPresenter(Presenter presenter) {
    // Qualified because the parameter hides the function of the same name.
    corvanta::presenter() = std::move(presenter);
}

}  // namespace corvanta
