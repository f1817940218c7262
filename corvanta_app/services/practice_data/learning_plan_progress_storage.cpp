/*
 * Buffers the latest plan position of each book in memory and merges it into one JSON field of the
 * practice data. Recording updates a process-wide pending list and then schedules a flush, which
 * moves the whole list into a job on a serial queue; the job reads the stored map, merges the list
 * in and saves the result. Loading waits for that queue to go idle, then lays whatever is still
 * pending over the stored map. The public coroutines first call ensureAccountScope(), and queued
 * jobs check their scope token again after suspending, so one account's positions do not end up in
 * another's data.
 */
#include "services/practice_data/learning_plan_progress_storage.h"

#include "models/json_value_utils.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_flush_scheduler.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_preferences.h"
#include "services/utils/serial_queue.h"
#include "services/utils/text_semantics.h"

#include "preference_store.h"
#include "services/utils/time_of_day.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace corvanta {

namespace {

// Beyond this a stored millisecond count is no date the other clients could have written.
constexpr qint64 kMaxDateMs = 8'640'000'000'000'000LL;

// Reads as no time when the value is not an integer or lies outside the limit on either side:
// 8640000000000000 is accepted, one more is refused. Zero is a valid time, the start of 1970, and
// must not be mistaken for a missing one.
std::optional<QDateTime> timeFromMs(const Json& value) {
    const std::optional<qint64> ms = jsonIntOrNull(value);
    if (!ms || std::llabs(*ms) > kMaxDateMs) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(*ms);
}

// An entry with an unreadable time is skipped by itself, so one bad section does not cost the book
// its other sections. Anything but an object gives an empty list.
LearningPlanSectionTimes readSectionTimes(const Json& value) {
    LearningPlanSectionTimes times;
    if (!value.is_object()) {
        return times;
    }
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        if (const std::optional<QDateTime> at = timeFromMs(entry.value())) {
            times.emplace_back(QString::fromStdString(entry.key()), *at);
        }
    }
    return times;
}

Json sectionTimesJson(const LearningPlanSectionTimes& times) {
    Json map = Json::object();
    for (const auto& [key, at] : times) {
        map[key.toStdString()] = at.toMSecsSinceEpoch();
    }
    return map;
}

bool hasSection(const LearningPlanSectionTimes& times, const QString& key) {
    return std::any_of(times.begin(), times.end(),
                       [&key](const auto& entry) { return entry.first == key; });
}

void addOnce(QStringList& keys, const QString& key) {
    if (!keys.contains(key)) {
        keys.append(key);
    }
}

// What was recorded for one book since the last flush took the list. The position and time are
// overwritten by each record, while the section keys accumulate without duplicates; on merging,
// new keys all receive the single time held in `at`.
struct PendingProgress {
    int chapterIndex = 0;
    int testIndex = 0;
    int wordIndex = 0;
    QDateTime at;
    QStringList entered;
    QStringList completed;
};

// Books in the order they were first recorded.
using PendingMap = std::vector<std::pair<QString, PendingProgress>>;

// The pointer refers into the vector, so it is valid only until an entry is added or removed.
PendingProgress* findPending(PendingMap& pending, const QString& book) {
    for (auto& [name, entry] : pending) {
        if (name == book) {
            return &entry;
        }
    }
    return nullptr;
}

// The one mutable state behind the static methods. `pendingCount` counts recorded positions, not
// books: five records in one book make one entry in `pending` and a count of 5. `scopeRevision` is
// empty until first use, and an empty `clock` means the real time.
struct ProgressState {
    PendingMap pending;
    int pendingCount = 0;
    TimerFactory timers = qtTimerFactory();
    std::unique_ptr<Timer> timer;
    std::shared_ptr<SerialQueue> writeQueue = std::make_shared<SerialQueue>();
    std::optional<int> scopeRevision;
    std::function<QDateTime()> clock;
};

ProgressState& state() {
    // Never destroyed, so no Qt timer is torn down after the application object.
    static auto* progress = new ProgressState;
    return *progress;
}

void stopTimer() {
    if (state().timer) {
        state().timer->stop();
    }
}

// Resets the buffer when the account revision differs from the one it was filled under. The first
// call resets too, because no revision is held yet. The new queue keeps the current account from
// waiting behind the previous one's writes; a coroutine still using the old queue holds its own
// shared pointer to it.
void ensureAccountScope() {
    ProgressState& s = state();
    const int current = PracticeDataAccountScope::revision();
    if (s.scopeRevision == current) {
        return;
    }
    // What the previous account had not written yet is dropped with it.
    stopTimer();
    s.pending.clear();
    s.pendingCount = 0;
    s.writeQueue = std::make_shared<SerialQueue>();
    s.scopeRevision = current;
}

