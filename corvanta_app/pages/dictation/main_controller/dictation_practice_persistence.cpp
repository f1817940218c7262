/*
 * Saves practice progress in two stages: a commit changes the in-memory section at once and queues
 * a job that records drafts and plan progress, and a flush later moves the drafts to storage. Both
 * go through m_queue, so a flush queued after a commit finds its drafts. Commit jobs are dropped
 * if the bound account changes before their turn. Completing a section or closing the session runs
 * flushPersistenceBoundary(), which drains the queue and then writes statistics, plan and practice
 * data. The stores object stands between this code and the static services, and dispose() starts a
 * last flush unless a session close has begun.
 */
#include "dictation_practice_persistence.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "dictation_chapter_snapshot.h"
#include "dictation_session_controller.h"
#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "pages/dictation/main_controller/practice/practice_links.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_flush.h"
#include "services/practice_data/practice_data_flush_scheduler.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/review_plan/review_plan_service.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_processing_controller.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

// Wait after a progress report or an overlay change, which gives the event loop a chance to paint
// before the next step.
constexpr int kPaintWaitMs = 16;
// Least time runSectionCompletionBoundary() lets pass before it closes the overlay, so that a
// quick save does not make it flash.
constexpr int kMinimumOverlayMs = 500;

// A finished task for functions that return a task without being coroutines themselves.
QCoro::Task<> ready() { co_return; }

// Gives a task without a result the bool that SharedTask<bool> carries. The value is always true
// and means nothing; a failure passes through as an exception.
QCoro::Task<bool> asShared(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

// Takes the handle by value, so this coroutine's frame keeps its own copy even if the member it
// came from is reset during the wait.
QCoro::Task<> awaitShared(SharedTask<bool> shared) {
    QCoro::Task<bool> result = shared.result();
    co_await std::move(result);
}

// Names a section by corpus, chapter, section index and section id. Drafts, review cycle stamps
// and the check for a repeated completion share this key, so they agree on what counts as the same
// section.
QString draftKeyOf(const PracticePersistenceSnapshot& snapshot) {
    return PracticeDataDraftStore::draftKey(snapshot.corpusName, snapshot.chapterIndex,
                                            snapshot.testIndex, snapshot.testId);
}

// Runs a queued commit job only while the account it was queued for is still bound.
QCoro::Task<> runScoped(std::shared_ptr<DictationPersistenceStores> stores, int revision,
                        std::function<QCoro::Task<>()> body) {
    if (stores->scopeRevision() != revision) {
        co_return;
    }
    // The body is usually a coroutine lambda, whose captures live in the function object and not
    // in its own frame. Because body is a parameter by value, this frame keeps them alive until
    // the run has ended; taking it by reference could leave the run with dangling captures.
    QCoro::Task<> run = body();
    co_await std::move(run);
}

QCoro::Task<> runSwallowing(std::function<QCoro::Task<>()> body) {
    // A throw ends the body at that step, so its later steps are skipped, yet the task completes
    // normally. Whoever awaits a boundary write is not told that it failed.
    try {
        QCoro::Task<> run = body();
        co_await std::move(run);
    } catch (...) {
        // Boundary writes lose nothing: the drafts keep what they could not write.
    }
}

}  // namespace

// ---- The real stores ------------------------------------------------------------------

