// The practice-time half of LearningStatisticsStorage: seconds per local day, in total and per
// book, in the metadata field `dictation_duration`, mirrored into the statistics days.
#include "services/statistics/learning_statistics_storage.h"

#include "models/json_value_utils.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_internal.h"
#include "services/storage/app_preferences.h"
#include "services/utils/text_semantics.h"

#include "preference_store.h"

#include <memory>
#include <utility>

namespace corvanta {

using namespace statistics_store;

namespace {

// Day key → whole seconds. Integers as they are, other numbers rounded, texts parsed (0 when
// they do not parse).
Json readDurationMap(const Json& value) {
    Json days = Json::object();
    if (!value.is_object()) {
        return days;
    }
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        days[entry.key()] = jsonInt(entry.value());
    }
    return days;
}

// The two halves are kept side by side: global maps day to seconds, byCorpus maps book to day to
// seconds. Practice without a book is added to global only, so the books can sum to less than the
// total and global must not be derived from them.
struct DurationSnapshot {
    Json global = Json::object();
    Json byCorpus = Json::object();

    bool isEmpty() const {
        if (!global.empty()) {
            return false;
        }
        // A book whose day map is empty holds no seconds, so {"a": {}} still counts as empty and
        // starts no migration.
        for (const auto& [corpus, days] : byCorpus.items()) {
            if (!days.empty()) {
                return false;
            }
        }
        return true;
    }
    Json toJson() const { return Json{{"global", global}, {"by_corpus", byCorpus}}; }
};

DurationSnapshot durationSnapshot(const Json& value) {
    DurationSnapshot snapshot;
    if (!value.is_object()) {
        return snapshot;
    }
    snapshot.global = readDurationMap(jsonValueAt(value, "global"));
    const Json& byCorpus = jsonValueAt(value, "by_corpus");
    // A malformed by_corpus costs only the per-book half; the total read above is kept.
    if (byCorpus.is_object()) {
        for (auto corpus = byCorpus.begin(); corpus != byCorpus.end(); ++corpus) {
            snapshot.byCorpus[corpus.key()] = readDurationMap(corpus.value());
        }
    }
    return snapshot;
}

// Absent, blank and non-object values all come back as an empty object, so callers can walk the
// result without checking it.
Json readLegacyObject(const QString& key) {
    const std::optional<QString> text = appPreferenceStore().getString(key);
    if (!text || jsIsBlank(*text)) {
        return Json::object();
    }
    const Json decoded = practice_layout::parseJsonText(*text);
    return decoded.is_object() ? decoded : Json::object();
}

// Reading and removal both build their keys here, so what is removed is exactly what was read for
// that scope.
QString legacyKey(const PracticeDataScopeToken& scope, const char* base) {
    return scope.keyFor(QString::fromLatin1(base));
}

DurationSnapshot readLegacyDurationSnapshot(const PracticeDataScopeToken& scope) {
    DurationSnapshot snapshot;
    snapshot.global = readDurationMap(
        readLegacyObject(legacyKey(scope, LearningStatisticsStorage::kLegacyDurationKey)));
    const Json byCorpus =
        readLegacyObject(legacyKey(scope, LearningStatisticsStorage::kLegacyDurationByCorpusKey));
    for (auto corpus = byCorpus.begin(); corpus != byCorpus.end(); ++corpus) {
        snapshot.byCorpus[corpus.key()] = readDurationMap(corpus.value());
    }
    return snapshot;
}

// Call this only once the metadata field is known to hold the durations. Until then these two
// preferences are the source that reads and saves fall back on.
void removeLegacyDuration(const PracticeDataScopeToken& scope) {
    appPreferenceStore().remove(legacyKey(scope, LearningStatisticsStorage::kLegacyDurationKey));
    appPreferenceStore().remove(
        legacyKey(scope, LearningStatisticsStorage::kLegacyDurationByCorpusKey));
}

void addSeconds(Json& days, const std::string& day, qint64 seconds) {
    days[day] = jsonInt(jsonValueAt(days, day)) + seconds;
}

// Seconds of a failed save go back into the queue of the account they were counted for; when
// that account is no longer bound they are dropped, as a switch drops queued seconds anyway.
void requeueSegments(const std::string& corpusId, const Json& days, int scopeRevision) {
    StatisticsState& s = state();
    if (PracticeDataAccountScope::revision() != scopeRevision ||
        PracticeDataAccountScope::isBoundWithoutAccount()) {
        return;
    }
    // The queue belongs to one scope revision at a time. What is left from another revision is
    // discarded before anything is merged, so seconds of two accounts never mix.
    if (s.pendingSegmentsScopeRevision != scopeRevision) {
        s.pendingSegments = Json::object();
        s.pendingSegmentsScopeRevision = scopeRevision;
    }
    Json& book = s.pendingSegments[corpusId];
    if (!book.is_object()) {
        book = Json::object();
    }
    // Added rather than assigned, because new seconds may have been queued while the save was
    // running: 60 queued and 300 returned for the same day make 360.
    for (const auto& [day, seconds] : days.items()) {
        addSeconds(book, day, jsonInt(seconds));
    }
}

// A read-modify-write of the whole duration field, so it must run as a job of writeQueue; two of
// them overlapping could each start from the same old totals. The parameters are taken by value
// because the coroutine outlives the lambda that starts it. The revision is checked again since
// the account may have changed while the job waited.
QCoro::Task<> persistSegmentsStep(std::string corpusId, Json days, int scopeRevision) {
    if (PracticeDataAccountScope::revision() != scopeRevision ||
        PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return;
    }
    const PracticeDataScopeToken scope;
    bool saved = false;
    std::optional<Json> legacyStatistics;
    try {
        const DurationSnapshot legacy = readLegacyDurationSnapshot(scope);
        legacyStatistics = co_await readLegacyStatistics(scope);
        const Json metadata = co_await PracticeDataStorage::readCorpusMetadata();
        const std::optional<Json> storedStatistics = co_await PracticeDataStorage::readCorpusField(
            QString::fromLatin1(LearningStatisticsStorage::kFieldKey));
        // The reads above suspend, and the account may have changed meanwhile. The seconds must
        // not be added to values that belong to another account.
        if (!scope.isCurrent()) {
            co_return;
        }
        const std::string durationKey = LearningStatisticsStorage::kDurationFieldKey;
        // The legacy seconds stand in only while the field is absent. Once it exists they are
        // already part of it, and adding them would count them twice.
        DurationSnapshot snapshot =
            metadata.contains(durationKey) ? durationSnapshot(metadata[durationKey]) : legacy;
        // With 1200 s stored for a day, a batch of 300 s makes 1500 in the total, and the same 300
        // s are added to the book's own day when there is a book.
        for (const auto& [day, seconds] : days.items()) {
            addSeconds(snapshot.global, day, jsonInt(seconds));
            if (!corpusId.empty()) {
                Json& book = snapshot.byCorpus[corpusId];
                if (!book.is_object()) {
                    book = Json::object();
                }
                addSeconds(book, day, jsonInt(seconds));
            }
        }
        std::optional<Json> statistics;
        // The stored record wins over the legacy one. Either is cloned, as the days below are
        // changed in place.
        if (storedStatistics && storedStatistics->is_object()) {
            statistics = cloneJsonMap(*storedStatistics);
        } else if (legacyStatistics) {
            statistics = cloneJsonMap(*legacyStatistics);
        }
        Json fields = Json::object();
        fields[durationKey] = snapshot.toJson();
        // A record that is not initialized is left out of the save, and the seconds then go to the
        // duration field alone.
        if (statistics && LearningStatisticsStorage::isLearningStatisticsInitialized(*statistics)) {
            // Statistics days always sit under a book, so practice without one goes under
            // kNoBookCorpusId, the id the rebuild also uses for seconds known only as a total.
            const std::string book =
                corpusId.empty() ? LearningStatisticsStorage::kNoBookCorpusId : corpusId;
            for (const auto& [day, seconds] : days.items()) {
                Json& record = dayForUpdate(*statistics, book, day);
                record["practice_duration_seconds"] =
                    jsonInt(jsonValueAt(record, "practice_duration_seconds")) + jsonInt(seconds);
            }
            fields[LearningStatisticsStorage::kFieldKey] = std::move(*statistics);
        }
        saved = co_await PracticeDataStorage().saveFields(std::move(fields), false, false, false);
    } catch (...) {
        // The batch is only read above, never moved from, so it goes back whole. The requeue has
        // to stay a plain function: co_await is not allowed inside a catch handler.
        requeueSegments(corpusId, days, scopeRevision);
        co_return;
    }
    if (saved) {
        LearningStatisticsRevision::instance().bump();
        // Legacy copies go only after a successful save, since the next attempt would otherwise
        // find neither them nor the field.
        removeLegacyDuration(scope);
        if (legacyStatistics) {
            co_await removeLegacyStatistics(scope);
        }
    }
}

QCoro::Task<> persistSegments(std::string corpusId, Json days, int scopeRevision) {
    // Shared, so that copying the job does not copy the map. The job moves the days out and can
    // therefore run only once.
    auto owned = std::make_shared<Json>(std::move(days));
    try {
        SerialQueue::Job job = [corpusId, owned, scopeRevision]() {
            return persistSegmentsStep(corpusId, std::move(*owned), scopeRevision);
        };
        // Waits until the job has run. An exception ends here, so a flush goes on with its next
        // book.
        co_await state().writeQueue.enqueue(std::move(job));
    } catch (...) {
    }
}

// Merges like requeueSegments but without an account check. It relies on addPracticeInterval
// having checked the account with no suspension in between.
void queueSegments(const std::string& corpusId, const Json& days) {
    StatisticsState& s = state();
    const int current = PracticeDataAccountScope::revision();
    if (s.pendingSegmentsScopeRevision != current) {
        s.pendingSegments = Json::object();
        s.pendingSegmentsScopeRevision = current;
    }
    Json& book = s.pendingSegments[corpusId];
    if (!book.is_object()) {
        book = Json::object();
    }
    for (const auto& [day, seconds] : days.items()) {
        addSeconds(book, day, jsonInt(seconds));
    }
}

QCoro::Task<> migrateLegacyDuration(DurationSnapshot legacy, PracticeDataScopeToken scope) {
    if (!scope.isCurrent()) {
        co_return;
    }
    // A practice-time save that ran first already holds these seconds.
    const Json metadata = co_await PracticeDataStorage::readCorpusMetadata();
    if (!scope.isCurrent() || metadata.contains(LearningStatisticsStorage::kDurationFieldKey)) {
        co_return;
    }
    bool saved = false;
    try {
        saved = co_await PracticeDataStorage().saveField(
            QString::fromLatin1(LearningStatisticsStorage::kDurationFieldKey), legacy.toJson(),
            false, false, false);
    } catch (...) {
    }
    // After a failed save the legacy preferences stay, and the next read queues the migration
    // again.
    if (saved) {
        removeLegacyDuration(scope);
    }
}

QCoro::Task<DurationSnapshot> readDurationSnapshot() {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return DurationSnapshot{};
    }
    const PracticeDataScopeToken scope;
    const Json metadata = co_await PracticeDataStorage::readCorpusMetadata();
    const std::string key = LearningStatisticsStorage::kDurationFieldKey;
    if (metadata.contains(key)) {
        // The scope is checked because the read suspended. A field of another type reads as an
        // empty snapshot and leaves the legacy preferences in place.
        if (metadata[key].is_object() && scope.isCurrent()) {
            removeLegacyDuration(scope);
        }
        co_return durationSnapshot(metadata[key]);
    }
    DurationSnapshot legacy = readLegacyDurationSnapshot(scope);
    if (!legacy.isEmpty()) {
        // Queued rather than saved at once, so that it cannot overwrite seconds a practice-time
        // save is adding meanwhile; the read itself does not wait for it.
        auto owned = std::make_shared<DurationSnapshot>(legacy);
        SerialQueue::Job job = [owned, scope]() {
            return migrateLegacyDuration(std::move(*owned), scope);
        };
        state().writeQueue.enqueue(std::move(job));
    }
    co_return legacy;
}