bool dictationOpen() {
    return PracticeDataFlushScheduler::instance().interactiveSessionCount() > 0;
}

QString legacyKey(const PracticeDataScopeToken& scope) {
    return scope.keyFor(QString::fromLatin1(LearningPlanProgressStorage::kLegacyPreferenceKey));
}

// The stored field as canonical records; anything unreadable reads as no books.
Json decodeProgressMap(const Json& value) {
    Json books = Json::object();
    if (!value.is_object()) {
        return books;
    }
    // Passing each record through fromJson() and toJson() drops unknown fields and fills missing
    // indexes with 0. A record without a readable time is left out, and is therefore also absent
    // from the map the next write saves.
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        if (const auto record = LearningPlanBookProgress::fromJson(entry.value())) {
            books[entry.key()] = record->toJson();
        }
    }
    return books;
}

// The first time a section was entered or completed is kept.
void mergePendingInto(Json& books, const PendingMap& pending) {
    // The position is replaced without comparing times, so the pending entries must be the newer
    // side. Section times go the other way: with "0:1" stored as entered at 1000 and "0:1" and
    // "0:2" pending at 5000, "0:1" keeps 1000 and "0:2" gets 5000.
    for (const auto& [book, entry] : pending) {
        const std::string name = book.toStdString();
        LearningPlanSectionTimes entered;
        LearningPlanSectionTimes completed;
        if (books.contains(name)) {
            if (const auto stored = LearningPlanBookProgress::fromJson(books[name])) {
                entered = stored->enteredSections();
                completed = stored->completedSections();
            }
        }
        for (const QString& key : entry.entered) {
            if (!hasSection(entered, key)) {
                entered.emplace_back(key, entry.at);
            }
        }
        for (const QString& key : entry.completed) {
            if (!hasSection(completed, key)) {
                completed.emplace_back(key, entry.at);
            }
        }
        books[name] = LearningPlanBookProgress(entry.chapterIndex, entry.testIndex, entry.wordIndex,
                                               entry.at, std::move(entered), std::move(completed))
                          .toJson();
    }
}

// A write that failed in storage: its entries go back under whatever was recorded since, so
// the newer position wins and no entered or completed section is lost.
void requeueUnderNewer(PendingMap taken, const PracticeDataScopeToken& scope) {
    ProgressState& s = state();
    // Entries of an account that is no longer current are dropped here, as they would otherwise
    // join another account's list.
    if (!scope.isCurrent() || s.scopeRevision != scope.revision()) {
        return;
    }
    PendingMap merged;
    // For a book recorded again meanwhile, the older section keys come first and the newer ones
    // are appended once: older [0:1] with newer [0:2, 0:1] gives [0:1, 0:2]. The newer position
    // and time stay untouched. Books found only in the failed write go ahead of the others, which
    // keeps the first-recorded order.
    for (auto& [book, older] : taken) {
        if (PendingProgress* newer = findPending(s.pending, book)) {
            for (const QString& key : newer->entered) {
                addOnce(older.entered, key);
            }
            for (const QString& key : newer->completed) {
                addOnce(older.completed, key);
            }
            newer->entered = older.entered;
            newer->completed = older.completed;
        } else {
            merged.emplace_back(book, std::move(older));
        }
    }
    for (auto& entry : s.pending) {
        merged.push_back(std::move(entry));
    }
    s.pending = std::move(merged);
}

// The field in the practice data cached by the store, else in the metadata file; none when
// neither holds it. Only the field is copied, not the cached data around it.
QCoro::Task<std::optional<Json>> readStoredValue() {
    const std::string key = LearningPlanProgressStorage::kFieldKey;
    if (const std::shared_ptr<const Json> cached = PracticeDataStorage::cachedCorpusData()) {
        // Presence of the key decides, not its content: a null in the cache is returned as found
        // and the metadata file is not read.
        if (const auto it = cached->find(key); it != cached->end()) {
            co_return *it;
        }
    }
    const Json metadata = co_await PracticeDataStorage::readCorpusMetadata();
    if (const auto it = metadata.find(key); it != metadata.end()) {
        co_return *it;
    }
    co_return std::nullopt;
}

