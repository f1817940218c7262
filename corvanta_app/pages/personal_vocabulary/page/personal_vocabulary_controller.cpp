/*
 * Keeps a learner's own vocabulary chapters on screen, with tag filters, search, import drafts and
 * a count of wrong words the vocabulary lacks. The word manager holds the chapters; coroutines
 * copy what they need from it, work in short turns or on a worker, and publish display lists. Most
 * passes carry a generation number, so a result that a newer request has overtaken is dropped.
 * State changes end in notifyListeners, which refreshes the two list models before it emits
 * changed. Loading starts in init, once the page is complete and, where one is awaited, the router
 * is set; dispose makes later resumptions stop.
 */
#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "models/json_value_utils.h"
#include "pages/learning_plan/shared/learning_plan_book_styles.h"
#include "pages/personal_vocabulary/page/personal_vocabulary_section_grid.h"
#include "pages/wrong_words/wrong_words_page_binding.h"
#include "router/app_router.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/backend_payload_codec.h"
#include "services/dictation/dictation_typography_controller.h"
#include "services/personal_vocabulary/personal_chapter_file_service.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_release.h"
#include "services/utils/background_task.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"

#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvanta {

namespace {

const QString kPersonalCorpus = QStringLiteral("personal_corpus");
// How much a loop on the UI thread does before it lets the event loop run: a vocabulary of forty
// books never holds a frame.
constexpr size_t kIndexesPerTurn = 256;
// Chapters cost more per step than bare indexes because their tags and section names are converted
// too, so the turn is shorter. With 130 chapters the filter pauses twice, after 64 and after 128.
constexpr size_t kChaptersPerTurn = 64;
constexpr int kWordsPerTurn = 256;

QString lowered(const QString& text) {
    return jsToLowerCase(text);
}

// Takes one grapheme, not one QChar, so an emoji or a letter with combining marks is not cut in
// half. A blank name falls back to a translated text, so the badge still has something to show.
QString initialOf(const QString& name) {
    const QString trimmed = jsTrim(name);
    if (trimmed.isEmpty()) {
        return UiI18n::tr(QStringLiteral("purchase.unit.words"));
    }
    return graphemePrefix(trimmed, 1).toUpper();
}

// Drops blank tags but leaves the others as they were typed, surrounding spaces included. The tag,
// tag colour and accent roles all go through here, which keeps the colour at position n belonging
// to the tag at position n.
QStringList visibleTags(const PersonalChapter& chapter) {
    QStringList out;
    for (const QString& tag : chapter.tags) {
        if (!jsTrim(tag).isEmpty()) {
            out.append(tag);
        }
    }
    return out;
}

// Accepts a JSON number or text holding an integer. Fractions are cut towards zero, so 3.9 gives 3
// and -3.9 gives -3, while the text "12" gives 12. Infinite or NaN numbers and text that does not
// parse, such as "12.5", give 0. The finite check has to come before the cast, because converting
// such a double to an integer is undefined.
qint64 intFromPayload(const Json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? static_cast<qint64>(std::trunc(number)) : 0;
    }
    bool ok = false;
    const qint64 parsed = jsTrim(jsonString(value)).toLongLong(&ok);
    return ok ? parsed : 0;
}

// The contains test must come first: operator[] on a const JSON object requires the key to exist.
// A missing key and an explicit null both become an empty string.
QString textOf(const Json& map, const char* key) {
    return map.contains(key) && !map[key].is_null() ? jsonString(map[key]) : QString();
}

// Runs on a worker and takes the payload by value, so nothing is shared with the UI thread. An
// element without a word object is skipped, and a word that cannot be read costs only its own
// entry, not the whole list.
QList<WrongWordEntry> wrongWordEntriesOf(Json payloads) {
    QList<WrongWordEntry> entries;
    for (const Json& map : payloads) {
        if (!map.is_object() || !map.contains("word") || !map["word"].is_object()) {
            continue;
        }
        WrongWordEntry entry;
        entry.corpusName = textOf(map, "corpus_name");
        entry.corpusLabel = textOf(map, "corpus_label");
        entry.chapterName = textOf(map, "chapter_name");
        entry.sectionName = textOf(map, "section_name");
        entry.chapterIndex = intFromPayload(map.value("chapter_index", Json()));
        entry.testIndex = intFromPayload(map.value("test_index", Json()));
        try {
            entry.word = WordData::fromJson(map["word"]);
        } catch (...) {
            continue;
        }
        entries.append(std::move(entry));
    }
    return entries;
}

}  // namespace

// The background passes.

Json filterChapterIndicesInBackground(Json request) {
    // Returns positions in the request's chapter array, in ascending order and without repeats.
    // The caller relies on both when it moves chapters out of its snapshot. Text is compared
    // exactly here, so the query, names and tags must arrive already lowercased.
    Json out = Json::array();
    if (!request.is_object() || !request.contains("chapters") || !request["chapters"].is_array()) {
        return out;
    }
    const std::string query = request.value("query", Json("")).is_string()
                                  ? request["query"].get<std::string>()
                                  : std::string();
    const QString needle = QString::fromStdString(query);
    QSet<QString> selected;
    if (request.contains("tags") && request["tags"].is_array()) {
        for (const Json& tag : request["tags"]) {
            selected.insert(jsonString(tag));
        }
    }
    const Json& chapters = request["chapters"];
    for (size_t index = 0; index < chapters.size(); ++index) {
        const Json& chapter = chapters[index];
        if (!chapter.is_object()) {
            // A skipped element still uses up its index, so the numbers returned keep pointing at
            // the right chapters.
            continue;
        }
        QSet<QString> tags;
        if (chapter.contains("tags") && chapter["tags"].is_array()) {
            for (const Json& tag : chapter["tags"]) {
                tags.insert(jsonString(tag));
            }
        }
        // A chapter must carry all the selected tags, since contains on a set asks for the whole
        // set. With "verbs" and "travel" selected, a chapter tagged only "verbs" is left out. The
        // tag test and the text test must both pass.
        if (!selected.isEmpty() && !tags.contains(selected)) {
            continue;
        }
        // An empty query matches every chapter. Otherwise the section names are searched only when
        // the chapter's own name did not match, and the first hit ends the search.
        bool include = needle.isEmpty() || textOf(chapter, "name").contains(needle);
        if (!include && chapter.contains("tests") && chapter["tests"].is_array()) {
            for (const Json& test : chapter["tests"]) {
                if (jsonString(test).contains(needle)) {
                    include = true;
                    break;
                }
            }
        }
        if (include) {
            out.push_back(static_cast<qint64>(index));
        }
    }
    return out;
}

