/*
 * Backs one vocabulary editor page: it builds a controller once both the route key and the page
 * item are known, then sits between that controller and the QML views. Reads go to the controller
 * on demand and are turned into plain maps and numbers, apart from the list of matching row
 * indexes, which is rebuilt on each controller notification before the views are told to redraw.
 * Actions go the other way, with asynchronous ones started as detached coroutines. The controller
 * reaches dialogs, popups and page closing through callbacks that hold a guarded pointer to this
 * object, so they do nothing once it is gone. Closing happens once and is remembered, which also
 * stops late work from touching the page.
 */
#include "personal_vocabulary_editor_page_state.h"

#include "l10n/uii18n.h"
#include "pages/personal_vocabulary/batch_import/batch_vocabulary_import_view_state.h"
#include "router/app_route_observer.h"
#include "router/app_router.h"
#include "services/auth/auth_session_controller.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/after_next_frame.h"
#include "widgets/app_dialogs.h"
#include "widgets/qml_object_creation.h"

#include "app_anchored_popup_menu_controller.h"
#include "p_text_controller.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace corvanta {

namespace {

// One QML host supplies the components of both dialogs built here; the property names given to
// showEditorDialog pick the rename pair or the exit pair.
const QUrl kDialogHost(QStringLiteral(
    "qrc:/Corvanta/PersonalVocabularyEditor/PersonalVocabularyEditorDialogHost.qml"));

// Linear search that returns a copy, or empty for an unknown id. Callers treat empty as "do
// nothing" or fall back to a value they already hold, so an id coming from QML needs no check
// beforehand.
std::optional<VocabularyLanguage> languageWithId(const QString& id) {
    for (const VocabularyLanguage& language : vocabularyLanguages()) {
        if (language.id() == id) {
            return language;
        }
    }
    return std::nullopt;
}

// Matches on the name, not the label, because labels change with the interface language. A name is
// looked up within one language, so a voice of another language gives empty unless the names
// coincide.
std::optional<VocabularySpeaker> speakerNamed(const VocabularyLanguage& language,
                                              const QString& name) {
    for (const VocabularySpeaker& speaker : language.speakers()) {
        if (speaker.name() == name) {
            return speaker;
        }
    }
    return std::nullopt;
}

// Shows a dialog whose content and buttons come from properties of the QML host, and yields what
// the dialog returned. An invalid QVariant also comes back when there is no view or the host can't
// be created, so callers see that case as a dialog without an answer. The arguments are taken by
// value because the coroutine outlives the call; the two names are bare pointers and must
// therefore be string literals.
QCoro::Task<QVariant> showEditorDialog(QPointer<QQuickItem> view, QVariantMap properties,
                                       const char* content, const char* actions, QString title) {
    // Owned by the coroutine frame, so the host lives until the dialog has been answered. The
    // properties are set at creation, which lets the content read them from the start.
    std::unique_ptr<QObject> host =
        view ? createQmlObjectFor(view, kDialogHost, properties) : nullptr;
    if (!host) {
        co_return QVariant();
    }
    AppDialogOptions options;
    options.title = UiI18n::tr(title);
    // Looked up by name at run time: a property renamed in the QML host still compiles here but
    // yields a null component.
    options.content = host->property(content).value<QQmlComponent*>();
    options.actions = host->property(actions).value<QQmlComponent*>();
    QQuickWindow* window = view ? view->window() : nullptr;
    // Named: this compiler destroys a temporary operand of co_await twice.
    QCoro::Task<QVariant> shown = showAppDialog(view, options);
    QCoro::Task<QVariant> dismissed = awaitAppDialog(std::move(shown), window);
    co_return co_await std::move(dismissed);
}

}  // namespace

