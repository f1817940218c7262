/*
 * Loads the learner's plans, books and progress from the practice data store, keeps them as one
 * state for the plan pages, and writes edits back. A load reads the stored data, builds a fresh
 * state aside in rebuildInto(), and swaps it in with commit(). Loads and the exchange of data
 * revisions pass through the mutation queue, saves through a queue of their own. An edit starts
 * with beginMutation(), which moves a generation counter; rebuilds and saves begun under an older
 * generation then give up instead of overwriting the edit. Signals for locale, metadata, settings
 * and replaced data lead to refreshes, and notifyListeners() gathers changes into one signal.
 */
#include "pages/learning_plan/session/learning_plan_controller.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

#include "locale_controller.h"
#include "services/backend/backend_api.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/dictation/corpus_metadata_localization.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/dictation/dictation_section_service.h"
#include "services/practice_data/learning_schedule_settings_storage.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

int practiceDataRevision() {
    return PracticeDataStorage::revisions().practiceDataRevision();
}

int replacementRevision() {
    return PracticeDataStorage::revisions().replacementRevision();
}

int progressRevision() {
    return LearningPlanProgressStorage::revision().value();
}

// An exception pointer can only be inspected by throwing it again. It must not be null. Exceptions
// not derived from std::exception give the fixed text.
QString describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Yields every eighth item (positions 7, 15, 23, ...) so a long walk never blocks a frame.
bool yieldsAt(int position) {
    return position % 8 == 7;
}

// Only array values are chapter trees and get localized; other values are copied unchanged. The
// result is an object even when the map has no entries.
Json localizedChapters(const Json& map) {
    Json result = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        result[it.key()] = it->is_array() ? localizedCorpusChapterTree(*it) : *it;
    }
    return result;
}

}  // namespace

LearningPlanController::LearningPlanController(QObject* parent, TimerFactory timers)
    : QObject(parent), m_timers(timers ? std::move(timers) : qtTimerFactory()) {
    // The starting point for later comparisons: a replacement signal is acted on only if the
    // revision differs from the one noted here or by markExternalDataObserved().
    m_observedReplacementRevision = replacementRevision();
    m_observedPracticeDataRevision = practiceDataRevision();
    m_observedProgressRevision = progressRevision();
    m_accountScopeRevision = PracticeDataAccountScope::revision();
    // The connections are kept in m_listeners so that dispose() can cut them while the object
    // itself still exists.
    m_listeners.append(connect(&LearningScheduleSettingsStorage::revision(),
                               &RevisionCounter::valueChanged, this,
                               [this] { handleScheduleSettingsRevision(); }));
    m_listeners.append(connect(&PracticeDataStorage::revisions(),
                               &PracticeDataRevisions::replacementRevisionChanged, this,
                               [this] { handleCorpusDataReplaced(); }));
    // Queued, so that no caller up the stack still reads the revision the state lets go.
    m_listeners.append(connect(
        &PracticeDataStorage::revisions(), &PracticeDataRevisions::revisionCopied, this,
        [this] { takeNewerPracticeDataRevision(); }, Qt::QueuedConnection));
    CorpusBookIndexMetadataCache::ensureLocaleListener();
    m_listeners.append(connect(&CorpusBookIndexMetadataCache::revision(),
                               &RevisionCounter::valueChanged, this,
                               [this] { handleBookMetadataCacheRevision(); }));
    if (LocaleController* locale = LocaleController::instance()) {
        m_listeners.append(connect(locale, &LocaleController::localeChanged, this,
                                   [this] { handleLocaleChanged(); }));
    }
}

LearningPlanController::~LearningPlanController() {
    dispose();
}

// Loading.

