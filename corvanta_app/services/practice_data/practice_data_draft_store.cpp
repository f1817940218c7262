/*
 * Keeps unsaved practice answers in memory and writes them to the preference store in the
 * background. A record method updates the memory draft, queues a small delta and requests a run;
 * the run waits, loads the stored drafts if needed, then writes either a journal entry or, when
 * forced, a whole snapshot. Reads merge the memory drafts over the persisted ones. The methods
 * share one state object, which treats at most one run as active. Since coroutines suspend, they
 * compare the scope revision or writer generation again afterwards, to keep one account's drafts
 * out of another's.
 */
#include "services/practice_data/practice_data_draft_store.h"

#include <QDateTime>
#include <QTimer>

#include <coroutine>
#include <exception>
#include <map>
#include <memory>
#include <utility>

#include "models/json_value_utils.h"
#include "preference_store.h"
#include "services/backend/backend_interface_text.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_draft_journal.h"
#include "services/practice_data/practice_data_flush_scheduler.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/practice_data/practice_write_trace.h"
#include "services/storage/app_preferences.h"
#include "services/utils/background_task.h"
#include "services/utils/shared_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

// Completes once, with or without an error, for any number of awaiters. Awaiters resume from
// the event loop, so one that starts new work never runs inside the code that finished it.
class Completion {
public:
    // Just the first call counts; a later one is ignored together with its error. waitMs relies on
    // this, as both its timer and a request to write now may finish the same wait.
    void finish(std::exception_ptr error = nullptr) {
        if (m_done) {
            return;
        }
        m_done = true;
        m_error = std::move(error);
        for (const std::coroutine_handle<> waiter : std::exchange(m_waiters, {})) {
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
        }
    }

    // Takes the shared pointer by value so that the coroutine frame keeps the Completion alive
    // while suspended; Wait itself holds a bare pointer into it.
    static QCoro::Task<> wait(std::shared_ptr<Completion> completion) {
        Wait wait{completion.get()};
        co_await wait;
        if (completion->m_error) {
            std::rethrow_exception(completion->m_error);
        }
    }

private:
    struct Wait {
        Completion* completion;
        // A finished completion must not suspend: its waiter list has been drained already, and a
        // handle added now would not be resumed.
        bool await_ready() const noexcept { return completion->m_done; }
        void await_suspend(std::coroutine_handle<> handle) {
            completion->m_waiters.push_back(handle);
        }
        void await_resume() const noexcept {}
    };

    bool m_done = false;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

struct ParkedDrafts {
    Json drafts;
    // Whether the stored drafts had been read before the account was left. If not, they are
    // still to be read when it returns, under what memory held.
    bool loaded = false;
};

// Everything the store knows about the current account, plus the parked drafts of others.
// memoryDrafts holds what was recorded in this process, and persistedDrafts what a load, a
// snapshot write or a return from parking supplied; for the same draft, memory counts as the newer
// side.
struct DraftStoreState {
    Json memoryDrafts = Json::object();
    Json persistedDrafts = Json::object();
    std::map<QString, ParkedDrafts> parked;
    bool loaded = false;
    SharedTask<bool> loadInFlight;
    // Goes up when drafts are recorded or erased, so that a forced write can tell whether they
    // changed while it was encoding.
    quint64 mutationRevision = 0;
    bool scopeKnown = false;
    int scopeRevision = -1;
    QString activeStorageKey;

    PracticeDraftPendingJournal pendingJournal;
    // The highest journal position the stored drafts know of; new keys go above it, so that a
    // clock set back never files fresh entries under an older snapshot's watermark.
    std::optional<DraftJournalPosition> journalFloor;
    qint64 journalSequence = 0;

    // Moves whenever the writer is reset, so that runs of an earlier state write nothing.
    quint64 writerGeneration = 0;
    quint64 nextRunId = 0;
    quint64 activeRunId = 0;  // 0: no run under way
    int activePersistScopeRevision = -1;
    // What the requests made during the run under way wait for: the run that follows it.
    std::shared_ptr<Completion> followUp;
    bool persistRequested = false;
    bool forceRequested = false;
    bool skipDebounceRequested = false;
    // The journal wait of the run under way; a request to write now cuts it short.
    std::shared_ptr<Completion> debounceWait;

