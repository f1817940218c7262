/*
 * Keeps the shared notes for one user and word in step with the server and reduces them to one
 * status for the view. Setters just store their input until componentComplete() starts the panel;
 * after that a new word or email runs load(). Server calls run in detached coroutines that hold
 * the panel by QPointer and ask alive() before touching it after a wait. m_generation, raised by
 * load(), tells which list an answer belongs to. Thumbs-ups and the sharing switch show at once
 * and are put back on failure, while a reported note leaves the list after the server has accepted
 * the report.
 */
#include "classmate_notes_panel_state.h"

#include "services/backend/backend_api.h"
#include "services/learning_notes/learning_note_clipboard.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/learning_notes/learning_notes_api.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "l10n/uii18n.h"

#include <QQuickItem>

namespace corvanta {

namespace {

// The function-local static is built on first use and stays empty until setApiFactory() fills it.
ClassmateNotesPanelState::ApiFactory& apiFactory() {
    static ClassmateNotesPanelState::ApiFactory factory;
    return factory;
}

// The html is left out: the view gets plain text, and copyNote() goes back to m_notes for the
// markup.
QVariantMap viewOf(const LearningNote& note) {
    return {{QStringLiteral("id"), note.id},
            {QStringLiteral("userEmail"), note.userEmail},
            {QStringLiteral("plainText"), learningNotePlainText(note.html)},
            {QStringLiteral("thumbed"), note.thumbed},
            {QStringLiteral("thumbsCount"), note.thumbsCount},
            {QStringLiteral("updatedTime"), note.updatedTime},
            {QStringLiteral("noteCharNumber"), note.noteCharNumber}};
}

}  // namespace

ClassmateNotesPanelState::ClassmateNotesPanelState(QObject* parent) : QObject(parent) {
    std::unique_ptr<LearningNotesApi> api =
        apiFactory() ? apiFactory()() : std::make_unique<LearningNotesApi>(new BackendApi());
    // The deleter disposes the client before freeing it. It runs when the last holder lets go:
    // this panel, or a toggleSharing() coroutine still waiting for its answer.
    m_api = std::shared_ptr<LearningNotesApi>(api.release(), [](LearningNotesApi* client) {
        client->dispose();
        delete client;
    });
}

ClassmateNotesPanelState::~ClassmateNotesPanelState() {
    // Disposing aborts the requests in flight, whose coroutines may resume right here.
    m_disposed = true;
    ++m_generation;
    // What a resumed coroutine checks must be set before this line, since a QPointer still sees
    // the object until ~QObject runs.
    m_api.reset();
}

bool ClassmateNotesPanelState::alive(const QPointer<ClassmateNotesPanelState>& self) {
    return self && !self->m_disposed;
}

void ClassmateNotesPanelState::setApiFactory(ApiFactory factory) {
    apiFactory() = std::move(factory);
}

void ClassmateNotesPanelState::setUserValue(const QVariant& value) {
    // A QVariant that cannot be converted gives a default-constructed LoginUser.
    setUser(value.value<LoginUser>());
}

void ClassmateNotesPanelState::setUser(const LoginUser& user) {
    if (user == m_user) {
        return;
    }
    const bool emailChanged = user.email != m_user.email;
    m_user = user;
    emit inputsChanged();
    // The sharing switch is read once, for the first real account: a panel made inside a
    // tab gets its account only after it started. Later the override or that value stays.
    if (m_started && !m_sharingRead && !jsTrim(m_user.email).isEmpty()) {
        // Also set by toggleSharing(), so an account arriving later does not overwrite the
        // learner's own choice.
        m_sharingRead = true;
        m_sharingEnabled = LearningNoteShareState::isEnabled(m_user);
    }
    // Other account fields can change without a reload. The sharing value above is settled first
    // because load() tests it.
    if (m_started && emailChanged) {
        load();
    }
}

void ClassmateNotesPanelState::setWord(const QString& word) {
    if (word == m_word) {
        return;
    }
    m_word = word;
    emit inputsChanged();
    // Before the start the word is just stored; componentComplete() loads with whatever is set by
    // then.
    if (m_started) {
        load();
    }
}

void ClassmateNotesPanelState::componentComplete() {
    m_started = true;
    m_sharingEnabled = LearningNoteShareState::isEnabled(m_user);
    // A blank email leaves this false: the value read above is then provisional, and setUser()
    // reads it again when an account arrives.
    m_sharingRead = !jsTrim(m_user.email).isEmpty();
    load();
}

bool ClassmateNotesPanelState::sharingBlocked() const {
    return LearningNotesApi::isSharingBlocked(m_user);
}

ClassmateNotesPanelState::Status ClassmateNotesPanelState::status() const {
    // The order decides, as the first state that holds hides the later ones: with sharing off and
    // a load running, the result is Offer. A blank word with sharing on ends as Empty, since
    // load() clears both the list and the error.
    if (sharingBlocked()) {
        return Status::Blocked;
    }
    if (!m_sharingEnabled) {
        return Status::Offer;
    }
    if (m_loading) {
        return Status::Loading;
    }
    if (!m_error.isEmpty()) {
        return Status::Failed;
    }
    return m_notes.empty() ? Status::Empty : Status::List;
}

QVariantList ClassmateNotesPanelState::notesForView() const {
    QVariantList list;
    // The rows keep the order of m_notes, because toggleLike(), report() and copyNote() take an
    // index into that vector.
    for (const LearningNote& note : m_notes) {
        list.append(viewOf(note));
    }
    return list;
}

void ClassmateNotesPanelState::setNotes(std::vector<LearningNote> notes) {
    m_notes = std::move(notes);
    // The status depends on the list too: removing the last note turns List into Empty.
    emit changed();
}

void ClassmateNotesPanelState::load() {
    // Raised even when nothing is fetched, so that an answer still on its way cannot fill a list
    // that was just cleared. If load 3 is running and the word changes, load 4 starts; when 3
    // returns, 4 == 3 fails and it leaves notes, error and m_loading to load 4.
    const int generation = ++m_generation;
    if (!m_sharingEnabled || sharingBlocked() || jsTrim(m_word).isEmpty()) {
        m_loading = false;
        m_notes.clear();
        m_error.clear();
        emit changed();
        return;
    }
    m_loading = true;
    m_error.clear();
    emit changed();
    // The lambda captures nothing and takes parameters, which are copied into the coroutine frame.
    // Captures would live in the lambda object, which is gone after this statement while the
    // coroutine may still be waiting.
    [](QPointer<ClassmateNotesPanelState> self, int generation) -> QCoro::Task<> {
        const auto current = [&] { return alive(self) && self->m_generation == generation; };
        try {
            std::vector<LearningNote> notes =
                co_await self->m_api->getClassmateNotes(self->m_user, self->m_word);
            if (current()) {
                self->m_notes = std::move(notes);
            }
        } catch (...) {
            if (current()) {
                self->m_error = UserFacingErrorMessage::from(std::current_exception());
                AppInfoMessage::showError(self->m_error);
            }
        }
        if (current()) {
            self->m_loading = false;
            emit self->changed();
        }
    }(this, generation);
}

void ClassmateNotesPanelState::toggleSharing(bool enabled) {
    // The switch moves before the server answers; this value lets the failure path put it back.
    const bool before = m_sharingEnabled;
    m_sharingEnabled = enabled;
    m_sharingRead = true;
    emit changed();
    // User and client are copied, so the request finishes for the account that was switched even
    // if the panel closes or gets another user.
    [](QPointer<ClassmateNotesPanelState> self, bool enabled, bool before, LoginUser user,
       std::shared_ptr<LearningNotesApi> api) -> QCoro::Task<> {
        try {
            const QString message = co_await api->changeShareNote(enabled, user);
            // Recorded before the mounted check: the server has switched, and other panels of
            // this account read the override.
            LearningNoteShareState::update(user, enabled);
            if (!alive(self)) {
                co_return;
            }
            AppInfoMessage::showSuccess(message);
            // The list follows the switch: load() fetches it after turning on and clears it after
            // turning off.
            self->load();
        } catch (...) {
            if (alive(self)) {
                self->m_sharingEnabled = before;
                emit self->changed();
                AppInfoMessage::showError(UserFacingErrorMessage::from(std::current_exception()));
            }
        }
    }(this, enabled, before, m_user, m_api);
}

void ClassmateNotesPanelState::toggleLike(int index) {
    if (index < 0 || index >= static_cast<int>(m_notes.size())) {
        return;
    }
    const LearningNote original = m_notes[static_cast<size_t>(index)];
    // A second tap takes the thumbs-up back. An unthumbed note with a count of 4 becomes thumbed
    // with 5 and sends 1; tapping again returns to 4 and sends -1.
    const int change = original.thumbed ? -1 : 1;
    std::vector<LearningNote> updated = m_notes;
    updated[static_cast<size_t>(index)] =
        original.copyWith(std::nullopt, !original.thumbed, original.thumbsCount + change);
    setNotes(std::move(updated));
    [](QPointer<ClassmateNotesPanelState> self, LearningNote original, int change,
       int generation) -> QCoro::Task<> {
        try {
            co_await self->m_api->operateClassmateNote(original, self->m_user, self->m_word, 0,
                                                       change);
        } catch (...) {
            if (!alive(self)) {
                co_return;
            }
            // The list may have been reloaded or shortened meanwhile: the note is found again
            // by its id, and only in the list this thumbs-up was given in.
            if (self->m_generation == generation) {
                std::vector<LearningNote> restored = self->m_notes;
                for (LearningNote& note : restored) {
                    if (note.id == original.id) {
                        note = original;
                        break;
                    }
                }
                self->setNotes(std::move(restored));
            }
            AppInfoMessage::showError(UserFacingErrorMessage::from(std::current_exception()));
        }
    }(this, original, change, m_generation);
}

void ClassmateNotesPanelState::report(int index, QQuickItem* context) {
    if (index < 0 || index >= static_cast<int>(m_notes.size())) {
        return;
    }
    // The note is copied now, so the list may change while the dialog is open.
    [](QPointer<ClassmateNotesPanelState> self, LearningNote note,
       QPointer<QQuickItem> context) -> QCoro::Task<> {
        const bool confirmed = co_await showAppConfirm(
            context, AppDialogText(QStringLiteral("common.report.inappropriate.notes")),
            AppDialogText(QStringLiteral("common.reports.cannot.cancelledAccountsBanned")),
            QStringLiteral("common.confirm.report"), QStringLiteral("common.cancel"));
        if (!confirmed || !alive(self)) {
            co_return;
        }
        try {
            co_await self->m_api->operateClassmateNote(note, self->m_user, self->m_word, 1, 0);
            if (!alive(self)) {
                co_return;
            }
            std::vector<LearningNote> kept;
            for (const LearningNote& entry : self->m_notes) {
                // Matched by id in the list as it is now, since the index given at the start may
                // point elsewhere after the waits.
                if (entry.id != note.id) {
                    kept.push_back(entry);
                }
            }
            self->setNotes(std::move(kept));
            AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("operation.successful")));
        } catch (...) {
            if (alive(self)) {
                AppInfoMessage::showError(UserFacingErrorMessage::from(std::current_exception()));
            }
        }
    }(this, m_notes[static_cast<size_t>(index)], context);
}

void ClassmateNotesPanelState::copyNote(int index) {
    if (index < 0 || index >= static_cast<int>(m_notes.size())) {
        return;
    }
    if (writeLearningNoteClipboard(
            LearningNoteClipboardPayload::fromHtml(m_notes[static_cast<size_t>(index)].html))) {
        AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("notes.been.copied")));
    }
}

}  // namespace corvanta