QCoro::Task<> LearningPlanController::load(bool guest) {
    // Calls with the same guest flag and account scope share one pending load and its outcome. A
    // call that differs in either takes over the slot and starts a load of its own; the earlier
    // one still runs to its end in the queue.
    const int scope = PracticeDataAccountScope::revision();
    if (!m_pendingLoad || m_pendingLoad->guest != guest ||
        m_pendingLoad->accountScopeRevision != scope) {
        struct Job {
            // The queued load may run after the controller has gone (a logout ends the page).
            static QCoro::Task<> loadIfAlive(QPointer<LearningPlanController> self, bool guest) {
                if (self) {
                    co_await self->runLoad(guest);
                }
            }
            static QCoro::Task<bool> run(QPointer<LearningPlanController> self, bool guest,
                                         quint64 serial) {
                if (!self) {
                    co_return false;
                }
                std::exception_ptr failure;
                // The lambda is not a coroutine itself. It hands its captures to a static
                // coroutine that takes them by value, so the running load does not depend on the
                // lambda staying alive.
                Action action = [self, guest]() -> QCoro::Task<> { return loadIfAlive(self, guest); };
                try {
                    co_await self->runSerializedMutation(std::move(action));
                } catch (...) {
                    failure = std::current_exception();
                }
                // Later calls start a load of their own once this one has ended.
                if (self && self->m_pendingLoad && self->m_pendingLoad->serial == serial) {
                    self->m_pendingLoad.reset();
                }
                // Thrown on only after the slot is free, so the callers waiting here see the error
                // and a retry starts a new load.
                if (failure) {
                    std::rethrow_exception(failure);
                }
                co_return true;
            }
        };
        // The serial tells this load from a later one that took over the slot. If load 4 ends
        // while load 5 is pending, the numbers differ and the record of load 5 stays.
        const quint64 serial = ++m_loadSerial;
        // Stored before the job is created, because a QCoro task begins to run at once and may
        // clear the slot before start() returns. The check below then finds no record and stores
        // no task.
        m_pendingLoad = PendingLoad{guest, scope, serial, {}};
        const SharedTask<bool> started =
            SharedTask<bool>::start(Job::run(QPointer(this), guest, serial));
        if (m_pendingLoad && m_pendingLoad->serial == serial) {
            m_pendingLoad->task = started;
        }
        co_await started.result();
        co_return;
    }
    // A copy, since the slot may be cleared while this call waits.
    const SharedTask<bool> task = m_pendingLoad->task;
    co_await task.result();
}

QCoro::Task<> LearningPlanController::runLoad(bool guest) {
    QPointer self(this);
    ensureAccountState();
    // Waits for queued saves, so that the read below does not miss an edit still on its way to the
    // store.
    co_await m_saves.whenIdle();
    if (!self) {
        co_return;
    }
    m_guest = guest;
    if (guest) {
        resetForGuest();
        m_loading = false;
        m_loadError.reset();
        markExternalDataObserved();
        notifyListeners();
        co_return;
    }
    // Taken before the read: an edit that begins at a later moment moves the counter, and
    // rebuildInto() then answers false.
    const GenerationCounter::Value generation = m_mutationGeneration.current();
    try {
        SharedJson data = co_await learningPlanFeatureReadCorpusData();
        if (!self) {
            co_return;
        }
        LearningPlanState next;
        // The new state starts empty, so what the stored data does not supply is carried over from
        // the present one.
        next.deletedCorpusIds = m_state.deletedCorpusIds;
        next.currentBook = m_state.currentBook;
        next.onlineCorpusData = m_state.onlineCorpusData;
        const bool held = co_await rebuildInto(next, std::move(data), QString(), generation);
        if (!self) {
            co_return;
        }
        if (held) {
            commit(std::move(next));
            co_await learningPlanFeatureApplyCachedBookMetadata();
            if (!self) {
                co_return;
            }
        } else {
            // An edit began meanwhile: its deferral runs the rebuild once the edit is over.
            scheduleProgressRefresh(true);
        }
    } catch (...) {
        if (self) {
            // The plan page and the hub show the error with a retry instead of loading forever.
            m_loading = false;
            m_loadError = describe(std::current_exception());
            notifyListeners();
        }
        // The error goes on to the callers of load() as well, besides being kept for display.
        throw;
    }
    m_loading = false;
    m_loadError.reset();
    markExternalDataObserved();
    notifyListeners();
}

