/*
 * Runs the paged, searchable list of a user's learning notes, with opening, copying and deleting
 * of single notes. Actions change the page, page size or keyword and call load(), which goes
 * through loadTask() to loadCurrentPage(); that stores the result and emits changed(), and
 * screen(), body() and cards() are then derived from the new state. The work is done in coroutines
 * that may resume after the page has moved on, so they check a QPointer, m_disposed and, for
 * loads, m_generation before touching state. One load runs at a time within a generation, and
 * requests made meanwhile are merged into a single rerun.
 */
#include "learning_notes_page_state.h"

#include "config/responsive_breakpoints.h"
#include "l10n/uii18n.h"
#include "pages/wrong_words/wrong_word_card_rules.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/backend_api.h"
#include "services/learning_notes/learning_note_clipboard.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/learning_notes/learning_notes_api.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

#include <QDebug>

#include <algorithm>

namespace corvanta {

namespace {

// A function-local static is built on first use, so a factory can be set at any time before the
// first page exists. Left empty, it makes the constructor build the real client.
LearningNotesPageState::ApiFactory& apiFactory() {
    static LearningNotesPageState::ApiFactory factory;
    return factory;
}

// The word is taken by value because the coroutine stays suspended while the dialog is open,
// longer than a caller's reference might live.
QCoro::Task<bool> confirmDelete(QQuickItem* context, QString word) {
    AppDialogText title(QStringLiteral("common.delete.study.notes"));
    AppDialogText message(QStringLiteral("common.delete.learning.noteConfirmation"), QStringList(word));
    co_return co_await showAppConfirm(context, std::move(title), std::move(message),
                                      QStringLiteral("common.delete"));
}

// Returns null when no controller exists, so callers test the task before waiting on it or closing
// it. The owner is the key by which cancelOwner() finds the task again.
AppProcessingTaskPtr showProcessingFor(const QString& text, const void* owner) {
    AppProcessingController* processing = AppProcessingController::instance();
    if (!processing) {
        return nullptr;
    }
    AppProcessingOptions options;
    options.dismissible = true;
    options.owner = owner;
    return processing->show(text, options);
}

// Normalises the identity for comparison: " Ann " and "ann" count as the same account.
QString identityOf(const LoginUser& user) {
    return jsToLowerCase(jsTrim(user.accountIdentity()));
}

// Nobody awaits the page's own loads and deletes; their failures end here.
QCoro::Task<> unawaited(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qWarning() << "learning notes page:" << error.what();
    }
}

}  // namespace

LearningNotesPageState::LearningNotesPageState(QObject* parent)
    : QObject(parent), m_timers(qtTimerFactory()), m_confirm(confirmDelete) {
    // The observer calls this from outside the page, hence the QPointer. The returned handle is
    // kept because the destructor needs it to remove the listener.
    m_navigationListener = appRouteObserver().addNavigationListener([self = QPointer(this)] {
        if (self) {
            self->handleNavigationChanged();
        }
    });
    std::unique_ptr<LearningNotesApi> api =
        apiFactory() ? apiFactory()() : std::make_unique<LearningNotesApi>(new BackendApi());
    // The client is disposed in the deleter, when its last holder lets go. A coroutine that copied
    // m_api therefore keeps a usable client until it ends.
    m_api = std::shared_ptr<LearningNotesApi>(api.release(), [](LearningNotesApi* client) {
        client->dispose();
        delete client;
    });
    // changed() fires for many reasons, such as the start and end of a load. Comparing keys here
    // means selectedEditorKeyChanged() goes out only when the selection really differs, not on
    // each reload.
    connect(this, &LearningNotesPageState::changed, this, [this] {
        const QString key = selectedEditorKey();
        if (key != m_shownEditorKey) {
            m_shownEditorKey = key;
            emit selectedEditorKeyChanged();
        }
    });
}