QCoro::Task<Json> readStoredField() {
    const std::optional<Json> stored = co_await readStoredValue();
    co_return decodeProgressMap(stored ? *stored : Json());
}

// Used for moving the legacy progress. A failure, thrown or returned, comes back as false, so it
// cannot make the load that triggered the move fail.
QCoro::Task<bool> writeCanonicalMap(Json books) {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return false;
    }
    bool saved = false;
    try {
        saved = co_await PracticeDataStorage().saveField(
            QString::fromLatin1(LearningPlanProgressStorage::kFieldKey), std::move(books), false,
            false, false);
    } catch (...) {
        saved = false;
    }
    if (saved) {
        LearningPlanProgressRevision::instance().bump();
    }
    co_return saved;
}

Json loadLegacyUncached(const PracticeDataScopeToken& scope) {
    const std::optional<QString> text = appPreferenceStore().getString(legacyKey(scope));
    if (!text || jsIsBlank(*text)) {
        return Json::object();
    }
    return decodeProgressMap(practice_layout::parseJsonText(*text));
}

// Looks in the cached data or metadata, then in the whole practice data, and last in the legacy
// preference. The first place that holds the field wins, even if its value decodes to no books.
QCoro::Task<Json> loadCanonicalOrMigrate(PracticeDataScopeToken scope) {
    auto found = [&scope](const Json& value) {
        // The legacy copy is removed only once the field holds an object. A malformed field leaves
        // the preference in place.
        if (value.is_object()) {
            appPreferenceStore().remove(legacyKey(scope));
        }
        return decodeProgressMap(value);
    };
    const std::string key = LearningPlanProgressStorage::kFieldKey;
    const std::optional<Json> stored = co_await readStoredValue();
    if (stored) {
        co_return found(*stored);
    }
    const std::shared_ptr<const Json> whole = co_await PracticeDataStorage::readCorpusData();
    if (whole && whole->contains(key)) {
        co_return found((*whole)[key]);
    }
    Json legacy = loadLegacyUncached(scope);
    // The preference is removed only after the write succeeded, so after a failed one the next
    // load can try again. The legacy books are returned either way. An empty map is not written at
    // all.
    if (!legacy.empty() && scope.isCurrent() && co_await writeCanonicalMap(legacy)) {
        appPreferenceStore().remove(legacyKey(scope));
    }
    co_return legacy;
}

// Runs as a queue job, so its read, merge and save do not interleave with another job's on the
// same queue. Without that, two jobs could read the same map and the later save would undo the
// earlier one.
QCoro::Task<> writeTaken(PendingMap taken, PracticeDataScopeToken scope, bool notifyCloudSync) {
    if (!scope.isCurrent()) {
        co_return;
    }
    bool saved = false;
    try {
        Json books = co_await readStoredField();
        // The account can change while the read is suspended; saving after that would put these
        // books into the wrong account.
        if (!scope.isCurrent()) {
            co_return;
        }
        mergePendingInto(books, taken);
        saved = co_await PracticeDataStorage().saveField(
            QString::fromLatin1(LearningPlanProgressStorage::kFieldKey), std::move(books), true,
            notifyCloudSync, false);
    } catch (...) {
        // `taken` is still whole here because the merge only reads it. The exception is passed on,
        // through the queue, to whoever awaits the flush.
        requeueUnderNewer(std::move(taken), scope);
        throw;
    }
    if (saved) {
        LearningPlanProgressRevision::instance().bump();
    }
}

QCoro::Task<> removeBook(PracticeDataScopeToken scope, QString corpusName) {
    if (!scope.isCurrent()) {
        co_return;
    }
    // Reading inside the job makes the map include the writes queued before this one. A book that
    // is not stored ends the job without a save and without a revision bump.
    Json books = co_await readStoredField();
    const std::string name = corpusName.toStdString();
    if (!scope.isCurrent() || !books.contains(name)) {
        co_return;
    }
    books.erase(name);
    if (co_await PracticeDataStorage().saveField(
            QString::fromLatin1(LearningPlanProgressStorage::kFieldKey), std::move(books), true,
            true, true)) {
        LearningPlanProgressRevision::instance().bump();
    }
}

void dropPending(const QString& corpusName) {
    PendingMap& pending = state().pending;
    pending.erase(
        std::remove_if(pending.begin(), pending.end(),
                       [&corpusName](const auto& entry) { return entry.first == corpusName; }),
        pending.end());
}

QCoro::Task<> flushInBackground() {
    try {
        co_await LearningPlanProgressStorage::flushPending();
    } catch (...) {
        // Nobody awaits a timed write; its entries are pending again for the next one.
    }
}

