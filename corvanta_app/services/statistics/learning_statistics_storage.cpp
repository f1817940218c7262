/*
 * Keeps the day-by-day learning statistics. Recorded practice becomes closures in a pending list;
 * a delay timer or an explicit flush takes the list as one batch, and the write queue reads the
 * stored map, applies the batch to a copy and saves it. Shared reads first flush, outside an
 * interactive session, and wait for that queue. Pending updates belong to the account revision
 * they were queued under, and the queued steps check their scope token before they save.
 * Statistics under the legacy key stand in when the field holds no map, and go away once
 * saveStatistics succeeds.
 */
#include "services/statistics/learning_statistics_storage.h"

#include "models/json_value_utils.h"
#include "services/practice_data/corpus_practice_data_removal.h"
#include "services/practice_data/practice_data_files.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_internal.h"
#include "services/storage/app_preferences.h"
#include "services/utils/text_semantics.h"

#include "preference_store.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace corvanta {

namespace statistics_store {

namespace {

// The NUL between the parts keeps pairs apart that would otherwise join to the same text, such as
// book "b1" with day "20240305" and book "b" with day "120240305".
std::string dayIndexKey(const std::string& corpusId, const std::string& day) {
    std::string key = corpusId;
    key.push_back('\0');
    key += day;
    return key;
}

// Both lists go into one set because a word counts once a day, whether it was learned or reviewed.
void addWordsOf(std::unordered_set<std::string>& words, const Json& day) {
    for (const char* list : {"learned_word_keys", "reviewed_word_keys"}) {
        for (const QString& key : stringList(jsonValueAt(day, list))) {
            words.insert(key.toStdString());
        }
    }
}

QString legacyStatisticsKey(const PracticeDataScopeToken& scope) {
    return scope.keyFor(QString::fromLatin1(LearningStatisticsStorage::kLegacyStatisticsKey));
}

// The preference goes only after the file write reports success, so a failed write leaves the old
// text where the next read finds it. Key and text are taken by value because the coroutine
// suspends and must own them.
QCoro::Task<> moveLegacyPreferenceToFile(QString key, QString text) {
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    if (co_await files->write(key, std::move(text))) {
        appPreferenceStore().remove(key);
    }
}

}  // namespace

// Walks corpora, then books, then days. A level that is not a map is passed over, and days without
// words get no entry; dayWords adds one when it is asked for.
WordIndex::WordIndex(const Json& statistics) {
    const Json& corpora = jsonValueAt(statistics, "corpora");
    if (!corpora.is_object()) {
        return;
    }
    for (auto corpus = corpora.begin(); corpus != corpora.end(); ++corpus) {
        if (!corpus.value().is_object()) {
            continue;
        }
        for (auto day = corpus.value().begin(); day != corpus.value().end(); ++day) {
            std::unordered_set<std::string> words;
            addWordsOf(words, day.value());
            if (words.empty()) {
                continue;
            }
            // Copied before the next line moves the set away.
            m_practiced.insert(words.begin(), words.end());
            m_byDay.emplace(dayIndexKey(corpus.key(), day.key()), std::move(words));
        }
    }
}

// The day record is read only when the day has no entry yet. After that the set is the authority
// for the batch, so whoever adds a word to the day's lists must add it here too. The reference
// stays valid when other days are added, as an unordered_map does not move its elements.
std::unordered_set<std::string>& WordIndex::dayWords(const std::string& corpusId,
                                                     const std::string& day,
                                                     const Json& dayRecord) {
    const std::string key = dayIndexKey(corpusId, day);
    auto it = m_byDay.find(key);
    if (it == m_byDay.end()) {
        std::unordered_set<std::string> words;
        addWordsOf(words, dayRecord);
        it = m_byDay.emplace(key, std::move(words)).first;
    }
    return it->second;
}

StatisticsState& state() {
    // Never destroyed, so no Qt timer is torn down after the application object.
    static auto* statistics = new StatisticsState;
    return *statistics;
}

void forEachListText(const Json& value, const std::function<void(QString)>& take) {
    if (!value.is_array()) {
        return;
    }
    for (const Json& item : value) {
        if (item.is_null()) {
            continue;
        }
        QString text = jsTrim(practice_layout::jsonTextForm(item));
        if (!text.isEmpty()) {
            take(std::move(text));
        }
    }
}

// The view points into the item's own string, so it must not outlive the item or a change to it.
std::optional<std::string_view> plainListItem(const Json& item) {
    if (!item.is_string()) {
        return std::nullopt;
    }
    const std::string& text = item.get_ref<const std::string&>();
    // A byte of a multi-byte character may be taken for white space here. That does no harm, since
    // such text is not plain ASCII and would be turned down below anyway.
    if (text.empty() || isJsWhiteSpace(static_cast<unsigned char>(text.front())) ||
        isJsWhiteSpace(static_cast<unsigned char>(text.back()))) {
        return std::nullopt;
    }
    // ORing all bytes leaves the top bit set if any byte had it. For "é", stored as C3 A9, the
    // result is EB, which is not below 0x80, so the item is not plain.
    unsigned char bits = 0;
    for (const char c : text) {
        bits |= static_cast<unsigned char>(c);
    }
    return bits < 0x80 ? std::optional<std::string_view>(text) : std::nullopt;
}

// Plain items are copied directly; the others take the same trim and text form as forEachListText,
// so both agree on what an item says. `text` is left untouched when the result is false.
bool listItemText(const Json& item, std::string& text) {
    if (const std::optional<std::string_view> plain = plainListItem(item)) {
        text.assign(*plain);
        return true;
    }
    if (item.is_null()) {
        return false;
    }
    const QString trimmed = jsTrim(practice_layout::jsonTextForm(item));
    if (trimmed.isEmpty()) {
        return false;
    }
    text = trimmed.toStdString();
    return true;
}

// First appearance sets the order and repeats are judged after trimming: "b", " a ", "b" gives
// "b", "a".
QStringList stringList(const Json& value) {
    QStringList texts;
    // A set beside the list: a day of a heavy learner holds a hundred thousand keys, and a
    // search of the list for each made this quadratic on the UI thread.
    QSet<QString> seen;
    forEachListText(value, [&](QString text) {
        if (!seen.contains(text)) {
            // The set takes its copy first, because the append moves the text out.
            seen.insert(text);
            texts.append(std::move(text));
        }
    });
    return texts;
}

namespace {

// Looking up a missing key creates it as null, which then becomes a map like any other value that
// is not one; what stood there is lost. The parent must be a map already, so callers work from the
// root downwards.
Json& mutableMap(Json& parent, const std::string& key) {
    Json& entry = parent[key];
    if (!entry.is_object()) {
        entry = Json::object();
    }
    return entry;
}

}  // namespace

Json& corporaForUpdate(Json& statistics) {
    if (!statistics.is_object()) {
        statistics = Json::object();
    }
    return mutableMap(statistics, "corpora");
}

// The result refers into `statistics`, so changes to it are changes to the record itself.
Json& dayForUpdate(Json& statistics, const std::string& corpusId, const std::string& day) {
    return mutableMap(mutableMap(corporaForUpdate(statistics), corpusId), day);
}

// Looks in the file first and in the preference second. Preference text is moved to the file on
// the way, but only while the scope is still current; the text found is returned in either case.
QCoro::Task<std::optional<Json>> readLegacyStatistics(PracticeDataScopeToken scope) {
    const QString key = legacyStatisticsKey(scope);
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    std::optional<QString> text = co_await files->read(key);
    if (!practice_layout::hasStoredText(text)) {
        text = appPreferenceStore().getString(key);
        if (text && scope.isCurrent()) {
            // Awaited, so that a removal queued right after cannot be overtaken by this write.
            co_await moveLegacyPreferenceToFile(key, *text);
        }
    }
    if (!text || jsIsBlank(*text)) {
        co_return std::nullopt;
    }
    const Json decoded = practice_layout::parseJsonText(*text);
    // Text that does not decode to a map counts as no statistics.
    if (!decoded.is_object()) {
        co_return std::nullopt;
    }
    co_return cloneJsonMap(decoded);
}

// Both places are cleared, since readLegacyStatistics falls back from the file to the preference
// and would bring the old record back from there.
QCoro::Task<> removeLegacyStatistics(PracticeDataScopeToken scope) {
    const QString key = legacyStatisticsKey(scope);
    appPreferenceStore().remove(key);
    const std::shared_ptr<PracticeDataFiles> files = PracticeDataFiles::current();
    co_await files->remove(key);
}

QCoro::Task<std::optional<Json>> readStatisticsForUpdate(PracticeDataScopeToken scope) {
    const std::optional<Json> stored = co_await PracticeDataStorage::readCorpusField(
        QString::fromLatin1(LearningStatisticsStorage::kFieldKey));
    if (stored && stored->is_object()) {
        co_return cloneJsonMap(*stored);
    }
    co_return co_await readLegacyStatistics(scope);
}

}  // namespace statistics_store