// Removes blank and repeated tags while keeping the order of first appearance. The key ignores
// case, but the first spelling is what gets shown: " Work", "work" and "Home" give "Work" and
// "Home".
Json uniqueChapterTagsInBackground(Json tags) {
    Json out = Json::array();
    QSet<QString> seen;
    if (!tags.is_array()) {
        return out;
    }
    for (const Json& tag : tags) {
        const QString trimmed = jsTrim(jsonString(tag));
        if (trimmed.isEmpty()) {
            continue;
        }
        const QString key = jsToLowerCase(trimmed);
        if (!seen.contains(key)) {
            seen.insert(key);
            out.push_back(jsonFromString(trimmed));
        }
    }
    return out;
}

std::optional<Json> extractWrongWordEntryPayloadsFromStoredPayload(QString text) {
    Json out = Json::array();
    try {
        Json data = PracticePayloadCodec().decode(text);
        if (!data.is_object()) {
            return out;
        }
        // Wrong words recorded under the personal corpus are taken out first, so the entries come
        // from the other corpora alone. Those are the ones later compared with the learner's own
        // vocabulary.
        data.erase("personal_corpus");
        for (const WrongWordChapter& chapter : WrongWordExportDataService::fromCorpusData(data)) {
            for (const WrongWordSection& section : chapter.sections) {
                for (const WrongWordEntry& entry : section.entries) {
                    out.push_back(entry.toMap());
                }
            }
        }
    } catch (...) {
        // Returns a new empty array rather than out, so a failure halfway through yields no
        // entries instead of an arbitrary part of them.
        return Json::array();
    }
    return out;
}

// The list models.

PersonalVocabularyChapterModel::PersonalVocabularyChapterModel(
    PersonalVocabularyController* controller)
    : QAbstractListModel(controller), m_controller(controller) {}

// Reports the row count stored by the last refresh, not the live size of the display list. A view
// may only see the count change between beginResetModel and endResetModel, and the controller
// swaps its list before that. A valid parent has no rows because the list is flat.
int PersonalVocabularyChapterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant PersonalVocabularyChapterModel::data(const QModelIndex& index, int role) const {
    const auto& rows = m_controller->displayChapters();
    // Both limits are needed because the controller's list may already have been replaced while
    // the model still reports the old count. If m_rows is 5 and the new list has 3 chapters, rows
    // 3 and 4 give an empty value until refresh runs.
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size()) || index.row() >= m_rows) {
        return {};
    }
    const auto& [chapterIndex, chapter] = rows[static_cast<size_t>(index.row())];
    switch (role) {
        case IdentityRole:
            return chapter.screenIdentity();
        case ChapterIndexRole:
            return chapterIndex;
        case NameRole:
            return chapter.chapterName;
        case InitialRole:
            return initialOf(chapter.chapterName);
        case WordCountRole:
            return chapter.chapterWordsNumber;
        case SectionCountRole:
            return static_cast<int>(chapter.chapterData.size());
        case TagsRole:
            return visibleTags(chapter);
        case TagColorsRole: {
            QVariantList colors;
            for (const QString& tag : visibleTags(chapter)) {
                colors.append(bookTagStyleFor(tag).foreground);
            }
            return colors;
        }
        case AccentRole: {
            const QStringList tags = visibleTags(chapter);
            return tags.isEmpty() ? QColor(QStringLiteral("#8E7BFF"))
                                  : bookTagStyleFor(tags.first()).foreground;
        }
        case SelectedRole:
            // Compares the chapter's index in the manager, not the row. Under a filter the two
            // differ: row 0 may well be chapter 7.
            return m_controller->selectedChapterIndexOrMinus() == chapterIndex;
        default:
            return {};
    }
}

QHash<int, QByteArray> PersonalVocabularyChapterModel::roleNames() const {
    return {{IdentityRole, "identity"},   {ChapterIndexRole, "chapterIndex"},
            {NameRole, "name"},           {InitialRole, "initial"},
            {WordCountRole, "wordCount"}, {SectionCountRole, "sectionCount"},
            {TagsRole, "tags"},           {TagColorsRole, "tagColors"},
            {AccentRole, "accent"},
            {SelectedRole, "selected"}};
}

void PersonalVocabularyChapterModel::refresh() {
    // The same chapters in the same order keep their cards (and a menu open on one of them);
    // only their data changes.
    std::vector<int> identities;
    for (const auto& entry : m_controller->displayChapters()) {
        identities.push_back(entry.second.screenIdentity());
    }
    if (identities == m_identities) {
        // An empty list has no first or last row to name, so no dataChanged is sent for it. No
        // roles are passed, which tells views that all of them may have changed.
        if (m_rows > 0) {
            Q_EMIT dataChanged(index(0), index(m_rows - 1));
        }
        return;
    }
    // The stored identities and the row count must change together inside the reset, as views ask
    // for rowCount again when it ends.
    beginResetModel();
    m_identities = std::move(identities);
    m_rows = static_cast<int>(m_identities.size());
    endResetModel();
}

PersonalVocabularyDraftModel::PersonalVocabularyDraftModel(PersonalVocabularyController* controller)
    : QAbstractListModel(controller), m_controller(controller) {}

int PersonalVocabularyDraftModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_drafts.size());
}

QVariant PersonalVocabularyDraftModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_drafts.size())) {
        return {};
    }
    const PersonalVocabularyImportDraft& draft = m_drafts[static_cast<size_t>(index.row())];
    switch (role) {
        case IdentityRole:
            return draft.id;
        case NameRole:
            return jsTrim(draft.chapterName).isEmpty()
                       ? UiI18n::tr(QStringLiteral("common.untitled.chapter"))
                       : draft.chapterName;
        case InitialRole:
            return initialOf(draft.chapterName);
        case WordCountRole:
            return draft.wordCount();
        default:
            return {};
    }
}

QHash<int, QByteArray> PersonalVocabularyDraftModel::roleNames() const {
    return {{IdentityRole, "identity"},
            {NameRole, "name"},
            {InitialRole, "initial"},
            {WordCountRole, "wordCount"}};
}