DailyDurationSeconds toDailySeconds(const Json& days) {
    DailyDurationSeconds seconds;
    for (const auto& [day, value] : days.items()) {
        seconds.insert(QString::fromStdString(day), jsonInt(value));
    }
    return seconds;
}

}  // namespace

QCoro::Task<> LearningStatisticsStorage::addPracticeInterval(QDateTime start, QDateTime end,
                                                             QString corpusId) {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return;
    }
    // Taken before any suspension, so the interval stays tied to the account it was practised
    // under.
    const int scopeRevision = PracticeDataAccountScope::revision();
    if (!start.isValid() || !end.isValid() || end <= start) {
        co_return;
    }
    const std::string corpus = jsTrim(corpusId).toStdString();
    Json days = Json::object();
    QDateTime cursor = start.toLocalTime();
    const QDateTime last = end.toLocalTime();
    // One segment per local date at most: a boundary that fails to move on cannot spin forever.
    const qint64 dates = cursor.date().daysTo(last.date()) + 1;
    // From 23:50 to 00:20 spans two dates: the first pass counts 600 s on the first day, the
    // second 1200 s on the next.
    for (qint64 segment = 0; cursor < last && segment < dates; ++segment) {
        // The local midnight that starts the next day; a daylight-saving day is 23 or 25 hours.
        const QDateTime boundary = cursor.date().addDays(1).startOfDay();
        // Without a usable midnight ahead of the cursor, all the remaining time counts on the
        // cursor's day and the loop ends.
        const QDateTime segmentEnd =
            boundary.isValid() && boundary > cursor && boundary < last ? boundary : last;
        // Epoch milliseconds give the elapsed time even across a clock change. Each segment is cut
        // to whole seconds on its own: 1999 ms count as 1.
        const qint64 seconds = (segmentEnd.toMSecsSinceEpoch() - cursor.toMSecsSinceEpoch()) / 1000;
        if (seconds > 0) {
            addSeconds(days, dayKey(cursor).toStdString(), seconds);
        }
        cursor = segmentEnd;
    }
    if (days.empty()) {
        co_return;
    }
    // During an interactive session nothing is written; the seconds wait in memory for
    // flushPendingPracticeIntervals.
    if (state().interactiveSessionCount == 0) {
        co_await persistSegments(corpus, std::move(days), scopeRevision);
        co_return;
    }
    queueSegments(corpus, days);
}