    TimerFactory timers;
};

DraftStoreState& state() {
    // Allocated once and not deleted, so references held by suspended coroutines stay valid for
    // the life of the process.
    static auto* instance = new DraftStoreState;
    return *instance;
}

QString scopedStorageKey() {
    return PracticeDataAccountScope::keyFor(
        QString::fromLatin1(PracticeDataDraftStore::kStorageKeyBase));
}

QString storageFailedMessage() {
    return BackendInterfaceText::tr(QStringLiteral("practiceData.save.failed"));
}

bool isExactlyTrue(const Json* value) {
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// The writer state goes back to idle; runs still under way notice and write nothing more.
void resetWriter() {
    DraftStoreState& s = state();
    ++s.writerGeneration;
    s.activeRunId = 0;
    s.activePersistScopeRevision = -1;
    s.persistRequested = false;
    s.forceRequested = false;
    s.skipDebounceRequested = false;
    // A run still waiting keeps its Completion through its own pointer and the timer callback; it
    // wakes as usual and then stops at runStillCurrent.
    s.debounceWait.reset();
    if (const std::shared_ptr<Completion> waiting = std::exchange(s.followUp, nullptr)) {
        // Their account is no longer current; nothing of it will be written now.
        waiting->finish();
    }
}

// ---- merged views (also run on worker threads: plain values only) ----

Json mergeDraftViews(const Json& persisted, const Json& memory) {
    // Drafts on both sides are merged with memory as the newer side, then drafts known just to
    // memory are added. Values that are not maps are left out. Both inputs stay unchanged because
    // the merge writes to a copy.
    Json merged = Json::object();
    if (persisted.is_object()) {
        for (const auto& [key, draft] : persisted.items()) {
            if (!draft.is_object()) {
                continue;
            }
            Json copy = draft;
            if (const Json* newer = jsonFind(memory, key); newer && newer->is_object()) {
                mergePracticeDataDraftInPlace(copy, *newer);
            }
            merged[key] = std::move(copy);
        }
    }
    if (memory.is_object()) {
        for (const auto& [key, draft] : memory.items()) {
            if (draft.is_object() && !merged.contains(key)) {
                merged[key] = draft;
            }
        }
    }
    return merged;
}

struct DraftViews {
    Json persisted;
    Json memory;
};

Json mergeDraftsWork(DraftViews views) {
    return mergeDraftViews(views.persisted, views.memory);
}

struct EncodedDrafts {
    Json merged;
    std::string encoded;
};

struct SnapshotInput {
    DraftViews views;
    std::optional<DraftJournalPosition> watermark;
};

EncodedDrafts mergeAndEncodeWork(SnapshotInput input) {
    EncodedDrafts out;
    out.merged = mergeDraftViews(input.views.persisted, input.views.memory);
    out.encoded = encodeDraftSnapshot(out.merged, input.watermark);
    return out;
}

std::string encodeBatchWork(Json batch) {
    return jsonDump(batch);
}

struct MatchInput {
    DraftViews views;
    Json snapshot;
};

// Picks the drafts that still equal what the snapshot held. If the snapshot has word 3 and the
// current draft has words 3 and 4, the draft differs and its key is left out, which spares the
// newer answer.
QStringList matchingDraftKeysWork(MatchInput input) {
    const Json current = mergeDraftViews(input.views.persisted, input.views.memory);
    QStringList keys;
    for (const auto& [key, draft] : input.snapshot.items()) {
        const Json* now = jsonFind(current, key);
        if (draft.is_object() && now && now->is_object() && jsonContentEqual(*now, draft)) {
            keys.append(QString::fromStdString(key));
        }
    }
    return keys;
}

// ---- account scope ----

void ensureAccountScope() {
    DraftStoreState& s = state();
    const int revision = PracticeDataAccountScope::revision();
    if (s.scopeKnown && s.scopeRevision == revision) {
        return;
    }
    if (!s.activeStorageKey.isEmpty()) {
        Json merged = mergeDraftViews(s.persistedDrafts, s.memoryDrafts);
        if (merged.empty()) {
            s.parked.erase(s.activeStorageKey);
        } else {
            s.parked[s.activeStorageKey] = ParkedDrafts{std::move(merged), s.loaded};
        }
    }
    const QString key = scopedStorageKey();
    s.memoryDrafts = Json::object();
    s.persistedDrafts = Json::object();
    s.loaded = false;
    if (const auto it = s.parked.find(key); it != s.parked.end()) {
        if (it->second.loaded) {
            // Read in this process already: memory holds everything storage has.
            s.persistedDrafts = std::move(it->second.drafts);
            s.loaded = true;
        } else {
            // Storage was never read for it: read it, and keep these on top.
            s.memoryDrafts = std::move(it->second.drafts);
        }
        s.parked.erase(it);
    }
    s.pendingJournal.clear();
    // Dropping the handle does not stop a load under way; that load finds the revision changed
    // when it resumes and leaves the state alone.
    s.loadInFlight = {};
    s.journalFloor.reset();
    resetWriter();
    s.mutationRevision = 0;
    s.activeStorageKey = key;
    s.scopeRevision = revision;
    s.scopeKnown = true;
}

bool runStillCurrent(int scopeRevision, quint64 writerGeneration) {
    // Must be asked again after each co_await in a run. The revision catches an account change
    // that ensureAccountScope has not processed yet; the generation catches a reset within the
    // same account, as forgetAccount does.
    return PracticeDataAccountScope::revision() == scopeRevision &&
           !PracticeDataAccountScope::isBoundWithoutAccount() &&
           state().writerGeneration == writerGeneration;
}

// ---- loading ----

QCoro::Task<bool> loadStoredDrafts(QString storageKey, int scopeRevision) {
    const PreferenceStore& preferences = appPreferenceStore();
    StoredDraftTexts texts;
    texts.snapshot = preferences.getString(storageKey);
    std::optional<DraftJournalPosition> floor;
    for (const DraftJournalKey& journal : draftJournalKeys(preferences, storageKey)) {
        // Positions that did not parse have micros -1 and must not set the floor. Blank entries
        // still count, because their keys are taken.
        if (journal.position.micros >= 0 && (!floor || *floor < journal.position)) {
            floor = journal.position;
        }
        const std::optional<QString> text = preferences.getString(journal.key);
        if (text && !jsIsBlank(*text)) {
            texts.journals.emplace_back(journal.position, *text);
        }
    }
    StoredDrafts stored;
    if ((texts.snapshot && !jsIsBlank(*texts.snapshot)) || !texts.journals.empty()) {
        stored = co_await runBackgroundTask(&decodeStoredDrafts, std::move(texts));
    }
    DraftStoreState& s = state();
    // The account may have changed while the worker decoded; without this check one account's
    // drafts would become the persisted drafts of another.
    if (PracticeDataAccountScope::revision() != scopeRevision || s.activeStorageKey != storageKey) {
        co_return false;
    }
    // The watermark can lie above the entries left in storage. If a snapshot with watermark 1000-4
    // has had its entries removed, the next key still has to be above 1000-4, or a later load
    // would skip it.
    if (stored.watermark && (!floor || *floor < *stored.watermark)) {
        floor = stored.watermark;
    }
    if (floor && (!s.journalFloor || *s.journalFloor < *floor)) {
        s.journalFloor = floor;
    }
    s.persistedDrafts = std::move(stored.drafts);
    s.loaded = true;
    co_return true;
}

QCoro::Task<> ensureLoaded() {
    DraftStoreState& s = state();
    if (PracticeDataAccountScope::isBoundWithoutAccount() || s.loaded) {
        co_return;
    }
    if (!s.loadInFlight.isValid()) {
        s.loadInFlight = SharedTask<bool>::start(
            loadStoredDrafts(s.activeStorageKey, PracticeDataAccountScope::revision()));
    }
    const SharedTask<bool> load = s.loadInFlight;
    std::exception_ptr error;
    try {
        co_await load.result();
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared on success and on failure alike, and before the error is rethrown, so a failed load
    // can be tried again by the next caller.
    if (s.loadInFlight.isSameAs(load)) {
        s.loadInFlight = {};
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

// The scope revision once the bound account's drafts are loaded; none when nobody is signed in
// or the account changed while they loaded.
QCoro::Task<std::optional<int>> loadedAccountRevision() {
    ensureAccountScope();
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return std::nullopt;
    }
    const int revision = PracticeDataAccountScope::revision();
    co_await ensureLoaded();
    if (PracticeDataAccountScope::revision() != revision) {
        co_return std::nullopt;
    }
    co_return revision;
}

// ---- the writer ----

DraftJournalPosition nextJournalPosition() {
    // Combines the clock, scaled from milliseconds to microseconds, with a running sequence, so
    // two entries in the same millisecond still differ. Example: with the floor at 9000-2 and the
    // clock at 5 ms, 5000 is not above the floor, so the result is 9000-3 and the next sequence is
    // 4.
    DraftStoreState& s = state();
    DraftJournalPosition position{clockMSecsSinceEpoch() * 1000, s.journalSequence};
    if (s.journalFloor && !(*s.journalFloor < position)) {
        position = DraftJournalPosition{s.journalFloor->micros, s.journalFloor->sequence + 1};
    }
    s.journalSequence = position.sequence + 1;
    s.journalFloor = position;
    return position;
}

// Ends after the journal wait, or earlier when a request to write now finishes `elapsed`.
QCoro::Task<> waitMs(int milliseconds, std::shared_ptr<Completion> elapsed) {
    const TimerFactory& factory = state().timers;
    std::unique_ptr<Timer> timer = factory ? factory() : qtTimerFactory()();
    timer->start(milliseconds, false, [elapsed] { elapsed->finish(); });
    co_await Completion::wait(elapsed);
}

// The order makes an interrupted write recoverable: the snapshot with its watermark is stored
// first, then the journal entries it covers are removed. The other way round, a stop in between
// would lose the deltas that were in no snapshot yet.
void writeSnapshot(const QString& storageKey, const EncodedDrafts& encoded,
                   const std::optional<DraftJournalPosition>& watermark,
                   const std::vector<DraftJournalKey>& journalKeys) {
    PreferenceStore& preferences = appPreferenceStore();
    if (encoded.merged.empty()) {
        // Journal entries of acknowledged drafts must not come back if removing them is cut
        // short, so a bare watermark stands until they are gone.
        if (!journalKeys.empty() &&
            !preferences.setString(storageKey, QString::fromStdString(encodeDraftSnapshot(
                                                   Json::object(), watermark)))) {
            throw PracticeDataStorageException(storageFailedMessage());
        }
    } else if (!preferences.setString(storageKey, QString::fromStdString(encoded.encoded))) {
        throw PracticeDataStorageException(storageFailedMessage());
    }
    // The watermark already hides these entries; one that cannot be removed now goes with the
    // next snapshot.
    for (const DraftJournalKey& journal : journalKeys) {
        preferences.remove(journal.key);
    }
    if (encoded.merged.empty() && preferences.contains(storageKey) &&
        !preferences.remove(storageKey)) {
        throw PracticeDataStorageException(storageFailedMessage());
    }
}

struct RunContext {
    quint64 id = 0;
    quint64 writerGeneration = 0;
    int scopeRevision = -1;
    QString storageKey;
    bool skipDebounce = false;
};

QCoro::Task<> runForcedWrite(RunContext run, quint64 mutationAtStart) {
    // Writes a snapshot of the merged views and removes the journal entries it covers. The inputs
    // are all gathered before the co_await, so answers recorded while the worker encodes are
    // queued for a later run and get positions above this watermark.
    DraftStoreState& s = state();
    // These deltas are part of the memory drafts already.
    const Json taken = s.pendingJournal.takeAll();
    try {
        const std::vector<DraftJournalKey> journalKeys =
            draftJournalKeys(appPreferenceStore(), run.storageKey);
        std::optional<DraftJournalPosition> watermark = s.journalFloor;
        for (const DraftJournalKey& journal : journalKeys) {
            if (journal.position.micros >= 0 && (!watermark || *watermark < journal.position)) {
                watermark = journal.position;
            }
        }
        SnapshotInput input{DraftViews{s.persistedDrafts, s.memoryDrafts}, watermark};
        const EncodedDrafts encoded =
            co_await runBackgroundTask(&mergeAndEncodeWork, std::move(input));
        // Nothing is put back here, because the pending journal now belongs to whatever state
        // followed the reset.
        if (!runStillCurrent(run.scopeRevision, run.writerGeneration)) {
            co_return;
        }
        writeSnapshot(run.storageKey, encoded, watermark, journalKeys);
        traceWrittenDrafts(taken);
        if (watermark && (!s.journalFloor || *s.journalFloor < *watermark)) {
            s.journalFloor = watermark;
        }
        // If drafts changed meanwhile, the encoded result is stale: adopting it could bring back a
        // draft that acknowledge has just erased. The old persisted drafts then stay, and memory
        // still holds the newer answers over them.
        if (s.mutationRevision == mutationAtStart) {
            s.persistedDrafts = encoded.merged;
        }
    } catch (...) {
        // The deltas return to the queue before the error goes on, so a later run can write them
        // again.
        if (runStillCurrent(run.scopeRevision, run.writerGeneration)) {
            s.pendingJournal.putBack(taken);
        }
        throw;
    }
}

QCoro::Task<> runJournalWrite(RunContext run) {
    DraftStoreState& s = state();
    // A run that skips the wait writes everything pending in one entry. An ordinary one takes at
    // most 8 words, and driveRun starts another run for the rest.
    Json batch = run.skipDebounce
                     ? s.pendingJournal.takeAll()
                     : s.pendingJournal.takeBatch(PracticeDraftPendingJournal::kWordsPerEntry);
    if (batch.empty()) {
        co_return;
    }
    try {
        // The position is claimed before the worker starts, and after runPersist has loaded the
        // stored drafts, so the floor already covers the keys in storage.
        const QString key = draftJournalPrefix(run.storageKey) + nextJournalPosition().text();
        Json copy = batch;
        const std::string text = co_await runBackgroundTask(&encodeBatchWork, std::move(copy));
        if (!runStillCurrent(run.scopeRevision, run.writerGeneration)) {
            co_return;
        }
        if (!appPreferenceStore().setString(key, QString::fromStdString(text))) {
            throw PracticeDataStorageException(storageFailedMessage());
        }
        traceWrittenDrafts(batch);
    } catch (...) {
        if (runStillCurrent(run.scopeRevision, run.writerGeneration)) {
            s.pendingJournal.putBack(batch);
        }
        throw;
    }
}

// `adopted` receives the waiters of requests that this run took over during its wait.
QCoro::Task<> runPersist(RunContext run, std::shared_ptr<Completion>& adopted) {
    // One run from its start to its write: it takes over the request flags, waits unless told to
    // hurry, makes sure the stored drafts are loaded, then writes a snapshot or a journal entry.
    // The account is checked again after each suspension before the write.
    DraftStoreState& s = state();
    if (!runStillCurrent(run.scopeRevision, run.writerGeneration)) {
        co_return;
    }
    bool force = s.forceRequested;
    s.persistRequested = false;
    s.forceRequested = false;
    s.skipDebounceRequested = false;
    if (!force && !run.skipDebounce) {
        // Answers recorded meanwhile join this write.
        const std::shared_ptr<Completion> wait = std::make_shared<Completion>();
        s.debounceWait = wait;
        co_await waitMs(PracticeDataDraftStore::kJournalDebounceMs, wait);
        if (!runStillCurrent(run.scopeRevision, run.writerGeneration)) {
            co_return;
        }
        s.debounceWait.reset();
        // Ordinary requests made during the wait are not adopted; their flag and followUp stay in
        // place and driveRun starts the next run for them, even though their answers may already
        // go out with this one.
        if (s.forceRequested || s.skipDebounceRequested) {
            // Asked to write now while waiting: this run is the one those requests wait for.
            force = s.forceRequested;
            run.skipDebounce = s.skipDebounceRequested;
            s.persistRequested = false;
            s.forceRequested = false;
            s.skipDebounceRequested = false;
            adopted = std::exchange(s.followUp, nullptr);
        }
    }
    co_await yieldToUiIdle();
    if (!runStillCurrent(run.scopeRevision, run.writerGeneration)) {
        co_return;
    }
    // Loading has to come before either write. A snapshot made without the stored drafts would
    // replace them with what memory holds, and a journal key chosen without the floor could fall
    // under the stored watermark.
    co_await ensureLoaded();
    if (!runStillCurrent(run.scopeRevision, run.writerGeneration)) {
        co_return;
    }
    // Read after the last suspension before the write, so that changes made up to here count as
    // included.
    const quint64 mutationAtStart = s.mutationRevision;
    if (force) {
        co_await runForcedWrite(run, mutationAtStart);
    } else {
        co_await runJournalWrite(run);
    }
}

std::shared_ptr<Completion> startRun(bool skipDebounce, std::shared_ptr<Completion> completion);

QCoro::Task<> driveRun(RunContext run, std::shared_ptr<Completion> completion) {
    // Errors are caught and handed to the waiters through their completions, because nobody awaits
    // the task that driveRun returns.
    std::exception_ptr error;
    std::shared_ptr<Completion> adopted;
    try {
        co_await runPersist(run, adopted);
    } catch (...) {
        error = std::current_exception();
    }
    DraftStoreState& s = state();
    // A run that was reset must not release the slot, which may belong to a newer run by now.
    if (s.writerGeneration == run.writerGeneration && s.activeRunId == run.id) {
        s.activeRunId = 0;
        s.activePersistScopeRevision = -1;
        std::shared_ptr<Completion> followUp = std::exchange(s.followUp, nullptr);
        // A further run starts when requests came in or deltas remain, such as the rest of a split
        // batch or a batch put back after a failed write. The waiting followUp becomes that run's
        // completion.
        if ((s.persistRequested || s.forceRequested || !s.pendingJournal.isEmpty()) &&
            runStillCurrent(run.scopeRevision, run.writerGeneration)) {
            startRun(s.skipDebounceRequested, std::move(followUp));
        } else if (followUp) {
            followUp->finish();
        }
    }
    // The adopted requests were served by this run, so they share its outcome, error included.
    if (adopted) {
        adopted->finish(error);
    }
    completion->finish(error);
}

std::shared_ptr<Completion> startRun(bool skipDebounce, std::shared_ptr<Completion> completion) {
    DraftStoreState& s = state();
    if (!completion) {
        completion = std::make_shared<Completion>();
    }
    RunContext run;
    run.id = ++s.nextRunId;
    run.writerGeneration = s.writerGeneration;
    run.scopeRevision = PracticeDataAccountScope::revision();
    run.storageKey = s.activeStorageKey;
    run.skipDebounce = skipDebounce || s.skipDebounceRequested;
    // Set before driveRun is called, because a QCoro task begins executing at once, and a request
    // made then must see this run as active.
    s.activeRunId = run.id;
    s.activePersistScopeRevision = run.scopeRevision;
    driveRun(std::move(run), completion);
    return completion;
}

// Asks for a write; what it returns completes once a run that began after this request has
// ended: a request made while a run is under way waits for the run that follows it.
std::shared_ptr<Completion> requestPersist(bool force, bool skipDebounce) {
    ensureAccountScope();
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        return nullptr;
    }
    DraftStoreState& s = state();
    s.persistRequested = true;
    // Flags are just added to: an ordinary request does not weaken a forced one that is still
    // waiting.
    s.forceRequested = s.forceRequested || force;
    s.skipDebounceRequested = s.skipDebounceRequested || skipDebounce;
    if (s.activeRunId != 0 &&
        s.activePersistScopeRevision == PracticeDataAccountScope::revision()) {
        if (!s.followUp) {
            s.followUp = std::make_shared<Completion>();
        }
        const std::shared_ptr<Completion> followUp = s.followUp;
        // The flags are set above before the wait ends, because runPersist reads them when it
        // wakes to decide what to write and whom to adopt.
        if ((force || skipDebounce) && s.debounceWait) {
            s.debounceWait->finish();
        }
        return followUp;
    }
    return startRun(skipDebounce, nullptr);
}

QCoro::Task<> awaitPersist(bool force, bool skipDebounce) {
    if (std::shared_ptr<Completion> completion = requestPersist(force, skipDebounce)) {
        co_await Completion::wait(std::move(completion));
    }
}

// ---- recording ----

Json draftMetadataDelta(const Json& draft) {
    // Each delta repeats the section's metadata, so that a journal entry can rebuild a draft even
    // if no snapshot holds it. Words and their ids are left for the caller to add.
    Json delta = Json::object();
    const Json* version = jsonFind(draft, "version");
    delta["version"] = version ? *version : Json(1);
    for (const char* key :
         {"corpus_name", "chapter_index", "test_index", "test_id", "word_index"}) {
        delta[key] = jsonValueAt(draft, key);
    }
    delta["completed"] = isExactlyTrue(jsonFind(draft, "completed"));
    delta["chapter_correct_rate"] = jsonValueAt(draft, "chapter_correct_rate");
    delta["test_state"] = cloneJsonMap(jsonValueAt(draft, "test_state"));
    return delta;
}

Json& draftFor(const QString& key, const QString& corpusName, int chapterIndex, int testIndex,
               const QString& testId) {
    // The reference returned leads into memoryDrafts; use it at once and do not keep it across a
    // suspension or the addition of another draft, either of which can invalidate it.
    Json& drafts = state().memoryDrafts;
    const std::string name = key.toStdString();
    if (!drafts.contains(name) || !drafts[name].is_object()) {
        drafts[name] = newPracticeDataDraft(corpusName, chapterIndex, testIndex, testId);
    }
    return drafts[name];
}

// True when this record completes the section.
bool mergeDraftMetadata(Json& draft, int position, bool completed, const Json& chapterCorrectRate,
                        const Json& sectionState) {
    Json& testState = draft["test_state"];
    if (!testState.is_object()) {
        testState = Json::object();
    }
    jsonWriteOver(testState, practiceDataDraftTestState(sectionState));
    // Set after the section state is written, so that position wins over the practiced_index the
    // caller's state may carry.
    testState["practiced_index"] = position;
    draft["chapter_correct_rate"] = chapterCorrectRate;
    draft["word_index"] = position;
    // Read before the flag is overwritten. The first completed record returns true and a repeated
    // one false, so the immediate write happens on the change and not each time.
    const bool wasCompleted = isExactlyTrue(jsonFind(draft, "completed"));
    draft["completed"] = completed || wasCompleted;
    return completed && !wasCompleted;
}

Json& mapEntry(Json& draft, const char* key) {
    Json& entry = draft[key];
    if (!entry.is_object()) {
        entry = Json::object();
    }
    return entry;
}

// The record that completes a section is written at once, with the answers still waiting:
// the learner leaves the section now, and a stop within the journal's wait must not lose its
// last answer.
void afterRecord(bool completesSection) {
    ++state().mutationRevision;
    requestPersist(false, completesSection);
}

}  // namespace

QString PracticeDataDraftStore::draftKey(const QString& corpusName, int chapterIndex, int testIndex,
                                         const QString& testId) {
    return practiceDataDraftKey(corpusName, chapterIndex, testIndex, testId);
}

// Applies one answer twice: to the memory draft, which reads merge in, and as a delta holding just
// this word, so that a journal entry stays small however many words the section has.
void PracticeDataDraftStore::recordWord(const QString& corpusName, int chapterIndex, int testIndex,
                                        const QString& testId, int position, bool completed,
                                        const Json& chapterCorrectRate, const Json& sectionState,
                                        const std::optional<QString>& wordId, int wordIndex,
                                        const Json& wordState) {
    ensureAccountScope();
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        return;
    }
    PracticeDataFlushScheduler::instance().postponeScheduledPendingPracticeDataFlush();
    const QString key = draftKey(corpusName, chapterIndex, testIndex, testId);
    Json& draft = draftFor(key, corpusName, chapterIndex, testIndex, testId);
    const bool completesSection =
        mergeDraftMetadata(draft, position, completed, chapterCorrectRate, sectionState);

    const std::string index = std::to_string(wordIndex);
    const Json compact = compactPracticeWordState(wordState);
    mapEntry(draft, "words")[index] = compact;
    // A missing or blank id writes nothing, which leaves an id recorded earlier in place.
    const QString id = wordId ? jsTrim(*wordId) : QString();
    if (!id.isEmpty()) {
        mapEntry(draft, "word_ids")[index] = id.toStdString();
    }

    Json delta = draftMetadataDelta(draft);
    delta["words"] = Json::object({{index, compact}});
    if (!id.isEmpty()) {
        delta["word_ids"] = Json::object({{index, id.toStdString()}});
    }
    state().pendingJournal.queue(key, delta);
    afterRecord(completesSection);
}

void PracticeDataDraftStore::recordPosition(const QString& corpusName, int chapterIndex,
                                            int testIndex, const QString& testId, int position,
                                            bool completed, const Json& chapterCorrectRate,
                                            const Json& sectionState,
                                            const std::vector<int>& practicedWordIndexes,
                                            const QMap<int, QString>& practicedWordIds) {
    ensureAccountScope();
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        return;
    }
    PracticeDataFlushScheduler::instance().postponeScheduledPendingPracticeDataFlush();
    const QString key = draftKey(corpusName, chapterIndex, testIndex, testId);
    Json& draft = draftFor(key, corpusName, chapterIndex, testIndex, testId);
    const bool completesSection =
        mergeDraftMetadata(draft, position, completed, chapterCorrectRate, sectionState);

