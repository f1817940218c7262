/*
 * Drives the batch menu over the selected words: it follows the controller's change signal to
 * refresh the summary and to ask the view to open or close the menu, and runs the chosen action as
 * a coroutine. runBatchAction() takes one copy of the selection and hands it on, so later clicks
 * do not alter a running action. Dialogs, exports, messages and timers go through `m_deps`, whose
 * unset parts the constructor fills. After a wait, actions test their QPointers before touching
 * members, as the page may have closed meanwhile.
 */
#include "pages/wrong_words/wrong_words_batch_actions.h"
#include "pages/wrong_words/wrong_words_favorite_dialog.h"

#include "l10n/uii18n.h"
#include "pages/wrong_words/wrong_words_page_binding.h"
#include "services/auth/auth_session_controller.h"
#include "services/pdf_word_book/pdf_word_book_page_opener.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"

namespace corvanta {

namespace {

// Fills each unset part, so the rest of the class calls the members without testing them. A caller
// may set only some, such as `showInfo`, and gets the app's own for the others.
WrongWordsBatchDependencies withDefaults(WrongWordsBatchDependencies deps) {
    if (!deps.confirm) {
        deps.confirm = [](QQuickItem* context, AppDialogText title, AppDialogText message,
                          QString confirm) {
            return showAppConfirm(context, std::move(title), std::move(message),
                                  std::move(confirm));
        };
    }
    if (!deps.exportAudio) {
        deps.exportAudio = [](WrongWordExportSelection selection, const void* owner) {
            return runWithExportProgress(std::move(selection), owner);
        };
    }
    if (!deps.addToPersonal) {
        deps.addToPersonal = &collectWrongWordsIntoPersonalVocabulary;
    }
    if (!deps.openPdfWordBook) {
        // The listed words as one ready book of word cards.
        deps.openPdfWordBook = [](QList<WordData> words) {
            const QString title = UiI18n::tr(QStringLiteral("study.wrong.words.summary"));
            PdfWordBookOpening opening;
            if (AuthSessionController* session = AuthSessionController::instance()) {
                opening.user = session->currentUser();
            }
            opening.wrongOnly = true;
            opening.layout = PdfWordBookLayout::wordCards;
            opening.initialContent =
                PdfWordBookInitialContent{words, title, title,
                                          UiI18n::tr(QStringLiteral("common.n.wrong.words"),
                                                     {static_cast<int>(words.size())})};
            return openPdfWordBookPage(QStringLiteral("wrong-word-pdf-export"), std::move(opening));
        };
    }
    if (!deps.showInfo) {
        deps.showInfo = [](const QString& text) { AppInfoMessage::showInfo(text); };
    }
    if (!deps.showError) {
        deps.showError = [](const QString& text) { AppInfoMessage::showError(text); };
    }
    if (!deps.showSuccess) {
        deps.showSuccess = [](const QString& text) { AppInfoMessage::showSuccess(text); };
    }
    if (!deps.timers) {
        deps.timers = qtTimerFactory();
    }
    if (!deps.afterFrame) {
        // A delay of zero stands for the frame: work resumes from the event loop, after the
        // current turn.
        deps.afterFrame = [] { return delayFor(std::chrono::milliseconds(0), qtTimerFactory()); };
    }
    return deps;
}

}  // namespace

// Every word goes into the one section in the order given. An empty list still yields that
// section, with no entries.
WrongWordExportSelection wrongWordsExportSelection(const QList<WordData>& words) {
    const QString corpus = QStringLiteral("wrong_words");
    const QString label = UiI18n::tr(QStringLiteral("common.selected.words.label"));
    const QString summary = UiI18n::tr(QStringLiteral("study.wrong.words.summary"));
    WrongWordExportSection section{corpus, label, 0, 0, {}};
    for (const WordData& word : words) {
        section.entries.append({corpus, summary, summary, label, 0, 0, word});
    }
    return WrongWordExportSelection{{section}};
}

WrongWordsBatchActions::WrongWordsBatchActions(QObject* parent)
    : WrongWordsBatchActions(WrongWordsBatchDependencies{}, parent) {}

WrongWordsBatchActions::WrongWordsBatchActions(WrongWordsBatchDependencies dependencies,
                                               QObject* parent)
    : QObject(parent), m_deps(withDefaults(std::move(dependencies))) {
}

WrongWordsBatchActions::~WrongWordsBatchActions() {
    // A menu request still waiting out its delay is dropped with the object.
    if (m_menuTimer) {
        m_menuTimer->stop();
    }
}

// Setting the same controller again changes nothing, so a repeated binding does not connect twice.
void WrongWordsBatchActions::setController(WrongWordsController* controller) {
    if (m_controller == controller) {
        return;
    }
    // The old connection goes before the swap, or the former controller would keep opening and
    // closing this menu. On the first call the connection is empty and disconnecting it has no
    // effect.
    QObject::disconnect(m_connection);
    m_controller = controller;
    if (m_controller) {
        m_connection = connect(m_controller, &WrongWordsController::changed, this,
                               &WrongWordsBatchActions::handleSelectionChanged);
    }
    Q_EMIT controllerChanged();
    Q_EMIT summaryChanged();
}

int WrongWordsBatchActions::visibleTotal() const {
    return m_controller ? m_controller->visibleCount() : 0;
}

int WrongWordsBatchActions::selectedVisible() const {
    return m_controller ? m_controller->selectedVisibleCount() : 0;
}

// Checked needs at least one visible row: 5 of 5 is checked, 3 of 5 partially, and 0 of 0
// unchecked although the two numbers are equal.
int WrongWordsBatchActions::checkState() const {
    const int s = selectedVisible();
    const int t = visibleTotal();
    if (t > 0 && s == t) {
        return Qt::Checked;
    }
    return s > 0 ? Qt::PartiallyChecked : Qt::Unchecked;
}

QString WrongWordsBatchActions::anchorText() const {
    return QString::number(selectedVisible()) + QLatin1Char('/') + QString::number(visibleTotal());
}

// Tells deletion from the personal section apart from removal from the plan. Without a controller
// or a section the answer is removal.
bool WrongWordsBatchActions::removeIsDelete() const {
    return m_controller && m_controller->sectionContext() &&
           m_controller->sectionContext()->corpusName == QLatin1String("personal_corpus");
}

// Covers all filtered rows on every page; the controller's own toggleSelectAllVisible() takes just
// the current page.
void WrongWordsBatchActions::toggleSelectAll() {
    if (m_controller) {
        m_controller->toggleSelectAll(m_controller->visibleWords());
    }
}

// Runs on every change the controller reports, not just on selection. Each one restarts the delay,
// so the menu opens once the controller has been quiet for two seconds with something selected.
void WrongWordsBatchActions::handleSelectionChanged() {
    Q_EMIT summaryChanged();
    if (m_menuTimer) {
        m_menuTimer->stop();
    }
    if (!m_controller) {
        return;
    }
    QPointer<WrongWordsBatchActions> self(this);
    if (!m_controller->selectedKeys().isEmpty()) {
        if (!m_menuTimer) {
            m_menuTimer = m_deps.timers();
        }
        m_menuTimer->start(kMenuDelayMs, false, [self] {
            // Asked again when the timer fires: in those two seconds the selection may have been
            // emptied or the menu opened by hand.
            if (self && self->m_controller && !self->m_controller->selectedKeys().isEmpty() &&
                !self->m_menuOpen) {
                Q_EMIT self->openMenuRequested();
            }
        });
        return;
    }
    if (m_menuOpen) {
        // The state comes in as parameters, not captures: the coroutine's frame keeps its
        // parameters, while captures would die with this lambda at the end of the block. The
        // second look after the frame leaves the menu open when a selection was cleared and
        // refilled at once.
        auto closing = [](QPointer<WrongWordsBatchActions> self,
                          std::function<QCoro::Task<>()> afterFrame) -> QCoro::Task<> {
            co_await afterFrame();
            if (self && self->m_controller && self->m_controller->selectedKeys().isEmpty() &&
                self->m_menuOpen) {
                Q_EMIT self->closeMenuRequested();
            }
        };
        startDetached(closing(self, m_deps.afterFrame));
    }
}

void WrongWordsBatchActions::showSelectionRequired() {
    m_deps.showInfo(UiI18n::tr(QStringLiteral("common.please.select.wordsFirst")));
}

void WrongWordsBatchActions::handleBatchAction(const QString& value) {
    startDetached(runBatchAction(value));
}

// `value` is taken by copy because the coroutine outlives the caller's string. "export" does the
// same as "export_pdf"; an unknown value does nothing.
QCoro::Task<> WrongWordsBatchActions::runBatchAction(QString value) {
    if (!m_controller) {
        co_return;
    }
    const QList<WordData> words = m_controller->selectedWords();
    if (words.isEmpty()) {
        showSelectionRequired();
        co_return;
    }
    if (value == QLatin1String("add_to_personal")) {
        co_await addToPersonal(words);
    } else if (value == QLatin1String("export_pdf") || value == QLatin1String("export")) {
        co_await exportPdf(words);
    } else if (value == QLatin1String("export_audio")) {
        co_await exportAudio(words);
    } else if (value == QLatin1String("delete")) {
        co_await confirmRemove(words);
    }
}

// The kind of removal is settled before the dialog opens, so the question the user answers and the
// branch taken afterwards agree even if the section changes meanwhile.
QCoro::Task<> WrongWordsBatchActions::confirmRemove(QList<WordData> words) {
    if (words.isEmpty()) {
        showSelectionRequired();
        co_return;
    }
    QPointer<WrongWordsBatchActions> self(this);
    const bool deleting = removeIsDelete();
    const AppDialogText title = deleting ? QStringLiteral("common.delete.word")
                                         : QStringLiteral("common.remove.wrong.wordConfirmTitle");
    const AppDialogText message =
        deleting ? AppDialogText(QStringLiteral("personalVocabulary.delete.confirm"))
                 : AppDialogText(QStringLiteral("common.remove.words.keepHistory"),
                                 {QString::number(words.size())});
    const QString confirmLabel =
        deleting ? QStringLiteral("common.delete") : QStringLiteral("common.remove");
    const bool confirmed = co_await m_deps.confirm(m_context, title, message, confirmLabel);
    // `self` comes first: once this object is gone, reading `m_controller` would touch freed
    // memory.
    if (!self || !confirmed || !m_controller) {
        co_return;
    }
    // Both callbacks hold the QPointer, as the controller may report after this object has gone.
    const auto onError = [self](const QString& text) {
        if (self) {
            self->m_deps.showError(text);
        }
    };
    const auto onSuccess = [self](const QString& text) {
        if (self) {
            self->m_deps.showSuccess(text);
        }
    };
    if (deleting) {
        co_await m_controller->deleteWordsFromPersonalSection(words, onError, onSuccess);
    } else {
        co_await m_controller->removeWordsFromPlan(words, onError, onSuccess);
    }
}

// The busy flag doubles as the guard against a second run: an export asked for while another works
// returns without a message.
QCoro::Task<> WrongWordsBatchActions::exportAudio(QList<WordData> words) {
    if (words.isEmpty() || !m_controller || m_controller->isBusy()) {
        co_return;
    }
    QPointer<WrongWordsBatchActions> self(this);
    QPointer<WrongWordsController> controller = m_controller;
    controller->setBusy(true);
    try {
        // The controller's address goes along just as the owner of the progress task.
        const std::optional<WrongWordAudioExportResult> result =
            co_await m_deps.exportAudio(wrongWordsExportSelection(words), controller.data());
        // Nothing for a cancelled export, nor for a dismissed save dialog: nothing was written.
        const auto message = result ? wrongWordAudioExportedMessage(*result) : std::nullopt;
        if (self && message) {
            m_deps.showSuccess(*message);
        }
    } catch (...) {
        // The action runs detached, with no caller to catch a failure, so it ends here as a
        // message.
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            m_deps.showError(UiI18n::tr(QStringLiteral("export.failed.value"),
                                        {UserFacingErrorMessage::from(failure)}));
        }
    }
    if (self && controller) {
        controller->setBusy(false);
    }
}

