#pragma once

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pages/dictation/main_controller/practice_persistence_snapshot.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/utils/json.h"
#include "services/utils/serial_queue.h"
#include "services/utils/shared_task.h"

namespace corvanta {

class AppProcessingTask;
struct PracticeLinks;
class DictationState;

// The stores the persistence writes to, one call each. The defaults are the process-wide
// practice-data, draft, plan-progress and statistics stores; tests record the calls instead.
class DictationPersistenceStores {
public:
    using Updater = std::function<std::optional<Json>(const std::optional<Json>& stored)>;
    using Flusher = std::function<QCoro::Task<>()>;

    virtual ~DictationPersistenceStores() = default;

    virtual void recordDraftPosition(const PracticePersistenceSnapshot& snapshot,
                                     const Json& testState, const std::vector<int>& indexes,
                                     const QMap<int, QString>& ids);
    virtual void recordDraftWord(const PracticePersistenceSnapshot& snapshot,
                                 const Json& testState);
    virtual QCoro::Task<> persistDraftsNow();
    virtual QCoro::Task<> persistDraftJournalNow();

    virtual QCoro::Task<> recordPlanPosition(QString corpusName, int chapterIndex, int testIndex,
                                             int wordIndex, bool completed);
    virtual QCoro::Task<> flushPlanProgress(bool notifyCloudSync, bool allowDuringSession);

    virtual QCoro::Task<> recordWordAttempt(QString attemptKey, QString corpusId, QString wordKey,
                                            bool correct, QDateTime at,
                                            std::optional<QString> reviewDay, bool isReview);
    virtual QCoro::Task<> recordWordPractice(QString corpusId, QString wordKey, QDateTime at,
                                             std::optional<QString> reviewDay, bool isReview);
    virtual QCoro::Task<> recordSectionActivity(QString corpusId, QString sectionKey,
                                                bool completed, QDateTime at);
    virtual QCoro::Task<> flushStatisticsUpdates(bool notifyPracticeData, bool allowDuringSession);
    virtual QCoro::Task<> flushPracticeIntervals(bool force);

    virtual QCoro::Task<> flushPendingPracticeData(bool notifyCloudSync, bool allowDuringSession,
                                                   bool includeRegisteredFlushers);
    virtual void schedulePracticeDataFlush(Flusher afterFlush, bool notifyCloudSync);
    virtual void cancelScheduledPracticeDataFlush();
    virtual int localMutationRevision() const;
    virtual void notifyLocalMutation();
    virtual QCoro::Task<bool> updateCorpusField(QString key, Updater updater, bool notifyCloudSync);
    // The review plan's full refresh after a practice.
    virtual QCoro::Task<> refreshReviewPlan(bool notifyCloudSync);

    virtual void registerFlusher(const void* owner, Flusher flusher);
    virtual void unregisterFlusher(const void* owner);
    // Both the practice-data store's and the statistics store's count.
    virtual void beginInteractiveSession();
    virtual void endInteractiveSession();

    // The account binding the jobs are scoped to.
    virtual int scopeRevision() const;
    virtual QDateTime now() const;
    // The waits that let the overlay paint (16 ms) and keep it up (500 ms).
    virtual QCoro::Task<> wait(int ms);
};

// Records the progress of one dictation session: each commit changes the state at once and then
// travels through one write queue to the drafts, the plan progress and the statistics. Flushes
// push them into the stored practice data at the boundaries of the session.
class DictationPracticePersistence final : public DictationPracticePersistenceApi {
public:
    DictationPracticePersistence(DictationPracticeDurationApi& duration, DictationState& state,
                                 std::shared_ptr<DictationPersistenceStores> stores = {});
    ~DictationPracticePersistence() override;

    QCoro::Task<> commitPosition(qint64 originalIndex, bool completed = false);
    QCoro::Task<> commitPositionSnapshot(Json chapterCorrectRate, int chapterIndex,
                                         QString corpusName, QString testId, int testIndex,
                                         qint64 wordOriginalIndex);
    QCoro::Task<> commitWordAttempt(PracticePersistenceSnapshot snapshot);

