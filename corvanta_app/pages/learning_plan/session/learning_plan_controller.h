#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "models/test_data.h"
#include "pages/learning_plan/session/learning_plan_state.h"
#include "services/utils/generation_counter.h"
#include "services/utils/serial_queue.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

namespace corvanta {

class AppProcessingController;
class BackendApi;

// The progress of a book addition: a fraction in 0..1 and a text to show.
using LearningPlanBookAdditionProgress = std::function<void(double fraction, QString text)>;

// Installs a progress callback for the book additions called while it lives.
class LearningPlanBookAdditionProgressScope {
public:
    explicit LearningPlanBookAdditionProgressScope(LearningPlanBookAdditionProgress progress);
    ~LearningPlanBookAdditionProgressScope();
    LearningPlanBookAdditionProgressScope(const LearningPlanBookAdditionProgressScope&) = delete;
    LearningPlanBookAdditionProgressScope& operator=(
        const LearningPlanBookAdditionProgressScope&) = delete;
    static LearningPlanBookAdditionProgress current();
};

struct CorpusBookIndexMetadata;
PlanBook learningPlanFeatureApplyCachedBookMetadataToBook(const PlanBook& book,
                                                         const CorpusBookIndexMetadata& metadata);
// True when the books differ in a shown field; the colour is not compared.
bool learningPlanFeaturePlanBookMetadataDiffers(const PlanBook& a, const PlanBook& b);

// The indexed book with the fallback's kind, title, counts, language, tags and abstract where
// the index lacks them.
PlanBook learningPlanFeatureMergeIndexedBookMetadata(const PlanBook& indexed,
                                                    const std::optional<PlanBook>& fallback);

enum class PlanStage { hub, target, active, sections, calendar, settings };

// How a today-section write treats the stored section's other keys: kept for every caller, and
// for a clear also the practice marks a cleared section never carries dropped.
enum class LearningPlanSectionWrite { keepUnknownKeys, cleared };

// Drops the practised index, the completion override, the review-cycle marks and each word's
// answer flags from a stored section map.
void learningPlanFeatureDropPracticeMarks(Json& section);

// What a save did. A save whose mutation generation moved writes nothing and its caller queues
// it again behind the edit; one whose account binding moved since its mutation began writes
// nothing and is dropped, as its state belongs to the previous account.
enum class LearningPlanSaveResult { saved, skipped, accountChanged };

// The learning-plan state of the signed-in account and the operations on it. Mutations run one
// at a time; notifications raised in one event-loop turn reach listeners once, in the next turn.
class LearningPlanController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int planDataRevision READ planDataRevision NOTIFY changed)