LearningNotesPageState::~LearningNotesPageState() {
    // Set first: while this body runs a QPointer to the page is still non-null, so this flag is
    // what stops a coroutine that resumes during teardown.
    m_disposed = true;
    appRouteObserver().unsubscribe(this);
    appRouteObserver().removeNavigationListener(m_navigationListener);
    if (AppProcessingController::instance()) {
        AppProcessingController::instance()->cancelOwner(this);
    }
    m_searchDebounce.reset();
    // Disposing aborts the requests in flight, whose coroutines may resume right here.
    m_api.reset();
}

// Takes effect for pages constructed afterwards; an existing page keeps the client it got in its
// constructor.
void LearningNotesPageState::setApiFactory(ApiFactory factory) {
    apiFactory() = std::move(factory);
}

// Two absent users match, one absent user does not. The cookie is trimmed but compared with case,
// so a changed cookie counts as a new session even for the same identity.
bool LearningNotesPageState::sameSession(const std::optional<LoginUser>& a,
                                         const std::optional<LoginUser>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return identityOf(*a) == identityOf(*b) && jsTrim(a->cookie) == jsTrim(b->cookie);
}

bool LearningNotesPageState::isPageSizeChoice(int size) {
    return size == 20 || size == 50 || size == 100 || size == 200 || size == 500;
}

QVariant LearningNotesPageState::userValue() const {
    return m_user ? QVariant::fromValue(*m_user) : QVariant();
}

void LearningNotesPageState::setUserValue(const QVariant& value) {
    // canConvert() alone would also accept types that merely convert, so the exact type is
    // required as well. Anything else means no user.
    setUser(value.canConvert<LoginUser>() && value.metaType() == QMetaType::fromType<LoginUser>()
                ? std::optional<LoginUser>(value.value<LoginUser>())
                : std::nullopt);
}

// The lower bound belongs to the wider layout: 699 gives one column, 700 gives two, 1119 still two
// and 1120 three.
int LearningNotesPageState::gridColumns(double width) {
    if (width >= 1120) {
        return 3;
    }
    return width >= 700 ? 2 : 1;
}

double LearningNotesPageState::masterPaneWidth(double windowWidth) {
    return rightPaneMasterPaneWidthFor(windowWidth);
}

void LearningNotesPageState::setUser(std::optional<LoginUser> user) {
    m_userGiven = true;
    // A user set explicitly takes over from the session controller, whose later changes must no
    // longer overwrite it.
    if (m_sessionConnection) {
        disconnect(m_sessionConnection);
    }
    // Before the start the user is only stored; the queued first load picks it up.
    if (!m_started) {
        m_user = std::move(user);
        emit userChanged();
        return;
    }
    adoptUser(std::move(user));
}

void LearningNotesPageState::setRouteName(const QString& name) {
    if (name == m_routeName) {
        return;
    }
    m_routeName = name;
    appRouteObserver().followPage(this, name);
    emit routeNameChanged();
}

void LearningNotesPageState::setAvailableWidth(double width) {
    if (qFuzzyCompare(width, m_availableWidth)) {
        return;
    }
    // Read before the width is replaced, since the comparison below needs the old layout.
    // changed() is emitted only on a crossing, because splitShown() depends on wide().
    const bool wasWide = wide();
    m_availableWidth = width;
    emit layoutChanged();
    if (wasWide != wide()) {
        emit changed();
    }
}

void LearningNotesPageState::componentComplete() {
    // An explicitly given user wins over the session, even when it was given as none.
    if (!m_userGiven) {
        if (AuthSessionController* session = AuthSessionController::instance()) {
            m_user = session->currentUser();
            m_sessionConnection =
                connect(session, &AuthSessionController::changed, this,
                        [this, session] { adoptUser(session->currentUser()); });
        }
    }
    // After the navigation that built this page has been announced, or that announcement
    // would abandon the first load.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // From here on a new session triggers its own load in adoptUser(); until now it was
            // only stored.
            m_started = true;
            if (!m_user) {
                // An empty page, not an absent one: with loading off and no keyword or error,
                // screen() then answers EmptyHero, where absent data would give Content.
                m_pageData = LearningNotePageData{};
                m_loading = false;
                emit changed();
                return;
            }
            load();
        },
        Qt::QueuedConnection);
}