// Each call stops the running timer first, so the delay counts from the latest record: positions
// at 0 s and 1.5 s are written at 3.5 s, not at 2 s. While a dictation is open the timer stays
// stopped and the positions simply remain pending.
void scheduleFlush() {
    ProgressState& s = state();
    stopTimer();
    if (dictationOpen()) {
        return;
    }
    if (s.pendingCount >= LearningPlanProgressStorage::kFlushAtPendingCount) {
        // The task is not awaited, so the recording caller does not wait for storage. The flush
        // itself resets the count, and the ninth record starts again at 1.
        flushInBackground();
        return;
    }
    if (!s.timer) {
        s.timer = s.timers();
    }
    s.timer->start(LearningPlanProgressStorage::kFlushDelayMs, false, [] { flushInBackground(); });
}

}  // namespace

LearningPlanBookProgress::LearningPlanBookProgress(int chapterIndex, int testIndex, int wordIndex,
                                                   QDateTime lastPracticedAt,
                                                   LearningPlanSectionTimes enteredSections,
                                                   LearningPlanSectionTimes completedSections)
    : m_chapterIndex(chapterIndex),
      m_testIndex(testIndex),
      m_wordIndex(wordIndex),
      m_lastPracticedAt(std::move(lastPracticedAt)),
      m_enteredSections(std::move(enteredSections)),
      m_completedSections(std::move(completedSections)) {}

// Chapter 2 with section 0 gives "2:0". These strings are stored as JSON keys, so a different
// format would no longer match the sections already saved.
QString LearningPlanBookProgress::sectionKey(int chapterIndex, int testIndex) {
    return QStringLiteral("%1:%2").arg(chapterIndex).arg(testIndex);
}

Json LearningPlanBookProgress::toJson() const {
    return Json{{"chapter_index", m_chapterIndex},
                {"test_index", m_testIndex},
                {"word_index", m_wordIndex},
                {"last_practiced_at", m_lastPracticedAt.toMSecsSinceEpoch()},
                {"entered_sections", sectionTimesJson(m_enteredSections)},
                {"completed_sections", sectionTimesJson(m_completedSections)}};
}

// Only the time is required: a missing or non-integer index reads as 0, and missing section maps
// read as empty.
std::optional<LearningPlanBookProgress> LearningPlanBookProgress::fromJson(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::optional<QDateTime> at = timeFromMs(jsonValueAt(value, "last_practiced_at"));
    if (!at) {
        return std::nullopt;
    }
    auto index = [&value](const char* key) {
        return static_cast<int>(jsonIntOrNull(jsonValueAt(value, key)).value_or(0));
    };
    return LearningPlanBookProgress(index("chapter_index"), index("test_index"),
                                    index("word_index"), *at,
                                    readSectionTimes(jsonValueAt(value, "entered_sections")),
                                    readSectionTimes(jsonValueAt(value, "completed_sections")));
}

LearningPlanProgressRevision& LearningPlanProgressRevision::instance() {
    static auto* revision = new LearningPlanProgressRevision;
    return *revision;
}

// Contains no suspension point, so the entry is updated before the call returns and a following
// loadAll() already sees it.
QCoro::Task<> LearningPlanProgressStorage::recordPosition(QString corpusName, int chapterIndex,
                                                          int testIndex, int wordIndex,
                                                          bool completed) {
    ensureAccountScope();
    if (PracticeDataAccountScope::isBoundWithoutAccount() || jsIsBlank(corpusName)) {
        co_return;
    }
    ProgressState& s = state();
    PendingProgress* entry = findPending(s.pending, corpusName);
    if (entry == nullptr) {
        s.pending.emplace_back(corpusName, PendingProgress{});
        // The entry pointer stays good for the rest of the method because nothing is added to the
        // vector after this.
        entry = &s.pending.back().second;
    }
    entry->chapterIndex = chapterIndex;
    entry->testIndex = testIndex;
    entry->wordIndex = wordIndex;
    entry->at = s.clock ? s.clock() : clockNow();
    const QString section = LearningPlanBookProgress::sectionKey(chapterIndex, testIndex);
    // A completed section is also an entered one, so the key goes into both lists when `completed`
    // is set.
    addOnce(entry->entered, section);
    if (completed) {
        addOnce(entry->completed, section);
    }
    ++s.pendingCount;
    scheduleFlush();
}