// The search field and the popups are children of this object and exist before the editor
// controller does. Their properties are declared CONSTANT, so QML may read them once, early, and
// they must not be replaced later.
PersonalVocabularyEditorPageState::PersonalVocabularyEditorPageState(QObject* parent)
    : QObject(parent),
      m_wordSearch(new tessera::PTextController(this)),
      m_split(new tessera::AppAnchoredPopupMenuController(this)),
      m_wordCreation(new tessera::AppAnchoredPopupMenuController(this)),
      m_addWord(new tessera::AppAnchoredPopupMenuController(this)),
      m_audioPopup(new tessera::AppAnchoredPopupMenuController(this)) {}

PersonalVocabularyEditorPageState::~PersonalVocabularyEditorPageState() {
    // Zero means that build() never got as far as registering a listener.
    if (m_navigationListener != 0) {
        appRouteObserver().removeNavigationListener(m_navigationListener);
    }
    if (m_controller) {
        // Disconnecting comes first, so signals raised while cancelling or disposing can't run
        // handlers on an object that is being destroyed. Running work is cancelled before
        // disposal, and the controller itself is freed after this body, when the members are
        // destroyed.
        disconnect(m_controller.get(), nullptr, this, nullptr);
        m_controller->cancelPageOperations();
        m_controller->dispose();
    }
}

// May come before or after setView(); whichever supplies the last missing piece makes build() go
// through. Once the controller exists a new key does not load another request, but closePage()
// would pop the page under the new key.
void PersonalVocabularyEditorPageState::setPageKey(const QString& key) {
    if (m_pageKey == key) {
        return;
    }
    m_pageKey = key;
    build();
}

void PersonalVocabularyEditorPageState::setView(QQuickItem* view) {
    if (m_view == view) {
        return;
    }
    // Held as a QPointer, so it turns null by itself if the page item is destroyed first. The
    // controller gets the new item directly, since build() returns early once it exists.
    m_view = view;
    if (m_controller) {
        m_controller->setView(view);
    }
    build();
}

void PersonalVocabularyEditorPageState::setWindowWidth(double width) {
    if (qFuzzyCompare(m_windowWidth, width)) {
        return;
    }
    // Taken before the width changes, to detect a crossing of the 600 limit. Going from 1280 to
    // 700 announces just the width; going from 700 to 500 also refreshes the content, because
    // bodyInput() depends on whether the window is wide and mainContent is notified through
    // changed().
    const bool wasNarrow = isNarrow();
    m_windowWidth = width;
    Q_EMIT windowWidthChanged();
    if (wasNarrow != isNarrow() && m_controller) {
        handleControllerChanged();
    }
}