// Fills next from the data, and answers false as soon as the result is no longer wanted; next is
// then half built and must not be committed. The caller owns next and has to keep it alive across
// the waits. Apart from next, it may clear the deleted ids after an account change, and it sets
// m_pendingChosenPlan, which commit() uses up.
QCoro::Task<bool> LearningPlanController::rebuildInto(LearningPlanState& next, SharedJson input,
                                                      QString preferredCorpusName,
                                                      GenerationCounter::Value generation) {
    QPointer self(this);
    // The state keeps the revision it was built from and reads it there.
    next.corpusData = std::move(input);
    const Json& data = next.corpusData;
    // Checked after every wait below: the controller may be gone or disposed, or an edit may have
    // moved the generation. The pointer is tested first, because the other two read members.
    auto stillHeld = [&] { return self && !m_disposed && m_mutationGeneration.isCurrent(generation); };
    co_await yieldToUiIdle();
    if (!stillHeld()) {
        co_return false;
    }
    learningPlanFeatureAppendCorpusBooksFromData(next.books, data);
    co_await yieldToUiIdle();
    if (!stillHeld()) {
        co_return false;
    }
    // The account may have changed during the yields, so the deleted ids are brought up to date
    // and copied again before books are restored with them.
    ensureAccountState();
    next.deletedCorpusIds = m_state.deletedCorpusIds;
    learningPlanFeatureRestorePersonalBooks(next, data);

    learningPlanFeatureRestoreBookOrder(next, data);
    std::map<QString, LearningPlanBookProgress> progress =
        co_await LearningPlanProgressStorage::loadAll();
    if (!stillHeld()) {
        co_return false;
    }
    next.progressByBook = std::move(progress);
    const QSet<QString> deleted = next.deletedCorpusIds;
    next.priorityDictationEntries = learningPlanFeaturePriorityDictationEntries(data);
    const QStringList tracked = learningPlanFeatureTrackedCorpusIds(next);
    int added = 0;
    for (int i = 0; i < tracked.size(); ++i) {
        const QString& id = tracked[i];
        // Stored progress wins. Only a book without it gets an entry made from its latest practice
        // position, with that one section and its time.
        if (next.progressByBook.count(id)) {
            continue;
        }
        const std::optional<LearningPlanPracticePosition> position =
            LearningPlanPracticeData::mostRecentPosition(data, id);
        if (!position) {
            continue;
        }
        next.progressByBook[id] = LearningPlanBookProgress(
            position->chapterIndex, position->sectionIndex, position->wordIndex,
            position->practicedAt,
            {{LearningPlanBookProgress::sectionKey(position->chapterIndex, position->sectionIndex),
              position->practicedAt}},
            {});
        // Counts the entries made here, not the books walked, so books skipped above bring no
        // yield closer.
        if (yieldsAt(added++)) {
            co_await yieldToUiIdle();
            if (!stillHeld()) {
                co_return false;
            }
        }
    }
    // Stored plans by book: a later plan of a book replaces the earlier one's values in place.
    QList<SavedPlan> stored;
    QHash<QString, int> storedIndex;
    for (const SavedPlan& plan : learningPlanFeaturePlansFromCorpusData(data)) {
        if (deleted.contains(plan.bookId())) {
            continue;
        }
        // For stored plans A, B and a second A, the list ends as the second A, then B: the values
        // are the later ones, the place is the first.
        if (const auto it = storedIndex.constFind(plan.bookId()); it != storedIndex.constEnd()) {
            stored[*it] = plan;
        } else {
            storedIndex.insert(plan.bookId(), static_cast<int>(stored.size()));
            stored.append(plan);
        }
    }
    // Ids in book order come first, then all stored ones, and repeats are skipped below. With book
    // order C, X, A and stored plans A, B, C the walk is C, A, A, B, C, which gives the plans C,
    // A, B.
    QStringList walk;
    for (const QString& id : next.bookOrder) {
        if (storedIndex.contains(id)) {
            walk.append(id);
        }
    }
    for (const SavedPlan& plan : stored) {
        walk.append(plan.bookId());
    }
    next.plans.clear();
    QSet<QString> restored;
    for (const QString& id : walk) {
        if (restored.contains(id)) {
            continue;
        }
        // The qualified name picks the free function, which searches next. The member of the same
        // name would search planBooks(), still the old list at this point. A plan whose book is
        // not found is left out.
        const std::optional<PlanBook> book = corvanta::learningPlanFeatureBookById(next, id);
        if (!book) {
            continue;
        }
        restored.insert(id);
        const SavedPlan& plan = stored[storedIndex.value(id)];
        // Caps the completed count at the book's sections: 12 completed in a book of 10 becomes
        // 10. Without a known section count there is nothing to cap by, and the plan stays as
        // stored.
        next.plans.append(book->sectionCount > 0
                              ? plan.withCompletedSections(
                                    std::min(plan.completedSections(), book->sectionCount))
                              : plan);
    }
    next.sectionPracticesByBook.clear();
    // Runs after the loop above, so books whose progress was only now derived from a practice
    // position are covered too.
    for (const QString& id : tracked) {
        QHash<QString, QDateTime> completed;
        QSet<QString> entered;
        if (const auto it = next.progressByBook.find(id); it != next.progressByBook.end()) {
            for (const auto& [key, time] : it->second.completedSections()) {
                completed.insert(key, time);
            }
            for (const auto& [key, time] : it->second.enteredSections()) {
                entered.insert(key);
            }
        }
        next.sectionPracticesByBook.insert(
            id, LearningPlanPracticeData::sectionPractices(data, id, completed, entered));
    }
    co_await yieldToUiIdle();
    if (!stillHeld()) {
        co_return false;
    }
    next.accuracyByBook.clear();
    for (const QString& id : tracked) {
        next.accuracyByBook.insert(id, LearningPlanPracticeData::dictationAccuracy(data, id));
    }
    int replaced = 0;
    for (SavedPlan& plan : next.plans) {
        const QList<LearningPlanSectionPractice> facts =
            next.sectionPracticesByBook.value(plan.bookId());
        if (facts.isEmpty()) {
            continue;
        }
        // The completed count follows the section facts where there are some. A plan stored with 3
        // whose facts show 5 completed sections becomes 5; a plan without facts keeps its stored
        // number.
        const int count = static_cast<int>(std::count_if(
            facts.begin(), facts.end(), [](const LearningPlanSectionPractice& f) { return f.completed; }));
        if (count != plan.completedSections()) {
            plan = plan.withCompletedSections(count);
            if (yieldsAt(replaced++)) {
                co_await yieldToUiIdle();
                if (!stillHeld()) {
                    co_return false;
                }
            }
        }
    }
    // Must come before the choice below, which falls back to the first plan or the first book in
    // this order.
    learningPlanFeatureSortListsByBookOrder(next);

    // The current book: the learner's pick during the restore wins over the stored selection.
    const QString preferred = jsTrim(preferredCorpusName);
    const QString current = jsTrim(m_state.currentBook.id);
    // True when the learner moved to another book while the rebuild ran: preferred "a" with
    // current "b" keeps "b". An empty preferred name, as runLoad() passes, makes it false.
    const bool keepCurrent = !preferred.isEmpty() && !current.isEmpty() && preferred != current;
    next.currentBook = m_state.currentBook;
    // Drops a choice left by an earlier rebuild that was never committed. The new one waits here
    // because applying it changes the live state, which is not replaced until commit().
    m_pendingChosenPlan.reset();
    if (!next.plans.isEmpty()) {
        QString target = keepCurrent ? current
                         : !preferred.isEmpty()
                             ? preferred
                             : learningPlanFeatureText(
                                   data.is_object() && data.contains("selected_corpus_name")
                                       ? &data["selected_corpus_name"]
                                       : nullptr);
        const SavedPlan* plan = nullptr;
        for (const SavedPlan& candidate : next.plans) {
            if (candidate.bookId() == target) {
                plan = &candidate;
                break;
            }
        }
        // A current book that has no plan but still exists stays selected, instead of giving way
        // to the first plan.
        const bool keepBook = !plan && !jsIsBlank(target) && target == current &&
                              corvanta::learningPlanFeatureBookById(next, current).has_value();
        if (!keepBook) {
            if (!plan) {
                plan = &next.plans.first();
            }
            // If the learner's pick has neither a plan nor a book in next, the first plan is only
            // a stopgap and is not applied over that pick.
            if (!(keepCurrent && plan->bookId() != current)) {
                m_pendingChosenPlan = *plan;
            }
        }
    } else if (!next.books.isEmpty() && !keepCurrent) {
        // Without plans the first book becomes current, replacing the one carried over above.
        next.currentBook = next.books.first();
    }
    co_return true;
}