void LearningNotesPageState::adoptUser(std::optional<LoginUser> user) {
    // Within the same session the notes stay valid, so only the user record is replaced and
    // nothing is reloaded.
    if (sameSession(m_user, user)) {
        m_user = std::move(user);
        emit userChanged();
        return;
    }
    m_user = std::move(user);
    emit userChanged();
    if (!m_started) {
        return;
    }
    m_error.clear();
    m_selectedNote.reset();
    if (!m_user) {
        m_pageData = LearningNotePageData{};
        m_loading = false;
        emit changed();
        return;
    }
    m_page = 1;
    // Dropped rather than emptied, so that the former account's notes vanish at once and screen()
    // answers Loading.
    m_pageData.reset();
    m_loading = true;
    emit changed();
    // If a load for the former account is still running, this only marks a rerun; the running one
    // drops its result at its session check.
    load();
}

LearningNotesPageState::Screen LearningNotesPageState::screen() const {
    // Only a load without any data takes the whole screen. A reload keeps Content, and so does a
    // failed first load, whose error body() reports.
    if (m_loading && !m_pageData) {
        return Screen::Loading;
    }
    if (!m_loading && m_pageData && m_pageData->notes.empty() && jsTrim(m_keyword).isEmpty() &&
        m_error.isEmpty()) {
        return Screen::EmptyHero;
    }
    return Screen::Content;
}

LearningNotesPageState::Body LearningNotesPageState::body() const {
    const bool hasNotes = m_pageData && !m_pageData->notes.empty();
    // The order of these tests matters. Notes already present stay visible during a reload, while
    // an error goes before them, so a failed reload hides the old notes without discarding them.
    if (m_loading && !hasNotes) {
        return Body::Filler;
    }
    if (!m_error.isEmpty()) {
        return Body::Error;
    }
    if (hasNotes) {
        return Body::Notes;
    }
    return jsTrim(m_keyword).isEmpty() ? Body::Empty : Body::NoSearchResults;
}

bool LearningNotesPageState::splitShown() const {
    // The selection survives an error; the split returns once notes are shown again.
    return wide() && m_selectedNote && body() == Body::Notes;
}

int LearningNotesPageState::pageCount() const {
    const qint64 count = total();
    // At least one page is reported even without notes, which keeps the clamps in setPage() and
    // firstRow() on a valid range.
    if (count <= 0) {
        return 1;
    }
    // Rounds up: 41 notes at 20 a page give 60 / 20 = 3 pages, and 40 notes give 59 / 20 = 2.
    return static_cast<int>((count + m_pageSize - 1) / m_pageSize);
}

int LearningNotesPageState::firstRow() const {
    // Zero-based: page 3 at 20 a page starts at row 40. A page past the end is held to the first
    // row of the last page.
    return m_pageSize * std::clamp(m_page - 1, 0, pageCount() - 1);
}

QVariantList LearningNotesPageState::cards() const {
    QVariantList list;
    if (!m_pageData) {
        return list;
    }
    int index = 0;
    for (const LearningNote& note : m_pageData->notes) {
        // Counts on across pages: the first card of page 2 at 50 a page is number 51. The accent
        // colour is chosen from this number and the word.
        const int number = (m_page - 1) * m_pageSize + index + 1;
        list.append(QVariantMap{
            {QStringLiteral("index"), index},
            {QStringLiteral("id"), note.id},
            {QStringLiteral("word"), note.word},
            {QStringLiteral("plainText"), learningNotePlainText(note.html)},
            {QStringLiteral("thumbsCount"), note.thumbsCount},
            {QStringLiteral("updatedTime"), note.updatedTime},
            {QStringLiteral("noteCharNumber"), note.noteCharNumber},
            {QStringLiteral("number"), number},
            {QStringLiteral("accent"), wrongWordsFeatureCardVisuals(note.word, number).color},
        });
        ++index;
    }
    return list;
}

QVariant LearningNotesPageState::selectedNoteValue() const {
    if (!m_selectedNote) {
        return QVariant();
    }
    return QVariantMap{{QStringLiteral("id"), m_selectedNote->id},
                       {QStringLiteral("word"), m_selectedNote->word}};
}