// Runs to the end at most once. The order matters: the view and both environments are in place
// before init(), the signals are connected before init() so its notifications are not lost, and
// the visible rows are computed before readyChanged() lets the views read them.
void PersonalVocabularyEditorPageState::build() {
    if (m_controller || m_pageKey.isEmpty() || !m_view) {
        return;
    }
    const auto request = PersonalVocabularyEditorPageRequests::instance().take(m_pageKey);
    // Without a request the page stays not ready, and requestExit() and popInvoked() close it
    // directly. A later change of key or view tries again.
    if (!request) {
        return;
    }
    m_controller = std::make_unique<PersonalVocabularyEditorController>(request->arguments);
    PersonalVocabularyEditorController* controller = m_controller.get();
    controller->setView(m_view);
    // The callbacks below are stored in the controller or in app-wide objects and may run late, so
    // they capture this guarded pointer instead of a raw one.
    QPointer<PersonalVocabularyEditorPageState> self(this);

    PersonalVocabularyEditorImportEnvironment imports;
    // Over the editor's page: a dialog on a wide window, its own page on a narrow one.
    imports.batchImport = [self](QString chapterName, bool addsToExistingChapter,
                                 PersonalVocabularyEditorImportEnvironment::BatchSubmit submit)
        -> QCoro::Task<bool> {
        // The view is read at the time of the call, so an item set after build() is used. With no
        // page or item left, the import counts as not done.
        QQuickItem* context = self ? self->m_view.data() : nullptr;
        if (!context) {
            co_return false;
        }
        // Named: this compiler destroys a temporary operand of co_await twice.
        QCoro::Task<bool> shown = showBatchVocabularyImport(
            context, std::move(chapterName), addsToExistingChapter, std::move(submit));
        // Nothing after the wait uses self: a lambda's captures live in the closure, not in the
        // coroutine frame, and the closure may be gone by then. The callbacks below keep to the
        // same rule.
        co_return co_await std::move(shown);
    };
    imports.renameSection = [self](QString currentName) -> QCoro::Task<std::optional<QString>> {
        if (!self) {
            co_return std::nullopt;
        }
        QVariantMap properties{{QStringLiteral("initialValue"), currentName}};
        QCoro::Task<QVariant> dialog =
            showEditorDialog(self->m_view, properties, "nameContent", "nameActions",
                             QStringLiteral("personalVocabulary.rename.section"));
        const QVariant result = co_await std::move(dialog);
        // A dismissed dialog gives an invalid value, whose text is empty, so dismissing and
        // entering only blanks both end as "no new name". " Unit 2 " becomes "Unit 2".
        const QString name = jsTrim(result.toString());
        co_return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    };
    imports.openSplitPopup = [self] {
        if (self) {
            self->m_split->open();
        }
    };
    imports.closePage = [self](bool saved) {
        if (self) {
            self->closePage(saved);
        }
    };
    // Turns false as soon as closing starts, although the object may live on while the page is
    // being removed.
    imports.isMounted = [self] { return self && !self->m_closed; };
    controller->setImportEnvironment(std::move(imports));

    PersonalVocabularyEditorPersistenceEnvironment persistence;
    persistence.exitChoice = [self](QString title,
                                    QString message) -> QCoro::Task<std::optional<bool>> {
        if (!self) {
            co_return std::nullopt;
        }
        QVariantMap properties{{QStringLiteral("message"), message}};
        QCoro::Task<QVariant> dialog =
            showEditorDialog(self->m_view, properties, "exitContent", "exitActions", title);
        const QVariant result = co_await std::move(dialog);
        // Three outcomes are kept apart: true, false and no choice. Calling toBool() on a
        // dismissed dialog's invalid value would give false and pass for a real answer.
        if (result.typeId() != QMetaType::Bool) {
            co_return std::nullopt;
        }
        co_return result.toBool();
    };
    // Opens the same popup as openAudioGeneration(), but without that method's checks, which are
    // left to the controller.
    persistence.openAudioPopup = [self] {
        if (self) {
            self->m_audioPopup->open();
        }
    };
    controller->setPersistenceEnvironment(std::move(persistence));

    connect(controller, &PersonalVocabularyEditorController::changed, this,
            &PersonalVocabularyEditorPageState::handleControllerChanged);
    connect(controller, &PersonalVocabularyEditorController::unsavedChangesChanged, this,
            &PersonalVocabularyEditorPageState::unsavedChangesChanged);
    connect(controller, &PersonalVocabularyEditorController::focusRowRequested, this,
            &PersonalVocabularyEditorPageState::focusRowRequested);
    controller->init();
    // Leaving, or opening another page, stops translations, speech and playback.
    m_navigationListener = appRouteObserver().addNavigationListener([self] {
        if (self && self->m_controller) {
            self->m_controller->cancelPageOperations();
        }
    });
    connectSession(AppRouter::current());
    // Fills the visible rows and syncs the search field once by hand, so the first reads after
    // readyChanged() don't depend on init() having raised a notification.
    handleControllerChanged();
    Q_EMIT readyChanged();
    if (request->openBatchAddOnStart) {
        // Put off by a frame so the dialog does not open in the middle of setting up the page. By
        // then the page may have been closed or destroyed, hence the checks inside.
        afterNextFrame(this, m_view ? m_view->window() : nullptr, [self] {
            if (self && self->m_controller && !self->m_closed) {
                startDetached(self->m_controller->showBatchAddDialog());
            }
        });
    }
}

