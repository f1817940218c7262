#pragma once

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "services/utils/timers.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/json.h"

namespace corvanta {

class CorpusCalendarDataWriter;

// Rises by one after every successful save of the statistics or practice-time field made by
// the statistics store (not the snapshot invalidation nor the legacy-duration migration).
class LearningStatisticsRevision : public RevisionCounter {
public:
    static LearningStatisticsRevision& instance();

private:
    LearningStatisticsRevision() = default;
};

using DailyDurationSeconds = QMap<QString, qint64>;

// The learner's day-by-day statistics (field `learning_statistics`) and practice seconds per
// day (field `dictation_duration`) of the bound account. Recording only queues: statistics
// updates are applied together 1.5 s after the last one, practice seconds are saved at once
// outside a dictation. While a dictation holds the interactive session both wait for an
// explicit flush. All state is process-wide, on the UI thread; every write runs on one queue.
class LearningStatisticsStorage {
public:
    static constexpr int kFlushDelayMs = 1500;
    static constexpr int kMaxAttemptKeysPerDay = 256;
    static constexpr const char* kFieldKey = "learning_statistics";
    static constexpr const char* kDurationFieldKey = "dictation_duration";
    static constexpr const char* kLegacyStatisticsKey = "corvanta_learning_statistics";
    static constexpr const char* kLegacyDurationKey = "corvanta_daily_dictation_duration";
    static constexpr const char* kLegacyDurationByCorpusKey =
        "corvanta_daily_dictation_duration_by_corpus";
    // Where practice time without a book is counted in the statistics.
    static constexpr const char* kNoBookCorpusId = "__legacy__";

    // A change of the statistics map, applied inside a batch.
    using Update = std::function<void(Json& statistics)>;

    // Each completes at once; blank ids or keys record nothing.
    static QCoro::Task<> recordWordAttempt(QString attemptKey, QString corpusId, QString wordKey,
                                           bool correct, QDateTime practicedAt,
                                           std::optional<QString> reviewDayKey, bool isReview);
    // A listen-only pass: counts the word, no attempt.
    static QCoro::Task<> recordWordPractice(QString corpusId, QString wordKey,
                                            QDateTime practicedAt,
                                            std::optional<QString> reviewDayKey, bool isReview);
    static QCoro::Task<> recordSectionActivity(QString corpusId, QString sectionKey, bool completed,
                                               QDateTime practicedAt);
    static QCoro::Task<> updateLearningStatistics(Update update);

    // Applies the pending updates as one batch; completes once it is saved or dropped.
    static QCoro::Task<> flushPendingUpdates(bool notifyPracticeData = true,
                                             bool allowDuringInteractiveSession = false);
    static void beginInteractivePracticeSession();
    // Never below 0.
    static void endInteractivePracticeSession();
    static int interactiveSessionCount();

    // A copy of the saved statistics, or none.
    static QCoro::Task<std::optional<Json>> readLearningStatistics();
    // The saved statistics shared with the store's data where it holds them (never changed
    // under the holder), or none.
    static QCoro::Task<std::shared_ptr<const Json>> readSharedLearningStatistics();
    static QCoro::Task<> writeLearningStatistics(Json statistics);
    static bool isLearningStatisticsInitialized(const Json& value);
    // Drops the two stamps, so the statistics service rebuilds.
    static QCoro::Task<> invalidateCorpusDataSnapshot();
    // Clears one book's section marks and restamps the statistics as current.
    static QCoro::Task<> clearCorpusCalendarData(QString corpusId);

    // The local calendar date of `time` as YYYYMMDD.
    static QString dayKey(const QDateTime& time);

    // Practice time. Seconds of [start, end) are cut at local midnights, whole seconds per day.
    static QCoro::Task<> addPracticeInterval(QDateTime start, QDateTime end, QString corpusId);
    // Saves the queued seconds book by book; held back during a dictation unless forced. A failed
    // save puts its seconds back into the queue of the account they were counted for.
    static QCoro::Task<> flushPendingPracticeIntervals(bool force);
    // Saved seconds only; queued ones are not included.
    static QCoro::Task<DailyDurationSeconds> readDailyDurationSeconds();
    static QCoro::Task<QMap<QString, DailyDurationSeconds>> readDailyDurationSecondsByCorpus();

    static LearningStatisticsRevision& revision() { return LearningStatisticsRevision::instance(); }

    // Tests: the statistics flush timer (nullptr: Qt timers).
    static void setTimerFactory(TimerFactory timers);
    static bool hasScheduledFlush();
    static int pendingUpdateCount();
    // Completes when every write queued so far has run.
    static QCoro::Task<> whenWritesIdle();
};

// The statistics store as the writer behind LearningPlanPracticeData::clearCorpusCalendarData.
std::shared_ptr<CorpusCalendarDataWriter> learningStatisticsCalendarWriter();

}  // namespace corvanta