// Keeps its own copy of the drafts, so data never depends on the controller's list being in step.
// filteredImportDrafts returns a fresh vector, so its elements can be moved out here without
// emptying the controller's drafts. Section drafts are left out; importDraftsForChapter hands
// those out per chapter.
void PersonalVocabularyDraftModel::refresh() {
    std::vector<PersonalVocabularyImportDraft> drafts;
    for (PersonalVocabularyImportDraft& draft : m_controller->filteredImportDrafts()) {
        if (draft.isChapterDraft()) {
            drafts.push_back(std::move(draft));
        }
    }
    const auto sameIds = [&] {
        if (drafts.size() != m_drafts.size()) {
            return false;
        }
        for (size_t i = 0; i < drafts.size(); ++i) {
            if (drafts[i].id != m_drafts[i].id) {
                return false;
            }
        }
        return true;
    };
    // The same ids in the same order mean the rows stand for the same drafts, so their contents
    // are replaced in place and the delegates survive. Any added, removed or moved draft forces a
    // full reset instead.
    if (sameIds()) {
        m_drafts = std::move(drafts);
        if (!m_drafts.empty()) {
            Q_EMIT dataChanged(index(0), index(static_cast<int>(m_drafts.size()) - 1));
        }
        return;
    }
    beginResetModel();
    m_drafts = std::move(drafts);
    endResetModel();
}

// The controller.

PersonalVocabularyController::PersonalVocabularyController(QObject* parent)
    : PersonalVocabularyController({}, std::nullopt, parent) {
    // A page gets its router only after it was built: the account is known once it is.
    m_waitForRouter = true;
}

PersonalVocabularyController::PersonalVocabularyController(
    PersonalVocabularyEnvironment environment, std::optional<LoginUser> user, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)), m_user(std::move(user)) {
    // The environment has already been moved into the member, so the repository must be read from
    // m_environment and not from the parameter. The models below are children of the controller
    // and are destroyed with it.
    m_manager = std::make_shared<PersonalWordManager>(m_environment.repository);
    m_chapterModel = new PersonalVocabularyChapterModel(this);
    m_chapterDraftModel = new PersonalVocabularyDraftModel(this);
    fillDefaults();
    // The tag row's first label ("common.all") is an interface text.
    UiI18nState::onTextsChanged(this, [this] { emit changed(); });
}

// After dispose, the wrong words are handed to background release because destroying a very long
// list here would hold up the UI thread. The exchange leaves an empty list behind for the member's
// own destruction.
PersonalVocabularyController::~PersonalVocabularyController() {
    dispose();
    releaseInBackground(std::exchange(m_wrongWordEntries, {}));
}

// Fills only the services that the caller left unset, so a caller can supply any of them and keep
// the defaults for the rest.
void PersonalVocabularyController::fillDefaults() {
    if (!m_environment.drafts) {
        m_environment.drafts = PersonalVocabularyImportDraftStore::instance();
    }
    if (!m_environment.readWrongWordPayloads) {
        m_environment.readWrongWordPayloads = []() -> QCoro::Task<std::optional<Json>> {
            co_return co_await PracticeDataStorage::readCorpusStoredProjection<Json>(
                &extractWrongWordEntryPayloadsFromStoredPayload);
        };
    }
    if (!m_environment.openEditor) {
        // The guarded pointer is needed because the function can be copied and run after the
        // controller is gone. It is read only before the first co_await: captures live in the
        // lambda object and not in the coroutine frame, so they must not be relied on after a
        // suspension.
        m_environment.openEditor =
            [self = QPointer(this)](PersonalVocabularyEditorRequest request) -> QCoro::Task<bool> {
            PersonalVocabularyEditorPageRequest page;
            if (self) {
                page = self->editorPageRequest(std::move(request));
            }
            // Named: this compiler destroys a temporary operand of co_await twice.
            QCoro::Task<bool> opening = openPersonalVocabularyEditorPage(std::move(page));
            co_return co_await std::move(opening);
        };
    }
    if (!m_environment.fileService) {
        m_environment.fileService = [] { return std::make_unique<PersonalChapterFileService>(); };
    }
}

// Translates the page's own request into the editor's arguments. The draft, user and manager are
// moved out of the by-value request, so it must not be used again for those afterwards.
PersonalVocabularyEditorPageRequest PersonalVocabularyController::editorPageRequest(
    PersonalVocabularyEditorRequest request) {
    PersonalVocabularyEditorPageRequest page;
    page.pageId = request.pageId;
    page.openBatchAddOnStart = request.openBatchAddDialog;
    PersonalVocabularyEditorArguments& arguments = page.arguments;
    arguments.manager = std::move(request.manager);
    arguments.chapterIndex = request.chapterIndex;
    arguments.testIndex = request.testIndex;
    // A destination without a chapter takes a new chapter, one with a chapter new sections.
    if (request.destination && request.destinationChapterIndex) {
        arguments.sectionImportManager = request.destination;
        arguments.targetChapterIndex = request.destinationChapterIndex;
    } else if (request.destination) {
        arguments.chapterImportManager = request.destination;
    }
    arguments.importDraft = std::move(request.draft);
    arguments.user = std::move(request.user);
    // The editor may outlive this controller, so both callbacks hold a guarded pointer and also
    // test the disposed flag. A draft change reads the store again, while a vocabulary change only
    // republishes, because the manager's own signal already triggers the heavier refresh.
    QPointer<PersonalVocabularyController> self(this);
    arguments.onImportDraftsChanged = [self] {
        if (self && !self->m_isDisposed) {
            startDetached(self->loadImportDrafts());
        }
    };
    arguments.onVocabularyChanged = [self] {
        if (self && !self->m_isDisposed) {
            self->notifyListeners();
        }
    };
    return page;
}