// Call this only after rebuildInto() answered true, and without a wait in between, or an edit made
// meanwhile would be lost.
void LearningPlanController::commit(LearningPlanState next) {
    m_state = std::move(next);
    // Must precede the plan below: applying it looks the book up in planBooks().
    planBooks() = m_state.books;
    if (m_pendingChosenPlan) {
        // A copy, because the reset on the next line destroys the original.
        const SavedPlan plan = *m_pendingChosenPlan;
        m_pendingChosenPlan.reset();
        learningPlanFeatureApplyPlanValues(plan, m_planSettingsEditPending);
    }
}

// Empties what belongs to a signed-in learner, but keeps the deleted ids. The stage is set
// directly, without the discard and the flush that go() would do.
void LearningPlanController::resetForGuest() {
    planBooks().clear();
    const QSet<QString> deleted = m_state.deletedCorpusIds;
    m_state = LearningPlanState();
    m_state.deletedCorpusIds = deleted;
    m_stage = PlanStage::hub;
    m_edit.completedSections = 0;
    m_availableBooks.clear();
    m_bookIndexRows.clear();
    m_bookIndexRequests.clear();
    m_errorMessage.reset();
    m_bookIndexError.reset();
    m_catalogLoading = false;
    m_catalogLoaded = false;
    m_bookIndexLoading = false;
    // Clears the refresh flags too, so that they do not carry a refresh over into the guest state.
    m_progressRefreshQueued = false;
    m_progressRefreshDeferred = false;
    m_progressRefreshRebuildCorpus = false;
}