public:
    static constexpr int kProgressRefreshDelayMs = 200;

    explicit LearningPlanController(QObject* parent = nullptr, TimerFactory timers = nullptr);
    ~LearningPlanController() override;

    // Concurrent calls with the same guest flag in the same account scope share one load.
    QCoro::Task<> load(bool guest = false);
    void go(PlanStage stage);
    void learningPlanFeatureRememberPlanHubScrollOffset(double offset);
    void notifyListeners();
    void dispose();

    QCoro::Task<SharedJson> learningPlanFeatureReadCorpusData();
    QCoro::Task<LearningPlanSaveResult> learningPlanFeatureSave(QStringList removedCorpusIds = {});

    // Progress refresh.
    QCoro::Task<> learningPlanFeatureRefreshProgressMetadata(bool rebuildCorpus = true);
    QCoro::Task<> learningPlanFeatureRefreshIfExternalDataChanged(bool immediate = false);
    QCoro::Task<> learningPlanFeatureRefreshAfterCorpusDataReplacement();

    // Edits of the plan under edit (the parts the refresh and the stage switch rely on).
    void learningPlanFeatureBeginPlanSettingsEdit();
    void learningPlanFeatureApplyPlanValues(const SavedPlan& plan, bool preservePendingSettings);
    void setDailySections(double value);
    void setStartDate(const QDateTime& date);
    QCoro::Task<> createPlan();
    QCoro::Task<> saveCurrentPlanSettings();
    QCoro::Task<> savePlanSectionOrder(QStringList filteredKeys, QStringList orderedKeys,
                                       std::optional<QString> startKey);
    QCoro::Task<> saveTodaySection(
        LearningPlanTodaySection section, TestData testData,
        LearningPlanSectionWrite write = LearningPlanSectionWrite::keepUnknownKeys);

    // Where the controller reads the practice data; the store unless set.
    using CorpusDataReader = std::function<QCoro::Task<std::shared_ptr<const Json>>()>;
    void setCorpusDataReader(CorpusDataReader reader) { m_readCorpusData = std::move(reader); }

    // The overlay the saves run under; the process-wide one unless set.
    void setProcessingController(AppProcessingController* processing);

    // Book operations.
    void selectBook(const PlanBook& book);
    void openPlan(const SavedPlan& plan);
    // Adds catalogue books to the learner's books (each id once, reserved ids never) and saves.
    QCoro::Task<> addBooksToPersonalData(QList<PlanBook> books);
    // True when the book was deleted; false for a blank or unknown id or an account switch.
    QCoro::Task<bool> deletePersonalBookAndPracticeData(QString id, bool returnToHub = false);
    // The number of sections cleared.
    QCoro::Task<int> clearCurrentBookPracticeRecords();

    // The online catalogue, loaded once; the cached summaries are shown while it loads.
    QCoro::Task<> loadOnlineCatalog();
    QCoro::Task<> reloadCatalog();
    // The book-index metadata cache's titles, tags, abstracts and counts over the plan's books.
    QCoro::Task<> learningPlanFeatureApplyCachedBookMetadata(bool notify = false,
                                                             bool refreshAvailableBooks = false);

    // The online section index of a book, cached per id; one request per id at a time.
    QCoro::Task<Json> loadOnlineBookIndex(QString id, QString type = {}, QString language = {},
                                          bool forceRefresh = false);
    // True when the book's index is applied now.
    QCoro::Task<bool> prefetchBookIndex(PlanBook book);
    // True when the rows gave the book; it then replaces the book wherever the plan holds it.
    bool learningPlanFeatureApplyBookIndex(const QString& id, const Json& rows, bool notify = true,
                                           const std::optional<PlanBook>& metadataFallback = {});
    void learningPlanFeaturePrepareOnlineCorpusData(const Json& rows);
    // Created on first use, disposed with the controller.
    BackendApi& learningPlanFeatureBackendApi();

    // Where the book index is requested; the backend unless set.
    using BookIndexFetch =
        std::function<QCoro::Task<Json>(QString id, QString type, QString language)>;
    void setBookIndexFetch(BookIndexFetch fetch) { m_fetchBookIndex = std::move(fetch); }

    // Schedule queries.
    LearningPlanTodaySummary buildTodayPracticeSummary() const;
    LearningPlanTodaySummary buildPracticeSummaryForDate(const QDateTime& date,
                                                         bool includeIntervalSection = true) const;
    std::optional<PlanBook> learningPlanFeatureBookById(const QString& id) const;
    QStringList learningPlanFeatureOrderedBookIds() const;
    SectionStatus statusFor(int index) const;
    int estimatedDays() const;
    QDateTime estimatedFinish() const;
    int wordsForSection(int index) const;
    PlanSectionTarget targetForSection(int index) const;
    PlanSectionTarget continueTarget() const;
    std::optional<PlanPracticeLocation> lastPracticeLocation() const;
    int learnedWords() const;
    double progress() const;
    int dailyMinutes() const;
    QString dailySectionsLabel() const;
    // A copy of the row's stored section; none when it is missing or does not read.
    std::optional<TestData> testDataForSection(const LearningPlanTodaySection& section) const;

    bool loading() const { return m_loading; }
    bool guest() const { return m_guest; }
    bool disposed() const { return m_disposed; }
    std::optional<QString> loadError() const { return m_loadError; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool bookIndexLoading() const { return m_bookIndexLoading; }
    std::optional<QString> bookIndexError() const { return m_bookIndexError; }
    int planDataRevision() const { return m_planDataRevision; }
    const QList<PlanBook>& availableBooks() const { return m_availableBooks; }
    bool catalogLoading() const { return m_catalogLoading; }
    bool catalogLoaded() const { return m_catalogLoaded; }
    const QHash<QString, Json>& bookIndexRows() const { return m_bookIndexRows; }
    bool bookIndexRequestPending(const QString& id) const {
        return m_bookIndexRequests.contains(id);
    }
    PlanStage stage() const { return m_stage; }
    double planHubScrollOffset() const { return m_planHubScrollOffset; }
    bool planSettingsEditPending() const { return m_planSettingsEditPending; }
    GenerationCounter::Value mutationGeneration() const { return m_mutationGeneration.current(); }
    const LearningPlanState& state() const { return m_state; }
    const LearningPlanEditValues& editValues() const { return m_edit; }
    LearningPlanEditValues& editValues() { return m_edit; }
    const PlanBook& currentBook() const { return m_state.currentBook; }
    bool progressRefreshScheduled() const { return m_progressRefreshTimer != nullptr; }
    bool progressRefreshDeferred() const { return m_progressRefreshDeferred; }

Q_SIGNALS:
    void changed();

private:
    using Action = std::function<QCoro::Task<>()>;
    using MutationBody = std::function<QCoro::Task<>(LearningPlanController&)>;
    using OverlayStep = std::function<QCoro::Task<>(LearningPlanController&, int)>;

    struct PlanListSnapshot {
        QList<SavedPlan> plans;
        QList<PlanBook> personalBooks;
        QStringList bookOrder;
        QList<PlanBook> planBooks;
    };

    QCoro::Task<> runLoad(bool guest);
    AppProcessingController* processingController() const;
    QCoro::Task<> runProcessing(Action action);
    SavedPlan planFromEditValues(const QString& bookId) const;
    std::optional<int> currentPlanPosition() const;
    PlanListSnapshot snapshotPlanLists() const;
    void restorePlanLists(const PlanListSnapshot& snapshot, bool withPlanBooks);
    // Saves, once more when an edit superseded the save; throws when nothing was written.
    QCoro::Task<> saveOrThrow(QStringList removedCorpusIds);
    QCoro::Task<> savePlanListsOrRestore(PlanListSnapshot snapshot, bool withPlanBooks,
                                         QStringList removedCorpusIds);
    QCoro::Task<> replacePlanAndSave(SavedPlan plan, int binding);
    QCoro::Task<> insertPlanAndSave(PlanBook book, SavedPlan plan, int binding);
    // Runs `body` as a serialized mutation, unless the controller went away first.
    QCoro::Task<> enqueueMutation(MutationBody body);
    // Runs `step` under the processing overlay with the binding noted before the overlay waits.
    QCoro::Task<> underOverlay(OverlayStep step);
    QCoro::Task<> createPlanNow();
    QCoro::Task<> addBooksNow(QList<PlanBook> books, LearningPlanBookAdditionProgress progress);
    QCoro::Task<> deleteBookNow(QString rawId, bool returnToHub, std::shared_ptr<bool> result);
    QCoro::Task<> clearBookNow(std::shared_ptr<int> result);
    void forgetRemovedBook(const QString& id);
    void resetEditValuesForNewPlan();
    QCoro::Task<> saveTodaySectionNow(LearningPlanTodaySection section, TestData testData,
                                      LearningPlanSectionWrite write);
    QCoro::Task<> saveCurrentPlanSettingsNow();
    QCoro::Task<> savePlanSectionOrderNow(QStringList filteredKeys, QStringList orderedKeys,
                                          std::optional<QString> startKey);
    void finishPlanSettingsSave();
    QCoro::Task<> runSerializedMutation(Action action);
    QCoro::Task<> awaitSerializedMutations();
    void beginMutation(const QString& deletedCorpusId = QString());
    // The same, for an operation whose state was taken under `binding` before it waited (for the
    // overlay): its saves write nothing once the binding moved.
    void beginMutation(int binding);
    void ensureAccountState();
    void markExternalDataObserved();
    void discardPendingPlanSettings();
    void resetForGuest();

    // Builds the books, personal books and plans from `data` into `next`; false when the
    // controller went away or the generation moved while it waited.
    QCoro::Task<bool> rebuildInto(LearningPlanState& next, SharedJson data,
                                  QString preferredCorpusName,
                                  GenerationCounter::Value generation);
    void commit(LearningPlanState next);
    QCoro::Task<LearningPlanSaveResult> saveNow(QStringList removedCorpusIds, int binding);
    QCoro::Task<> refreshAfterCorpusDataReplacementNow(QString preferredId);

    void scheduleProgressRefresh(bool rebuild);
    void flushDeferredProgressRefresh();
    void progressRefreshTimerFired();
    bool editingStage() const;

    QCoro::Task<> loadOnlineCatalogNow();
    static QCoro::Task<Json> requestBookIndex(QPointer<LearningPlanController> self, QString key,
                                              QString type, QString language, quint64 serial);

    void handleLocaleChanged();
    void handleBookMetadataCacheRevision();
    void handleCorpusDataReplaced();
    void takeNewerPracticeDataRevision();
    void handleScheduleSettingsRevision();

    TimerFactory m_timers;
    LearningPlanState m_state;
    LearningPlanEditValues m_edit;
    PlanStage m_stage = PlanStage::hub;
    double m_planHubScrollOffset = 0;
    bool m_planSettingsEditPending = false;
    bool m_loading = true;
    bool m_guest = false;
    bool m_disposed = false;
    std::optional<QString> m_loadError;
    std::optional<QString> m_errorMessage;
    bool m_bookIndexLoading = false;
    std::optional<QString> m_bookIndexError;
    QPointer<AppProcessingController> m_processing;
    CorpusDataReader m_readCorpusData;
    bool m_localeChangedSinceMetadata = false;
    int m_planDataRevision = 0;
    bool m_notificationDeferred = false;

    bool m_progressRefreshRunning = false;
    bool m_progressRefreshQueued = false;
    bool m_progressRefreshDeferred = false;
    bool m_progressRefreshRebuildCorpus = false;
    std::unique_ptr<Timer> m_progressRefreshTimer;

    int m_observedReplacementRevision = 0;
    int m_observedPracticeDataRevision = 0;
    int m_observedProgressRevision = 0;
    GenerationCounter m_mutationGeneration;
    int m_accountScopeRevision = 0;
    // The account binding when the running mutation began; its writes compare against it.
    int m_mutationBinding = 0;

    SerialQueue m_mutations;
    SerialQueue m_saves;
    struct PendingLoad {
        bool guest = false;
        int accountScopeRevision = 0;
        quint64 serial = 0;
        SharedTask<bool> task;
    };
    quint64 m_loadSerial = 0;
    std::optional<PendingLoad> m_pendingLoad;
    // The plan a rebuild chose for the current book, applied when the rebuild is committed.
    std::optional<SavedPlan> m_pendingChosenPlan;
    QList<QMetaObject::Connection> m_listeners;

    std::shared_ptr<BackendApi> m_backendApi;
    QList<PlanBook> m_availableBooks;
    bool m_catalogLoading = false;
    bool m_catalogLoaded = false;
    QHash<QString, Json> m_bookIndexRows;
    struct BookIndexRequest {
        quint64 serial = 0;
        SharedTask<Json> task;
    };
    QHash<QString, BookIndexRequest> m_bookIndexRequests;
    quint64 m_bookIndexSerial = 0;
    BookIndexFetch m_fetchBookIndex;
};

}  // namespace corvanta
