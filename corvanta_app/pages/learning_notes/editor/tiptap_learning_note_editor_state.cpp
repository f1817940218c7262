/*
 * Holds a user's note for one word and moves it between the server, a local cache and the web
 * view. m_currentHtml is the editor's text and m_savedHtml the one that counts as stored; the
 * unsaved flag compares their normalized forms. A save writes a pending cache record, then the
 * server, then the record again as confirmed, and a cancel after the first write puts the earlier
 * record back. Coroutines note a generation number and compare it after awaits: a newer load
 * outdates an older one, and cancelPageOperations() outdates a running save or delete.
 */
#include "tiptap_learning_note_editor_state.h"

#include "l10n/uii18n.h"
#include "services/backend/backend_api.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/learning_notes/learning_notes_api.h"
#include "services/utils/completion_latch.h"
#include "services/utils/first_of.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

#include <QQuickItem>

namespace corvanta {

namespace {

TiptapLearningNoteEditorState::ApiFactory& apiFactory() {
    static TiptapLearningNoteEditorState::ApiFactory factory;
    return factory;
}

// Thrown to leave a save at one of its waiting points. Having its own type lets tiptapSave() undo
// the work quietly instead of showing an error.
struct SaveCancelled : std::exception {};

// A text with its built-in Chinese fallback, for a catalogue that gives nothing or the key.
QString textOr(const char* key, const char* fallback) {
    const QString text = UiI18n::tr(QLatin1String(key));
    return text.isEmpty() || text == QLatin1String(key) ? QString::fromUtf8(fallback) : text;
}

// The operation, or the cancellation if it comes first; the operation itself goes on.
template <typename T>
QCoro::Task<T> abortable(QCoro::Task<T> operation, CompletionLatch cancelled) {
    // QCoro starts a task when it is created, so the operation is already running here even if the
    // latch is open.
    if (cancelled.isOpen()) {
        throw SaveCancelled();
    }
    // Declared to return T, though it ends by throwing, so that both contenders handed to
    // firstOf() have the same type. The latch is a parameter and so lives in the coroutine's
    // frame.
    auto waitForCancel = [](CompletionLatch latch) -> QCoro::Task<T> {
        co_await latch.wait();
        throw SaveCancelled();
    };
    co_return co_await firstOf(std::move(operation), waitForCancel(cancelled));
}

QCoro::Task<bool> toBool(QCoro::Task<> operation) {
    co_await std::move(operation);
    co_return true;
}

}  // namespace

// Joins the parts with empty lines between them. With P for the introduction and Q for the
// request, the word "run" without a translation gives the lines P, empty, Q, empty, run. If both
// inputs are blank, the text ends with the line break after Q.
QString learningNoteDefaultPromptText(const QString& word, const QString& translation) {
    QStringList lines;
    lines << textOr("common.ai.tips.aiPrompt",
                    "AI提示词，复制后喂给任意 AI 就可以获取解析，然后粘贴于此处并保存，") +
                 textOr("common.next.time.quicklyReviewWasted",
                        "下次即可快捷复习该词句笔记，每一分积累都不被浪费，例如：");
    lines << QString();
    lines << textOr("common.explain.me.followingAdvancedGrammar",
                    "给我解释下面内容的：高级词汇、固定搭配、时态分析、语法结构等，") +
                 textOr("common.makes.easy.meCopyText", "并且用非表格文字排版方便我复制、学习和掌握");
    lines << QString();
    if (!jsTrim(word).isEmpty()) {
        lines << jsTrim(word);
    }
    if (!jsTrim(translation).isEmpty()) {
        lines << jsTrim(translation);
    }
    return lines.join(QLatin1Char('\n'));
}

TiptapLearningNoteEditorState::TiptapLearningNoteEditorState(QObject* parent)
    : QObject(parent), m_owner(this) {
    std::unique_ptr<LearningNotesApi> api =
        apiFactory() ? apiFactory()() : std::make_unique<LearningNotesApi>(new BackendApi());
    // The deleter disposes the client before freeing it. A running load, save or delete holds its
    // own share, so the client lives until the last holder lets go.
    m_api = std::shared_ptr<LearningNotesApi>(api.release(), [](LearningNotesApi* client) {
        client->dispose();
        delete client;
    });
}

TiptapLearningNoteEditorState::~TiptapLearningNoteEditorState() {
    // A QPointer to this object is still set while the destructor runs, so m_disposed has to make
    // alive() false. The raised generations outdate whatever is still in flight.
    m_disposed = true;
    ++m_loadGeneration;
    ++m_operationGeneration;
    m_api.reset();
}

void TiptapLearningNoteEditorState::setApiFactory(ApiFactory factory) {
    apiFactory() = std::move(factory);
}

bool TiptapLearningNoteEditorState::alive(const QPointer<TiptapLearningNoteEditorState>& self) {
    return self && !self->m_disposed;
}

void TiptapLearningNoteEditorState::setUserValue(const QVariant& value) {
    setUser(value.value<LoginUser>());
}

void TiptapLearningNoteEditorState::setUser(const LoginUser& user) {
    if (user == m_user) {
        return;
    }
    // Changes in the user's other fields are announced without a reload; a different email means
    // looking the note up again.
    const bool emailChanged = user.email != m_user.email;
    m_user = user;
    emit inputsChanged();
    if (m_completed && emailChanged) {
        load(true);
    }
}

void TiptapLearningNoteEditorState::setWord(const QString& word) {
    if (word == m_word) {
        return;
    }
    m_word = word;
    emit inputsChanged();
    if (m_completed) {
        // Cleared before the request, so the old word's note is not shown under the new word while
        // loading. The draft belongs to the old word too, hence load(false).
        resetForWord();
        load(false);
    }
}

void TiptapLearningNoteEditorState::setTranslation(const QString& translation) {
    if (translation == m_translation) {
        return;
    }
    m_translation = translation;
    emit inputsChanged();
    if (m_completed) {
        // The word is the same, so text typed for it may be kept.
        load(true);
    }
}

void TiptapLearningNoteEditorState::setWebViewObject(QObject* view) {
    if (view == m_webView) {
        return;
    }
    m_webView = view;
    emit inputsChanged();
}

void TiptapLearningNoteEditorState::componentComplete() {
    m_completed = true;
    load(true);
}

// Announces the unsaved flag as false even if it already was, unlike updateUnsavedChanges(), which
// signals when the value flips.
void TiptapLearningNoteEditorState::resetForWord() {
    m_serverNote.reset();
    m_localNote.reset();
    m_showingLocal = false;
    m_currentHtml.clear();
    m_savedHtml.clear();
    m_unsavedChanges = false;
    emit unsavedChangesChanged(false);
    emit changed();
}

void TiptapLearningNoteEditorState::updateUnsavedChanges() {
    // Both sides are normalized because the page may write the same note with different markup,
    // and comparing raw texts would then report changes the learner did not make.
    const bool value = normalizeLearningNoteHtml(m_currentHtml) != normalizeLearningNoteHtml(m_savedHtml);
    if (value != m_unsavedChanges) {
        m_unsavedChanges = value;
        emit unsavedChangesChanged(value);
    }
}

// The prompt is only the empty editor's placeholder: as content it would be saved into the note.
QString TiptapLearningNoteEditorState::draftOrDefault(bool preserveDraft) const {
    if (preserveDraft && !jsTrim(learningNotePlainText(m_currentHtml)).isEmpty()) {
        return m_currentHtml;
    }
    return QString();
}

// Starts the sync and returns at once; a failure there does not disturb the save or delete that
// called. An absent value means there is nothing new to hand over. The view is held by a QPointer
// because the coroutine may outlive this call.
void TiptapLearningNoteEditorState::syncView(std::optional<QString> html,
                                             std::optional<bool> isLocal,
                                             std::optional<bool> saving) {
    if (auto* view = qobject_cast<LearningNoteTiptapWebViewState*>(m_webView.data())) {
        [](QPointer<LearningNoteTiptapWebViewState> view, std::optional<QString> html,
           std::optional<bool> isLocal, std::optional<bool> saving) -> QCoro::Task<> {
            try {
                co_await view->syncExternalState(html, isLocal, saving);
            } catch (...) {
            }
        }(view, html, isLocal, saving);
    }
}

QQuickItem* TiptapLearningNoteEditorState::contextItem() const {
    return qobject_cast<QQuickItem*>(parent());
}

QCoro::Task<> TiptapLearningNoteEditorState::load(bool preserveDraft) {
    QPointer self(this);
    // Raised even for a blank word, so a request still running for the previous word cannot fill
    // the cleared editor when it returns.
    const int generation = ++m_loadGeneration;
    if (jsTrim(m_word).isEmpty()) {
        m_loading = false;
        resetForWord();
        co_return;
    }
    m_loading = true;
    emit changed();
    const auto current = [&] { return alive(self) && self->m_loadGeneration == generation; };
    // Copied because the properties may change during the awaits, while the record and the request
    // must concern the same user and word.
    const LoginUser user = m_user;
    const QString word = m_word;
    // Read before the request because both outcomes need it: to choose between the two notes, or
    // to take the server's place when the request fails.
    const std::optional<LearningNoteLocalSnapshot> record = co_await m_cache.read(user, word);
    if (!current()) {
        co_return;
    }
    try {
        const std::shared_ptr<LearningNotesApi> api = m_api;
        const std::optional<LearningNote> server = co_await api->getWordNote(user, word);
        if (!current()) {
            co_return;
        }
        // A pending record always wins; a confirmed one only when the server has no note.
        if (server && (!record || !record->pendingUpload)) {
            m_serverNote = server;
            m_localNote.reset();
            m_showingLocal = false;
            m_currentHtml = server->html;
            m_savedHtml = server->html;
        } else if (server) {
            // An upload that was not completed: with "<p>a</p>" on the server and "<p>b</p>" in
            // the record, the editor shows b while a stays the saved text, so the note counts as
            // unsaved.
            m_serverNote = server;
            m_localNote = record->note;
            m_showingLocal = true;
            m_currentHtml = record->note.html;
            m_savedHtml = server->html;
        } else if (!record) {
            m_serverNote.reset();
            m_localNote.reset();
            m_showingLocal = false;
            m_currentHtml = draftOrDefault(preserveDraft);
            m_savedHtml = m_currentHtml;
        } else {
            m_serverNote.reset();
            m_localNote = record->note;
            m_showingLocal = true;
            m_currentHtml = record->note.html;
            // With no server note, a pending record is compared with an empty text and so counts
            // as unsaved, while a confirmed record is its own saved text.
            m_savedHtml = record->pendingUpload ? QString() : record->note.html;
        }
    } catch (...) {
        if (!current()) {
            co_return;
        }
        // The error is shown when no record can take the server's place; with a record, the editor
        // shows that and stays silent.
        if (!record) {
            m_currentHtml = draftOrDefault(preserveDraft);
            if (m_savedHtml.isEmpty()) {
                m_savedHtml = m_currentHtml;
            }
            AppInfoMessage::showError(UserFacingErrorMessage::from(std::current_exception()));
        } else {
            m_localNote = record->note;
            m_showingLocal = true;
            m_currentHtml = record->note.html;
            // A pending record is measured against the server note of an earlier load, if there is
            // one, since this request brought none.
            m_savedHtml = !record->pendingUpload ? record->note.html
                          : m_serverNote ? m_serverNote->html
                                         : QString();
        }
    }
    updateUnsavedChanges();
    // An outdated load has returned before this point and leaves the flag to the newer one, which
    // is still loading.
    m_loading = false;
    emit changed();
}

void TiptapLearningNoteEditorState::tiptapChanged(const QString& html) {
    // Ignores text the editor already has, such as content pushed by syncView() and reported back
    // unchanged.
    if (html == m_currentHtml || m_disposed) {
        return;
    }
    m_currentHtml = html;
    updateUnsavedChanges();
    emit changed();
}

// Asks the page first, as its text may be newer than its last change report; an empty answer falls
// back to m_currentHtml. Another save may start during that read, which is why tiptapSave() tests
// m_busy again.
QCoro::Task<bool> TiptapLearningNoteEditorState::saveCurrentContent() {
    if (m_busy) {
        co_return false;
    }
    QPointer self(this);
    QString html = m_currentHtml;
    if (auto* view = qobject_cast<LearningNoteTiptapWebViewState*>(m_webView.data())) {
        const QString fromPage = co_await view->getHtml();
        if (!alive(self)) {
            co_return false;
        }
        if (!fromPage.isEmpty()) {
            html = fromPage;
        }
    }
    co_return co_await self->tiptapSave(html);
}

// Returns true when the server has answered and the save is still current after the record is
// confirmed. A busy editor, a failure or a cancel gives false.
QCoro::Task<bool> TiptapLearningNoteEditorState::tiptapSave(QString html) {
    if (m_busy) {
        co_return false;
    }
    QPointer self(this);
    const int generation = m_operationGeneration;
    const auto current = [&] { return alive(self) && self->m_operationGeneration == generation; };
    CompletionLatch cancelled;
    // Copies of the latch share one state, so the processing dialog's cancel and
    // cancelPageOperations() both open the one this save waits on.
    m_runningSaveCancel = cancelled;
    AppProcessingOptions options;
    options.dismissible = true;
    options.owner = m_owner;
    options.onCancel = [cancelled]() mutable { cancelled.open(); };
    AppProcessingTaskPtr task = AppProcessingController::instance()
                                    ? AppProcessingController::instance()->show(
                                          UiI18n::tr(QStringLiteral("common.save.notes")), options)
                                    : nullptr;
    // Set before the first await, so a second save that arrives while this one waits is turned
    // away.
    m_busy = true;
    emit changed();
    // These copies are what a cancel puts back; the server note also lends its id and counts to
    // the new one.
    const std::optional<LearningNote> keptServer = m_serverNote;
    const std::optional<LearningNote> keptLocal = m_localNote;
    const bool keptShowingLocal = m_showingLocal;
    const QString keptSaved = m_savedHtml;
    const LoginUser user = m_user;
    const QString word = m_word;
    const std::shared_ptr<LearningNotesApi> api = m_api;
    const LearningNoteLocalCache cache = m_cache;

    const QString normalized = normalizeLearningNoteHtml(html);
    const qint64 count = learningNoteCharacterCount(normalized);
    LearningNote cacheNote;
    cacheNote.id = keptServer ? keptServer->id : QString();
    cacheNote.word = word;
    cacheNote.html = normalized;
    cacheNote.noteCharNumber = count;
    if (keptServer) {
        cacheNote.thumbsCount = keptServer->thumbsCount;
        cacheNote.collectionNumber = keptServer->collectionNumber;
        cacheNote.updatedTime = keptServer->updatedTime;
        cacheNote.thumbed = keptServer->thumbed;
    }
    cacheNote.userEmail = user.email;

    bool result = false;
    bool wrote = false;
    std::optional<LearningNoteLocalSnapshot> previous;
    try {
        if (task) {
            co_await task->whenShown();
        }
        if (cancelled.isOpen()) {
            throw SaveCancelled();
        }
        // Nothing is returned to test, so a refusal comes as an exception. It runs before the
        // first write, and a refused note leaves the cache as it was.
        LearningNotesApi::checkSaveable(user, count);
        previous = co_await abortable(cache.read(user, word), cancelled);
        // Stored as pending before the upload: if the request fails, the record remains and load()
        // prefers it to the server's older text. When nothing could be stored the upload still
        // goes ahead, but the note is not shown as local.
        const bool stored =
            co_await abortable(cache.save(count, normalized, keptServer, true, user, word), cancelled);
        // Set before the two tests below, since both leave by SaveCancelled and the handler must
        // know there is a record to undo.
        wrote = true;
        if (!current()) {
            throw SaveCancelled();
        }
        if (cancelled.isOpen()) {
            throw SaveCancelled();
        }
        m_currentHtml = normalized;
        if (stored) {
            m_localNote = cacheNote;
            m_showingLocal = true;
        }
        emit changed();
        const LearningNoteSaveResult reply = co_await abortable(
            api->saveWordNote(count, keptServer, normalized, user, word), cancelled);
        LearningNote confirmed = cacheNote;
        // A new note had an empty id until the server's reply. Saving the record again with
        // pending false lets load() prefer the server's note from here on.
        confirmed.id = reply.id;
        co_await abortable(cache.save(count, normalized, confirmed, false, user, word), cancelled);
        if (current()) {
            LearningNote server;
            server.id = reply.id;
            server.word = word;
            server.html = normalized;
            server.noteCharNumber = count;
            server.thumbsCount = keptServer ? keptServer->thumbsCount : 0;
            server.collectionNumber = keptServer ? keptServer->collectionNumber : 0;
            server.userEmail = user.email;
            m_serverNote = server;
            m_localNote.reset();
            m_showingLocal = false;
            m_currentHtml = normalized;
            m_savedHtml = normalized;
            updateUnsavedChanges();
            syncView(normalized, false, std::nullopt);
            emit saved();
            if (!jsTrim(reply.message).isEmpty()) {
                AppInfoMessage::showSuccess(reply.message);
            }
            result = true;
        }
    } catch (const SaveCancelled&) {
        // The record before the save comes back; the editor's state too, the typed text kept.
        if (wrote) {
            // A catch handler may not contain co_await, hence the Now variants. They use the local
            // copies of cache, user and word, so the record is put back even if the editor is
            // gone.
            if (previous) {
                cache.saveNow(previous->note.noteCharNumber, previous->note.html, previous->note,
                              previous->pendingUpload, user, word);
            } else {
                cache.removeNow(user, word);
            }
        }
        if (current()) {
            m_serverNote = keptServer;
            m_localNote = keptLocal;
            m_showingLocal = keptShowingLocal;
            m_savedHtml = keptSaved;
            updateUnsavedChanges();
        }
    } catch (...) {
        // Unlike a cancel, a failure keeps the pending record and the local note if they were
        // already written, so the learner's text is not lost.
        if (current()) {
            m_currentHtml = normalized;
            updateUnsavedChanges();
            AppInfoMessage::showError(UserFacingErrorMessage::from(std::current_exception()));
        }
    }
    // An outdated save must leave m_busy alone: cancelPageOperations() has cleared it, and a newer
    // save may have set it since.
    if (current()) {
        m_busy = false;
        emit changed();
        syncView(std::nullopt, m_showingLocal, false);
    }
    // After a cancel, a newer save may have put its own latch here; clearing that one would take
    // away the means to cancel it.
    if (alive(self) && self->m_runningSaveCancel && self->m_runningSaveCancel->isSameAs(cancelled)) {
        self->m_runningSaveCancel.reset();
    }
    // Outside the current() test, because the dialog has to close even when the editor is gone;
    // task is a local of this coroutine.
    if (task) {
        task->close();
    }
    co_return result;
}

QCoro::Task<> TiptapLearningNoteEditorState::tiptapDelete() {
    // A note that exists only locally can be deleted too; with neither kind there is nothing to
    // confirm, and a warning is shown instead.
    if (!m_serverNote && !m_localNote) {
        AppInfoMessage::show(UiI18n::tr(QStringLiteral("common.there.saved.studyNotesPhrase")),
                             AppInfoMessageType::warn);
        co_return;
    }
    QPointer self(this);
    const bool confirmed = co_await showAppConfirm(
        contextItem(), AppDialogText(QStringLiteral("common.delete.study.notes")),
        AppDialogText(QStringLiteral("note.deletion.irreversible")), QStringLiteral("common.delete"));
    // The dialog waits for the learner, and the editor may be gone by the time it is answered.
    if (!confirmed || !alive(self)) {
        co_return;
    }
    // There is no latch as in tiptapSave(): a delete request that has been sent is awaited to its
    // end, and a cancel makes current() false, which skips the steps after it.
    const int generation = m_operationGeneration;
    const auto current = [&] { return alive(self) && self->m_operationGeneration == generation; };
    AppProcessingOptions options;
    options.dismissible = true;
    options.owner = m_owner;
    AppProcessingTaskPtr task = AppProcessingController::instance()
                                    ? AppProcessingController::instance()->show(
                                          UiI18n::tr(QStringLiteral("common.delete.note")), options)
                                    : nullptr;
    m_busy = true;
    emit changed();
    const std::shared_ptr<LearningNotesApi> api = m_api;
    const LearningNoteLocalCache cache = m_cache;
    const LoginUser user = m_user;
    const QString word = m_word;
    try {
        if (task) {
            co_await task->whenShown();
        }
        QString message = UiI18n::tr(QStringLiteral("notes.been.deleted"));
        // Without a server note there is no request to make, and the catalogue's own message is
        // shown.
        if (m_serverNote) {
            message = co_await api->deleteWordNote(*m_serverNote, user);
        }
        // The local record goes after the server's: a failed request throws past this step, and
        // the record and the editor's text stay as they were.
        if (current()) {
            co_await cache.remove(user, word);
        }
        if (current()) {
            m_serverNote.reset();
            m_localNote.reset();
            m_showingLocal = false;
            m_currentHtml.clear();
            m_savedHtml.clear();
            updateUnsavedChanges();
            // An empty text clears the page, where an absent one would leave the content in place.
            // The saved signal announces a deletion as well.
            syncView(QString(), false, std::nullopt);
            emit saved();
            AppInfoMessage::showSuccess(message);
        }
    } catch (...) {
        if (current()) {
            AppInfoMessage::showError(UserFacingErrorMessage::from(std::current_exception()));
        }
    }
    if (current()) {
        m_busy = false;
        emit changed();
        syncView(std::nullopt, std::nullopt, false);
    }
    if (task) {
        task->close();
    }
}

void TiptapLearningNoteEditorState::cancelPageOperations() {
    // Raised before the latch opens, because opening it may resume the save at once. Its handler
    // must already find itself outdated, so that it restores the cache record but leaves the
    // editor's fields alone. Loads follow m_loadGeneration and go on.
    ++m_operationGeneration;
    if (m_runningSaveCancel) {
        std::exchange(m_runningSaveCancel, std::nullopt)->open();
    }
    if (AppProcessingController::instance()) {
        AppProcessingController::instance()->cancelOwner(m_owner);
    }
    // The outdated operation skips its own reset of this flag, so without this step later saves
    // would be refused.
    if (m_busy) {
        m_busy = false;
        emit changed();
    }
}

}  // namespace corvanta