    Json deltaWords = Json::object();
    Json deltaIds = Json::object();
    QSet<int> seen;
    for (const int wordIndex : practicedWordIndexes) {
        // Example: the indexes 2, 2, -1, 5 mark words 2 and 5.
        if (wordIndex < 0 || seen.contains(wordIndex)) {
            continue;
        }
        seen.insert(wordIndex);
        const std::string index = std::to_string(wordIndex);
        Json& words = mapEntry(draft, "words");
        Json& entry = words[index];
        if (!entry.is_object()) {
            entry = Json::object();
        }
        entry["practiced"] = true;
        // The delta names this one field, so merging it leaves the word's other stored fields as
        // they are.
        deltaWords[index] = Json::object({{"practiced", true}});
        const QString id = jsTrim(practicedWordIds.value(wordIndex));
        if (!id.isEmpty()) {
            mapEntry(draft, "word_ids")[index] = id.toStdString();
            deltaIds[index] = id.toStdString();
        }
    }

    Json delta = draftMetadataDelta(draft);
    if (!deltaWords.empty()) {
        delta["words"] = std::move(deltaWords);
        if (!deltaIds.empty()) {
            delta["word_ids"] = std::move(deltaIds);
        }
    }
    state().pendingJournal.queue(key, delta);
    afterRecord(completesSection);
}