// The mutation queue.

QCoro::Task<> LearningPlanController::runSerializedMutation(Action action) {
    co_await m_mutations.enqueue(std::move(action));
}

QCoro::Task<> LearningPlanController::awaitSerializedMutations() {
    co_await m_mutations.whenIdle();
}

// Opens an edit and has to be called before the state is changed. It notes the account revision
// that a later save is checked against and advances the generation, which makes running rebuilds
// give up. A non-blank id is remembered as deleted, so a rebuild from older data does not bring
// its plan back.
void LearningPlanController::beginMutation(const QString& deletedCorpusId) {
    ensureAccountState();
    m_mutationBinding = PracticeDataAccountScope::revision();
    m_mutationGeneration.advance();
    const QString id = jsTrim(deletedCorpusId);
    if (!id.isEmpty()) {
        m_state.deletedCorpusIds.insert(id);
    }
}

// For an edit whose account revision was taken earlier. If the account has moved on since,
// saveNow() sees the mismatch and answers accountChanged.
void LearningPlanController::beginMutation(int binding) {
    beginMutation();
    // Set last, since the call above stores the current revision.
    m_mutationBinding = binding;
}

// The deleted ids hold for one account only; under another account the same id may name a corpus
// that still exists.
void LearningPlanController::ensureAccountState() {
    const int revision = PracticeDataAccountScope::revision();
    if (revision != m_accountScopeRevision) {
        m_state.deletedCorpusIds.clear();
        m_accountScopeRevision = revision;
    }
}

// Marks the present revisions as seen, so a replacement signal for data already loaded does not
// start another refresh.
void LearningPlanController::markExternalDataObserved() {
    m_observedReplacementRevision = replacementRevision();
    m_observedPracticeDataRevision = practiceDataRevision();
    m_observedProgressRevision = progressRevision();
}

// Notification, stage, disposal.

void LearningPlanController::notifyListeners() {
    // Calls made before the timer fires collapse into one signal, so code may notify after several
    // small changes at no extra cost. With this as the timer's context, nothing runs once the
    // object is destroyed.
    if (m_disposed || m_notificationDeferred) {
        return;
    }
    m_notificationDeferred = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a listener which changes something can have the next
        // one scheduled.
        m_notificationDeferred = false;
        if (!m_disposed) {
            emit changed();
        }
    });
}

void LearningPlanController::go(PlanStage stage) {
    const auto editing = [](PlanStage s) {
        return s == PlanStage::target || s == PlanStage::settings;
    };
    // Moving between target and settings keeps the unsaved values; leaving the pair discards them.
    if (editing(m_stage) && !editing(stage)) {
        discardPendingPlanSettings();
    }
    m_stage = stage;
    flushDeferredProgressRefresh();
    notifyListeners();
}

void LearningPlanController::learningPlanFeatureRememberPlanHubScrollOffset(double offset) {
    // NaN, infinite and negative offsets are ignored, and the last good one stays.
    if (std::isfinite(offset) && offset >= 0) {
        m_planHubScrollOffset = offset;
    }
}

// May run before the destructor, which calls it again; the second call does nothing. Coroutines
// still waiting see m_disposed and stop.
void LearningPlanController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    m_progressRefreshTimer.reset();
    for (const QMetaObject::Connection& connection : std::as_const(m_listeners)) {
        disconnect(connection);
    }
    m_listeners.clear();
    if (m_backendApi) {
        m_backendApi->dispose();
        m_backendApi.reset();
    }
}

// Storage.

QCoro::Task<SharedJson> LearningPlanController::learningPlanFeatureReadCorpusData() {
    std::shared_ptr<const Json> stored;
    if (m_readCorpusData) {
        // The local copy lives in the coroutine's frame, so the reader stays valid during the wait
        // even if the member is changed or the controller goes. No member is used after it.
        CorpusDataReader reader = m_readCorpusData;
        stored = co_await reader();
    } else {
        stored = co_await PracticeDataStorage::readCorpusData();
    }
    // Missing data, or data that is not an object, counts as empty; the load goes on with it and
    // does not fail.
    if (!stored || !stored->is_object()) {
        co_return SharedJson();
    }
    // The store never changes a revision it handed out, so the state holds it as it is.
    co_return SharedJson(std::move(stored));
}