QCoro::Task<> LearningPlanProgressStorage::flushPending(bool notifyCloudSync,
                                                        bool allowDuringInteractiveSession) {
    ensureAccountScope();
    if (PracticeDataAccountScope::isBoundWithoutAccount() ||
        (dictationOpen() && !allowDuringInteractiveSession)) {
        co_return;
    }
    ProgressState& s = state();
    stopTimer();
    // A local copy keeps this queue alive across the await, even if an account change replaces the
    // one in the state.
    const std::shared_ptr<SerialQueue> queue = s.writeQueue;
    // With nothing to write the call still waits for jobs already queued, so a caller can rely on
    // earlier writes having finished when it resumes.
    if (s.pending.empty()) {
        co_await queue->whenIdle();
        co_return;
    }
    // The list is emptied before the first suspension. Positions recorded during the write
    // therefore collect in a fresh list and belong to the next flush.
    PendingMap taken = std::exchange(s.pending, {});
    s.pendingCount = 0;
    const PracticeDataScopeToken scope;
    // The shared pointer lets the job be copied without copying the list. The job moves the list
    // out when it runs, so it can do its work only once.
    auto shared = std::make_shared<PendingMap>(std::move(taken));
    SerialQueue::Job job = [shared, scope, notifyCloudSync]() {
        return writeTaken(std::move(*shared), scope, notifyCloudSync);
    };
    co_await queue->enqueue(std::move(job));
}

QCoro::Task<std::map<QString, LearningPlanBookProgress>> LearningPlanProgressStorage::loadAll() {
    ensureAccountScope();
    std::map<QString, LearningPlanBookProgress> result;
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return result;
    }
    const std::shared_ptr<SerialQueue> queue = state().writeQueue;
    // Entries taken by a flush are in neither the pending list nor storage until their job has
    // saved them. Reading before the queue is idle would miss them.
    co_await queue->whenIdle();
    const PracticeDataScopeToken scope;
    Json books = co_await loadCanonicalOrMigrate(scope);
    // The load may have outlasted an account change. This clears the old pending list first, and
    // the token check then returns an empty result instead of the previous account's books.
    ensureAccountScope();
    if (!scope.isCurrent()) {
        co_return result;
    }
    // Pending is read after the last await, so positions recorded during the load are included.
    // The merge changes only the local map; nothing is saved here.
    mergePendingInto(books, state().pending);
    for (auto entry = books.begin(); entry != books.end(); ++entry) {
        if (auto record = LearningPlanBookProgress::fromJson(entry.value())) {
            result.emplace(QString::fromStdString(entry.key()), std::move(*record));
        }
    }
    co_return result;
}

// The book is dropped from pending first so the flush does not write it again, while the other
// books' positions are still saved. The removal then goes through the same queue and so runs after
// the writes queued before it.
QCoro::Task<> LearningPlanProgressStorage::deleteCorpus(QString corpusName) {
    ensureAccountScope();
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return;
    }
    dropPending(corpusName);
    try {
        co_await flushPending();
    } catch (...) {
        // A write under way that failed may have put the book back.
        dropPending(corpusName);
        throw;
    }
    // The learner may have recorded the book again while the flush was suspended; left in the
    // list, that entry would bring the book back on the next write.
    dropPending(corpusName);
    const PracticeDataScopeToken scope;
    const std::shared_ptr<SerialQueue> queue = state().writeQueue;
    SerialQueue::Job job = [scope, corpusName]() { return removeBook(scope, corpusName); };
    co_await queue->enqueue(std::move(job));
}

// Only the list in memory is emptied. Entries that a flush has already handed to the queue are not
// affected.
void LearningPlanProgressStorage::discardPending() {
    stopTimer();
    state().pending.clear();
    state().pendingCount = 0;
}

// Resetting the timer makes the next scheduleFlush() build one from the new factory. A delayed
// write that was running is cancelled, but its positions stay pending.
void LearningPlanProgressStorage::setTimerFactory(TimerFactory timers) {
    ProgressState& s = state();
    stopTimer();
    s.timer.reset();
    s.timers = timers ? std::move(timers) : qtTimerFactory();
}

void LearningPlanProgressStorage::setClock(std::function<QDateTime()> now) {
    state().clock = std::move(now);
}

bool LearningPlanProgressStorage::hasScheduledFlush() {
    return state().timer && state().timer->isActive();
}

// Number of positions recorded since the last flush took the list, which can exceed the number of
// books waiting.
int LearningPlanProgressStorage::pendingCount() {
    return state().pendingCount;
}

}  // namespace corvanta