void PersonalVocabularyEditorPageState::connectSession(AppRouter* router) {
    // With no router or session the page still works; it just doesn't follow account changes.
    // Using this object as the connection's context ends the connection when it is destroyed.
    AuthSessionController* session = router ? router->authSession() : nullptr;
    if (!session) {
        return;
    }
    // A new signed-in learner reaches the controller; an unassigned draft takes the account.
    connect(session, &AuthSessionController::changed, this, [this, session] {
        if (!m_controller) {
            return;
        }
        // After a sign-out there is no user, and both calls below receive an empty value.
        const std::optional<LoginUser> user = session->currentUser();
        m_controller->setUser(user);
        m_controller->updateImportDraftAccountIdentity(
            user ? std::optional<QString>(user->accountIdentity()) : std::nullopt);
    });
}

// Single refresh point for controller notifications, a crossing of the narrow limit and the end of
// build(). The list and the search field are brought up to date before changed() is raised, since
// views read them back from within that signal.
void PersonalVocabularyEditorPageState::handleControllerChanged() {
    m_visible.clear();
    if (m_controller) {
        // Covers a query that was emptied by the controller itself: the text field would otherwise
        // keep showing the old search. A query that is not empty is not copied into the field.
        if (m_controller->wordSearchQuery().isEmpty() && !m_wordSearch->text().isEmpty()) {
            m_wordSearch->clear();
        }
        // While the section list shows, the matching rows are not computed.
        if (m_controller->importSections().empty() || !m_controller->wordSearchQuery().isEmpty()) {
            for (const auto& [index, word] : m_controller->visibleWords()) {
                // Keeps the index into the full word list, not the word. For matches at rows 2 and
                // 5 the list is {2, 5}, and row() later reads the current data through those
                // indexes.
                m_visible.push_back(index);
            }
        }
    }
    ++m_revision;
    Q_EMIT changed();
}

// A second call is ignored, so the signal and the pop happen once.
void PersonalVocabularyEditorPageState::closePage(bool saved) {
    if (m_closed) {
        return;
    }
    // Set before the signal, so a handler that ends up here again returns at once.
    m_closed = true;
    Q_EMIT closeRequested(saved);
    if (AppRouter* router = AppRouter::current(); router && !m_pageKey.isEmpty()) {
        // The route's result is true after a save and an invalid value otherwise, so whoever
        // opened the page can tell the two apart.
        router->popPage(m_pageKey, saved ? QVariant(true) : QVariant());
    }
}

// Gathers the facts from which the view rules choose the main content and the table header, so
// both decisions rest on the same snapshot. While sections show without a query, visibleCount is 0
// even though rows exist; hasImportSections has to be weighed along with it.
PersonalVocabularyEditorBodyInput PersonalVocabularyEditorPageState::bodyInput() const {
    PersonalVocabularyEditorBodyInput input;
    if (!m_controller) {
        return input;
    }
    input.rowCount = static_cast<int>(m_controller->words().size());
    input.chapterImportMode = m_controller->isChapterImportMode();
    input.hasImportSections = !m_controller->importSections().empty();
    input.searching = !m_controller->wordSearchQuery().isEmpty();
    input.visibleCount = visibleCount();
    input.wideWindow = !isNarrow();
    return input;
}

bool PersonalVocabularyEditorPageState::hasUnsavedChanges() const {
    return m_controller && m_controller->hasUnsavedChanges();
}

bool PersonalVocabularyEditorPageState::isGeneratingAllAudio() const {
    return m_controller && m_controller->isGeneratingAllAudio();
}

bool PersonalVocabularyEditorPageState::isExitPromptOpen() const {
    return m_controller && m_controller->isExitPromptOpen();
}

bool PersonalVocabularyEditorPageState::isChapterImportMode() const {
    return m_controller && m_controller->isChapterImportMode();
}

bool PersonalVocabularyEditorPageState::isSectionImportMode() const {
    return m_controller && m_controller->isSectionImportMode();
}