QCoro::Task<LearningPlanSaveResult> LearningPlanController::learningPlanFeatureSave(
    QStringList removedCorpusIds) {
    QPointer self(this);
    // Starts as skipped, which is what the caller gets if the controller is gone when the job's
    // turn comes.
    auto result = std::make_shared<LearningPlanSaveResult>(LearningPlanSaveResult::skipped);
    // Taken at the call and not when the job runs, because another edit may set m_mutationBinding
    // while this save waits in the queue.
    const int binding = m_mutationBinding;
    SerialQueue::Job job = [self, result, removedCorpusIds, binding]() -> QCoro::Task<> {
        struct Run {
            static QCoro::Task<> run(QPointer<LearningPlanController> self,
                                     std::shared_ptr<LearningPlanSaveResult> result,
                                     QStringList removed, int binding) {
                if (!self) {
                    co_return;
                }
                *result = co_await self->saveNow(std::move(removed), binding);
            }
        };
        return Run::run(self, result, removedCorpusIds, binding);
    };
    co_await m_saves.enqueue(std::move(job));
    co_return LearningPlanSaveResult(*result);
}

QCoro::Task<LearningPlanSaveResult> LearningPlanController::saveNow(QStringList removedCorpusIds,
                                                                   int binding) {
    QPointer self(this);
    // Puts the lists into book order first, so that the order written is the one shown.
    learningPlanFeatureSortListsByBookOrder(m_state);
    const GenerationCounter::Value generation = m_mutationGeneration.current();
    // The plan's fields are laid over the data as the store's write queue reads it, so a save
    // that landed since any earlier read of ours (answers, statistics) is written back with it.
    struct Merge {
        QPointer<LearningPlanController> self;
        GenerationCounter::Value generation;
        int binding;
        QStringList removed;
        // Says why the step returned no data. Returning nullopt leaves the store as it is; an
        // empty value here together with a failed write is treated as an error below.
        std::optional<LearningPlanSaveResult> refused;
        QSet<QString> sectionIds;
        Json saved;
    } merge{self, generation, binding, removedCorpusIds, std::nullopt, {}, Json()};
    PracticeDataSaveOptions options;
    options.touchTimestamp = true;
    // Only a pointer is captured: the job runs while this frame waits for it.
    QCoro::Task<bool> saving = PracticeDataStorage().updateCorpusData(
        [context = &merge](Json data) -> std::optional<Json> {
            // This runs in the store's write step, possibly after the controller has gone or a
            // newer edit has begun. In both cases nothing is written.
            LearningPlanController* plan = context->self.data();
            if (!plan || !plan->m_mutationGeneration.isCurrent(context->generation)) {
                context->refused = LearningPlanSaveResult::skipped;
                return std::nullopt;
            }
            // Written under another account's binding, the map would replace that account's data.
            if (PracticeDataAccountScope::revision() != context->binding) {
                context->refused = LearningPlanSaveResult::accountChanged;
                return std::nullopt;
            }
            context->sectionIds =
                learningPlanFeatureApplySave(plan->m_state, data, context->removed);
            // Keeps what is about to be written. It becomes the state's data once the write has
            // succeeded, so state and store match.
            context->saved = data;
            return data;
        },
        options);
    const bool written = co_await std::move(saving);
    const std::optional<LearningPlanSaveResult> refused = merge.refused;
    const QSet<QString> sectionIds = merge.sectionIds;
    if (refused) {
        co_return *refused;
    }
    // The store refuses a step whose binding moved before it ran.
    if (!written && PracticeDataAccountScope::revision() != binding) {
        co_return LearningPlanSaveResult::accountChanged;
    }
    if (!written) {
        throw std::runtime_error("the practice data could not be written");
    }
    // The data is written by now, so the answer is saved even if no controller is left to take it
    // over.
    if (!self) {
        co_return LearningPlanSaveResult::saved;
    }
    m_state.corpusData = std::move(merge.saved);
    // Works on locals only from here on, so the waits in the loop need no further check of the
    // controller.
    if (!removedCorpusIds.isEmpty()) {
        DictationCorpusLoader::clearCache();
        for (const QString& id : removedCorpusIds) {
            co_await DictationSaveService::deletePracticeDataForCorpus(id, sectionIds.values());
        }
    }
    co_return LearningPlanSaveResult::saved;
}

// Edits.

void LearningPlanController::learningPlanFeatureBeginPlanSettingsEdit() {
    // Advancing the generation stops a rebuild under way, and the flag lets commit() keep the
    // unsaved settings when a later one applies a plan.
    beginMutation();
    m_planSettingsEditPending = true;
}

