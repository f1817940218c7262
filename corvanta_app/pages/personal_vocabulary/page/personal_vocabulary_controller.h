#pragma once

#include "models/login_user.h"
#include "models/personal_corpus.h"
#include "pages/home/tool_destination.h"
#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft_store.h"
#include "pages/personal_vocabulary/editor/view/personal_vocabulary_editor_page_requests.h"
#include "router/app_router.h"
#include "services/utils/json.h"
#include "services/wrong_words/wrong_word_export_data.h"
#include "viewmodels/personal_word_manager.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvanta {

class DictationLauncher;
class PersonalChapterFileService;
class PersonalVocabularyController;

// What a name dialog shows: catalogue keys and the prefilled text.
struct PersonalVocabularyNameDialog {
    QString title;
    QString hint;
    QString label;
    QString initialValue;
};

// What opening the editor hands it; the editor's page reads it by its key.
struct PersonalVocabularyEditorRequest {
    QString pageId;
    std::shared_ptr<PersonalWordManager> manager;
    int chapterIndex = 0;
    int testIndex = 0;
    // Where the scratch chapter's words go: the page's manager, and the chapter for a section
    // import (none for a new chapter).
    PersonalWordManager* destination = nullptr;
    std::optional<int> destinationChapterIndex;
    std::optional<PersonalVocabularyImportDraft> draft;
    bool openBatchAddDialog = false;
    std::optional<LoginUser> user;
};

// How the controller reaches dialogs, files and the other pages. Every member has the
// application's own default; tests replace them.
struct PersonalVocabularyEnvironment {
    std::shared_ptr<PersonalCorpusRepository> repository;
    std::shared_ptr<PersonalVocabularyImportDraftStore> drafts;
    // The name when confirmed, none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(PersonalVocabularyNameDialog)> nameDialog;
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirm)> confirm;
    // The edited tags, none when cancelled.
    std::function<QCoro::Task<std::optional<QStringList>>(QStringList tags,
                                                          QStringList suggestions)>
        editTags;
    // The picked JSON file's bytes (null when it had none), or none when nothing was picked.
    std::function<QCoro::Task<std::optional<QByteArray>>()> pickJsonFile;
    std::function<std::unique_ptr<PersonalChapterFileService>()> fileService;
    // The wrong-word projection of the stored practice data, none when nothing is stored.
    std::function<QCoro::Task<std::optional<Json>>()> readWrongWordPayloads;
    // Opens an editor page and completes with its result when it closes.
    std::function<QCoro::Task<bool>(PersonalVocabularyEditorRequest)> openEditor;
    std::function<QCoro::Task<>(QString corpusLabel, int chapterIndex, int testIndex)>
        startDictation;
    std::function<QCoro::Task<>(ToolDestination destination)> openExportDestination;
    std::function<QCoro::Task<>(QString pageId, int chapterIndex)> openMobileChapter;
    std::function<QCoro::Task<>(QList<WordData> words, int chapterIndex, int testIndex)>
        openWordCards;
};

// The chapters the list shows: (chapter index, chapter) pairs of the controller's display list.
class PersonalVocabularyChapterModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller's chapters")

public:
    enum Role {
        IdentityRole = Qt::UserRole + 1,
        ChapterIndexRole,
        NameRole,
        InitialRole,
        WordCountRole,
        SectionCountRole,
        TagsRole,
        // The palette text colour of each of the tags.
        TagColorsRole,
        AccentRole,
        SelectedRole,
    };

    explicit PersonalVocabularyChapterModel(PersonalVocabularyController* controller);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void refresh();

private:
    PersonalVocabularyController* m_controller;
    std::vector<int> m_identities;
    int m_rows = 0;
};

// The chapter drafts (kind "chapter") the list shows before the chapters.
class PersonalVocabularyDraftModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller's drafts")

public:
    enum Role { IdentityRole = Qt::UserRole + 1, NameRole, InitialRole, WordCountRole };

    explicit PersonalVocabularyDraftModel(PersonalVocabularyController* controller);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void refresh();
    const std::vector<PersonalVocabularyImportDraft>& drafts() const { return m_drafts; }

private:
    PersonalVocabularyController* m_controller;
    std::vector<PersonalVocabularyImportDraft> m_drafts;
};