// Moves the account subscription from the old router's session to the new one, so m_router must
// keep its old value until follow has been called. Setting the same router again returns early and
// leaves the existing subscription and callbacks alone.
void PersonalVocabularyController::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    // The shell's session: a change of account reaches the page as a new user.
    AuthSessionController* auth = AuthSessionController::follow(
        this, m_router ? m_router->authSession() : nullptr,
        router ? router->authSession() : nullptr,
        [this](const std::optional<LoginUser>& user) { didUpdateUser(user); });
    m_router = router;
    if (auth) {
        // Before init nothing has been loaded, so the user can simply be stored. Afterwards a
        // changed account has to pass through didUpdateUser, which also clears what belonged to
        // the previous one.
        if (!m_initialized) {
            m_user = auth->currentUser();
        }
        QPointer<AppRouter> navigation(m_router);
        QPointer<AuthSessionController> session(auth);
        setCallbacks(
            [navigation] {
                if (navigation) {
                    navigation->goToLoginForGuest();
                }
            },
            [session](const LoginUser& user) {
                if (session) {
                    session->updateUser(user);
                }
            });
    }
    Q_EMIT routerChanged();
    // The router and componentComplete can arrive in either order, and whichever comes second
    // starts the page. This stands after the user is stored so that the first loads run for the
    // right account.
    if (m_router && m_complete && !m_initialized) {
        init();
    }
}

void PersonalVocabularyController::setView(QQuickItem* view) {
    m_view = view;
    Q_EMIT routerChanged();
}

void PersonalVocabularyController::setCallbacks(
    std::function<void()> onLoginRequired, std::function<void(const LoginUser&)> onUserUpdated) {
    m_onLoginRequired = std::move(onLoginRequired);
    m_onUserUpdated = std::move(onUserUpdated);
}

// Takes effect once; the flag is set before anything starts, so a nested call cannot connect or
// load twice. The connections are kept so that dispose can cut them while the object itself lives
// on.
void PersonalVocabularyController::init() {
    if (m_initialized || m_isDisposed) {
        return;
    }
    m_initialized = true;
    m_connections.push_back(connect(m_manager.get(), &PersonalWordManager::changed, this,
                                    &PersonalVocabularyController::handleManagerChanged));
    m_connections.push_back(connect(&PracticeDataRevisions::instance(),
                                    &PracticeDataRevisions::replacementRevisionChanged, this,
                                    &PersonalVocabularyController::handleStoreChanged));
    m_connections.push_back(connect(&PersonalCorpusRevision::instance(),
                                    &RevisionCounter::valueChanged, this,
                                    &PersonalVocabularyController::handleStoreChanged));
    startDetached(DictationTypographyController::ensureLoaded());
    startDetached(loadCorpus());
    startDetached(loadImportDrafts());
}

void PersonalVocabularyController::componentComplete() {
    m_complete = true;
    if (!m_waitForRouter || m_router) {
        init();
    }
}

// May be called more than once, as the destructor calls it again. The flag is raised first because
// suspended coroutines test it when they resume and then leave without touching the page.
void PersonalVocabularyController::dispose() {
    if (m_isDisposed) {
        return;
    }
    m_isDisposed = true;
    for (const QMetaObject::Connection& connection : m_connections) {
        disconnect(connection);
    }
    m_connections.clear();
    m_chapterFileService.reset();
}

void PersonalVocabularyController::notifyListeners() {
    if (m_isDisposed) {
        return;
    }
    // The order matters to whoever listens: by the time changed is emitted, the revision is new
    // and both models match the controller's lists.
    ++m_revision;
    m_chapterModel->refresh();
    m_chapterDraftModel->refresh();
    Q_EMIT changed();
}

// An account change throws away everything loaded for the old account and loads again. The same
// account with newer details only replaces the stored user and republishes, so the list stays as
// it is.
void PersonalVocabularyController::didUpdateUser(std::optional<LoginUser> user) {
    const QString oldIdentity = m_user ? m_user->accountIdentity() : QString();
    const QString newIdentity = user ? user->accountIdentity() : QString();
    // The second test covers a guest against a user whose identity is an empty string. Both yield
    // the same text, yet one has a user and the other does not.
    if (oldIdentity != newIdentity || m_user.has_value() != user.has_value()) {
        m_user = std::move(user);
        m_manager->clearLoadedCorpus();
        setWrongWordEntries({});
        m_pendingWrongWordCount = 0;
        ++m_pendingCountGeneration;
        m_isLoaded = false;
        m_importDrafts.clear();
        // Raising the generation makes a filter pass that is still running drop its result.
        // Without it, the previous account's chapters could appear after the list was cleared. The
        // tag generation below is raised for the same reason.
        ++m_displayChaptersGeneration;
        m_displayChaptersReady = false;
        m_displayChapters.clear();
        ++m_displayTagsGeneration;
        m_displayTagLabels.clear();
        notifyListeners();
        startDetached(loadCorpus());
        startDetached(loadImportDrafts());
        return;
    }
    m_user = std::move(user);
    notifyListeners();
}

// Marks the page as loading but keeps the current chapters in place until the new ones arrive.
// Import drafts are not read again, as they come from their own store.
void PersonalVocabularyController::handleStoreChanged() {
    if (m_isDisposed) {
        return;
    }
    m_isLoaded = false;
    notifyListeners();
    startDetached(loadCorpus());
}

// The wrong-word count is scheduled at once because it does not touch the cards. The list refresh
// waits while a tag is being edited, and only a flag records that one is due.
void PersonalVocabularyController::handleManagerChanged() {
    if (m_isDisposed) {
        return;
    }
    schedulePendingWrongWordCountCalculation();
    if (m_tagEditing) {
        m_managerRefreshDeferred = true;
    } else {
        scheduleManagerRefresh();
    }
}

// Joins a burst of manager signals into one refresh: ten changes in the same event loop turn start
// a single timer. The timer uses this object as its context, so it does not fire after
// destruction.
void PersonalVocabularyController::scheduleManagerRefresh() {
    if (m_isDisposed || m_managerRefreshScheduled) {
        return;
    }
    m_managerRefreshScheduled = true;
    QTimer::singleShot(0, this, [this] { runManagerRefresh(); });
}

void PersonalVocabularyController::runManagerRefresh() {
    // Cleared before the work begins, so a change signalled during this run can schedule the next
    // one.
    m_managerRefreshScheduled = false;
    if (m_isDisposed) {
        return;
    }
    // Tag editing may have begun between the scheduling and this turn, so the test from
    // handleManagerChanged is repeated here.
    if (m_tagEditing) {
        m_managerRefreshDeferred = true;
        return;
    }
    // Must come before the display refresh, which copies the selected tags as it starts. A tag
    // that no longer exists would otherwise still filter the list.
    reconcileSelectedTags();
    const int count = chapterCount();
    // Keeps the selection inside the list. With three chapters, no selection becomes 0 and a
    // selection of 4 becomes 2; with none left, the selection is cleared.
    if (!m_selectedChapterIndex && count > 0) {
        m_selectedChapterIndex = 0;
    }
    if (m_selectedChapterIndex && *m_selectedChapterIndex >= count) {
        m_selectedChapterIndex = count > 0 ? std::optional<int>(count - 1) : std::nullopt;
    }
    startDetached(refreshDisplayChaptersInBackground());
    startDetached(refreshDisplayTagsInBackground());
    notifyListeners();
}