// Another note always starts a fresh editor.
QString LearningNotesPageState::selectedEditorKey() const {
    return m_selectedNote ? QStringLiteral("learning-note-editor-desktop-") + m_selectedNote->id +
                                QLatin1Char('-') + m_selectedNote->word
                          : QString();
}

// The pointer leads into m_pageData and dies when the next load replaces it, so callers copy what
// they keep. An index out of range gives null.
const LearningNote* LearningNotesPageState::noteAt(int index) const {
    if (!m_pageData || index < 0 || index >= static_cast<int>(m_pageData->notes.size())) {
        return nullptr;
    }
    return &m_pageData->notes[static_cast<size_t>(index)];
}

void LearningNotesPageState::load() {
    unawaited(loadTask(true));
}

QCoro::Task<> LearningNotesPageState::loadTask(bool showProcessing) {
    if (m_loadInFlight) {
        // However many requests arrive during a load, one rerun follows, and it reads the page,
        // size and keyword in force by then.
        m_reloadPending = true;
        co_return;
    }
    QPointer self(this);
    const int generation = m_generation;
    // Tells whether the in-flight flag still belongs to this call. If load 4 is abandoned by a
    // navigation, which moves the id to 5, and load 6 starts, the end of load 4 must not clear the
    // flag of load 6.
    const int id = ++m_loadId;
    m_loadInFlight = true;
    try {
        co_await loadCurrentPage(generation, showProcessing);
    } catch (...) {
        if (self && self->m_loadId == id) {
            self->m_loadInFlight = false;
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    if (self->m_loadId == id) {
        self->m_loadInFlight = false;
    }
    // A rerun noted under a newer generation belongs to that generation's load, so an abandoned
    // one leaves it alone.
    if (self->m_reloadPending && !self->m_disposed && self->m_generation == generation) {
        self->m_reloadPending = false;
        co_await self->loadTask(showProcessing);
    }
}

QCoro::Task<> LearningNotesPageState::loadCurrentPage(int generation, bool showProcessing) {
    QPointer self(this);
    const auto current = [&] {
        return self && !self->m_disposed && self->m_generation == generation;
    };
    if (!m_user) {
        if (current()) {
            m_pageData = LearningNotePageData{};
            m_loading = false;
            m_error.clear();
            emit changed();
        }
        co_return;
    }
    const QString trimmedKeyword = jsTrim(m_keyword);
    const bool keywordInForce = !trimmedKeyword.isEmpty();
    AppProcessingTaskPtr task;
    // A first load without a keyword opens no processing task, since screen() already shows
    // Loading for it.
    if (showProcessing && (keywordInForce || m_pageData)) {
        task = showProcessingFor(
            keywordInForce ? UiI18n::tr(QStringLiteral("notes.search.value"), {trimmedKeyword})
                           : UiI18n::tr(QStringLiteral("loading.page.data")),
            this);
        if (task) {
            co_await task->whenShown();
        }
    }
    // Ends a load on its exits below, apart from the fallback to an earlier page. A stale load
    // still closes its own task but leaves the page's state untouched.
    const auto finish = [&] {
        if (task) {
            task->close();
        }
        if (current()) {
            self->m_loading = false;
            emit self->changed();
        }
    };
    // The page may have been left or destroyed while the task was being shown.
    if (!current()) {
        finish();
        co_return;
    }
    m_loading = true;
    m_error.clear();
    emit changed();

    // Copies of what is being asked for, compared after the request with what the page wants by
    // then.
    const int page = m_page;
    const int pageSize = m_pageSize;
    const QString keyword = m_keyword;
    // The result belongs to this account; a sign-in as another meanwhile drops it.
    const LoginUser account = *m_user;
    const std::shared_ptr<LearningNotesApi> api = m_api;
    LearningNotePageData result;
    try {
        result = co_await api->getMyNotes(page, pageSize, account, keyword);
    } catch (...) {
        if (current()) {
            self->m_error = UserFacingErrorMessage::from(std::current_exception());
            AppInfoMessage::showError(self->m_error);
        }
        finish();
        co_return;
    }
    if (!current() || (task && task->isCancelled())) {
        finish();
        co_return;
    }
    // An answer to an outdated question is dropped. If "ab" becomes "abc" during the request, the
    // notes for "ab" are not stored, and the search timer brings the load for "abc".
    if (self->m_page != page || self->m_pageSize != pageSize || self->m_keyword != keyword ||
        !sameSession(account, self->m_user)) {
        finish();
        co_return;
    }
    if (result.notes.empty() && page > 1) {
        // A page emptied by deletions falls back one page at a time.
        self->m_page = page - 1;
        // The nested call opens a task of its own, so this one closes first. From page 3 it may go
        // to 2 and then 1, where an empty result is accepted.
        if (task) {
            task->close();
            task.reset();
        }
        co_await self->loadCurrentPage(generation, showProcessing);
        co_return;
    }
    self->m_pageData = std::move(result);
    // A selected note missing from the new page is deselected, which ends the split view. This
    // applies to page turns and searches as well as to deletions.
    if (self->m_selectedNote) {
        const QString id = self->m_selectedNote->id;
        const auto& notes = self->m_pageData->notes;
        if (std::none_of(notes.begin(), notes.end(),
                         [&](const LearningNote& note) { return note.id == id; })) {
            self->m_selectedNote.reset();
        }
    }
    finish();
}

void LearningNotesPageState::handleNavigationChanged() {
    // Makes the waiting loads stale. They will then no longer clear m_loading or the in-flight
    // flag, so both are reset here, and the new load id keeps them from clearing a successor's
    // flag.
    ++m_generation;
    m_reloadPending = false;
    if (AppProcessingController::instance()) {
        AppProcessingController::instance()->cancelOwner(this);
    }
    m_loadInFlight = false;
    ++m_loadId;
    if (!m_disposed && m_loading) {
        m_loading = false;
        emit changed();
    }
}

void LearningNotesPageState::didPop() {
    handleNavigationChanged();
}

void LearningNotesPageState::didPopNext() {
    if (!m_disposed && m_user) {
        // Reloads without a processing task when the page above this one has gone.
        unawaited(loadTask(false));
    }
}

void LearningNotesPageState::setPage(int target) {
    // Page turns are ignored during a load, not queued.
    if (m_loadInFlight) {
        return;
    }
    const int clamped = std::clamp(target, 1, pageCount());
    if (clamped != m_page) {
        m_page = clamped;
        emit changed();
        load();
    }
}

void LearningNotesPageState::setPageSize(int size) {
    if (m_loadInFlight || !isPageSizeChoice(size)) {
        return;
    }
    if (size != m_pageSize) {
        m_pageSize = size;
        // A page number means other rows under another size: page 5 at 20 starts at row 80, which
        // lies on page 1 at 100.
        m_page = 1;
        emit changed();
        load();
    }
}

void LearningNotesPageState::handlePageChange(int pageIndex, int rows) {
    // The incoming index is zero-based while m_page starts at 1. When the row count differs the
    // index is ignored, since a new size restarts at the first page.
    if (rows == m_pageSize) {
        setPage(pageIndex + 1);
    } else {
        setPageSize(rows);
    }
}

void LearningNotesPageState::startSearchTimer() {
    // Replacing the timer drops the one before it, so the pause is counted from the latest change
    // of the keyword.
    m_searchDebounce = m_timers();
    m_searchDebounce->start(kSearchDebounceMs, false, [self = QPointer(this)] {
        if (self && !self->m_disposed) {
            self->load();
        }
    });
}

void LearningNotesPageState::handleSearchChanged(const QString& text) {
    const QString trimmed = jsTrim(text);
    // Compared after trimming, so a trailing space starts no search.
    if (trimmed == m_keyword) {
        return;
    }
    m_searchDebounce.reset();
    m_keyword = trimmed;
    m_page = 1;
    m_error.clear();
    emit changed();
    startSearchTimer();
}

void LearningNotesPageState::handleSearchSubmitted(const QString& text) {
    const QString trimmed = jsTrim(text);
    // Dropping the waiting timer avoids a second load for the same keyword. The load below runs
    // even for an unchanged keyword, so submitting again serves as a retry.
    m_searchDebounce.reset();
    if (trimmed != m_keyword) {
        m_keyword = trimmed;
        m_page = 1;
        m_error.clear();
        emit changed();
    }
    if (!m_disposed) {
        load();
    }
}

void LearningNotesPageState::clearSearch() {
    m_searchDebounce.reset();
    // Emitted even when no keyword is in force, so whatever listens can clear its text in that
    // case too.
    emit searchCleared();
    if (!m_keyword.isEmpty() || m_page != 1) {
        m_keyword.clear();
        m_page = 1;
        m_error.clear();
        emit changed();
        load();
    } else {
        // Already on the first page without a keyword: nothing is fetched, only the error goes,
        // and body() falls back to the notes still held.
        m_error.clear();
        emit changed();
    }
}

void LearningNotesPageState::openEditor(int index) {
    const LearningNote* note = noteAt(index);
    if (!m_user || !note) {
        return;
    }
    // A wide window keeps the list and selects a copy of the note; a narrow one asks for an editor
    // page to be pushed and leaves the selection alone.
    if (wide()) {
        m_selectedNote = *note;
        emit changed();
        return;
    }
    emit pushEditorRequested(QVariantMap{{QStringLiteral("id"), note->id},
                                         {QStringLiteral("word"), note->word}});
}

void LearningNotesPageState::closeDesktopEditor() {
    if (m_selectedNote) {
        m_selectedNote.reset();
        emit changed();
    }
}

void LearningNotesPageState::refreshAfterEditorSave() {
    // Reloads without a processing task, unlike editorPageReturned().
    unawaited(loadTask(false));
}

void LearningNotesPageState::editorPageReturned() {
    if (!m_disposed) {
        load();
    }
}

void LearningNotesPageState::deleteNote(int index, QQuickItem* context) {
    const LearningNote* note = noteAt(index);
    if (!m_user || !note) {
        return;
    }
    // The note is passed as a copy, because a load may replace the list while the confirmation is
    // open.
    unawaited(deleteTask(*note, context));
}

QCoro::Task<> LearningNotesPageState::deleteTask(LearningNote note, QQuickItem* context) {
    if (!m_user) {
        co_return;
    }
    QPointer self(this);
    // Taken before the dialog, so the deletion runs for the account that asked even if the session
    // changes meanwhile.
    const LoginUser user = *m_user;
    const bool confirmed = co_await m_confirm(context, note.word);
    if (!confirmed || !self || self->m_disposed) {
        co_return;
    }
    AppProcessingTaskPtr task =
        showProcessingFor(UiI18n::tr(QStringLiteral("common.delete.note")), this);
    if (task) {
        co_await task->whenShown();
    }
    // The page may have gone while the task was being shown. The client is then null, and the
    // exception below leads to the shared clean-up without any message.
    const std::shared_ptr<LearningNotesApi> api = self ? self->m_api : nullptr;
    const LearningNoteLocalCache cache = self ? self->m_cache : LearningNoteLocalCache();
    try {
        if (!api) {
            throw LearningNotesApiException(UiI18n::tr(QStringLiteral("study.notes.request.failed")));
        }
        const QString message = co_await api->deleteWordNote(note, user);
        // Reached only when the server deletion succeeded; if that throws, the local record stays.
        co_await cache.remove(user, note.word);
        if (self && !self->m_disposed && !(task && task->isCancelled())) {
            AppInfoMessage::showSuccess(message);
            self->load();
        }
    } catch (...) {
        if (self && !self->m_disposed) {
            AppInfoMessage::showError(UserFacingErrorMessage::from(std::current_exception()));
        }
    }
    // Outside the try block, so the task closes after success and failure alike, also when the
    // page no longer exists.
    if (task) {
        task->close();
    }
}

void LearningNotesPageState::copyNote(int index) {
    const LearningNote* note = noteAt(index);
    if (!note) {
        return;
    }
    // Success is reported only when the clipboard write returns true; otherwise nothing is shown.
    if (writeLearningNoteClipboard(LearningNoteClipboardPayload::fromHtml(note->html))) {
        AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("notes.been.copied")));
    }
}

}  // namespace corvanta