// The vocabulary tab's one state holder: the learner's chapters through its manager, the import
// drafts and wrong words, the search and tag filter with their derived lists, the reorders, and
// every command of the page's menus.
class PersonalVocabularyController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY routerChanged)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY changed)
    Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY changed)
    Q_PROPERTY(bool guest READ isGuest NOTIFY changed)
    Q_PROPERTY(QString managerError READ managerError NOTIFY changed)
    Q_PROPERTY(int chapterCount READ chapterCount NOTIFY changed)
    Q_PROPERTY(int selectedChapterIndex READ selectedChapterIndexOrMinus NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(QStringList displayAvailableTagLabels READ displayAvailableTagLabels NOTIFY changed)
    Q_PROPERTY(bool hasActiveTagFilter READ hasActiveTagFilter NOTIFY changed)
    Q_PROPERTY(int pendingWrongWordCount READ pendingWrongWordCount NOTIFY changed)
    Q_PROPERTY(int chapterReorderRevision READ chapterReorderRevision NOTIFY changed)
    Q_PROPERTY(int sectionReorderRevision READ sectionReorderRevision NOTIFY changed)
    Q_PROPERTY(bool displayChaptersReady READ displayChaptersReady NOTIFY changed)
    Q_PROPERTY(PersonalVocabularyChapterModel* chapterModel READ chapterModel CONSTANT)
    Q_PROPERTY(PersonalVocabularyDraftModel* chapterDraftModel READ chapterDraftModel CONSTANT)

public:
    explicit PersonalVocabularyController(QObject* parent = nullptr);
    PersonalVocabularyController(PersonalVocabularyEnvironment environment,
                                 std::optional<LoginUser> user, QObject* parent = nullptr);
    ~PersonalVocabularyController() override;

    // The chapter's display-list entry.
    using DisplayChapter = std::pair<int, PersonalChapter>;

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    void classBegin() override {}
    void componentComplete() override;

    // Lifecycle.
    void init();
    void dispose();
    void didUpdateUser(std::optional<LoginUser> user);
    void setCallbacks(std::function<void()> onLoginRequired,
                      std::function<void(const LoginUser&)> onUserUpdated);

    // State.
    PersonalWordManager& manager() const { return *m_manager; }
    const std::optional<LoginUser>& user() const { return m_user; }
    int revision() const { return m_revision; }
    bool isLoaded() const { return m_isLoaded; }
    bool showsLoading() const { return !m_isLoaded || m_manager->isLoading(); }
    bool isGuest() const { return !m_user.has_value(); }
    bool isDisposed() const { return m_isDisposed; }
    QString managerError() const { return m_manager->errorMessage(); }
    int chapterCount() const { return static_cast<int>(m_manager->chapters().size()); }
    std::optional<int> selectedChapterIndex() const { return m_selectedChapterIndex; }
    int selectedChapterIndexOrMinus() const { return m_selectedChapterIndex.value_or(-1); }
    const PersonalChapter* selectedChapter() const;
    QString searchQuery() const { return m_searchQuery; }
    QString searchText() const { return m_searchText; }
    QStringList selectedTags() const { return m_selectedTags; }
    const std::vector<DisplayChapter>& displayChapters() const { return m_displayChapters; }
    bool displayChaptersReady() const { return m_displayChaptersReady; }
    QStringList displayTagLabels() const { return m_displayTagLabels; }
    const std::vector<PersonalVocabularyImportDraft>& importDrafts() const {
        return m_importDrafts;
    }
    const QList<WrongWordEntry>& wrongWordEntries() const { return m_wrongWordEntries; }
    void setWrongWordEntries(QList<WrongWordEntry> entries);
    int pendingWrongWordCount() const { return m_pendingWrongWordCount; }
    int chapterReorderRevision() const { return m_chapterReorderRevision; }
    int sectionReorderRevision() const { return m_sectionReorderRevision; }
    bool isTagEditing() const { return m_tagEditing; }
    PersonalVocabularyChapterModel* chapterModel() const { return m_chapterModel; }
    PersonalVocabularyDraftModel* chapterDraftModel() const { return m_chapterDraftModel; }

    // Loading.
    QCoro::Task<> loadCorpus();
    QCoro::Task<> loadImportDrafts();
    QCoro::Task<> loadWrongWordEntries();
    QCoro::Task<> refreshDisplayChaptersInBackground();
    QCoro::Task<> refreshDisplayTagsInBackground();
    // Settles once every queued refresh and background pass has ended (tests and the page).
    void scheduleManagerRefresh();

    // Tags and search.
    QStringList allChapterTags() const;
    QStringList activeChapterTags() const;
    bool hasActiveTagFilter() const { return !m_selectedTags.isEmpty(); }
    QStringList displayAvailableTagLabels() const;
    static QString normalizeTag(const QString& tag);
    Q_INVOKABLE QColor tagColor(const QString& tag) const;
    Q_INVOKABLE bool isAllTagLabel(const QString& label) const;
    Q_INVOKABLE bool isTagSelected(const QString& label) const;
    Q_INVOKABLE void toggleTag(const QString& label);
    void reconcileSelectedTags();
    bool chapterMatchesTag(const PersonalChapter& chapter) const;
    Q_INVOKABLE void setSearchQuery(const QString& text);
    // The search results' columns: two on the chapter list of the page itself (not the master
    // pane) once it is 650 wide, else one.
    static int searchColumnsFor(bool masterPane, double width);
    Q_INVOKABLE int searchColumns(bool masterPane, double width) const {
        return searchColumnsFor(masterPane, width);
    }

    // Drafts.
    std::vector<PersonalVocabularyImportDraft> filteredImportDrafts() const;
    std::vector<PersonalVocabularyImportDraft> importDraftsForChapter(int chapterIndex) const;
    std::optional<int> resolveImportDraftTargetChapter(
        const PersonalVocabularyImportDraft& draft) const;

    // Selection and order.
    Q_INVOKABLE void openChapter(int chapterIndex);
    Q_INVOKABLE void reorderChapters(int fromPosition, int toPosition);
    Q_INVOKABLE void scheduleTestReorder(int chapterIndex, int fromIndex, int toIndex);
    // The chapter list's drag protocol: the drop applies once, when the drag ends.
    Q_INVOKABLE void chapterDragStarted(int position);
    Q_INVOKABLE void chapterDragEnded(int position);
    Q_INVOKABLE double chapterDragScrollStep(double cardTop, double cardBottom, double viewTop,
                                             double viewBottom) const;
    Q_INVOKABLE void chapterReorderNotice(int fromPosition, int toPosition);

    // Commands.
    Q_INVOKABLE bool ensureLogin();
    QCoro::Task<std::optional<QString>> showNameDialog(QString hint, QString label, QString title,
                                                       QString initialValue = QString());
    QCoro::Task<> showAddChapterDialog();
    QCoro::Task<> showRenameChapterDialog(int chapterIndex);
    QCoro::Task<> showDeleteChapterDialog(int chapterIndex);
    // True only when the learner confirmed.
    // The message names what goes: the chapter with its sections, or the section with its words.
    QCoro::Task<bool> showDeleteConfirm(QString title, QString message);
    QCoro::Task<> showEditChapterTagsDialog(int chapterIndex);
    QCoro::Task<> exportChapterJson(int chapterIndex);
    QCoro::Task<> showImportDialog();
    QCoro::Task<> showBatchImportWordsDialog(std::optional<int> targetChapterIndex);
    QCoro::Task<> openImportDraft(PersonalVocabularyImportDraft draft);
    QCoro::Task<> discardImportDraft(PersonalVocabularyImportDraft draft);
    QCoro::Task<> showDeduplicateDialog();
    QCoro::Task<> openChapterExportDestination(ToolDestination destination);
    QCoro::Task<> showAddSectionDialog(int chapterIndex);
    QCoro::Task<> showImportSectionDialog(int chapterIndex);
    QCoro::Task<> showRenameSectionDialog(int chapterIndex, int sectionIndex);
    QCoro::Task<> showDeleteSectionDialog(int chapterIndex, int sectionIndex);
    QCoro::Task<> exportTestJson(int chapterIndex, int sectionIndex);
    QCoro::Task<> openTestAt(int chapterIndex, int sectionIndex);
    QCoro::Task<> startSectionDictation(int chapterIndex, int sectionIndex);
    QCoro::Task<> startWordCardStudy(int chapterIndex, int sectionIndex);
    QList<WordData> wordCardWords(int chapterIndex, int sectionIndex) const;

    // The menus' entries by value, for the views.
    Q_INVOKABLE void runPageAction(const QString& value);
    Q_INVOKABLE void runChapterAction(int chapterIndex, const QString& value, bool masterPane);
    Q_INVOKABLE void runAddSectionAction(int chapterIndex, const QString& value);
    Q_INVOKABLE void runSectionAction(int chapterIndex, int sectionIndex, const QString& value);
    Q_INVOKABLE void runDraftAction(const QString& draftId, bool discard);
    Q_INVOKABLE void openPendingWrongWords();

    // The section grid's data.
    Q_INVOKABLE QVariantMap chapterSummary(int chapterIndex) const;
    Q_INVOKABLE QVariantList sectionTiles(int chapterIndex) const;
    Q_INVOKABLE QVariantList sectionDraftTiles(int chapterIndex) const;

Q_SIGNALS:
    void routerChanged();
    void changed();

private:
    // The editor page's request for what the page asks to open.
    PersonalVocabularyEditorPageRequest editorPageRequest(PersonalVocabularyEditorRequest request);
    void notifyListeners();
    void handleManagerChanged();
    void handleStoreChanged();
    void runManagerRefresh();
    void schedulePendingWrongWordCountCalculation();
    QCoro::Task<> calculatePendingWrongWordCountWhenIdle();
    void refreshDisplayChaptersAfterReorder();
    int chapterIndexByIdentity(int identity) const;
    int sectionIndexByIdentity(int chapterIndex, int identity) const;
    std::vector<PersonalVocabularyImportDraft>::const_iterator findDraft(const QString& id) const;
    PersonalChapterFileService& chapterFileService();
    QCoro::Task<std::vector<PersonalChapter>> pickAndDecode(bool sections);
    void showSuccess(const QString& key, const QStringList& args = {}) const;
    void showError(const QString& key, const QStringList& args = {}) const;
    QCoro::Task<> runCommand(QCoro::Task<> command);
    // Sends a guest to login; false as well when the index names no chapter.
    bool signedInWithChapter(int chapterIndex);
    void selectLastChapter();
    QCoro::Task<bool> askConfirm(QString title, QString message, QString confirmLabel,
                                 bool warning);
    QString currentAccountIdentity() const;
    void fillDefaults();

    PersonalVocabularyEnvironment m_environment;
    std::shared_ptr<PersonalWordManager> m_manager;
    std::unique_ptr<PersonalChapterFileService> m_chapterFileService;
    QPointer<AppRouter> m_router;
    QPointer<QQuickItem> m_view;
    std::function<void()> m_onLoginRequired;
    std::function<void(const LoginUser&)> m_onUserUpdated;
    std::optional<LoginUser> m_user;
    std::vector<PersonalVocabularyImportDraft> m_importDrafts;
    std::optional<int> m_selectedChapterIndex;
    QString m_searchText;
    QString m_searchQuery;
    QStringList m_selectedTags;
    QList<WrongWordEntry> m_wrongWordEntries;
    int m_pendingWrongWordCount = 0;
    int m_pendingCountGeneration = 0;
    bool m_pendingCountRunning = false;
    bool m_managerRefreshScheduled = false;
    bool m_tagEditing = false;
    bool m_managerRefreshDeferred = false;
    bool m_isLoaded = false;
    int m_chapterReorderRevision = 0;
    int m_sectionReorderRevision = 0;
    std::optional<int> m_chapterDragStartIndex;
    bool m_chapterDropHandled = false;
    bool m_deleteInProgress = false;
    bool m_isDisposed = false;
    bool m_initialized = false;
    bool m_complete = false;
    bool m_waitForRouter = false;
    int m_importDraftsGeneration = 0;
    int m_corpusLoadGeneration = 0;
    int m_displayChaptersGeneration = 0;
    bool m_displayChaptersReady = false;
    std::vector<DisplayChapter> m_displayChapters;
    int m_displayTagsGeneration = 0;
    QStringList m_displayTagLabels;
    int m_revision = 0;
    PersonalVocabularyChapterModel* m_chapterModel = nullptr;
    PersonalVocabularyDraftModel* m_chapterDraftModel = nullptr;
    std::vector<QMetaObject::Connection> m_connections;
};

// The background passes of the display lists, plain data in and out.
Json filterChapterIndicesInBackground(Json request);
Json uniqueChapterTagsInBackground(Json tags);
// The tag dialog's answer: its chips, then the text still typed, split at "," and "，", each part
// trimmed and the empty ones dropped (the manager deduplicates when it saves).
QStringList appendTypedChapterTags(QStringList chips, const QString& typed);
// The stored practice data's wrong words outside the personal vocabulary, as projection maps.
std::optional<Json> extractWrongWordEntryPayloadsFromStoredPayload(QString text);

}  // namespace corvanta