QCoro::Task<> PersonalVocabularyController::loadCorpus() {
    QPointer<PersonalVocabularyController> self(this);
    const int generation = ++m_corpusLoadGeneration;
    co_await m_manager->loadCorpus();
    // self is tested first because the other two conditions read members, which must not be
    // touched once the object is gone. The generation check lets only the latest of several
    // overlapping loads finish.
    if (!self || m_isDisposed || generation != m_corpusLoadGeneration) {
        co_return;
    }
    // Awaited, unlike the tags below, so the chapters have had their pass before the page is
    // marked as loaded. The wrong words are read last because the page can be shown without them.
    co_await refreshDisplayChaptersInBackground();
    if (!self || m_isDisposed || generation != m_corpusLoadGeneration) {
        co_return;
    }
    startDetached(refreshDisplayTagsInBackground());
    m_isLoaded = true;
    notifyListeners();
    startDetached(loadWrongWordEntries());
}

QCoro::Task<> PersonalVocabularyController::refreshDisplayChaptersInBackground() {
    if (m_isDisposed) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const int generation = ++m_displayChaptersGeneration;
    // The indexes computed below refer to this copy. The manager may add, remove or move chapters
    // while the coroutine is suspended, and its live list could then pair an index with a
    // different chapter.
    std::vector<PersonalChapter> snapshot = m_manager->chapters();
    Json tags = Json::array();
    for (const QString& tag : m_selectedTags) {
        tags.push_back(jsonFromString(normalizeTag(tag)));
    }
    const auto superseded = [&] {
        return !self || m_isDisposed || generation != m_displayChaptersGeneration;
    };
    Json indexes = Json::array();
    // Without a query or tags every chapter is shown, so no request is built and no worker is
    // used. With 600 chapters the loop pauses after indexes 255 and 511.
    if (m_searchQuery.isEmpty() && m_selectedTags.isEmpty()) {
        for (size_t index = 0; index < snapshot.size(); ++index) {
            indexes.push_back(static_cast<qint64>(index));
            if ((index + 1) % kIndexesPerTurn == 0) {
                co_await yieldToUiIdle();
                if (superseded()) {
                    co_return;
                }
            }
        }
    } else {
        // Only the names and tags cross to the worker, never the words.
        const QString query = m_searchQuery;
        Json chapters = Json::array();
        for (const PersonalChapter& chapter : snapshot) {
            // The check for an empty array is needed because 0 % 64 is 0, which would cause a
            // pause before any work was done.
            if (!chapters.empty() && chapters.size() % kChaptersPerTurn == 0) {
                co_await yieldToUiIdle();
                if (superseded()) {
                    co_return;
                }
            }
            Json chapterTags = Json::array();
            for (const QString& tag : chapter.tags) {
                chapterTags.push_back(jsonFromString(normalizeTag(tag)));
            }
            Json tests = Json::array();
            for (const PersonalTest& test : chapter.chapterData) {
                tests.push_back(jsonFromString(lowered(test.name)));
            }
            chapters.push_back(Json{{"name", jsonFromString(lowered(chapter.chapterName))},
                                    {"tags", std::move(chapterTags)},
                                    {"tests", std::move(tests)}});
        }
        Json request{{"chapters", std::move(chapters)},
                     {"query", jsonFromString(query)},
                     {"tags", std::move(tags)}};
        indexes = co_await runBackgroundTask(&filterChapterIndicesInBackground, std::move(request));
    }
    if (superseded()) {
        co_return;
    }
    std::vector<DisplayChapter> display;
    for (const Json& value : indexes) {
        const qint64 index = intFromPayload(value);
        // Each index comes once: the chapter is moved out of this turn's own copy.
        if (index >= 0 && index < static_cast<qint64>(snapshot.size())) {
            display.emplace_back(static_cast<int>(index),
                                 std::move(snapshot[static_cast<size_t>(index)]));
        }
    }
    // The old list holds whole chapters with their words, so it is released in the background
    // instead of being destroyed on the UI thread at this assignment.
    releaseInBackground(std::exchange(m_displayChapters, std::move(display)));
    m_displayChaptersReady = true;
    notifyListeners();
}

// Flattens the tags of all chapters and lets the worker remove repeats: chapters tagged A, B and A
// send A, B, A and get back A, B. It has its own generation, so a chapter refresh does not cancel
// a tag refresh or the reverse.
QCoro::Task<> PersonalVocabularyController::refreshDisplayTagsInBackground() {
    if (m_isDisposed) {
        co_return;
    }
    QPointer<PersonalVocabularyController> self(this);
    const int generation = ++m_displayTagsGeneration;
    Json tags = Json::array();
    // A copy of the tags alone: the chapters may change while the loop gives way, and their
    // words are not needed here.
    std::vector<QStringList> snapshot;
    snapshot.reserve(m_manager->chapters().size());
    for (const PersonalChapter& chapter : m_manager->chapters()) {
        snapshot.push_back(chapter.tags);
    }
    for (size_t index = 0; index < snapshot.size(); ++index) {
        if (index > 0 && index % kChaptersPerTurn == 0) {
            co_await yieldToUiIdle();
            if (!self || m_isDisposed || generation != m_displayTagsGeneration) {
                co_return;
            }
        }
        for (const QString& tag : snapshot[index]) {
            tags.push_back(jsonFromString(tag));
        }
    }
    const Json unique = co_await runBackgroundTask(&uniqueChapterTagsInBackground, std::move(tags));
    if (!self || m_isDisposed || generation != m_displayTagsGeneration) {
        co_return;
    }
    QStringList labels;
    for (const Json& tag : unique) {
        labels.append(jsonString(tag));
    }
    m_displayTagLabels = labels;
    notifyListeners();
}