// Returns the merged view of stored and memory drafts. For the whole set the merge runs on a
// worker; for named keys it happens here on those drafts alone, and keys without a draft are left
// out.
QCoro::Task<PracticeDataDraftSnapshot> PracticeDataDraftStore::snapshot(
    std::optional<QStringList> onlyKeys) {
    const std::optional<int> loaded = co_await loadedAccountRevision();
    if (!loaded) {
        co_return PracticeDataDraftSnapshot::empty();
    }
    const int revision = *loaded;
    DraftStoreState& s = state();
    if (!onlyKeys) {
        DraftViews views{s.persistedDrafts, s.memoryDrafts};
        Json merged = co_await runBackgroundTask(&mergeDraftsWork, std::move(views));
        if (PracticeDataAccountScope::revision() != revision) {
            co_return PracticeDataDraftSnapshot::empty();
        }
        co_return PracticeDataDraftSnapshot(merged);
    }
    Json picked = Json::object();
    for (const QString& key : *onlyKeys) {
        const std::string name = key.toStdString();
        const Json* persisted = jsonFind(s.persistedDrafts, name);
        const Json* memory = jsonFind(s.memoryDrafts, name);
        if (persisted && persisted->is_object()) {
            Json draft = *persisted;
            if (memory && memory->is_object()) {
                mergePracticeDataDraftInPlace(draft, *memory);
            }
            picked[name] = std::move(draft);
        } else if (memory && memory->is_object()) {
            picked[name] = *memory;
        }
    }
    co_return PracticeDataDraftSnapshot(picked);
}