void DictationPersistenceStores::recordDraftPosition(const PracticePersistenceSnapshot& s,
                                                     const Json& testState,
                                                     const std::vector<int>& indexes,
                                                     const QMap<int, QString>& ids) {
    PracticeDataDraftStore::recordPosition(s.corpusName, s.chapterIndex, s.testIndex, s.testId,
                                           int(s.originalIndex), s.completed,
                                           s.chapterCorrectRate, testState, indexes, ids);
}
void DictationPersistenceStores::recordDraftWord(const PracticePersistenceSnapshot& s,
                                                 const Json& testState) {
    // The original index goes in twice: once where recordPosition() takes it too, and once beside
    // the word's id and state.
    PracticeDataDraftStore::recordWord(s.corpusName, s.chapterIndex, s.testIndex, s.testId,
                                       int(s.originalIndex), s.completed, s.chapterCorrectRate,
                                       testState, s.wordId, int(s.originalIndex), s.wordState);
}
QCoro::Task<> DictationPersistenceStores::persistDraftsNow() {
    return PracticeDataDraftStore::persistPendingNow();
}
QCoro::Task<> DictationPersistenceStores::persistDraftJournalNow() {
    return PracticeDataDraftStore::persistPendingJournalNow();
}
QCoro::Task<> DictationPersistenceStores::recordPlanPosition(QString corpusName, int chapterIndex,
                                                             int testIndex, int wordIndex,
                                                             bool completed) {
    return LearningPlanProgressStorage::recordPosition(corpusName, chapterIndex, testIndex,
                                                       wordIndex, completed);
}
QCoro::Task<> DictationPersistenceStores::flushPlanProgress(bool notifyCloudSync, bool allow) {
    return LearningPlanProgressStorage::flushPending(notifyCloudSync, allow);
}
QCoro::Task<> DictationPersistenceStores::recordWordAttempt(QString attemptKey, QString corpusId,
                                                            QString wordKey, bool correct,
                                                            QDateTime at,
                                                            std::optional<QString> reviewDay,
                                                            bool isReview) {
    return LearningStatisticsStorage::recordWordAttempt(attemptKey, corpusId, wordKey, correct, at,
                                                        reviewDay, isReview);
}
QCoro::Task<> DictationPersistenceStores::recordWordPractice(QString corpusId, QString wordKey,
                                                             QDateTime at,
                                                             std::optional<QString> reviewDay,
                                                             bool isReview) {
    return LearningStatisticsStorage::recordWordPractice(corpusId, wordKey, at, reviewDay,
                                                         isReview);
}
QCoro::Task<> DictationPersistenceStores::recordSectionActivity(QString corpusId,
                                                                QString sectionKey, bool completed,
                                                                QDateTime at) {
    return LearningStatisticsStorage::recordSectionActivity(corpusId, sectionKey, completed, at);
}
QCoro::Task<> DictationPersistenceStores::flushStatisticsUpdates(bool notifyPracticeData,
                                                                 bool allow) {
    return LearningStatisticsStorage::flushPendingUpdates(notifyPracticeData, allow);
}
QCoro::Task<> DictationPersistenceStores::flushPracticeIntervals(bool force) {
    return LearningStatisticsStorage::flushPendingPracticeIntervals(force);
}
QCoro::Task<> DictationPersistenceStores::flushPendingPracticeData(bool notifyCloudSync,
                                                                   bool allow,
                                                                   bool includeRegistered) {
    return PracticeDataFlush::instance().flushPendingPracticeData(notifyCloudSync, allow,
                                                                  includeRegistered);
}
void DictationPersistenceStores::schedulePracticeDataFlush(Flusher afterFlush,
                                                           bool notifyCloudSync) {
    PracticeDataFlushScheduler::instance().schedulePendingPracticeDataFlush(std::move(afterFlush),
                                                                             notifyCloudSync);
}
void DictationPersistenceStores::cancelScheduledPracticeDataFlush() {
    PracticeDataFlushScheduler::instance().cancelScheduledPendingPracticeDataFlush();
}
int DictationPersistenceStores::localMutationRevision() const {
    return PracticeDataStorage::revisions().localMutationRevision();
}
void DictationPersistenceStores::notifyLocalMutation() { PracticeDataStorage::notifyLocalMutation(); }
QCoro::Task<bool> DictationPersistenceStores::updateCorpusField(QString key, Updater updater,
                                                                bool notifyCloudSync) {
    PracticeDataStorage storage;
    return storage.updateCorpusField(key, std::move(updater), notifyCloudSync, true, true);
}
void DictationPersistenceStores::registerFlusher(const void* owner, Flusher flusher) {
    PracticeDataFlush::instance().registerPendingPersistenceFlusher(owner, std::move(flusher));
}
void DictationPersistenceStores::unregisterFlusher(const void* owner) {
    PracticeDataFlush::instance().unregisterPendingPersistenceFlusher(owner);
}
void DictationPersistenceStores::beginInteractiveSession() {
    // Both the flush scheduler and the statistics are told, and endInteractiveSession() has to
    // undo both. The persistence calls begin in its constructor and end once, in dispose() or the
    // destructor.
    PracticeDataFlushScheduler::instance().beginInteractivePracticeSession();
    LearningStatisticsStorage::beginInteractivePracticeSession();
}
void DictationPersistenceStores::endInteractiveSession() {
    PracticeDataFlushScheduler::instance().endInteractivePracticeSession();
    LearningStatisticsStorage::endInteractivePracticeSession();
}
int DictationPersistenceStores::scopeRevision() const { return PracticeDataAccountScope::revision(); }
QDateTime DictationPersistenceStores::now() const { return clockNow(); }