QCoro::Task<> PersonalVocabularyController::loadImportDrafts() {
    QPointer<PersonalVocabularyController> self(this);
    const int generation = ++m_importDraftsGeneration;
    const QString identity = currentAccountIdentity();
    std::vector<PersonalVocabularyImportDraft> drafts =
        co_await m_environment.drafts->load(identity);
    // The generation catches a newer load, and the identity catches an account that changed while
    // the store was being read. Case and surrounding spaces are ignored in that comparison.
    if (!self || m_isDisposed || generation != m_importDraftsGeneration ||
        lowered(jsTrim(identity)) != lowered(jsTrim(currentAccountIdentity()))) {
        co_return;
    }
    m_importDrafts = std::move(drafts);
    notifyListeners();
}

// Gives way once before reading, so the freshly loaded chapters can be drawn first. There is no
// generation here; the account identity taken before the read decides whether the result may still
// be used.
QCoro::Task<> PersonalVocabularyController::loadWrongWordEntries() {
    QPointer<PersonalVocabularyController> self(this);
    co_await yieldToUiIdle();
    if (!self || m_isDisposed) {
        co_return;
    }
    const QString identity = currentAccountIdentity();
    std::optional<Json> payloads;
    try {
        payloads = co_await m_environment.readWrongWordPayloads();
    } catch (...) {
        // A failed read is treated as an empty result, so the page shows no pending words instead
        // of an error.
        payloads = Json::array();
    }
    if (!self || m_isDisposed) {
        co_return;
    }
    if (!payloads) {
        releaseInBackground(std::exchange(m_wrongWordEntries, {}));
        schedulePendingWrongWordCountCalculation();
        // Without a payload the count is zero whatever the vocabulary holds, so it is set now and
        // does not wait for the scheduled recount.
        m_pendingWrongWordCount = 0;
    } else {
        // A learner who got every word of forty books wrong has a hundred thousand of them.
        QCoro::Task<QList<WrongWordEntry>> reading =
            runBackgroundTask(&wrongWordEntriesOf, std::move(*payloads));
        QList<WrongWordEntry> entries = co_await std::move(reading);
        // Another account's words must not land on the page it moved to meanwhile.
        if (!self || m_isDisposed || currentAccountIdentity() != identity) {
            releaseInBackground(std::move(entries));
            co_return;
        }
        setWrongWordEntries(std::move(entries));
    }
    notifyListeners();
}

void PersonalVocabularyController::setWrongWordEntries(QList<WrongWordEntry> entries) {
    releaseInBackground(std::exchange(m_wrongWordEntries, std::move(entries)));
    schedulePendingWrongWordCountCalculation();
}

// Allows one counting pass at a time. A call during a pass only raises the generation, and the
// running pass sees at its end that it must start over. Any number of changes during a pass
// therefore leads to one further pass.
void PersonalVocabularyController::schedulePendingWrongWordCountCalculation() {
    if (m_isDisposed) {
        return;
    }
    ++m_pendingCountGeneration;
    if (!m_pendingCountRunning) {
        m_pendingCountRunning = true;
        startDetached(calculatePendingWrongWordCountWhenIdle());
    }
}

QCoro::Task<> PersonalVocabularyController::calculatePendingWrongWordCountWhenIdle() {
    QPointer<PersonalVocabularyController> self(this);
    // Taken before the first pause on purpose. A change during that pause then counts as newer and
    // causes a recount, even though the copies below may already include it.
    const int generation = m_pendingCountGeneration;
    co_await yieldToUiIdle();
    if (!self || m_isDisposed) {
        co_return;
    }
    // Copies: both may change while the loops give way; a change raises the generation, and the
    // count is made again. Of the chapters only the words' texts are read.
    QStringList texts;
    // This loop never gives way, so the manager's chapters cannot change while they are being
    // walked. The slower work of trimming and comparing runs on the copied texts, with pauses.
    for (const PersonalChapter& chapter : m_manager->chapters()) {
        for (const PersonalTest& test : chapter.chapterData) {
            for (const PersonalWord& word : test.wordsData) {
                texts.append(word.word);
            }
        }
    }
    // QList shares its data until one side is modified, so this copy is cheap and keeps its
    // contents when setWrongWordEntries replaces the member.
    const QList<WrongWordEntry> entries = m_wrongWordEntries;
    QSet<QString> vocabulary;
    int words = 0;
    for (const QString& text : std::as_const(texts)) {
        const QString key = lowered(jsTrim(text));
        if (!key.isEmpty()) {
            vocabulary.insert(key);
        }
        if (++words % kWordsPerTurn == 0) {
            co_await yieldToUiIdle();
            if (!self || m_isDisposed) {
                co_return;
            }
        }
    }
    // A set, so a word missed in several chapters counts once. If the vocabulary holds "apple" and
    // the wrong words are "Apple", "Pear" and "pear ", the count is 1.
    QSet<QString> pending;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        if (index > 0 && index % kWordsPerTurn == 0) {
            co_await yieldToUiIdle();
            if (!self || m_isDisposed) {
                co_return;
            }
        }
        const QString key = lowered(jsTrim(entries[index].word.word));
        if (!key.isEmpty() && !vocabulary.contains(key)) {
            pending.insert(key);
        }
    }
    // Must be cleared before the reschedule below, which starts a new pass only while no pass is
    // marked as running.
    m_pendingCountRunning = false;
    if (generation == m_pendingCountGeneration) {
        if (pending.size() != m_pendingWrongWordCount) {
            m_pendingWrongWordCount = static_cast<int>(pending.size());
            notifyListeners();
        }
    } else {
        schedulePendingWrongWordCountCalculation();
    }
}

// Tags and search.

int PersonalVocabularyController::searchColumnsFor(bool masterPane, double width) {
    // The narrow pane of a split layout stays at one column whatever its width. Elsewhere 649
    // gives one column and 650 gives two.
    constexpr double kTwoColumnWidth = 650;
    return !masterPane && width >= kTwoColumnWidth ? 2 : 1;
}

QString PersonalVocabularyController::normalizeTag(const QString& tag) {
    return jsToLowerCase(jsTrim(tag));
}

// Reads the manager directly and so is current at once, whereas m_displayTagLabels may still wait
// for its worker. The rule is the same as there: blanks are dropped and the first spelling wins.
QStringList PersonalVocabularyController::allChapterTags() const {
    QStringList out;
    QSet<QString> seen;
    for (const PersonalChapter& chapter : m_manager->chapters()) {
        for (const QString& tag : chapter.tags) {
            const QString trimmed = jsTrim(tag);
            if (!trimmed.isEmpty() && !seen.contains(jsToLowerCase(trimmed))) {
                seen.insert(jsToLowerCase(trimmed));
                out.append(trimmed);
            }
        }
    }
    return out;
}