using namespace statistics_store;

namespace {

// The gate checked by queueing, flushing, the shared read and the queued writes before they touch
// any data.
bool refusesData() {
    return PracticeDataAccountScope::isBoundWithoutAccount();
}

// The timer is made on first need, so there may be none yet. A stopped one is kept for the next
// start.
void stopTimer() {
    if (state().timer) {
        state().timer->stop();
    }
}

// Started by the timer with nobody awaiting it. It asks for no practice data notification and
// stays out of an interactive session, should one have begun.
QCoro::Task<> flushInBackground() {
    co_await LearningStatisticsStorage::flushPendingUpdates(false, false);
}

void queueUpdate(BatchUpdate update) {
    if (refusesData()) {
        return;
    }
    StatisticsState& s = state();
    const int current = PracticeDataAccountScope::revision();
    // Updates queued under another account revision are dropped here, so that one account's
    // practice is not written into another's record.
    if (s.pendingUpdatesScopeRevision != current) {
        s.pendingUpdates.clear();
        s.pendingUpdatesScopeRevision = current;
    }
    s.pendingUpdates.push_back(std::move(update));
    // Each new update restarts the delay: updates at 0, 1000 and 2000 ms lead to one flush at 3500
    // ms, not three.
    stopTimer();
    // During a session the update only joins the list, and no timer is started.
    if (s.interactiveSessionCount > 0) {
        return;
    }
    if (!s.timer) {
        s.timer = s.timers();
    }
    s.timer->start(LearningStatisticsStorage::kFlushDelayMs, false, [] { flushInBackground(); });
}

// Counts the word once per book and day, as learned or, when seen before, as reviewed.
// True when it was counted now.
bool countWord(Json& day, WordIndex& index, const std::string& corpusId, const std::string& dayKey,
               const std::string& wordKey, bool isReview,
               const std::optional<QString>& reviewDayKey) {
    QStringList learned = stringList(jsonValueAt(day, "learned_word_keys"));
    QStringList reviewed = stringList(jsonValueAt(day, "reviewed_word_keys"));
    // Fetched before the lists change, because the first use for a day fills the set from the
    // record as it stands.
    std::unordered_set<std::string>& dayWords = index.dayWords(corpusId, dayKey, day);
    bool counted = false;
    if (!dayWords.contains(wordKey)) {
        // A word first met on Monday goes to the learned list. On Tuesday the index knows it, so
        // it goes to the reviewed list even without the review flag, and a second answer on
        // Tuesday is not counted again.
        const bool asReview = isReview || index.practicedBefore(wordKey);
        (asReview ? reviewed : learned).append(QString::fromStdString(wordKey));
        // Both index sets must follow the lists at once, or a later update of the same batch would
        // count the word again or take it for new.
        dayWords.insert(wordKey);
        index.addPracticed(wordKey);
        counted = true;
    }
    day["learned_word_keys"] = jsonStringList(learned);
    day["reviewed_word_keys"] = jsonStringList(reviewed);
    // Only a word passed in as a review, counted just now and due on this very day, lowers the
    // number of waiting reviews. One that is a review merely because the index knows it does not.
    // The number stops at 0.
    if (isReview && counted && reviewDayKey && *reviewDayKey == QString::fromStdString(dayKey)) {
        day["pending_review_words"] = std::max<qint64>(0, jsonInt(day["pending_review_words"]) - 1);
    }
    return counted;
}

// A saved field raises the revision and retires the legacy copy. A failed save is lost; the
// next build recovers the counts from the practice data.
QCoro::Task<> saveStatistics(Json statistics, PracticeDataScopeToken scope,
                             bool notifyPracticeData) {
    bool saved = false;
    try {
        saved = co_await PracticeDataStorage().saveField(
            QString::fromLatin1(LearningStatisticsStorage::kFieldKey), std::move(statistics), false,
            false, notifyPracticeData);
    } catch (...) {
        co_return;
    }
    // The legacy copy goes only after the field is saved, so a failed save still leaves it to be
    // read.
    if (saved) {
        LearningStatisticsRevision::instance().bump();
        co_await removeLegacyStatistics(scope);
    }
}

QCoro::Task<> executeBatch(std::vector<BatchUpdate> batch, PracticeDataScopeToken scope,
                           bool notifyPracticeData) {
    // The account may have changed while the job waited in the queue; its updates must not reach
    // the new one.
    if (!scope.isCurrent()) {
        co_return;
    }
    const std::optional<Json> stored = co_await readStatisticsForUpdate(scope);
    // Checked again because the read suspends. Nothing suspends between here and the start of the
    // save.
    if (!scope.isCurrent() || !stored ||
        !LearningStatisticsStorage::isLearningStatisticsInitialized(*stored)) {
        // Dropped: the statistics service counts the same practice when it builds them.
        co_return;
    }
    Json working = cloneJsonMap(*stored);
    try {
        // One index serves the whole batch, built from the record before the first update, so each
        // update sees the words counted by those before it.
        WordIndex index(working);
        for (const BatchUpdate& update : batch) {
            update(working, index);
        }
    } catch (...) {
        // An update that throws drops the entire batch; a half-applied record is not saved.
        co_return;
    }
    co_await saveStatistics(std::move(working), scope, notifyPracticeData);
}

QCoro::Task<bool> runBatch(std::vector<BatchUpdate> batch, PracticeDataScopeToken scope,
                           bool notifyPracticeData) {
    // Held by pointer so that copies of the job do not copy the batch. The job moves the updates
    // out when it runs, so it is good for one run only.
    auto shared = std::make_shared<std::vector<BatchUpdate>>(std::move(batch));
    try {
        SerialQueue::Job job = [shared, scope, notifyPracticeData]() {
            return executeBatch(std::move(*shared), scope, notifyPracticeData);
        };
        co_await state().writeQueue.enqueue(std::move(job));
    } catch (...) {
    }
    // Says that the batch is finished, not that it was saved: failures and dropped batches end
    // here as well.
    co_return true;
}

// The scope is tested when the queue reaches the job, not when it was queued, as the account may
// change in between.
QCoro::Task<> saveStatisticsStep(Json statistics, PracticeDataScopeToken scope) {
    if (!scope.isCurrent()) {
        co_return;
    }
    co_await saveStatistics(std::move(statistics), scope, false);
}

QCoro::Task<> invalidateStep(PracticeDataScopeToken scope) {
    if (!scope.isCurrent()) {
        co_return;
    }
    std::optional<Json> statistics = co_await readStatisticsForUpdate(scope);
    // Without stored statistics there is nothing to invalidate, and no field is created for it.
    if (!statistics || !scope.isCurrent()) {
        co_return;
    }
    statistics->erase("corpus_data_timestamp");
    statistics->erase("corpus_data_replacement_revision");
    try {
        // Saved directly rather than through saveStatistics, which would raise the revision and
        // remove the legacy copy.
        co_await PracticeDataStorage().saveField(
            QString::fromLatin1(LearningStatisticsStorage::kFieldKey), std::move(*statistics),
            false, false, false);
    } catch (...) {
    }
}

QCoro::Task<> clearCalendarStep(QString corpusId, PracticeDataScopeToken scope) {
    if (!scope.isCurrent()) {
        co_return;
    }
    const std::optional<Json> statistics = co_await readStatisticsForUpdate(scope);
    if (!statistics || !LearningStatisticsStorage::isLearningStatisticsInitialized(*statistics)) {
        co_return;
    }
    const Json metadata = co_await PracticeDataStorage::readCorpusMetadata();
    // Covers both reads above: the statistics and the metadata must belong to the account that is
    // saved to.
    if (!scope.isCurrent()) {
        co_return;
    }
    const Json& timestamp = jsonValueAt(metadata, "timestamp");
    // Without a timestamp in the metadata the stamp is a null string.
    const QString stamp =
        timestamp.is_null() ? QString() : practice_layout::jsonTextForm(timestamp);
    // The current timestamp and replacement revision go in together with the cleared days, in a
    // single save.
    Json cleared = clearCorpusCalendarDays(*statistics, corpusId, stamp,
                                           PracticeDataStorage::revisions().replacementRevision());
    co_await saveStatistics(std::move(cleared), scope, true);
}

// The calendar clear of a book's reset reaches the statistics store through here.
class StatisticsCalendarWriter final : public CorpusCalendarDataWriter {
public:
    QCoro::Task<void> clearCorpusCalendarData(QString corpusId) override {
        co_await LearningStatisticsStorage::clearCorpusCalendarData(std::move(corpusId));
    }
};

}  // namespace