void LearningPlanController::discardPendingPlanSettings() {
    if (!m_planSettingsEditPending) {
        return;
    }
    m_planSettingsEditPending = false;
    // Puts the values of the current book's saved plan back. If the book has no plan, the edit
    // values stay as they are.
    for (const SavedPlan& plan : std::as_const(m_state.plans)) {
        if (plan.bookId() == m_state.currentBook.id) {
            if (learningPlanFeatureBookById(plan.bookId())) {
                learningPlanFeatureApplyPlanValues(plan, false);
            }
            break;
        }
    }
}

void LearningPlanController::learningPlanFeatureApplyPlanValues(const SavedPlan& plan,
                                                                bool preservePendingSettings) {
    // Unsaved settings survive only if the caller asks for it and an edit is really pending;
    // otherwise the plan's values replace them and the edit ends. An unknown book changes nothing
    // at all.
    const bool keep = preservePendingSettings && m_planSettingsEditPending;
    const std::optional<PlanBook> book = learningPlanFeatureBookById(plan.bookId());
    if (!book) {
        return;
    }
    m_state.currentBook = *book;
    m_edit.take(plan, !keep);
    if (!keep) {
        m_planSettingsEditPending = false;
    }
}

void LearningPlanController::selectBook(const PlanBook& book) {
    m_state.currentBook = book;
    // Defaults first, then the values of a saved plan if the book has one, so nothing of the
    // previously selected book remains.
    resetEditValuesForNewPlan();
    for (const SavedPlan& plan : std::as_const(m_state.plans)) {
        if (plan.bookId() == book.id) {
            m_edit.take(plan, true);
            break;
        }
    }
    m_errorMessage.reset();
    m_bookIndexError.reset();
    // A book without sections waits for its index; cached rows give it at once.
    m_bookIndexLoading = book.sectionCount < 1;
    if (m_bookIndexLoading) {
        const auto cached = m_bookIndexRows.constFind(jsTrim(book.id));
        if (cached != m_bookIndexRows.constEnd()) {
            // A copy, so the rows stay valid even if the hash is changed during the call.
            const Json rows = *cached;
            learningPlanFeatureApplyBookIndex(book.id, rows, false);
            m_bookIndexLoading = false;
        }
    }
    notifyListeners();
}

void LearningPlanController::openPlan(const SavedPlan& plan) {
    // Opening a plan gives up unsaved settings, so the values below are taken in full.
    m_planSettingsEditPending = false;
    learningPlanFeatureApplyPlanValues(plan, false);
    m_stage = PlanStage::active;
    notifyListeners();
}

// Queries.

LearningPlanTodaySummary LearningPlanController::buildTodayPracticeSummary() const {
    return buildPracticeSummaryForDate(clockNow());
}

LearningPlanTodaySummary LearningPlanController::buildPracticeSummaryForDate(
    const QDateTime& date, bool includeIntervalSection) const {
    return learningPlanFeatureBuildPracticeSummaryForDate(m_state, date, includeIntervalSection);
}

std::optional<PlanBook> LearningPlanController::learningPlanFeatureBookById(
    const QString& id) const {
    // Builds a small state with just the plan books and the priority entries, so the free function
    // can be reused. It looks in planBooks(), not in m_state.books; an id found in neither source
    // gives nullopt.
    LearningPlanState lookup;
    lookup.books = planBooks();
    lookup.priorityDictationEntries = m_state.priorityDictationEntries;
    return corvanta::learningPlanFeatureBookById(lookup, id);
}

QStringList LearningPlanController::learningPlanFeatureOrderedBookIds() const {
    return corvanta::learningPlanFeatureOrderedBookIds(m_state);
}

SectionStatus LearningPlanController::statusFor(int index) const {
    return learningPlanFeatureStatusFor(m_state, index);
}

int LearningPlanController::estimatedDays() const {
    return learningPlanFeatureEstimatedDays(m_state.currentBook, m_edit);
}

QDateTime LearningPlanController::estimatedFinish() const {
    return learningPlanFeatureEstimatedFinish(m_state.currentBook, m_edit);
}

int LearningPlanController::wordsForSection(int index) const {
    return learningPlanFeatureWordsForSection(m_state, index);
}

PlanSectionTarget LearningPlanController::targetForSection(int index) const {
    return learningPlanFeatureTargetForSection(m_state, index);
}

PlanSectionTarget LearningPlanController::continueTarget() const {
    return learningPlanFeatureContinueTarget(m_state);
}