// The label is all that the caller passes, so the entry is recognised by its text in the current
// interface language, ignoring case and surrounding spaces.
bool PersonalVocabularyController::isAllTagLabel(const QString& label) const {
    return normalizeTag(label) == normalizeTag(UiI18n::tr(QStringLiteral("common.all")));
}

QStringList PersonalVocabularyController::displayAvailableTagLabels() const {
    return QStringList{UiI18n::tr(QStringLiteral("common.all"))} + m_displayTagLabels;
}

// The "all" entry counts as selected exactly when no tag is chosen; it is never stored in
// m_selectedTags itself.
bool PersonalVocabularyController::isTagSelected(const QString& label) const {
    if (isAllTagLabel(label)) {
        return m_selectedTags.isEmpty();
    }
    const QString normalized = normalizeTag(label);
    return std::any_of(m_selectedTags.begin(), m_selectedTags.end(),
                       [&](const QString& tag) { return normalizeTag(tag) == normalized; });
}

// Choosing "all" clears the selection; any other label is added, or removed if it is already there
// in whatever spelling. The notification goes out without waiting for the filter, so the tag row
// can respond before the cards do.
void PersonalVocabularyController::toggleTag(const QString& label) {
    if (isAllTagLabel(label)) {
        m_selectedTags.clear();
    } else {
        QStringList copy = m_selectedTags;
        const QString normalized = normalizeTag(label);
        const auto found = std::find_if(copy.begin(), copy.end(), [&](const QString& tag) {
            return normalizeTag(tag) == normalized;
        });
        if (found != copy.end()) {
            copy.erase(found);
        } else {
            copy.append(label);
        }
        m_selectedTags = copy;
    }
    startDetached(refreshDisplayChaptersInBackground());
    notifyListeners();
}

// Returns the selected tags in the spelling and order the chapters use, which may differ from the
// label that was clicked.
QStringList PersonalVocabularyController::activeChapterTags() const {
    if (m_selectedTags.isEmpty()) {
        return {};
    }
    QStringList out;
    for (const QString& tag : allChapterTags()) {
        if (isTagSelected(tag)) {
            out.append(tag);
        }
    }
    return out;
}

// Drops selected tags that no chapter carries any longer. A chapter must match all selected tags,
// so one leftover tag would leave the list empty.
void PersonalVocabularyController::reconcileSelectedTags() {
    if (m_selectedTags.isEmpty()) {
        return;
    }
    QSet<QString> present;
    for (const PersonalChapter& chapter : m_manager->chapters()) {
        for (const QString& tag : chapter.tags) {
            present.insert(normalizeTag(tag));
        }
    }
    QStringList kept;
    for (const QString& tag : m_selectedTags) {
        if (present.contains(normalizeTag(tag))) {
            kept.append(tag);
        }
    }
    m_selectedTags = kept;
}

// Applies the worker's tag rule to a single chapter: every selected tag must be present, and an
// empty selection matches every chapter.
bool PersonalVocabularyController::chapterMatchesTag(const PersonalChapter& chapter) const {
    for (const QString& selected : m_selectedTags) {
        const QString normalized = normalizeTag(selected);
        if (std::none_of(chapter.tags.begin(), chapter.tags.end(),
                         [&](const QString& tag) { return normalizeTag(tag) == normalized; })) {
            return false;
        }
    }
    return true;
}

QColor PersonalVocabularyController::tagColor(const QString& tag) const {
    return bookTagStyleFor(tag).foreground;
}

void PersonalVocabularyController::setSearchQuery(const QString& text) {
    // The text is kept as typed for display, and a trimmed lowercase form is used for matching: "
    // Unit 3 " searches for "unit 3".
    m_searchText = text;
    m_searchQuery = jsToLowerCase(jsTrim(text));
    startDetached(refreshDisplayChaptersInBackground());
    notifyListeners();
}

// Drafts.

std::vector<PersonalVocabularyImportDraft> PersonalVocabularyController::filteredImportDrafts()
    const {
    // Drafts follow the search text alone; the selected tags do not narrow them. The query is
    // already trimmed and lowercase, so only the draft's names need lowering.
    if (m_searchQuery.isEmpty()) {
        return m_importDrafts;
    }
    std::vector<PersonalVocabularyImportDraft> out;
    for (const PersonalVocabularyImportDraft& draft : m_importDrafts) {
        if (lowered(draft.chapterName).contains(m_searchQuery) ||
            lowered(draft.sectionName).contains(m_searchQuery) ||
            lowered(draft.targetChapterName).contains(m_searchQuery)) {
            out.push_back(draft);
        }
    }
    return out;
}

std::optional<int> PersonalVocabularyController::resolveImportDraftTargetChapter(
    const PersonalVocabularyImportDraft& draft) const {
    if (draft.isChapterDraft()) {
        return std::nullopt;
    }
    const auto& chapters = m_manager->chapters();
    const int count = static_cast<int>(chapters.size());
    // Three attempts in order of certainty: the stored index if the name there still fits, then
    // the name anywhere, then the stored index alone. If "Verbs" was stored at 2 and has moved to
    // 0, the name finds 0. If it was renamed but still stands at 2, the last attempt returns 2.
    // Among chapters with equal names, the stored index wins over the first match.
    const std::optional<int> stored = draft.targetChapterIndex;
    if (stored && *stored >= 0 && *stored < count &&
        chapters[static_cast<size_t>(*stored)].chapterName == draft.targetChapterName) {
        return stored;
    }
    const QString name = jsTrim(draft.targetChapterName);
    if (!name.isEmpty()) {
        for (int index = 0; index < count; ++index) {
            if (chapters[static_cast<size_t>(index)].chapterName == name) {
                return index;
            }
        }
    }
    if (stored && *stored >= 0 && *stored < count) {
        return stored;
    }
    return std::nullopt;
}