QString PersonalVocabularyEditorPageState::titleText() const {
    if (!m_controller) {
        return {};
    }
    return m_controller->isChapterImportMode() ? m_controller->importChapterName()
                                               : m_controller->currentSectionName();
}

// Returns a text key, not translated text. Without a controller it is the rename key, because
// section import mode then reads as false.
QString PersonalVocabularyEditorPageState::titleActionLabel() const {
    return isSectionImportMode() ? QStringLiteral("common.introduction.small.words")
                                 : QStringLiteral("common.rename.chapter");
}

QString PersonalVocabularyEditorPageState::wordSearchQuery() const {
    return m_controller ? m_controller->wordSearchQuery() : QString();
}

int PersonalVocabularyEditorPageState::rowCount() const {
    return m_controller ? static_cast<int>(m_controller->words().size()) : 0;
}

int PersonalVocabularyEditorPageState::mainContent() const {
    return static_cast<int>(personalVocabularyEditorMainContent(bodyInput()));
}

bool PersonalVocabularyEditorPageState::showsTableHeader() const {
    return personalVocabularyEditorShowsTableHeader(bodyInput());
}

qint64 PersonalVocabularyEditorPageState::audioGenerationCompleted() const {
    return m_controller ? m_controller->audioGenerationCompleted() : 0;
}

qint64 PersonalVocabularyEditorPageState::audioGenerationTotal() const {
    return m_controller ? m_controller->audioGenerationTotal() : 0;
}

qint64 PersonalVocabularyEditorPageState::audioProgressDone() const {
    return personalVocabularyEditorProgressDone(audioGenerationCompleted(), audioGenerationTotal());
}

int PersonalVocabularyEditorPageState::audioPercent() const {
    return personalVocabularyEditorAudioPercent(audioGenerationCompleted(), audioGenerationTotal());
}

QString PersonalVocabularyEditorPageState::languageId() const {
    return m_controller ? m_controller->language().id() : QString();
}

QString PersonalVocabularyEditorPageState::languageLabel() const {
    // From a fresh table: labels follow the interface language.
    const auto language =
        m_controller ? languageWithId(m_controller->language().id()) : std::nullopt;
    return language ? language->label() : QString();
}

QString PersonalVocabularyEditorPageState::speakerSummary() const {
    return m_controller ? m_controller->speakerSummary() : QString();
}

QString PersonalVocabularyEditorPageState::sectionSizeText() const {
    return m_controller ? m_controller->sectionSizeText() : QString();
}

void PersonalVocabularyEditorPageState::setSectionSizeText(const QString& text) {
    if (!m_controller) {
        return;
    }
    // Digits only, typed or pasted.
    QString digits;
    // Compared with ASCII '0' to '9' on purpose: QChar::isDigit() would also let through digits of
    // other scripts. "1a2" becomes "12", and "abc" becomes empty.
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        }
    }
    // Stops the loop between field and property: writing back the same digits neither notifies nor
    // marks the page as changed.
    if (digits == m_controller->sectionSizeText()) {
        return;
    }
    m_controller->setSectionSizeText(digits);
    // Editing the size alone is a change: during imports it schedules the draft too.
    m_controller->markUnsavedChanges();
}

int PersonalVocabularyEditorPageState::importSectionCount() const {
    return m_controller ? static_cast<int>(m_controller->importSections().size()) : 0;
}

// Translates a list position into a row index. With rows 2 and 5 visible, position 1 gives 5 and
// position 2 gives -1, which row() answers with an empty map.
int PersonalVocabularyEditorPageState::visibleIndexAt(int position) const {
    if (position < 0 || position >= visibleCount()) {
        return -1;
    }
    return m_visible[static_cast<size_t>(position)];
}