QCoro::Task<> DictationPersistenceStores::refreshReviewPlan(bool notifyCloudSync) {
    // A coroutine and not a plain forward, so that the local service lives in the frame until the
    // refresh has ended. The refreshed plan itself is dropped.
    ReviewPlanService service;
    QCoro::Task<ReviewPlanState> refreshing = service.loadAndRefresh(notifyCloudSync);
    co_await std::move(refreshing);
}
QCoro::Task<> DictationPersistenceStores::wait(int ms) {
    // The timer belongs to the coroutine's frame, and awaiting it returns control to the event
    // loop, so painting and other events go on during the wait.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// ---- The persistence ------------------------------------------------------------------

DictationPracticePersistence::DictationPracticePersistence(
    DictationPracticeDurationApi& duration, DictationState& state,
    std::shared_ptr<DictationPersistenceStores> stores)
    : m_duration(duration),
      m_state(state),
      m_stores(stores ? std::move(stores) : std::make_shared<DictationPersistenceStores>()) {
    std::shared_ptr<Alive> alive = m_alive;
    // The callback holds the shared flag by value and tests it before it touches this, so a call
    // that comes after destruction finishes at once. With the four arguments false the job writes
    // the draft journal and the plan progress, but neither the chapter nor the store.
    m_stores->registerFlusher(this, [this, alive]() -> QCoro::Task<> {
        if (!alive->value) {
            return ready();
        }
        return enqueueBoundaryWrite(false, false, false, false);
    });
    m_stores->beginInteractiveSession();
}

DictationPracticePersistence::~DictationPracticePersistence() {
    // Cleared first, for the callbacks that outlive this object. Without an earlier dispose() the
    // registration and the interactive session are still undone here, but no last flush is
    // started.
    m_alive->value = false;
    if (!m_disposed) {
        m_stores->unregisterFlusher(this);
        m_stores->endInteractiveSession();
    }
}

bool DictationPracticePersistence::recordPracticeCycleStart(Json& candidate, const QDateTime& now) {
    // The service's clock is fixed to the given time, so the caller decides which moment the cycle
    // is judged by. The candidate is changed in place, and the result tells
    // recordReviewCycleState() whether there is a stamp to keep.
    const ReviewPlanService service(nullptr, [now] { return now; });
    return service.recordPracticeCycleStart(candidate);
}

QCoro::Task<> DictationPracticePersistence::commitPosition(qint64 originalIndex, bool completed) {
    // Without an open section and chapter there is nothing to describe, and the call completes
    // without touching memory or the queue.
    if (!m_state.currentTest || !m_state.currentChapter) {
        return ready();
    }
    const TestData& test = *m_state.currentTest;
    PracticePersistenceSnapshot snapshot;
    snapshot.corpusName = m_state.corpusName;
    snapshot.chapterIndex = m_state.chapterIndex;
    snapshot.testIndex = m_state.testIndex;
    snapshot.testId = test.id;
    snapshot.originalIndex = originalIndex;
    // A rate counted in this session goes before the one stored with the chapter, which serves
    // while no counts exist. The section's rate below follows the same rule.
    const auto& chapterStats = m_state.currentChapterPracticeStats;
    snapshot.chapterCorrectRate =
        chapterStats ? Json(practiceRateText(chapterStats->correct, chapterStats->total).toStdString())
                     : m_state.currentChapter->chapterCorrectRate;
    snapshot.completed = completed;
    snapshot.markCurrentWordPracticed = true;
    snapshot.reviewCycleMonth = test.reviewCycleMonth();
    snapshot.reviewCycleStartSecond = test.reviewCycleStartSecond();
    // A completion carries the section's summary. A plain move leaves testState unset here, and
    // draftTestState() then starts from an empty object.
    if (completed) {
        const auto& stats = m_state.currentTestPracticeStats;
        Json state = Json::object();
        state["record_time"] = test.recordTime.toStdString();
        state["practice"] = true;
        state["correct_rate"] =
            stats ? Json(practiceRateText(stats->correct, stats->total).toStdString())
                  : test.correctRate;
        state["practiced_index"] = test.practicedIndex ? Json(*test.practicedIndex) : Json(nullptr);
        state["practiced_number"] =
            stats ? Json(stats->practiced)
                  : (test.practicedNumber ? Json(*test.practicedNumber) : Json(nullptr));
        snapshot.testState = std::move(state);
    }
    return commit(std::move(snapshot));
}

QCoro::Task<> DictationPracticePersistence::commitPositionSnapshot(
    Json chapterCorrectRate, int chapterIndex, QString corpusName, QString testId, int testIndex,
    qint64 wordOriginalIndex) {
    // Built from the caller's values and not from the live state, so a position can still be
    // recorded after the state has moved on to another section.
    PracticePersistenceSnapshot snapshot;
    snapshot.corpusName = corpusName;
    snapshot.chapterIndex = chapterIndex;
    snapshot.testIndex = testIndex;
    snapshot.testId = testId;
    snapshot.originalIndex = wordOriginalIndex;
    snapshot.chapterCorrectRate = chapterCorrectRate;
    return commit(std::move(snapshot));
}

QCoro::Task<> DictationPracticePersistence::enqueueScoped(std::function<QCoro::Task<>()> body) {
    // Read now, while the account the work belongs to is bound. Reading it inside the job would
    // compare the revision with itself and let the job write for an account bound in the meantime.
    const int revision = m_stores->scopeRevision();
    std::shared_ptr<DictationPersistenceStores> stores = m_stores;
    return m_queue->enqueue([stores, revision, body = std::move(body)]() {
        return runScoped(stores, revision, body);
    });
}

QCoro::Task<> DictationPracticePersistence::commit(PracticePersistenceSnapshot snapshot) {
    const QString key = draftKeyOf(snapshot);
    // A repeated completion of the same section joins the first one instead of saving twice. This
    // holds after the first has finished too, until resetSectionCompletionBoundary() forgets it.
    if (snapshot.completed && m_sectionCompletion && m_sectionCompletionKey == key) {
        return awaitShared(*m_sectionCompletion);
    }

    std::vector<int> indexes;
    const bool sameSection = m_state.currentTest && m_state.currentTest->id == snapshot.testId;
    if (snapshot.markCurrentWordPracticed && sameSection && !m_state.wordList().isEmpty()) {
        if (const auto position = m_state.boundedCurrentIndex()) {
            const qint64 leaving = m_state.wordList().at(*position).originalIndex;
            // The word being left counts as practised once the position moves on. With the current
            // word at original index 4, a commit to 5 marks 4 and a commit to 4 marks nothing. A
            // completion at 4 marks 4 as well, because no further move would do so.
            if (snapshot.completed || leaving != snapshot.originalIndex) {
                indexes.push_back(int(leaving));
            }
        }
    }
    // Word ids go along with the indexes. The id from the word list is taken first, and a
    // non-empty id from the section's own words replaces it; a word whose ids are blank after
    // trimming gets no entry.
    QMap<int, QString> ids;
    for (const int index : indexes) {
        if (const auto position = m_state.wordListPositionForOriginalIndex(index)) {
            const QString id = jsTrim(m_state.wordList().at(*position).id);
            if (!id.isEmpty()) {
                ids[index] = id;
            }
        }
        if (sameSection) {
            const QList<WordData> words = m_state.mutableCurrentTestWords();
            if (index >= 0 && index < words.size()) {
                const QString id = jsTrim(words.at(index).id);
                if (!id.isEmpty()) {
                    ids[index] = id;
                }
            }
        }
    }

    std::shared_ptr<AppProcessingTask> task;
    if (snapshot.completed) {
        // An overlay still open from an earlier completion is used again, so two do not lie over
        // each other. Without a controller the task stays null, and the later steps save without
        // showing progress.
        if (m_sectionCompletionTask && !m_sectionCompletionTask->isClosed()) {
            task = m_sectionCompletionTask;
        } else if (AppProcessingController* overlay = AppProcessingController::instance()) {
            AppProcessingOptions options;
            options.progress = 0.05;
            options.blocksInteraction = true;
            options.crossesRoutes = true;
            options.dismissible = false;
            options.owner = &m_state;
            task = overlay->show(UiI18n::tr(QStringLiteral("common.processing")), options);
        }
    }

    // Runs before anything is queued, so the page sees the new state without waiting for storage.
    // The job works from the copies of snapshot, indexes and ids taken here, not from whatever the
    // state holds when its turn comes.
    applyToMemory(snapshot, indexes);

    if (!snapshot.completed) {
        auto body = [this, snapshot, indexes, ids]() -> QCoro::Task<> {
            // Has to come before the draft, because draftTestState() merges the stamp that this
            // step may store.
            recordReviewCycleState(snapshot);
            m_stores->recordDraftPosition(snapshot, draftTestState(snapshot), indexes, ids);
            // Inside the scoped job: a skipped position never records plan progress for the
            // account bound meanwhile.
            QCoro::Task<> plan = m_stores->recordPlanPosition(
                snapshot.corpusName, snapshot.chapterIndex, snapshot.testIndex,
                int(snapshot.originalIndex), false);
            co_await std::move(plan);
        };
        m_lastCommit = Shared::start(asShared(enqueueScoped(std::move(body))));
        return awaitShared(*m_lastCommit);
    }

    // Shared between the queued body, which sets it, and completionFollowUp(), which reads it once
    // the job has ended. If the job is dropped for an account change, it stays false.
    auto cycleChanged = std::make_shared<bool>(false);
    auto body = [this, snapshot, indexes, ids, cycleChanged]() -> QCoro::Task<> {
        QCoro::Task<bool> saved = savePracticeSnapshot(snapshot, indexes, ids);
        *cycleChanged = co_await std::move(saved);
        QCoro::Task<> plan = m_stores->recordPlanPosition(snapshot.corpusName, snapshot.chapterIndex,
                                                          snapshot.testIndex,
                                                          int(snapshot.originalIndex), true);
        co_await std::move(plan);
    };
    QCoro::Task<> job = enqueueScoped(std::move(body));
    // Set before the follow-up starts, because a task runs at once up to its first suspension and
    // the boundary compares its overlay with this member.
    m_sectionCompletionTask = task;
    m_sectionCompletionKey = key;
    m_sectionCompletion = Shared::start(asShared(completionFollowUp(std::move(job), task, cycleChanged, key)));
    // From here on, waiting for the last commit means waiting for the whole completion with its
    // boundary, not just for the queued job.
    m_lastCommit = m_sectionCompletion;
    return awaitShared(*m_sectionCompletion);
}

QCoro::Task<> DictationPracticePersistence::completionFollowUp(
    QCoro::Task<> job, std::shared_ptr<AppProcessingTask> task,
    std::shared_ptr<bool> cycleChanged, QString key) {
    Q_UNUSED(key);
    std::exception_ptr failure;
    try {
        // The boundary starts after the queued save has ended. If the save throws, statistics and
        // boundary are skipped, the overlay is closed below and the exception goes on to the
        // waiters.
        co_await std::move(job);
        if (*cycleChanged) {
            // Noted here and acted on later: the flush inside the boundary reaches
            // refreshPendingReviewPlan(), so the flag must be set before the boundary starts.
            m_reviewPlanRefreshPending = true;
        }
        QCoro::Task<> statistics = m_stores->flushStatisticsUpdates(false, false);
        co_await std::move(statistics);
        QCoro::Task<> boundary = runSectionCompletionBoundary(task);
        co_await std::move(boundary);
    } catch (...) {
        failure = std::current_exception();
    }
    if (task && !task->isClosed()) {
        task->close();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void DictationPracticePersistence::applyToMemory(const PracticePersistenceSnapshot& snapshot,
                                                 const std::vector<int>& indexes) {
    // Words already marked leave the list as it is: a copy would cost the whole section.
    for (const int index : indexes) {
        // The word list and the section's own words are separate copies with their own positions.
        // The original index is translated for the list here and used directly for the section
        // below, and both must be marked or they would disagree.
        const auto position = m_state.wordListPositionForOriginalIndex(index);
        if (position && !m_state.wordList().at(*position).practiced) {
            WordData practiced = m_state.wordList().at(*position);
            practiced.practiced = true;
            m_state.setWordListEntry(*position, practiced);
        }
    }
    // Section fields are updated for the open section alone. A snapshot of another section still
    // reaches the queue but leaves this one untouched.
    if (!m_state.currentTest || m_state.currentTest->id != snapshot.testId) {
        return;
    }
    bool wordChanged = false;
    for (const int index : indexes) {
        const QList<WordData> words = m_state.mutableCurrentTestWords();
        if (index >= 0 && index < words.size() && !words.at(index).practiced) {
            WordData practiced = words.at(index);
            practiced.practiced = true;
            m_state.applyCurrentTestWordChange(index, practiced);
            wordChanged = true;
        }
    }
    const auto stats = m_state.ensureCurrentTestPracticeStats();
    TestDataChanges changes;
    // The word list goes into the change set just when a word changed, so an ordinary move does
    // not hand over the whole section again.
    if (wordChanged) {
        changes.wordsData = m_state.mutableCurrentTestWords();
    }
    if (snapshot.completed) {
        changes.practice = true;
    }
    changes.practicedIndex = snapshot.originalIndex;
    if (stats) {
        changes.practicedNumber = stats->practiced;
    }
    const TestData updated = m_state.currentTest->copyWith(changes);
    m_state.setCurrentTest(updated);
    if (m_state.currentChapter) {
        QList<TestData> sections = m_state.currentChapter->chapterData;
        int at = -1;
        // The chapter holds its own copy of the section, which must follow. testIndex is tried
        // first and trusted when the id there matches; otherwise the section is searched by id. If
        // no id matches, at stays -1 and the chapter is left as it is.
        if (m_state.testIndex >= 0 && m_state.testIndex < sections.size() &&
            sections.at(m_state.testIndex).id == updated.id) {
            at = m_state.testIndex;
        } else {
            for (int i = 0; i < sections.size(); ++i) {
                if (sections.at(i).id == updated.id) {
                    at = i;
                    break;
                }
            }
        }
        if (at >= 0) {
            sections[at] = updated;
            ChapterDataChanges chapterChanges;
            chapterChanges.chapterData = sections;
            m_state.currentChapter = m_state.currentChapter->copyWith(chapterChanges);
        }
    }
}

QCoro::Task<> DictationPracticePersistence::commitWordAttempt(PracticePersistenceSnapshot snapshot) {
    if (!m_state.currentChapter) {
        return ready();
    }
    // Goes straight to the queue without changing the in-memory section or m_lastCommit. Code that
    // wants attempts written therefore has to wait for the queue to become idle, as
    // drainLastCommitAndQueue() does.
    auto body = [this, snapshot]() -> QCoro::Task<> {
        QCoro::Task<bool> saved = savePracticeSnapshot(snapshot, {}, {});
        const bool changed = co_await std::move(saved);
        if (changed) {
            m_reviewPlanRefreshPending = true;
        }
    };
    return enqueueScoped(std::move(body));
}

Json DictationPracticePersistence::draftTestState(const PracticePersistenceSnapshot& snapshot) const {
    Json state = snapshot.testState.is_object() ? snapshot.testState : Json::object();
    // The stamp's fields replace those of the same name in the snapshot, since the stamp may be
    // newer than the moment the snapshot was taken.
    const auto stamp = m_reviewCycleStamps.constFind(draftKeyOf(snapshot));
    if (stamp != m_reviewCycleStamps.constEnd()) {
        for (const auto& [key, value] : stamp->items()) {
            state[key] = value;
        }
    }
    return state;
}

bool DictationPracticePersistence::recordReviewCycleState(const PracticePersistenceSnapshot& s) {
    // A cycle begins with real practice: a completed section or a word whose state says practiced
    // is true. A missing or non-boolean value counts as not practised.
    const Json* practiced = jsonFind(s.wordState, "practiced");
    if (!s.completed && !(practiced && practiced->is_boolean() && practiced->get<bool>())) {
        return false;
    }
    Json candidate = Json::object();
    if (s.reviewCycleMonth) {
        candidate["review_cycle_month"] = s.reviewCycleMonth->toStdString();
    }
    if (s.reviewCycleStartSecond) {
        candidate["review_cycle_start_second"] = *s.reviewCycleStartSecond;
    }
    const QString key = draftKeyOf(s);
    // An earlier stamp for this section overrides the snapshot's fields, so several attempts
    // queued from one old snapshot do not each start the cycle again.
    const auto stamp = m_reviewCycleStamps.constFind(key);
    if (stamp != m_reviewCycleStamps.constEnd()) {
        for (const auto& [name, value] : stamp->items()) {
            candidate[name] = value;
        }
    }
    if (!recordPracticeCycleStart(candidate, m_stores->now())) {
        return false;
    }
    // Just the two cycle fields are kept, because draftTestState() copies every field of the stamp
    // into the section's draft.
    Json kept = Json::object();
    kept["review_cycle_month"] = candidate["review_cycle_month"];
    kept["review_cycle_start_second"] = candidate["review_cycle_start_second"];
    m_reviewCycleStamps.insert(key, kept);
    return true;
}

QCoro::Task<bool> DictationPracticePersistence::savePracticeSnapshot(
    PracticePersistenceSnapshot snapshot, std::vector<int> indexes, QMap<int, QString> ids) {
    // The stamp comes first so that testState already contains it. The result is kept until the
    // statistics are written and then tells the caller whether the review plan needs a refresh.
    const bool changed = recordReviewCycleState(snapshot);
    const Json testState = draftTestState(snapshot);
    // A snapshot with a word id is an attempt on that word; one without is a position, and that
    // path alone uses indexes and ids.
    if (!snapshot.wordId) {
        m_stores->recordDraftPosition(snapshot, testState, indexes, ids);
    } else {
        m_stores->recordDraftWord(snapshot, testState);
    }
    QCoro::Task<> statistics = recordSnapshotStatistics(snapshot);
    co_await std::move(statistics);
    co_return changed;
}

QCoro::Task<> DictationPracticePersistence::recordSnapshotStatistics(
    PracticePersistenceSnapshot snapshot) {
    namespace stats = practice_statistics;
    std::shared_ptr<DictationPersistenceStores> stores = m_stores;
    // The history is compared with the one held before the attempt, so that entries already
    // counted are not sent to the statistics again.
    const QList<Json> entries = stats::newHistoryEntries(snapshot.wordState,
                                                         snapshot.previousHistoryJson);
    const QString wordKey = stats::wordKey(snapshot);
    const QString corpus = stats::corpusId(snapshot);
    const std::optional<QString> day = stats::reviewDay(snapshot);
    const bool review = snapshot.corpusName == QLatin1String(stats::kReviewCorpus);
    const QString word = jsToLowerCase(jsTrim(snapshot.wordText.value_or(QString())));
    for (int i = 0; i < entries.size(); ++i) {
        const Json& entry = entries.at(i);
        // An entry keeps its own time when it has a readable one, so an attempt that waited in the
        // queue is not dated to the moment it was saved.
        const QDateTime at = stats::historyDate(jsonValueAt(entry, "t")).value_or(stores->now());
        const QString kind = jsTrim(jsonString(jsonValueAt(entry, "p")));
        // Listening involves no answer, so such an entry counts as practice and not as a right or
        // wrong attempt.
        if (kind == QStringLiteral("listen_only")) {
            QCoro::Task<> practice = stores->recordWordPractice(corpus, wordKey, at, day, review);
            co_await std::move(practice);
            continue;
        }
        const Json* result = jsonFind(entry, "r");
        // A stored result decides. Without one the typed answer is compared after trimming and
        // lowercasing, so " apple " is correct for the word "Apple".
        const bool correct =
            result ? jsonBool(*result)
                   : word == jsToLowerCase(jsTrim(jsonString(jsonValueAt(entry, "v"))));
        QCoro::Task<> attempt = stores->recordWordAttempt(stats::attemptKey(wordKey, entry, i),
                                                          corpus, wordKey, correct, at, day,
                                                          review);
        co_await std::move(attempt);
    }
    // Chapter index 2 and section index 5 give "2:5". This stands outside the loop, so the
    // section's activity is recorded even when there are no new entries.
    const QString sectionKey =
        QString::number(snapshot.chapterIndex) + u':' + QString::number(snapshot.testIndex);
    QCoro::Task<> activity =
        stores->recordSectionActivity(corpus, sectionKey, snapshot.completed, stores->now());
    co_await std::move(activity);
}

QCoro::Task<> DictationPracticePersistence::runSectionCompletionBoundary(
    std::shared_ptr<AppProcessingTask> task) {
    std::shared_ptr<DictationPersistenceStores> stores = m_stores;
    const QDateTime started = stores->now();
    std::exception_ptr failure;
    try {
        // The overlay must be on screen before progress is reported; without one the save starts
        // directly.
        if (task) {
            QCoro::Task<> shown = task->whenShown();
            co_await std::move(shown);
        }
        const DictationCloseProgress report = [task](DictationSessionCloseStage stage) {
            // The overlay can be closed by other code while the save runs. It is therefore tested
            // before each update, and the save goes on without it.
            if (task && !task->isClosed()) {
                AppProcessingUpdate update;
                update.progress = DictationSessionController::exitProgress(stage);
                update.message =
                    UiI18n::tr(DictationSessionController::exitProgressMessageKey(stage));
                task->update(update);
            }
        };
        // The last argument is false because m_lastCommit is this very completion, and waiting for
        // it here would never end. The first leaves the full chapter snapshot out, so the drafts
        // are what is persisted.
        QCoro::Task<> flushed = flushPersistenceBoundary(false, report, false);
        co_await std::move(flushed);
        if (task && !task->isClosed()) {
            AppProcessingUpdate saved;
            saved.progress = 0.94;
            saved.message = UiI18n::tr(QStringLiteral("common.processing.result.saved"));
            task->update(saved);
        }
        QCoro::Task<> paint = stores->wait(kPaintWaitMs);
        co_await std::move(paint);
        if (task && !task->isClosed()) {
            AppProcessingUpdate done;
            done.progress = 1.0;
            done.message = UiI18n::tr(QStringLiteral("common.completed"));
            task->update(done);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after a failure too. The exception is stored rather than handled in the catch block,
    // where co_await is not allowed. A save that took 180 ms waits another 320; one that took 500
    // or more does not wait.
    const qint64 shownMs = started.msecsTo(stores->now());
    if (shownMs < kMinimumOverlayMs) {
        QCoro::Task<> keep = stores->wait(int(kMinimumOverlayMs - shownMs));
        co_await std::move(keep);
    }
    if (task && !task->isClosed()) {
        task->close();
    }
    // Forgotten only while it is still this completion's overlay, so that one set by a later
    // completion stays in place.
    if (task && m_sectionCompletionTask == task) {
        m_sectionCompletionTask.reset();
    }
    // Lets the page paint without the overlay before the waiters go on, and before a stored
    // failure is thrown to them.
    QCoro::Task<> paint = stores->wait(kPaintWaitMs);
    co_await std::move(paint);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> DictationPracticePersistence::waitForSectionCompletionSave() {
    // Completes at once when no completion is held, so callers need not ask first.
    if (!m_sectionCompletion) {
        return ready();
    }
    return awaitShared(*m_sectionCompletion);
}

void DictationPracticePersistence::linkPractice(PracticeLinks& links) {
    // These callbacks hold this directly, without the m_alive test used for the flushers, so the
    // links must not be called once this object is gone.
    links.commitPosition = [this](qint64 originalIndex, bool completed) {
        return commitPosition(originalIndex, completed);
    };
    links.commitWordAttempt = [this](PracticePersistenceSnapshot snapshot) {
        return commitWordAttempt(std::move(snapshot));
    };
    links.waitForSectionCompletionSave = [this] { return waitForSectionCompletionSave(); };
    links.resetSectionCompletionBoundary = [this] { resetSectionCompletionBoundary(); };
}

void DictationPracticePersistence::resetSectionCompletionBoundary() {
    // An open overlay means the completion is still under way, and forgetting it now would let the
    // same section be completed a second time beside it. Afterwards m_lastCommit may still refer
    // to the old completion, so a drain goes on waiting for it.
    if (m_sectionCompletionTask && !m_sectionCompletionTask->isClosed()) {
        return;
    }
    m_sectionCompletion.reset();
    m_sectionCompletionKey.reset();
    m_sectionCompletionTask.reset();
}

QCoro::Task<> DictationPracticePersistence::enqueueBoundaryWrite(bool now, bool notifyCloudSync,
                                                                 bool forceFullSnapshot,
                                                                 bool permitted) {
    std::shared_ptr<DictationPersistenceStores> stores = m_stores;
    // Outside the queue, not awaited; the plan store orders its own writes.
    ignoringErrors(stores->flushPlanProgress(false, false));
    auto body = [this, stores, now, notifyCloudSync, forceFullSnapshot,
                 permitted]() -> QCoro::Task<> {
        // An immediate or full write persists the drafts themselves; a lighter one writes just
        // their journal.
        if (now || forceFullSnapshot) {
            QCoro::Task<> drafts = stores->persistDraftsNow();
            co_await std::move(drafts);
        } else {
            QCoro::Task<> journal = stores->persistDraftJournalNow();
            co_await std::move(journal);
        }
        // The chapter goes before the store flush, so that the flush finds it among the pending
        // data.
        if (now && forceFullSnapshot) {
            QCoro::Task<> chapter = saveCurrentChapter(notifyCloudSync);
            co_await std::move(chapter);
            // Without the registered flushers: this one queues onto the running queue.
            QCoro::Task<> store = stores->flushPendingPracticeData(false, permitted, false);
            co_await std::move(store);
        }
        QCoro::Task<> plan = stores->flushPlanProgress(false, permitted);
        co_await std::move(plan);
    };
    // Queued behind the commits already waiting, so their drafts are recorded by the time this job
    // persists them.
    return m_queue->enqueue([body]() { return runSwallowing(body); });
}

QCoro::Task<> DictationPracticePersistence::saveCurrentChapter(bool notifyCloudSync) {
    namespace chapters = chapter_snapshot;
    const std::optional<Json> snapshot = chapters::chapterSnapshotForPersistence(m_state);
    if (!snapshot) {
        co_return;
    }
    // Copied before the first wait, because the state may move to another corpus or section while
    // the checkpoint is being saved.
    const QString corpus = m_state.corpusName;
    const int chapterIndex = m_state.chapterIndex;
    const int testIndex = m_state.testIndex;
    const auto& taken = m_state.sectionState.chapterBaseline;
    std::optional<Json> baseline;
    // A baseline taken for another corpus or chapter would make the merge compare unrelated data,
    // so it is then left out and the merge runs without one.
    if (taken && taken->corpusName == corpus && taken->chapterIndex == chapterIndex) {
        baseline = taken->chapter;
    }
    std::shared_ptr<DictationPersistenceStores> stores = m_stores;
    QCoro::Task<> checkpoint = m_duration.saveCheckpoint(false, 10);
    co_await std::move(checkpoint);
    if (chapterIndex < 0) {
        co_return;
    }
    // Merged inside the store's own queued update, so that a write queued before this one is
    // never overwritten by a stale copy of the whole map.
    auto reviewWords = std::make_shared<std::optional<qint64>>();
    const bool review = corpus == QLatin1String(practice_statistics::kReviewCorpus);
    DictationPersistenceStores::Updater mergeChapter =
        [snapshot = *snapshot, baseline, chapterIndex, testIndex, corpus, reviewWords,
         review](const std::optional<Json>& stored) -> std::optional<Json> {
        Json merged = chapters::mergeIntoCorpus(stored, snapshot, chapterIndex, testIndex, corpus,
                                                baseline ? &*baseline : nullptr);
        if (review) {
            *reviewWords = chapters::countReviewWords(merged);
        }
        return merged;
    };
    QCoro::Task<bool> savedChapter = stores->updateCorpusField(corpus, mergeChapter, notifyCloudSync);
    co_await std::move(savedChapter);
    if (!review || !reviewWords->has_value()) {
        co_return;
    }
    DictationPersistenceStores::Updater setSpace =
        [count = **reviewWords](const std::optional<Json>& stored) -> std::optional<Json> {
        // Other fields of the stored object are kept: {"a":1} with a count of 12 becomes
        // {"a":1,"used_review_space":12}. Anything that is not an object is replaced by a new one.
        Json data = stored && stored->is_object() ? *stored : Json::object();
        data["used_review_space"] = count;
        return data;
    };
    QCoro::Task<bool> savedSpace =
        stores->updateCorpusField(QStringLiteral("review_data"), setSpace, notifyCloudSync);
    co_await std::move(savedSpace);
}

QCoro::Task<> DictationPracticePersistence::refreshPendingReviewPlan() {
    if (!m_reviewPlanRefreshPending) {
        co_return;
    }
    // Cleared before the wait, so that a cycle change arriving during the refresh sets it again
    // and gets a refresh of its own on the next flush.
    m_reviewPlanRefreshPending = false;
    QCoro::Task<> refreshing = m_stores->refreshReviewPlan(false);
    co_await std::move(refreshing);
}

QCoro::Task<> DictationPracticePersistence::flush(bool flushStorage) {
    return flush(flushStorage, true, false, false);
}

QCoro::Task<> DictationPracticePersistence::flush(bool flushStorage,
                                                  bool allowDuringInteractiveSession,
                                                  bool forceFullSnapshot, bool notifyCloudSync) {
    // A full snapshot counts as permission by itself. flush(true, false, false, x) gives now =
    // false and later = true: the journal is written at once and the store flush is scheduled.
    // With flushStorage false neither is set, and just the queued write takes place.
    const bool permitted = allowDuringInteractiveSession || forceFullSnapshot;
    const bool now = flushStorage && permitted;
    const bool later = flushStorage && !permitted;
    std::shared_ptr<DictationPersistenceStores> stores = m_stores;
    if (forceFullSnapshot) {
        stores->cancelScheduledPracticeDataFlush();
    }
    QCoro::Task<> boundary = enqueueBoundaryWrite(now, notifyCloudSync, forceFullSnapshot, permitted);
    co_await std::move(boundary);
    if (now) {
        // Runs outside the queue, so the registered flushers can be included: the one this object
        // registered may queue its own job without waiting for itself. The review plan follows
        // once the store has been flushed.
        QCoro::Task<> store = stores->flushPendingPracticeData(notifyCloudSync, permitted, true);
        co_await std::move(store);
        QCoro::Task<> refresh = refreshPendingReviewPlan();
        co_await std::move(refresh);
    }
    if (later) {
        // The scheduled flush may end after this object is gone, so its callback tests the shared
        // flag before it uses this.
        std::shared_ptr<Alive> alive = m_alive;
        stores->schedulePracticeDataFlush(
            [this, alive]() { return alive->value ? refreshPendingReviewPlan() : ready(); },
            notifyCloudSync);
    }
}

QCoro::Task<> DictationPracticePersistence::save() { return flush(true, true, true, false); }

QCoro::Task<> DictationPracticePersistence::flushLearningPlan() {
    // Plan progress is recorded inside the commit's job, so flushing before that job has run would
    // miss the latest position. A failed commit does not stop the flush.
    if (m_lastCommit) {
        QCoro::Task<> last = ignoringErrors(awaitShared(*m_lastCommit));
        co_await std::move(last);
    }
    QCoro::Task<> plan = m_stores->flushPlanProgress(false, false);
    co_await std::move(plan);
}

void DictationPracticePersistence::flushLearningPlanInBackground() {
    ignoringErrors(flushLearningPlan());
}

QCoro::Task<> DictationPracticePersistence::drainLastCommitAndQueue() {
    // Both waits are needed. A completion goes on after its queued job has ended, so an idle queue
    // does not prove it finished, while word attempts are in the queue but not in m_lastCommit.
    if (m_lastCommit) {
        QCoro::Task<> last = ignoringErrors(awaitShared(*m_lastCommit));
        co_await std::move(last);
    }
    QCoro::Task<> idle = ignoringErrors(m_queue->whenIdle());
    co_await std::move(idle);
}

QCoro::Task<> DictationPracticePersistence::flushPersistenceBoundary(
    bool forceFullSnapshot, DictationCloseProgress report, bool waitForLastCommit) {
    std::shared_ptr<DictationPersistenceStores> stores = m_stores;
    auto step = [stores, report](DictationSessionCloseStage stage) -> QCoro::Task<> {
        if (report) {
            report(stage);
        }
        return stores->wait(kPaintWaitMs);
    };
    // A flush scheduled earlier is called off, since this boundary flushes the store itself and
    // the two would otherwise overlap.
    stores->cancelScheduledPracticeDataFlush();
    QCoro::Task<> waiting = step(DictationSessionCloseStage::waitingForWrites);
    co_await std::move(waiting);
    if (waitForLastCommit && m_lastCommit) {
        QCoro::Task<> last = ignoringErrors(awaitShared(*m_lastCommit));
        co_await std::move(last);
    }
    QCoro::Task<> idle = ignoringErrors(m_queue->whenIdle());
    co_await std::move(idle);
    // Credits the practice time still open and must come before the interval flush below, which
    // could not include it otherwise. While the flow is paused it does nothing, as the pause has
    // already closed the interval.
    QCoro::Task<> checkpoint = m_duration.saveCheckpoint(false, 1);
    co_await std::move(checkpoint);
    QCoro::Task<> calculating = step(DictationSessionCloseStage::calculatingStatistics);
    co_await std::move(calculating);
    QCoro::Task<> intervals = stores->flushPracticeIntervals(true);
    co_await std::move(intervals);
    QCoro::Task<> statistics = stores->flushStatisticsUpdates(false, true);
    co_await std::move(statistics);
    QCoro::Task<> plan = stores->flushPlanProgress(false, true);
    co_await std::move(plan);
    QCoro::Task<> saving = step(DictationSessionCloseStage::savingPracticeData);
    co_await std::move(saving);
    // Taken right before the flush, so that the comparison below shows whether the flush itself
    // changed local data and not an earlier step.
    const int revision = stores->localMutationRevision();
    QCoro::Task<> flushed = flush(true, true, forceFullSnapshot, true);
    co_await std::move(flushed);
    if (!forceFullSnapshot && stores->localMutationRevision() == revision) {
        // The automatic upload still runs after a completion that changed nothing.
        stores->notifyLocalMutation();
    }
    QCoro::Task<> syncing = step(DictationSessionCloseStage::syncingData);
    co_await std::move(syncing);
}

QCoro::Task<> DictationPracticePersistence::flushForSessionClose(DictationCloseProgress onProgress) {
    // Closing runs once. A later caller waits for the same close, and its progress callback is not
    // used.
    if (!m_sessionClose) {
        m_sessionClose =
            Shared::start(asShared(flushPersistenceBoundary(true, std::move(onProgress), true)));
    }
    return awaitShared(*m_sessionClose);
}

QCoro::Task<> DictationPracticePersistence::flushAfterDispose() {
    std::shared_ptr<DictationPersistenceStores> stores = m_stores;
    stores->cancelScheduledPracticeDataFlush();
    // The queue is emptied first, because the jobs still in it record drafts and plan progress
    // that the next steps write. The stores are held by a local copy throughout.
    QCoro::Task<> drained = drainLastCommitAndQueue();
    co_await std::move(drained);
    QCoro::Task<> plan = stores->flushPlanProgress(false, false);
    co_await std::move(plan);
    QCoro::Task<> drafts = stores->persistDraftsNow();
    co_await std::move(drafts);
    QCoro::Task<> store = stores->flushPendingPracticeData(true, false, true);
    co_await std::move(store);
}

void DictationPracticePersistence::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    // The flusher is withdrawn before the last flush, so that flush, which includes the registered
    // ones, does not call back into this object. The interactive session ends first as well, since
    // the flush asks for no permission to run during one.
    m_stores->unregisterFlusher(this);
    m_stores->endInteractiveSession();
    // A session close that has begun already saves everything this flush would, so no second one
    // is started beside it.
    if (!m_sessionClose) {
        m_disposeFlush = Shared::start(asShared(flushAfterDispose()));
    }
}

QCoro::Task<> DictationPracticePersistence::whenDisposeFlushed() {
    // Waits for whichever final save was started, then for anything queued since, and ignores
    // failures throughout. Queued jobs use this object, so its owner needs this wait to end before
    // destroying it.
    if (m_disposeFlush) {
        QCoro::Task<> flushed = ignoringErrors(awaitShared(*m_disposeFlush));
        co_await std::move(flushed);
    }
    if (m_sessionClose) {
        QCoro::Task<> closed = ignoringErrors(awaitShared(*m_sessionClose));
        co_await std::move(closed);
    }
    QCoro::Task<> drained = drainLastCommitAndQueue();
    co_await std::move(drained);
}

}  // namespace corvanta