std::vector<PersonalVocabularyImportDraft> PersonalVocabularyController::importDraftsForChapter(
    int chapterIndex) const {
    std::vector<PersonalVocabularyImportDraft> out;
    for (const PersonalVocabularyImportDraft& draft : filteredImportDrafts()) {
        // A draft whose target cannot be resolved gives an empty optional, which is never equal to
        // a chapter index, so it appears under no chapter.
        if (!draft.isChapterDraft() && resolveImportDraftTargetChapter(draft) == chapterIndex) {
            out.push_back(draft);
        }
    }
    return out;
}

// Selection and order.

const PersonalChapter* PersonalVocabularyController::selectedChapter() const {
    // Returns null for a missing or outdated index, which is why openChapter can store its
    // argument unchecked. The pointer refers into the manager's list and must not be kept across a
    // change to the chapters.
    if (!m_selectedChapterIndex || *m_selectedChapterIndex < 0 ||
        *m_selectedChapterIndex >= chapterCount()) {
        return nullptr;
    }
    return &m_manager->chapters()[static_cast<size_t>(*m_selectedChapterIndex)];
}

void PersonalVocabularyController::openChapter(int chapterIndex) {
    m_selectedChapterIndex = chapterIndex;
    notifyListeners();
}

// An index shifts when chapters move, but the identity stays with its chapter, so this finds a
// chapter again after a reorder. It returns -1 when the chapter is gone.
int PersonalVocabularyController::chapterIndexByIdentity(int identity) const {
    const auto& chapters = m_manager->chapters();
    for (size_t index = 0; index < chapters.size(); ++index) {
        if (chapters[index].screenIdentity() == identity) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int PersonalVocabularyController::sectionIndexByIdentity(int chapterIndex, int identity) const {
    if (chapterIndex < 0 || chapterIndex >= chapterCount()) {
        return -1;
    }
    const auto& tests = m_manager->chapters()[static_cast<size_t>(chapterIndex)].chapterData;
    for (size_t index = 0; index < tests.size(); ++index) {
        if (tests[index].screenIdentity() == identity) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

void PersonalVocabularyController::reorderChapters(int fromPosition, int toPosition) {
    if (!ensureLogin()) {
        return;
    }
    const PersonalChapter* selected = selectedChapter();
    // The identity is copied before the reorder because the pointer may refer to a different
    // chapter afterwards. Zero stands for no selection.
    const int selectedIdentity = selected ? selected->screenIdentity() : 0;
    const int shown = static_cast<int>(m_displayChapters.size());
    // Positions come from the visible list, while the manager needs indexes in the full one. If a
    // filter shows chapters 1, 4 and 6, a drag from position 0 to 2 becomes a move from 1 to 6.
    // Before the display list is ready, a position is taken as the index itself.
    auto chapterAt = [&](int position) {
        if (m_displayChaptersReady && position >= 0 && position < shown) {
            return m_displayChapters[static_cast<size_t>(position)].first;
        }
        return position;
    };
    const int from = chapterAt(fromPosition);
    int to = chapterAt(toPosition);
    // A drop behind the last visible card has no chapter to map to, so it goes to the end of the
    // whole list, past any chapters the filter hides.
    if (m_displayChaptersReady && toPosition == shown) {
        to = chapterCount();
    }
    startDetached(m_manager->reorderChapter(from, to));
    if (selectedIdentity != 0) {
        const int index = chapterIndexByIdentity(selectedIdentity);
        m_selectedChapterIndex = index >= 0 ? std::optional<int>(index) : std::nullopt;
    }
    refreshDisplayChaptersAfterReorder();
    ++m_chapterReorderRevision;
    notifyListeners();
}

// Rebuilds the visible list at once from the chapters already shown, in the manager's order and
// with new indexes. A move changes neither names nor tags, so nothing has to be filtered again,
// and the cards need not wait for a background pass.
void PersonalVocabularyController::refreshDisplayChaptersAfterReorder() {
    if (!m_displayChaptersReady) {
        return;
    }
    QSet<int> shown;
    for (const DisplayChapter& entry : m_displayChapters) {
        shown.insert(entry.second.screenIdentity());
    }
    std::vector<DisplayChapter> display;
    const auto& chapters = m_manager->chapters();
    for (size_t index = 0; index < chapters.size(); ++index) {
        if (shown.contains(chapters[index].screenIdentity())) {
            display.emplace_back(static_cast<int>(index), chapters[index]);
        }
    }
    m_displayChapters = std::move(display);
}

void PersonalVocabularyController::scheduleTestReorder(int chapterIndex, int fromIndex,
                                                       int toIndex) {
    if (!ensureLogin()) {
        return;
    }
    startDetached(m_manager->reorderTest(chapterIndex, fromIndex, toIndex));
    // The revision is raised for each accepted request, without waiting for the manager's task to
    // finish.
    ++m_sectionReorderRevision;
    notifyListeners();
}

// A new drag forgets any earlier handled drop, so a notice that never arrived cannot swallow a
// later, unrelated one.
void PersonalVocabularyController::chapterDragStarted(int position) {
    m_chapterDragStartIndex = position;
    m_chapterDropHandled = false;
}

void PersonalVocabularyController::chapterDragEnded(int position) {
    // The start is cleared as it is read, so a second end event for the same drag does nothing. An
    // end without a start is ignored as well.
    const std::optional<int> start = std::exchange(m_chapterDragStartIndex, std::nullopt);
    if (start) {
        m_chapterDropHandled = true;
        reorderChapters(*start, position);
    }
}

double PersonalVocabularyController::chapterDragScrollStep(double cardTop, double cardBottom,
                                                           double viewTop,
                                                           double viewBottom) const {
    return personalVocabularyDragScrollStep(cardTop, cardBottom, viewTop, viewBottom);
}

// The same move can be reported both by the drag handlers and by this notice, and it must be
// carried out once. During a drag the notice is ignored, and the first one after a drop only
// clears the flag. A drag from 2 to 5 thus reorders in chapterDragEnded alone, while a notice
// without a drag reorders here.
void PersonalVocabularyController::chapterReorderNotice(int fromPosition, int toPosition) {
    if (m_chapterDragStartIndex) {
        return;
    }
    if (m_chapterDropHandled) {
        m_chapterDropHandled = false;
        return;
    }
    reorderChapters(fromPosition, toPosition);
}

// A guest has an empty identity, so the draft and wrong-word loads can compare accounts before and
// after a wait without treating guests separately.
QString PersonalVocabularyController::currentAccountIdentity() const {
    return m_user ? m_user->accountIdentity() : QString();
}

}  // namespace corvanta