QVariantMap PersonalVocabularyEditorPageState::row(int index) {
    // Words and row ids are parallel lists, so both lengths are checked before either is indexed.
    if (!m_controller || index < 0 || index >= rowCount() ||
        index >= static_cast<int>(m_controller->rowIds().size())) {
        return {};
    }
    const PersonalWord& word = m_controller->words()[static_cast<size_t>(index)];
    const qint64 rowId = m_controller->rowIds()[static_cast<size_t>(index)];
    const VocabularySpeaker speaker = m_controller->speakerForRow(index);
    const auto language = languageWithId(m_controller->language().id());
    // The label is taken from a freshly built table so it follows the interface language; the
    // speaker's own label is the fallback when the name isn't found there.
    const auto shown = language ? speakerNamed(*language, speaker.name()) : std::nullopt;
    return {
        {QStringLiteral("index"), index},
        {QStringLiteral("rowId"), rowId},
        {QStringLiteral("word"), word.word},
        {QStringLiteral("trans"), word.trans},
        {QStringLiteral("phonetic"), word.phonetic},
        {QStringLiteral("hasWord"), !jsTrim(word.word).isEmpty()},
        {QStringLiteral("hasAudio"), !jsTrim(word.audioSrc).isEmpty()},
        {QStringLiteral("translating"), m_controller->translatingRowIds().count(rowId) > 0},
        {QStringLiteral("generating"), m_controller->generatingAudioRowIds().count(rowId) > 0},
        {QStringLiteral("playing"), m_controller->playingRowId() == rowId},
        {QStringLiteral("speakerName"), speaker.name()},
        {QStringLiteral("speakerLabel"), shown ? shown->label() : speaker.label()},
    };
}

// Shared by the three field accessors, which differ in the controller method that supplies the
// text controller and in the word field used as its text. The row is found by id, because an index
// shifts when rows are added or removed; the index found here is used at once and not kept.
// Returns null when the row no longer exists.
tessera::PTextController* PersonalVocabularyEditorPageState::rowTextController(
    qint64 rowId, RowTextController made, QString PersonalWord::*field) {
    const std::optional<int> index =
        m_controller ? m_controller->indexForRowId(rowId) : std::nullopt;
    if (!index) {
        return nullptr;
    }
    tessera::PTextController* text = (m_controller.get()->*made)(
        rowId, m_controller->words()[static_cast<size_t>(*index)].*field);
    // The controller owns it: handed to QML without a parent, the collector would take it.
    QQmlEngine::setObjectOwnership(text, QQmlEngine::CppOwnership);
    return text;
}

tessera::PTextController* PersonalVocabularyEditorPageState::wordTextController(qint64 rowId) {
    return rowTextController(rowId, &PersonalVocabularyEditorController::wordTextControllerForRow,
                             &PersonalWord::word);
}

tessera::PTextController* PersonalVocabularyEditorPageState::translationTextController(
    qint64 rowId) {
    return rowTextController(rowId,
                             &PersonalVocabularyEditorController::translationTextControllerForRow,
                             &PersonalWord::trans);
}

tessera::PTextController* PersonalVocabularyEditorPageState::phoneticTextController(qint64 rowId) {
    return rowTextController(rowId,
                             &PersonalVocabularyEditorController::phoneticTextControllerForRow,
                             &PersonalWord::phonetic);
}

QVariantList PersonalVocabularyEditorPageState::languages() const {
    QVariantList out;
    for (const VocabularyLanguage& language : vocabularyLanguages()) {
        out.append(QVariantMap{{QStringLiteral("id"), language.id()},
                               {QStringLiteral("label"), language.label()}});
    }
    return out;
}

// Rounds up, so an odd count leaves the last cell of the second column empty: 5 languages make (5
// + 1) / 2 = 3 rows.
int PersonalVocabularyEditorPageState::languageGridRows() const {
    return (static_cast<int>(vocabularyLanguages().size()) + 1) / 2;
}

QVariantList PersonalVocabularyEditorPageState::languageColumn(int column) const {
    const QVariantList all = languages();
    QVariantList out;
    // Steps by two from the column's own number. With 5 languages column 0 takes positions 0, 2
    // and 4, and column 1 takes 1 and 3.
    for (int i = column; i < all.size() && out.size() < languageGridRows(); i += 2) {
        out.append(all[i]);
    }
    return out;
}