QCoro::Task<> PracticeDataDraftStore::acknowledge(PracticeDataDraftSnapshot snapshot) {
    if (snapshot.isEmpty()) {
        co_return;
    }
    const std::optional<int> loaded = co_await loadedAccountRevision();
    if (!loaded) {
        co_return;
    }
    const int revision = *loaded;
    DraftStoreState& s = state();
    MatchInput input{DraftViews{s.persistedDrafts, s.memoryDrafts}, snapshot.drafts()};
    const QStringList matching =
        co_await runBackgroundTask(&matchingDraftKeysWork, std::move(input));
    if (PracticeDataAccountScope::revision() != revision) {
        co_return;
    }
    for (const QString& key : matching) {
        const std::string name = key.toStdString();
        // Erased from both maps, since a draft left in either would show again in the merged view.
        s.memoryDrafts.erase(name);
        s.persistedDrafts.erase(name);
        // Unchanged since the snapshot, so anything still queued for it is already applied.
        s.pendingJournal.remove(key);
    }
    ++s.mutationRevision;
    // Journal entries can add to drafts but not remove them, so the removal needs a new snapshot,
    // which the forced write makes.
    co_await awaitPersist(true, false);
}

QCoro::Task<> PracticeDataDraftStore::discardAll() {
    // The load comes first, because drafts read from storage later would otherwise reappear in
    // persistedDrafts after the clearing.
    if (!co_await loadedAccountRevision()) {
        co_return;
    }
    DraftStoreState& s = state();
    s.memoryDrafts = Json::object();
    s.persistedDrafts = Json::object();
    s.pendingJournal.clear();
    ++s.mutationRevision;
    co_await awaitPersist(true, false);
}