std::shared_ptr<CorpusCalendarDataWriter> learningStatisticsCalendarWriter() {
    return std::make_shared<StatisticsCalendarWriter>();
}

// The constructor is private, so this one counter, left allocated for the life of the process, is
// what all callers share.
LearningStatisticsRevision& LearningStatisticsRevision::instance() {
    static auto* revision = new LearningStatisticsRevision;
    return *revision;
}

QCoro::Task<> LearningStatisticsStorage::recordWordAttempt(QString attemptKey, QString corpusId,
                                                           QString wordKey, bool correct,
                                                           QDateTime practicedAt,
                                                           std::optional<QString> reviewDayKey,
                                                           bool isReview) {
    const std::string corpus = jsTrim(corpusId).toStdString();
    const std::string word = jsTrim(wordKey).toStdString();
    const QString attempt = jsTrim(attemptKey);
    if (corpus.empty() || word.empty() || attempt.isEmpty()) {
        co_return;
    }
    // The day and the trimmed texts are fixed now and captured by value, because the closure runs
    // later, after the arguments are gone. An answer given just before midnight stays on its day
    // even when the flush comes after it.
    const std::string day = dayKey(practicedAt).toStdString();
    queueUpdate([=](Json& statistics, WordIndex& index) {
        Json& record = dayForUpdate(statistics, corpus, day);
        QStringList attempts = stringList(jsonValueAt(record, "attempt_keys"));
        // A repeated attempt key makes the whole update void, so the word and both attempt
        // counters stay as they are.
        if (attempts.contains(attempt)) {
            return;
        }
        attempts.append(attempt);
        // Keeps the newest 256 keys: the 257th pushes out the first. Repeats are therefore
        // recognised only among the latest attempts of the day.
        while (attempts.size() > kMaxAttemptKeysPerDay) {
            attempts.removeFirst();
        }
        record["attempt_keys"] = jsonStringList(attempts);
        countWord(record, index, corpus, day, word, isReview, reviewDayKey);
        // Counted for each new attempt, even when countWord had the word already: three answers to
        // one word make three attempts and one counted word.
        record["practice_attempts"] = jsonInt(jsonValueAt(record, "practice_attempts")) + 1;
        if (correct) {
            record["correct_attempts"] = jsonInt(jsonValueAt(record, "correct_attempts")) + 1;
        }
    });
}