QVariantList PersonalVocabularyEditorPageState::speakers() const {
    QVariantList out;
    if (!m_controller) {
        return out;
    }
    const auto language = languageWithId(m_controller->language().id());
    // Falls back to the controller's own language when its id isn't in the table, so the list
    // still has that language's voices.
    for (const VocabularySpeaker& speaker :
         language ? language->speakers() : m_controller->language().speakers()) {
        out.append(QVariantMap{
            {QStringLiteral("name"), speaker.name()},
            {QStringLiteral("label"), speaker.label()},
            {QStringLiteral("selected"), m_controller->selectedSpeakers().contains(speaker)}});
    }
    return out;
}

QVariantMap PersonalVocabularyEditorPageState::importSection(int index) const {
    if (!m_controller || index < 0 || index >= importSectionCount()) {
        return {};
    }
    const BatchImportSectionDraft& section =
        m_controller->importSections()[static_cast<size_t>(index)];
    const int total = static_cast<int>(section.wordIndexes.size());
    int withAudio = 0;
    for (int row : section.wordIndexes) {
        // Indexes outside the word list count towards the total but not towards the rows with
        // audio. With 4 rows and indexes {0, 1, 9}, where rows 0 and 1 have audio, the result is 3
        // words, 2 with audio.
        if (row >= 0 && row < rowCount() &&
            !jsTrim(m_controller->words()[static_cast<size_t>(row)].audioSrc).isEmpty()) {
            ++withAudio;
        }
    }
    return {
        {QStringLiteral("name"), section.name},
        {QStringLiteral("totalWords"), total},
        {QStringLiteral("wordsWithAudio"), withAudio},
        {QStringLiteral("percent"), personalVocabularyImportSectionAudioPercent(total, withAudio)}};
}

void PersonalVocabularyEditorPageState::setWordSearchQuery(const QString& text) {
    if (m_controller) {
        m_controller->setWordSearchQuery(text);
    }
}

void PersonalVocabularyEditorPageState::clearWordSearchQuery() {
    // The field is emptied here as well as the query, so the two agree even before a controller
    // exists.
    m_wordSearch->clear();
    if (m_controller) {
        m_controller->clearWordSearchQuery();
    }
}

void PersonalVocabularyEditorPageState::changeLanguage(const QString& languageId) {
    if (const auto language = languageWithId(languageId); language && m_controller) {
        m_controller->changeLanguage(*language);
    }
}

// The result lets a checkbox settle on the real state: the controller may answer differently from
// what was asked. An unknown name gives false; without a controller the requested value is
// returned unchanged.
bool PersonalVocabularyEditorPageState::setSpeakerSelected(const QString& speakerName,
                                                           bool selected) {
    if (!m_controller) {
        return selected;
    }
    const auto speaker = speakerNamed(m_controller->language(), speakerName);
    return speaker ? m_controller->setSpeakerSelected(*speaker, selected) : false;
}

void PersonalVocabularyEditorPageState::setSpeakerForRow(int index, const QString& speakerName) {
    if (!m_controller) {
        return;
    }
    // The name is looked up among the current language's voices; one that isn't there leaves the
    // row as it was.
    if (const auto speaker = speakerNamed(m_controller->language(), speakerName)) {
        m_controller->setSpeakerForRow(index, *speaker);
    }
}

void PersonalVocabularyEditorPageState::setImportSectionName(int index, const QString& name) {
    if (m_controller) {
        m_controller->setImportSectionName(index, name);
    }
}

void PersonalVocabularyEditorPageState::handleWordCreationAction(const QString& value) {
    if (m_controller) {
        startDetached(m_controller->handleWordCreationAction(value));
    }
}

void PersonalVocabularyEditorPageState::openAudioGeneration() {
    // While a run over all rows is in progress, the popup does not open and no message is shown.
    if (!m_controller || m_controller->isGeneratingAllAudio()) {
        return;
    }
    if (m_controller->hasWords()) {
        m_audioPopup->open();
    } else {
        m_controller->showMessage(UiI18n::tr(QStringLiteral("common.add.word.first")));
    }
}

