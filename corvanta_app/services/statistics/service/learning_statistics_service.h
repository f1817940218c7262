#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/utils/json.h"
#include "services/utils/shared_task.h"

namespace corvanta {

// One local calendar day of the learner's statistics. A plain value.
struct LearningStatisticsDay {
    QDateTime date;
    QString label;
    qint64 learnedWords = 0;
    qint64 reviewedWords = 0;
    qint64 pendingReviewWords = 0;
    qint64 practiceSeconds = 0;
    qint64 practiceAttempts = 0;
    qint64 correctAttempts = 0;

    // correct ÷ attempts × 100 within 0 … 100; 0 without attempts.
    double accuracyPercent() const;

    bool operator==(const LearningStatisticsDay&) const = default;
};

// What one load answers: three windows of days and the totals over every stored day that passes
// the filter. A snapshot that does not follow later changes of the stores.
struct LearningStatisticsState {
    QList<LearningStatisticsDay> daysAroundToday;  // today − 3 … today + 3
    QList<LearningStatisticsDay> lastSevenDays;    // today − 6 … today
    QList<LearningStatisticsDay> lastThirtyDays;   // today − 29 … today
    qint64 totalLearnedWords = 0;
    qint64 totalReviewedWords = 0;

    // The window day of the current local date; none once the state is more than three days old.
    std::optional<LearningStatisticsDay> today() const;
};

// A loaded state as QML hosts hand it on (the home to its statistics panel), shared, not copied.
struct LearningStatisticsStateHandle {
    Q_GADGET
public:
    std::shared_ptr<const LearningStatisticsState> state;
};

// Day key to day, in the order the keys were first met.
using LearningStatisticsCalendarDays = std::vector<std::pair<QString, LearningStatisticsDay>>;

// Values per day key in the order the keys were first added.
template <typename T>
class LearningStatisticsDayMap {
public:
    T& operator[](const QString& key) {
        const auto found = m_index.constFind(key);
        if (found != m_index.constEnd()) {
            return m_entries[static_cast<std::size_t>(*found)].second;
        }
        m_index.insert(key, static_cast<qsizetype>(m_entries.size()));
        return m_entries.emplace_back(key, T{}).second;
    }
    const T* find(const QString& key) const {
        const auto found = m_index.constFind(key);
        return found == m_index.constEnd() ? nullptr
                                           : &m_entries[static_cast<std::size_t>(*found)].second;
    }
    const std::vector<std::pair<QString, T>>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }

private:
    std::vector<std::pair<QString, T>> m_entries;
    QHash<QString, qsizetype> m_index;
};

// The day maps one load builds from the statistics record; a day is present only when it adds
// something. Word keys are counted once per day across corpora.
struct DailyPracticeAggregates {
    LearningStatisticsDayMap<qint64> learnedWords;
    LearningStatisticsDayMap<qint64> reviewedWords;
    LearningStatisticsDayMap<qint64> pendingReviewWords;
    LearningStatisticsDayMap<qint64> practiceSeconds;
    LearningStatisticsDayMap<qint64> practiceAttempts;
    LearningStatisticsDayMap<qint64> correctAttempts;
    LearningStatisticsDayMap<qint64> startedSections;
    LearningStatisticsDayMap<qint64> completedSections;
};

// The distinct word keys of each day that the aggregates count.
struct DailyWordKeys {
    LearningStatisticsDayMap<QSet<QString>> learned;
    LearningStatisticsDayMap<QSet<QString>> reviewed;
};

using LearningStatisticsCorpusFilter = std::optional<QSet<QString>>;

// The learner's statistics day by day, from the account's statistics record, which it rebuilds
// from the practice data first whenever the record is not built or not current. Each caller
// makes its own; a load that finds a rebuild of the same inputs under way awaits that one.
class LearningStatisticsService {
public:
    explicit LearningStatisticsService(PracticeDataStorage storage = {},
                                       LearningStatisticsStorage statisticsStorage = {},
                                       bool nonBlockingRebuild = false);

    QCoro::Task<LearningStatisticsState> load(LearningStatisticsCorpusFilter corpusIds = {});
    QCoro::Task<LearningStatisticsCalendarDays> loadCalendarDays(
        LearningStatisticsCorpusFilter corpusIds);

    bool nonBlockingRebuild() const { return m_nonBlockingRebuild; }

    // Local midnight of the same local date.
    static QDateTime dateOnly(const QDateTime& dateTime);
    // Names trimmed, blank ones dropped; no set gives the empty set, which means every corpus.
    static QSet<QString> normalizeCorpusIds(const LearningStatisticsCorpusFilter& corpusIds);
    static DailyPracticeAggregates aggregatesFromStatistics(const Json& statistics,
                                                            const QSet<QString>& filter);
    static DailyWordKeys wordKeysFromStatistics(const Json& statistics,
                                                const QSet<QString>& filter);
    // The today text for a date on today's date (whole 24-hour periods, truncated), else the
    // two-digit day of the month.
    static QString dateLabel(const QDateTime& date, const QDateTime& today);
    // The local midnight a key of exactly eight ASCII digits names; none for any other key or a
    // date that does not exist.
    static std::optional<QDateTime> dateFromKey(const QString& key);
    // One day of the aggregates, labelled against today.
    static LearningStatisticsDay dayFrom(const DailyPracticeAggregates& aggregates,
                                         const QDateTime& date, const QDateTime& today);
    // Builds the day windows and totals from aggregates, as of `today` (a local midnight).
    static LearningStatisticsState stateFrom(const DailyPracticeAggregates& aggregates,
                                             const QDateTime& today);
    static LearningStatisticsCalendarDays calendarDaysFrom(
        const DailyPracticeAggregates& aggregates, const QDateTime& today);

private:
    QCoro::Task<DailyPracticeAggregates> loadAggregates(QSet<QString> filter);
    // Rebuilds the record and hands it to the statistics store. With a filter, answers the
    // rebuilt record's aggregates under it; none without one and when the rebuild fails.
    static QCoro::Task<std::optional<DailyPracticeAggregates>> rebuildAndPersistStatistics(
        QString corpusTimestamp, qint64 replacementRevision,
        std::shared_ptr<const Json> previousStatistics, std::optional<QSet<QString>> filter);
    struct SharedRebuild {
        SharedTask<std::optional<DailyPracticeAggregates>> task;
        // Whether the task's aggregates are under the filter asked for.
        bool answersFilter = false;
    };
    // The rebuild of these inputs under way or ended since `seenEnds` rebuilds had ended, or a
    // new one.
    static SharedRebuild sharedRebuild(const QString& corpusTimestamp, qint64 replacementRevision,
                                       std::shared_ptr<const Json> previousStatistics,
                                       const std::optional<QSet<QString>>& filter,
                                       quint64 seenEnds);

    PracticeDataStorage m_storage;
    LearningStatisticsStorage m_statisticsStorage;
    bool m_nonBlockingRebuild = false;
};

}  // namespace corvanta