// Folds the drafts into a full snapshot without sitting out the journal wait, and throws if that
// write fails.
QCoro::Task<> PracticeDataDraftStore::persistPendingNow() {
    co_await awaitPersist(true, false);
}

// Writes what is pending as one journal entry, which costs less than a snapshot because the stored
// drafts are not encoded again.
QCoro::Task<> PracticeDataDraftStore::persistPendingJournalNow() {
    co_await awaitPersist(false, true);
}

// Clears what memory holds for an account, parked or active; it does not touch the preference
// store itself.
void PracticeDataDraftStore::forgetAccount(const QString& normalizedEmail) {
    ensureAccountScope();
    DraftStoreState& s = state();
    const QString key = PracticeDataAccountScope::keyForAccount(
        QString::fromLatin1(kStorageKeyBase), normalizedEmail);
    s.parked.erase(key);
    if (s.activeStorageKey == key) {
        // Its stored drafts are gone; nothing in memory may write them back.
        s.memoryDrafts = Json::object();
        s.persistedDrafts = Json::object();
        s.pendingJournal.clear();
        s.loadInFlight = {};
        // Marked as loaded so that ensureLoaded does not start reading storage for this account
        // again.
        s.loaded = true;
        s.journalFloor.reset();
        ++s.mutationRevision;
        resetWriter();
    }
}

void PracticeDataDraftStore::setTimerFactory(TimerFactory timers) {
    state().timers = std::move(timers);
}

}  // namespace corvanta