std::optional<PlanPracticeLocation> LearningPlanController::lastPracticeLocation() const {
    return learningPlanFeatureLastPracticeLocation(m_state);
}

int LearningPlanController::learnedWords() const {
    return learningPlanFeatureLearnedWords(m_state);
}

double LearningPlanController::progress() const {
    return learningPlanFeatureProgress(m_state);
}

int LearningPlanController::dailyMinutes() const {
    return LearningPlanDailyTargets::dailyMinutes(
        m_state.currentBook.charCount, m_state.currentBook.sectionCount, m_edit.dailySections);
}

QString LearningPlanController::dailySectionsLabel() const {
    return LearningPlanDailyTargets::labelFor(m_edit.dailySections);
}

std::optional<TestData> LearningPlanController::testDataForSection(
    const LearningPlanTodaySection& section) const {
    // A section without a raw test and one whose test cannot be parsed both give nullopt; the
    // caller cannot tell them apart.
    const std::optional<Json> raw = learningPlanFeatureRawTestForSection(m_state, section);
    if (!raw) {
        return std::nullopt;
    }
    try {
        return TestData::fromJson(*raw);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Listeners.

void LearningPlanController::handleLocaleChanged() {
    if (m_disposed || m_guest) {
        return;
    }
    // Makes the next metadata revision refresh the available books too, even if the catalog is
    // already loaded.
    m_localeChangedSinceMetadata = true;
    // Localizes the data already held, without reading the store again.
    m_state.onlineCorpusData = localizedChapters(m_state.onlineCorpusData);
    m_state.corpusData = localizedChapters(m_state.corpusData);
    notifyListeners();
}

void LearningPlanController::handleBookMetadataCacheRevision() {
    if (m_disposed || m_guest) {
        return;
    }
    // Read and cleared before the refresh starts, so one locale change causes one such wider
    // refresh.
    const bool refreshAvailableBooks = m_localeChangedSinceMetadata;
    m_localeChangedSinceMetadata = false;
    learningPlanFeatureApplyCachedBookMetadata(true, refreshAvailableBooks);
}

void LearningPlanController::handleCorpusDataReplaced() {
    if (m_disposed || m_guest) {
        return;
    }
    if (replacementRevision() != m_observedReplacementRevision) {
        // Noted before the refresh, so a repeated signal for the same revision does nothing.
        m_observedReplacementRevision = replacementRevision();
        learningPlanFeatureRefreshAfterCorpusDataReplacement();
    }
}

void LearningPlanController::takeNewerPracticeDataRevision() {
    if (m_disposed || m_guest) {
        return;
    }
    struct Run {
        // After it is built the state reads the data only under its books' ids, so a revision
        // that differs in other top-level fields reads the same, and the older one can be freed.
        static QCoro::Task<> run(QPointer<LearningPlanController> self) {
            if (!self || self->m_disposed) {
                co_return;
            }
            LearningPlanState& state = self->m_state;
            // Tells the store which top-level keys matter: ids that are not reserved, and reserved
            // ones only if the current, a plan or a personal book carries that id.
            auto reads = [&state](const std::string& key) {
                const QString id = QString::fromStdString(key);
                const auto named = [&id](const PlanBook& book) { return book.id == id; };
                return !learningPlanFeatureIsReservedCorpusId(id) || state.currentBook.id == id ||
                       std::any_of(state.books.begin(), state.books.end(), named) ||
                       std::any_of(state.personalBooks.begin(), state.personalBooks.end(), named);
            };
            std::shared_ptr<const Json> newer =
                PracticeDataStorage::successorOf(state.corpusData.shared(), reads);
            // No successor, or the same revision, leaves the state untouched.
            if (newer && newer != state.corpusData.shared()) {
                state.corpusData = SharedJson(std::move(newer));
            }
        }
    };
    // Goes through the mutation queue, so the data is not exchanged in the middle of a queued
    // load.
    runSerializedMutation([self = QPointer(this)] { return Run::run(self); });
}

void LearningPlanController::handleScheduleSettingsRevision() {
    if (m_disposed || m_guest) {
        return;
    }
    struct Run {
        static QCoro::Task<> run(QPointer<LearningPlanController> self) {
            // The page is told only after the settings are loaded, so it redraws with the new
            // values. The pointer is checked afterwards, as the controller may go during the wait.
            co_await LearningScheduleSettingsStorage().load();
            if (self && !self->m_disposed) {
                self->notifyListeners();
            }
        }
    };
    Run::run(QPointer(this));
}

}  // namespace corvanta