    QCoro::Task<> flush(bool flushStorage) override;
    QCoro::Task<> flush(bool flushStorage, bool allowDuringInteractiveSession,
                        bool forceFullSnapshot, bool notifyCloudSync);
    QCoro::Task<> save();
    void flushLearningPlanInBackground() override;
    QCoro::Task<> flushLearningPlan();
    QCoro::Task<> waitForSectionCompletionSave();
    void resetSectionCompletionBoundary();
    // Points the practice loop's commits and completion waits at this persistence.
    void linkPractice(PracticeLinks& links);
    QCoro::Task<> flushForSessionClose(DictationCloseProgress onProgress) override;
    void dispose() override;
    QCoro::Task<> whenDisposeFlushed() override;

    // This session's review-cycle stamps, by section draft key.
    const QHash<QString, Json>& reviewCycleStamps() const { return m_reviewCycleStamps; }
    bool reviewPlanRefreshPending() const { return m_reviewPlanRefreshPending; }

    // The review plan's cycle start at `now`: stamps the month and second unless the map holds
    // this month with a positive second; true when it stamped.
    static bool recordPracticeCycleStart(Json& candidate, const QDateTime& now);

private:
    struct Alive {
        bool value = true;
    };
    using Shared = SharedTask<bool>;

    QCoro::Task<> commit(PracticePersistenceSnapshot snapshot);
    void applyToMemory(const PracticePersistenceSnapshot& snapshot,
                       const std::vector<int>& indexes);
    QCoro::Task<> enqueueScoped(std::function<QCoro::Task<>()> body);
    QCoro::Task<bool> savePracticeSnapshot(PracticePersistenceSnapshot snapshot,
                                           std::vector<int> indexes, QMap<int, QString> ids);
    bool recordReviewCycleState(const PracticePersistenceSnapshot& snapshot);
    Json draftTestState(const PracticePersistenceSnapshot& snapshot) const;
    QCoro::Task<> recordSnapshotStatistics(PracticePersistenceSnapshot snapshot);
    QCoro::Task<> completionFollowUp(QCoro::Task<> job, std::shared_ptr<AppProcessingTask> task,
                                     std::shared_ptr<bool> cycleChanged, QString key);
    QCoro::Task<> runSectionCompletionBoundary(std::shared_ptr<AppProcessingTask> task);
    QCoro::Task<> enqueueBoundaryWrite(bool now, bool notifyCloudSync, bool forceFullSnapshot,
                                       bool permitted);
    QCoro::Task<> saveCurrentChapter(bool notifyCloudSync);
    QCoro::Task<> flushPersistenceBoundary(bool forceFullSnapshot, DictationCloseProgress report,
                                           bool waitForLastCommit);
    QCoro::Task<> refreshPendingReviewPlan();
    QCoro::Task<> drainLastCommitAndQueue();
    QCoro::Task<> flushAfterDispose();

    DictationPracticeDurationApi& m_duration;
    DictationState& m_state;
    std::shared_ptr<DictationPersistenceStores> m_stores;
    // Shared with the jobs: queued work outlives the object only as far as the stores go.
    std::shared_ptr<SerialQueue> m_queue = std::make_shared<SerialQueue>();
    std::shared_ptr<Alive> m_alive = std::make_shared<Alive>();
    std::optional<Shared> m_lastCommit;
    std::optional<Shared> m_sessionClose;
    std::optional<Shared> m_sectionCompletion;
    std::optional<QString> m_sectionCompletionKey;
    std::shared_ptr<AppProcessingTask> m_sectionCompletionTask;
    std::optional<Shared> m_disposeFlush;
    QHash<QString, Json> m_reviewCycleStamps;
    bool m_reviewPlanRefreshPending = false;
    bool m_disposed = false;
};

}  // namespace corvanta