QCoro::Task<> LearningStatisticsStorage::flushPendingPracticeIntervals(bool force) {
    StatisticsState& s = state();
    if (s.interactiveSessionCount > 0 && !force) {
        co_return;
    }
    const int current = PracticeDataAccountScope::revision();
    if (PracticeDataAccountScope::isBoundWithoutAccount() ||
        s.pendingSegmentsScopeRevision != current) {
        // Seconds counted under another account are not this account's.
        s.pendingSegments = Json::object();
        co_return;
    }
    // The queue is emptied before the first suspension. Seconds queued or returned during the
    // saves land in a fresh map and are neither lost nor saved twice.
    const Json taken = std::exchange(s.pendingSegments, Json::object());
    // No revision owns the emptied queue, so the next segment starts it anew under its own.
    s.pendingSegmentsScopeRevision = -1;
    // One book at a time, in the order they were first queued.
    for (auto book = taken.begin(); book != taken.end(); ++book) {
        co_await persistSegments(book.key(), book.value(), current);
    }
}

QCoro::Task<DailyDurationSeconds> LearningStatisticsStorage::readDailyDurationSeconds() {
    // Saved seconds only: those still queued show after a flush. Either reader may start the
    // legacy migration.
    const DurationSnapshot snapshot = co_await readDurationSnapshot();
    co_return toDailySeconds(snapshot.global);
}

QCoro::Task<QMap<QString, DailyDurationSeconds>>
LearningStatisticsStorage::readDailyDurationSecondsByCorpus() {
    const DurationSnapshot snapshot = co_await readDurationSnapshot();
    QMap<QString, DailyDurationSeconds> byCorpus;
    for (const auto& [corpus, days] : snapshot.byCorpus.items()) {
        byCorpus.insert(QString::fromStdString(corpus), toDailySeconds(days));
    }
    co_return byCorpus;
}

}  // namespace corvanta