QCoro::Task<> LearningStatisticsStorage::recordWordPractice(QString corpusId, QString wordKey,
                                                            QDateTime practicedAt,
                                                            std::optional<QString> reviewDayKey,
                                                            bool isReview) {
    const std::string corpus = jsTrim(corpusId).toStdString();
    const std::string word = jsTrim(wordKey).toStdString();
    if (corpus.empty() || word.empty()) {
        co_return;
    }
    const std::string day = dayKey(practicedAt).toStdString();
    // There is no attempt key here, so the day's word set alone keeps a repeated pass from
    // counting twice.
    queueUpdate([=](Json& statistics, WordIndex& index) {
        countWord(dayForUpdate(statistics, corpus, day), index, corpus, day, word, isReview,
                  reviewDayKey);
    });
}

QCoro::Task<> LearningStatisticsStorage::recordSectionActivity(QString corpusId, QString sectionKey,
                                                               bool completed,
                                                               QDateTime practicedAt) {
    const std::string corpus = jsTrim(corpusId).toStdString();
    const QString section = jsTrim(sectionKey);
    if (corpus.empty() || section.isEmpty()) {
        co_return;
    }
    const std::string day = dayKey(practicedAt).toStdString();
    queueUpdate([=](Json& statistics, WordIndex&) {
        Json& record = dayForUpdate(statistics, corpus, day);
        auto addTo = [&record, &section](const char* list) {
            QStringList keys = stringList(jsonValueAt(record, list));
            if (!keys.contains(section)) {
                keys.append(section);
            }
            record[list] = jsonStringList(keys);
        };
        // A completed section is entered as started too, so completing one that was not recorded
        // as started leaves both lists in step.
        addTo("started_section_keys");
        if (completed) {
            addTo("completed_section_keys");
        }
    });
}