void PersonalVocabularyEditorPageState::generateAllAudio() {
    if (m_controller) {
        startDetached(m_controller->generateAllAudio());
    }
}

void PersonalVocabularyEditorPageState::generateAudio(int index, qint64 rowId) {
    if (m_controller) {
        startDetached(m_controller->generateAudio(index, rowId));
    }
}

void PersonalVocabularyEditorPageState::playWordAudioAt(qint64 rowId) {
    if (m_controller) {
        startDetached(m_controller->playWordAudioAt(rowId));
    }
}

void PersonalVocabularyEditorPageState::translateWord(int index, qint64 rowId,
                                                      const QString& sourceId,
                                                      const QString& targetId) {
    const auto source = languageWithId(sourceId);
    const auto target = languageWithId(targetId);
    // Both ids must be known languages, and a page that has started closing begins no new
    // translation.
    if (m_controller && source && target && !m_closed) {
        startDetached(m_controller->translateWord(index, rowId, *source, *target));
    }
}

QString PersonalVocabularyEditorPageState::translationTargetLanguageId() const {
    const auto chinese = languageWithId(QStringLiteral("chinese"));
    // Falls back to the first language in the table, so the table must not be empty.
    return chinese ? chinese->id() : vocabularyLanguages().first().id();
}

void PersonalVocabularyEditorPageState::confirmRemoveWordAt(int index) {
    if (m_controller) {
        startDetached(m_controller->confirmRemoveWordAt(index));
    }
}

void PersonalVocabularyEditorPageState::confirmRemoveImportSectionAt(int index) {
    if (!m_controller) {
        return;
    }
    QPointer<PersonalVocabularyEditorPageState> self(this);
    // A lambda without captures, with the pointer and index passed as arguments: arguments are
    // copied into the coroutine frame, while captures would die with this temporary lambda at the
    // first suspension.
    startDetached([](QPointer<PersonalVocabularyEditorPageState> self, int index) -> QCoro::Task<> {
        QCoro::Task<bool> confirming = self->m_controller->confirmRemoveImportSectionAt(index);
        const bool removed = co_await std::move(confirming);
        // The page may have been destroyed or closed while the confirmation was open. The index is
        // the one asked for, which is the section's position before its removal.
        if (self && removed && !self->m_closed) {
            Q_EMIT self->sectionRemoved(index);
        }
    }(self, index));
}

void PersonalVocabularyEditorPageState::splitChapterWords() {
    if (m_controller) {
        startDetached(m_controller->splitChapterWords());
    }
}

void PersonalVocabularyEditorPageState::showRenameSectionDialog() {
    // Repeats the title's own rule, so a call from QML during a chapter import does nothing even
    // if the view did not disable the title.
    if (m_controller && titleTappable()) {
        startDetached(m_controller->showRenameSectionDialog());
    }
}

void PersonalVocabularyEditorPageState::saveWords() {
    if (m_controller) {
        startDetached(m_controller->saveWords());
    }
}

// The controller decides how to leave, and may ask through the exit dialog first. Without one
// there is nothing to save, so the page closes as not saved.
void PersonalVocabularyEditorPageState::requestExit() {
    if (m_controller) {
        startDetached(m_controller->requestExit());
    } else {
        closePage(false);
    }
}

// Takes the same shortcut as requestExit() when there is no controller, so a page whose request
// was not found can still be left with the back key.
void PersonalVocabularyEditorPageState::popInvoked() {
    if (m_controller) {
        startDetached(m_controller->onPopInvoked(false));
    } else {
        closePage(false);
    }
}

// Lets the views stop running work themselves; the navigation listener and the destructor make the
// same controller call.
void PersonalVocabularyEditorPageState::cancelPageOperations() {
    if (m_controller) {
        m_controller->cancelPageOperations();
    }
}

}  // namespace corvanta
