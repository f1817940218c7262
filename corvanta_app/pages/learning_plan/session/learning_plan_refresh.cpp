/*
 * Brings the plan state up to date when practice data or progress changed outside the plan's own
 * edits. Revision counters tell what changed: a replaced data set is rebuilt through the mutation
 * queue, and other changes lead to a refresh, at once or after a short timer. That refresh either
 * rebuilds the whole state or merges progress marks into the present one. Requests that arrive
 * during an edit are deferred, and those that arrive during a running refresh are queued. A result
 * is dropped when the mutation generation moved on while it was being prepared.
 */
#include "pages/learning_plan/session/learning_plan_controller.h"

#include <QDebug>

#include "services/practice_data/practice_data_storage.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// One of the two fields holding an array is enough, even an empty array. Data that is not an
// object, such as null, has no configuration.
bool hasConfiguration(const Json& data) {
    if (!data.is_object()) {
        return false;
    }
    for (const char* field : {"corpus_info", "article_corpus_info"}) {
        const auto it = data.find(field);
        if (it != data.end() && it->is_array()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// While one of these stages is open, refreshes are deferred so that they do not change the plan
// under the learner's edit.
bool LearningPlanController::editingStage() const {
    return m_stage == PlanStage::target || m_stage == PlanStage::settings;
}

// Works in three parts: wait for edits and saves to finish, load and take in the data, then settle
// the flags and schedule a follow-up if one is needed. While it runs, scheduleProgressRefresh only
// queues.
QCoro::Task<> LearningPlanController::learningPlanFeatureRefreshProgressMetadata(
    bool rebuildCorpus) {
    if (m_guest) {
        co_return;
    }
    QPointer self(this);
    const QString currentId = jsTrim(m_state.currentBook.id);
    // Captured before the first wait. Each later step compares against it, so a mutation that
    // starts meanwhile makes this run give up instead of overwriting the edit.
    const GenerationCounter::Value generation = m_mutationGeneration.current();
    int practiceRevision = PracticeDataStorage::revisions().practiceDataRevision();
    int progressRevision = LearningPlanProgressStorage::revision().value();
    // With books known but no corpus data in the state, merging marks would have too little to
    // work on, so the data is read in full.
    if (!rebuildCorpus && m_state.corpusData->empty() && !planBooks().isEmpty()) {
        rebuildCorpus = true;
    }
    m_progressRefreshRunning = true;
    bool aborted = false;
    // An exception is kept here and rethrown at the end. Leaving at once would keep
    // m_progressRefreshRunning set, and later requests would be queued behind a run that no longer
    // exists.
    std::exception_ptr failure;
    try {
        // Queued edits and running saves finish first, so that the load below reads what they
        // wrote.
        co_await awaitSerializedMutations();
        if (self) {
            co_await m_saves.whenIdle();
        }
        // Checked again after the waits that follow. The pointer test stands first because the
        // other two read members of the controller.
        auto held = [&] {
            return self && !m_disposed && m_mutationGeneration.isCurrent(generation);
        };
        if (!held()) {
            aborted = true;
        } else {
            std::map<QString, LearningPlanBookProgress> progress =
                co_await LearningPlanProgressStorage::loadAll();
            if (!held()) {
                aborted = true;
            } else {
                practiceRevision = PracticeDataStorage::revisions().practiceDataRevision();
                progressRevision = LearningPlanProgressStorage::revision().value();
                // Only a rebuild reads the data; the marks-only path works on the state.
                SharedJson data;
                if (rebuildCorpus) {
                    data = co_await learningPlanFeatureReadCorpusData();
                    practiceRevision = PracticeDataStorage::revisions().practiceDataRevision();
                }
                if (!held()) {
                    aborted = true;
                } else if (rebuildCorpus && hasConfiguration(data)) {
                    // Built aside and swapped in only while no edit began meanwhile.
                    LearningPlanState next;
                    // The rebuild starts from an empty state, so the selected book and the online
                    // data have to be carried over by hand.
                    next.currentBook = m_state.currentBook;
                    next.onlineCorpusData = m_state.onlineCorpusData;
                    const bool complete =
                        co_await rebuildInto(next, std::move(data), currentId, generation);
                    if (!complete || !held()) {
                        aborted = true;
                    } else {
                        commit(std::move(next));
                        ++m_planDataRevision;
                        notifyListeners();
                    }
                } else {
                    // This path also serves a requested rebuild whose data has no configuration:
                    // the known books stay and only the marks are renewed.
                    m_state.progressByBook = std::move(progress);
                    for (auto it = m_state.sectionPracticesByBook.begin();
                         it != m_state.sectionPracticesByBook.end(); ++it) {
                        const auto stored = m_state.progressByBook.find(it.key());
                        // A book without stored progress keeps the facts it has.
                        if (stored == m_state.progressByBook.end()) {
                            continue;
                        }
                        QHash<QString, QDateTime> completed;
                        for (const auto& [key, time] : stored->second.completedSections()) {
                            completed.insert(key, time);
                        }
                        QSet<QString> entered;
                        for (const auto& [key, time] : stored->second.enteredSections()) {
                            entered.insert(key);
                        }
                        for (LearningPlanSectionPractice& fact : *it) {
                            const QString key = LearningPlanBookProgress::sectionKey(
                                fact.chapterIndex, fact.sectionIndex);
                            // The stored time only fills a gap, so a completion time the fact
                            // already has wins.
                            if (!fact.completedAt && completed.contains(key)) {
                                fact.completedAt = completed.value(key);
                            }
                            // Marks are only added on this path, never cleared. A key found just
                            // among the entered ones makes the section studying, and a key among
                            // the completed ones makes it both completed and studying.
                            fact.completed = fact.completed || completed.contains(key);
                            fact.studying = fact.studying || fact.completed || entered.contains(key);
                        }
                    }
                    for (SavedPlan& plan : m_state.plans) {
                        const QList<LearningPlanSectionPractice> facts =
                            m_state.sectionPracticesByBook.value(plan.bookId());
                        // The plan's count is recomputed from its facts, so 3 completed facts out
                        // of 10 give 3. A book without facts keeps its count, which would
                        // otherwise drop to zero.
                        if (!facts.isEmpty()) {
                            plan = plan.withCompletedSections(static_cast<int>(std::count_if(
                                facts.begin(), facts.end(),
                                [](const LearningPlanSectionPractice& f) { return f.completed; })));
                        }
                    }
                    learningPlanFeatureSortListsByBookOrder(m_state);
                    for (const SavedPlan& plan : std::as_const(m_state.plans)) {
                        if (plan.bookId() == m_state.currentBook.id &&
                            learningPlanFeatureBookById(plan.bookId())) {
                            learningPlanFeatureApplyPlanValues(plan, m_planSettingsEditPending);
                            break;
                        }
                    }
                    ++m_planDataRevision;
                    notifyListeners();
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With the controller gone no flag can be touched any more, but a failure still reaches
    // whoever awaits.
    if (!self) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    m_progressRefreshRunning = false;
    // The revisions were last read during the load, so a difference here means that data changed
    // after this run took it in.
    const bool practiceChanged =
        PracticeDataStorage::revisions().practiceDataRevision() != practiceRevision;
    const bool progressChanged = LearningPlanProgressStorage::revision().value() != progressRevision;
    // A queued request whose changes this run already covered is dropped, since neither revision
    // moved since.
    bool again = m_progressRefreshQueued && (practiceChanged || progressChanged);
    bool rebuild = practiceChanged || m_progressRefreshRebuildCorpus;
    if (aborted) {
        // Nothing was taken in: the data stays unobserved and a rebuild waits behind the edit.
        again = true;
        rebuild = true;
    } else {
        markExternalDataObserved();
    }
    // Both flags are cleared before scheduling, because scheduleProgressRefresh sets the rebuild
    // flag again. In the other order the rebuild request would be lost.
    m_progressRefreshQueued = false;
    m_progressRefreshRebuildCorpus = false;
    if (again && !m_disposed) {
        scheduleProgressRefresh(rebuild);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Requests are merged. The rebuild flag is sticky, so a later request without a rebuild does not
// take it back, and a timer that is already waiting is left alone, so a burst of changes leads to
// one refresh.
void LearningPlanController::scheduleProgressRefresh(bool rebuild) {
    if (m_disposed || m_guest) {
        return;
    }
    if (rebuild) {
        m_progressRefreshRebuildCorpus = true;
    }
    // A deferred request waits for flushDeferredProgressRefresh, which picks it up once the edit
    // is over.
    if (m_planSettingsEditPending) {
        m_progressRefreshDeferred = true;
        return;
    }
    if (editingStage()) {
        m_progressRefreshDeferred = true;
    } else if (m_progressRefreshRunning) {
        m_progressRefreshQueued = true;
    } else if (!m_progressRefreshTimer) {
        m_progressRefreshTimer = m_timers();
        m_progressRefreshTimer->start(kProgressRefreshDelayMs, false,
                                      [this] { progressRefreshTimerFired(); });
    }
}

// Moving the timer out also leaves m_progressRefreshTimer empty, so the next request can start a
// new one. The conditions are tested again because an edit or another refresh may have begun
// during the delay.
void LearningPlanController::progressRefreshTimerFired() {
    // The timer owns the call that runs this; it goes after the call returns.
    QTimer::singleShot(0, this, [timer = std::shared_ptr<Timer>(std::move(m_progressRefreshTimer))] {});
    if (m_disposed || m_guest) {
        return;
    }
    if (m_planSettingsEditPending || editingStage()) {
        m_progressRefreshDeferred = true;
    } else if (m_progressRefreshRunning) {
        m_progressRefreshQueued = true;
    } else {
        // The flag is taken and cleared in one step, so a rebuild requested while this run is
        // under way is recorded for the next one.
        const bool rebuild = std::exchange(m_progressRefreshRebuildCorpus, false);
        struct Run {
            // A static function with parameters by value keeps them in the coroutine frame.
            // Captures of a coroutine lambda would live in the lambda object, which is gone once
            // this method returns.
            static QCoro::Task<> run(QPointer<LearningPlanController> self, bool rebuild) {
                try {
                    co_await self->learningPlanFeatureRefreshProgressMetadata(rebuild);
                } catch (const std::exception& error) {
                    // No caller waits for a timed refresh; the next change schedules another.
                    qWarning() << "learning plan refresh failed:" << error.what();
                } catch (...) {
                    qWarning() << "learning plan refresh failed";
                }
            }
        };
        // The returned task is dropped and the coroutine goes on by itself, so run has to catch
        // every exception.
        Run::run(QPointer(this), rebuild);
    }
}

// Passing false loses nothing: a rebuild asked for during the edit is still recorded in
// m_progressRefreshRebuildCorpus.
void LearningPlanController::flushDeferredProgressRefresh() {
    if (m_progressRefreshDeferred && !m_planSettingsEditPending && !editingStage()) {
        m_progressRefreshDeferred = false;
        scheduleProgressRefresh(false);
    }
}

// A replacement takes precedence over the other changes. Otherwise changed practice data asks for
// a rebuild, while changed progress alone needs only the marks.
QCoro::Task<> LearningPlanController::learningPlanFeatureRefreshIfExternalDataChanged(
    bool immediate) {
    if (m_disposed || m_guest || m_loading) {
        co_return;
    }
    const bool replaced = PracticeDataStorage::revisions().replacementRevision() !=
                          m_observedReplacementRevision;
    const bool practiceChanged = PracticeDataStorage::revisions().practiceDataRevision() !=
                                 m_observedPracticeDataRevision;
    const bool progressChanged =
        LearningPlanProgressStorage::revision().value() != m_observedProgressRevision;
    if (!replaced && !practiceChanged && !progressChanged) {
        co_return;
    }
    if (replaced) {
        co_await learningPlanFeatureRefreshAfterCorpusDataReplacement();
    } else if (immediate) {
        // The immediate refresh takes the place of a waiting timed one, so that timer and its
        // rebuild request are dropped.
        m_progressRefreshTimer.reset();
        m_progressRefreshRebuildCorpus = false;
        co_await learningPlanFeatureRefreshProgressMetadata(practiceChanged);
    } else {
        scheduleProgressRefresh(practiceChanged);
    }
}

QCoro::Task<> LearningPlanController::learningPlanFeatureRefreshAfterCorpusDataReplacement() {
    QPointer self(this);
    // Read when the replacement is noticed, not when the queue gets to it, so the rebuild prefers
    // the book that was selected at that moment.
    const QString preferred = jsTrim(m_state.currentBook.id);
    Action action = [self, preferred]() -> QCoro::Task<> {
        struct Run {
            static QCoro::Task<> run(QPointer<LearningPlanController> self, QString preferred) {
                if (self) {
                    co_await self->refreshAfterCorpusDataReplacementNow(preferred);
                }
            }
        };
        return Run::run(self, preferred);
    };
    co_await runSerializedMutation(std::move(action));
}

QCoro::Task<> LearningPlanController::refreshAfterCorpusDataReplacementNow(QString preferredId) {
    if (m_guest) {
        co_return;
    }
    QPointer self(this);
    beginMutation();
    m_state.deletedCorpusIds.clear();
    // Read after beginMutation, so whatever that call does to the generation counts as this run's
    // own. Only a later mutation makes this run stale.
    const GenerationCounter::Value generation = m_mutationGeneration.current();
    SharedJson data = co_await learningPlanFeatureReadCorpusData();
    if (!self || !m_mutationGeneration.isCurrent(generation)) {
        co_return;
    }
    // Built aside: m_state keeps its books and plans until the rebuild is complete.
    LearningPlanState next;
    next.currentBook = m_state.currentBook;
    next.onlineCorpusData = m_state.onlineCorpusData;
    if (!hasConfiguration(data)) {
        // Without a configuration the known books stay.
        next.books = m_state.books;
    }
    const bool complete = co_await rebuildInto(next, std::move(data), preferredId, generation);
    if (!self || !complete) {
        co_return;
    }
    commit(std::move(next));
    // Looks at the plans after the commit, since both they and the current book may differ from
    // before. With a plan for that book the active stage opens, otherwise the hub.
    bool planned = false;
    for (const SavedPlan& plan : std::as_const(m_state.plans)) {
        planned = planned || plan.bookId() == m_state.currentBook.id;
    }
    m_stage = planned ? PlanStage::active : PlanStage::hub;
    m_loading = false;
    // The replaced data counts as a successful load, so an earlier load error is cleared too.
    m_loadError.reset();
    markExternalDataObserved();
    ++m_planDataRevision;
    notifyListeners();
}

}  // namespace corvanta