QCoro::Task<> LearningStatisticsStorage::updateLearningStatistics(Update update) {
    // An empty function is ignored, as calling one inside the batch would throw and lose the other
    // updates with it.
    if (update) {
        queueUpdate(
            [update = std::move(update)](Json& statistics, WordIndex&) { update(statistics); });
    }
    co_return;
}

QCoro::Task<> LearningStatisticsStorage::flushPendingUpdates(bool notifyPracticeData,
                                                             bool allowDuringInteractiveSession) {
    StatisticsState& s = state();
    if (s.interactiveSessionCount > 0 && !allowDuringInteractiveSession) {
        co_return;
    }
    stopTimer();
    // Every batch that was taken before this call is saved before this one is taken.
    while (s.batchInFlight.isValid() && !s.batchInFlight.isDone()) {
        // A copy is awaited because the shared member can be replaced while this call is
        // suspended. The loop then looks again, since another waiting flush may have started a
        // batch of its own first.
        const SharedTask<bool> running = s.batchInFlight;
        co_await running.result();
    }
    // Tested after the wait, during which the account may have changed or another flush may have
    // taken the list.
    if (refusesData() || s.pendingUpdates.empty()) {
        co_return;
    }
    // The updates were queued for an account that is no longer the bound one, so they are
    // discarded rather than saved.
    if (s.pendingUpdatesScopeRevision != PracticeDataAccountScope::revision()) {
        s.pendingUpdates.clear();
        co_return;
    }
    // Leaves an empty list behind, so updates recorded while this batch is being saved gather for
    // the next one.
    std::vector<BatchUpdate> batch = std::exchange(s.pendingUpdates, {});
    const PracticeDataScopeToken scope;
    const SharedTask<bool> running =
        SharedTask<bool>::start(runBatch(std::move(batch), scope, notifyPracticeData));
    s.batchInFlight = running;
    co_await running.result();
    // A later flush may have put its own batch here by now; clearing that would let others
    // overtake it.
    if (s.batchInFlight.isSameAs(running)) {
        s.batchInFlight = SharedTask<bool>();
    }
}