// Needs a signed-in user as well as words. The controller stays busy until the word book has
// closed, because that is when the opener's task completes.
QCoro::Task<> WrongWordsBatchActions::exportPdf(QList<WordData> words) {
    if (words.isEmpty() || !m_controller || m_controller->isBusy() || !m_controller->user()) {
        co_return;
    }
    QPointer<WrongWordsBatchActions> self(this);
    QPointer<WrongWordsController> controller = m_controller;
    controller->setBusy(true);
    try {
        co_await m_deps.openPdfWordBook(words);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            m_deps.showError(UiI18n::tr(QStringLiteral("export.failed.value"),
                                        {UserFacingErrorMessage::from(failure)}));
        }
    }
    if (self && controller) {
        controller->setBusy(false);
    }
}

// An empty selection is answered with a message, a missing user with silence.
QCoro::Task<> WrongWordsBatchActions::addToPersonal(QList<WordData> words) {
    if (words.isEmpty()) {
        showSelectionRequired();
        co_return;
    }
    if (!m_controller || !m_controller->user()) {
        co_return;
    }
    QPointer<WrongWordsBatchActions> self(this);
    QPointer<WrongWordsController> controller = m_controller;
    controller->setBusy(true);
    try {
        const bool added = co_await m_deps.addToPersonal(words);
        // False means the dialog closed without adding, so the page's personal keys and the
        // selection stay as they are.
        if (self && controller && added) {
            controller->onAddedToPersonalVocabulary(words);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            m_deps.showError(UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"),
                                        {UserFacingErrorMessage::from(failure)}));
        }
    }
    if (self && controller) {
        controller->setBusy(false);
    }
}

}  // namespace corvanta