// Sessions are counted, so overlapping ones hold the timer back until the last has ended. Updates
// already pending stay in the list.
void LearningStatisticsStorage::beginInteractivePracticeSession() {
    ++state().interactiveSessionCount;
    stopTimer();
}

// Starts no timer: updates held back during the session wait for the next recording or an explicit
// flush.
void LearningStatisticsStorage::endInteractivePracticeSession() {
    if (state().interactiveSessionCount > 0) {
        --state().interactiveSessionCount;
    }
}

int LearningStatisticsStorage::interactiveSessionCount() {
    return state().interactiveSessionCount;
}

QCoro::Task<std::optional<Json>> LearningStatisticsStorage::readLearningStatistics() {
    const std::shared_ptr<const Json> statistics = co_await readSharedLearningStatistics();
    if (!statistics) {
        co_return std::nullopt;
    }
    co_return *statistics;
}

QCoro::Task<std::shared_ptr<const Json>> LearningStatisticsStorage::readSharedLearningStatistics() {
    if (refusesData()) {
        co_return std::shared_ptr<const Json>();
    }
    // The flush saves what is pending, and the wait after it covers writes queued by other calls.
    // During an interactive session the flush returns at once, so the result then lacks the
    // pending updates.
    co_await flushPendingUpdates();
    co_await state().writeQueue.whenIdle();
    // Taken after the waits, so it stands for the account bound now, not the one at the time of
    // the call.
    const PracticeDataScopeToken scope;
    const std::string key = kFieldKey;
    // The record inside the practice data, sharing its owner: a day of a heavy learner holds a
    // hundred thousand keys, too many to copy on the way to the reader.
    auto within = [&key](const std::shared_ptr<const Json>& data) {
        // `at` throws for a missing key, so both uses test for the key first.
        return std::shared_ptr<const Json>(data, &data->at(key));
    };
    if (const std::shared_ptr<const Json> cached = PracticeDataStorage::cachedCorpusData()) {
        if (cached->contains(key) && (*cached)[key].is_object()) {
            co_return within(cached);
        }
    }
    std::optional<Json> field =
        co_await PracticeDataStorage::readCorpusField(QString::fromLatin1(kFieldKey));
    if (field && field->is_object()) {
        co_return std::make_shared<const Json>(std::move(*field));
    }
    const std::shared_ptr<const Json> whole = co_await PracticeDataStorage::readCorpusData();
    if (whole && whole->contains(key)) {
        // The key is present but holds no map. That counts as no statistics, and the legacy copy
        // is not consulted.
        if (!(*whole)[key].is_object()) {
            co_return std::shared_ptr<const Json>();
        }
        // The field holds a map, so it replaces the legacy copy for good.
        co_await removeLegacyStatistics(scope);
        co_return within(whole);
    }
    std::optional<Json> legacy = co_await readLegacyStatistics(scope);
    if (legacy && scope.isCurrent()) {
        // Moves the legacy statistics into the field; a successful save there also removes the old
        // copy. A failed one is swallowed, and the caller still gets the statistics.
        co_await writeLearningStatistics(*legacy);
        co_return std::make_shared<const Json>(std::move(*legacy));
    }
    co_return std::shared_ptr<const Json>();
}

QCoro::Task<> LearningStatisticsStorage::writeLearningStatistics(Json statistics) {
    if (refusesData()) {
        co_return;
    }
    const PracticeDataScopeToken scope;
    // Anything but a map is saved as an empty one, so the field keeps its type.
    if (!statistics.is_object()) {
        statistics = Json::object();
    }
    auto owned = std::make_shared<Json>(std::move(statistics));
    try {
        SerialQueue::Job job = [owned, scope]() {
            return saveStatisticsStep(std::move(*owned), scope);
        };
        co_await state().writeQueue.enqueue(std::move(job));
    } catch (...) {
    }
}

bool LearningStatisticsStorage::isLearningStatisticsInitialized(const Json& value) {
    if (!value.is_object()) {
        return false;
    }
    const Json& initialized = jsonValueAt(value, "initialized");
    // Needs a real boolean true and version 3 or higher: true with version 2 fails, and so does
    // the number 1 with version 3.
    return initialized.is_boolean() && initialized.get<bool>() &&
           jsonInt(jsonValueAt(value, "version")) > 2;
}

QCoro::Task<> LearningStatisticsStorage::invalidateCorpusDataSnapshot() {
    if (refusesData()) {
        co_return;
    }
    const PracticeDataScopeToken scope;
    try {
        // Goes through the queue so that it cannot fall between the read and the save of a batch,
        // which would write the stamps back.
        SerialQueue::Job job = [scope]() { return invalidateStep(scope); };
        co_await state().writeQueue.enqueue(std::move(job));
    } catch (...) {
    }
}

QCoro::Task<> LearningStatisticsStorage::clearCorpusCalendarData(QString corpusId) {
    const QString id = jsTrim(corpusId);
    if (id.isEmpty() || refusesData()) {
        co_return;
    }
    const PracticeDataScopeToken scope;
    try {
        // Queued for the same reason as the batches: reading, clearing and saving must not mix
        // with another write.
        SerialQueue::Job job = [id, scope]() { return clearCalendarStep(id, scope); };
        co_await state().writeQueue.enqueue(std::move(job));
    } catch (...) {
    }
}

QString LearningStatisticsStorage::dayKey(const QDateTime& time) {
    const QDate date = time.date();
    // Fixed width with leading zeros makes text order the same as date order: 5 March 2024 gives
    // "20240305". An invalid time gives "00000000".
    return QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day());
}

// The old timer is dropped so that the next queued update makes one from the new factory. Updates
// already pending stay but are not scheduled again.
void LearningStatisticsStorage::setTimerFactory(TimerFactory timers) {
    StatisticsState& s = state();
    stopTimer();
    s.timer.reset();
    s.timers = timers ? std::move(timers) : qtTimerFactory();
}

bool LearningStatisticsStorage::hasScheduledFlush() {
    return state().timer && state().timer->isActive();
}

int LearningStatisticsStorage::pendingUpdateCount() {
    return static_cast<int>(state().pendingUpdates.size());
}

// Does not flush: updates still in the pending list are not waited for.
QCoro::Task<> LearningStatisticsStorage::whenWritesIdle() {
    co_await state().writeQueue.whenIdle();
}

}  // namespace corvanta
