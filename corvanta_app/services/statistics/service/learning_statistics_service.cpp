#include "learning_statistics_service.h"

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include "l10n/uii18n.h"
#include "learning_statistics_rebuild.h"
#include "models/json_value_utils.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/statistics/learning_statistics_internal.h"
#include "services/utils/background_release.h"
#include "services/utils/background_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {
namespace {

namespace rebuild = learning_statistics_rebuild;

// A window step: exactly 24 hours, so across a daylight-saving change the day lands at 23:00 or
// 01:00 and takes the key of that local date (docs/decisions).
constexpr qint64 kDayMs = 86'400'000;

void addCount(LearningStatisticsDayMap<qint64>& map, const QString& day, qint64 value) {
    if (value > 0) {
        map[day] += value;
    }
}

enum class WordList { Learned, Reviewed };

// Each key of a stored word list as the record's own text where it is one (see plainListItem),
// else as its trimmed text kept in `owned`; blanks and nulls skipped.
template <typename Take>
void forEachWordKey(const Json& list, std::deque<std::string>& owned, Take take) {
    if (!list.is_array()) {
        return;
    }
    std::string text;
    for (const Json& item : list) {
        if (const std::optional<std::string_view> plain = statistics_store::plainListItem(item)) {
            take(*plain);
        } else if (statistics_store::listItemText(item, text)) {
            take(std::string_view(owned.emplace_back(std::move(text))));
        }
    }
}

// The record's days under the filter, corpus by corpus, with the numbers added up; the word
// lists go to `takeKeys`.
template <typename TakeKeys>
DailyPracticeAggregates walkStatistics(const Json& statistics, const QSet<QString>& filter,
                                       TakeKeys takeKeys) {
    DailyPracticeAggregates aggregates;
    const Json& corpora = jsonValueAt(statistics, "corpora");
    if (!corpora.is_object()) {
        return aggregates;
    }
    for (auto corpus = corpora.begin(); corpus != corpora.end(); ++corpus) {
        const QString name = QString::fromStdString(corpus.key());
        const bool filteredOut =
            !filter.isEmpty() &&
            name != QLatin1String(LearningStatisticsStorage::kNoBookCorpusId) &&
            !filter.contains(name);
        if (filteredOut || !corpus->is_object()) {
            continue;
        }
        for (auto entry = corpus->begin(); entry != corpus->end(); ++entry) {
            if (!entry->is_object()) {
                continue;
            }
            const QString day = QString::fromStdString(entry.key());
            const Json& record = *entry;
            takeKeys(WordList::Learned, day, jsonValueAt(record, "learned_word_keys"));
            takeKeys(WordList::Reviewed, day, jsonValueAt(record, "reviewed_word_keys"));
            addCount(aggregates.pendingReviewWords, day,
                     rebuild::readInt(jsonValueAt(record, "pending_review_words")));
            addCount(aggregates.practiceSeconds, day,
                     rebuild::readInt(jsonValueAt(record, "practice_duration_seconds")));
            addCount(aggregates.practiceAttempts, day,
                     rebuild::readInt(jsonValueAt(record, "practice_attempts")));
            addCount(aggregates.correctAttempts, day,
                     rebuild::readInt(jsonValueAt(record, "correct_attempts")));
            addCount(
                aggregates.startedSections, day,
                statistics_store::stringList(jsonValueAt(record, "started_section_keys")).size());
            addCount(
                aggregates.completedSections, day,
                statistics_store::stringList(jsonValueAt(record, "completed_section_keys")).size());
        }
    }
    return aggregates;
}

template <typename T>
const T& valueOr(const LearningStatisticsDayMap<T>& map, const QString& key, const T& fallback) {
    const T* found = map.find(key);
    return found ? *found : fallback;
}

struct AggregatesInput {
    std::shared_ptr<const Json> statistics;
    QSet<QString> filter;
};

DailyPracticeAggregates aggregatesWork(AggregatesInput input) {
    return LearningStatisticsService::aggregatesFromStatistics(
        input.statistics ? *input.statistics : Json::object(), input.filter);
}

// The aggregates and the day they are read for. What a page shows of them is worked out on the
// worker, which then frees them: a heavy learner's year holds hundreds of thousands of keys.
struct AggregatesOnDay {
    DailyPracticeAggregates aggregates;
    QDateTime today;
};

LearningStatisticsState stateWork(AggregatesOnDay input) {
    return LearningStatisticsService::stateFrom(input.aggregates, input.today);
}

LearningStatisticsCalendarDays calendarDaysWork(AggregatesOnDay input) {
    return LearningStatisticsService::calendarDaysFrom(input.aggregates, input.today);
}

struct RebuildInput {
    rebuild::InitialStatisticsBuildRequest request;
    // The load's filter when it waits for the rebuild.
    std::optional<QSet<QString>> filter;
};

// The rebuilt record for the store, and the waiting load's aggregates read from it on the worker,
// so that the record is neither copied nor walked on the UI thread.
struct RebuiltStatistics {
    Json record;
    std::optional<DailyPracticeAggregates> aggregates;
};

RebuiltStatistics rebuildWork(RebuildInput input) {
    RebuiltStatistics rebuilt;
    rebuilt.record = rebuild::buildInitialStatisticsInBackground(std::move(input.request));
    if (input.filter) {
        rebuilt.aggregates =
            LearningStatisticsService::aggregatesFromStatistics(rebuilt.record, *input.filter);
    }
    return rebuilt;
}

// The rebuild under way, or the last one. The panels, the calendars and the home page load at
// once, and each rebuild of a heavy learner held a whole record and saved it once more.
struct RunningRebuild {
    int scope = 0;
    QString timestamp;
    qint64 revision = 0;
    std::weak_ptr<const Json> previous;
    std::optional<QSet<QString>> filter;
    SharedTask<std::optional<DailyPracticeAggregates>> task;
    quint64 started = 0;
    // Rebuilds ended so far, and the count once this one ended (0 while it runs): a load that
    // began before it ended may hold the record its save replaced.
    quint64 ends = 0;
    quint64 endedAt = 0;
};

RunningRebuild& runningRebuild() {
    static RunningRebuild running;
    return running;
}

Json secondsAsJson(const DailyDurationSeconds& seconds) {
    Json days = Json::object();
    for (auto it = seconds.constBegin(); it != seconds.constEnd(); ++it) {
        days[it.key().toStdString()] = it.value();
    }
    return days;
}

}  // namespace

double LearningStatisticsDay::accuracyPercent() const {
    if (practiceAttempts < 1) {
        return 0;
    }
    const double percent =
        static_cast<double>(correctAttempts) / static_cast<double>(practiceAttempts) * 100.0;
    return std::clamp(percent, 0.0, 100.0);
}

std::optional<LearningStatisticsDay> LearningStatisticsState::today() const {
    const QDate now = clockNow().date();
    for (const LearningStatisticsDay& day : daysAroundToday) {
        if (day.date.date() == now) {
            return day;
        }
    }
    return std::nullopt;
}

LearningStatisticsService::LearningStatisticsService(PracticeDataStorage storage,
                                                     LearningStatisticsStorage statisticsStorage,
                                                     bool nonBlockingRebuild)
    : m_storage(storage),
      m_statisticsStorage(statisticsStorage),
      m_nonBlockingRebuild(nonBlockingRebuild) {}

QDateTime LearningStatisticsService::dateOnly(const QDateTime& dateTime) {
    return dateTime.toLocalTime().date().startOfDay();
}

QSet<QString> LearningStatisticsService::normalizeCorpusIds(
    const LearningStatisticsCorpusFilter& corpusIds) {
    QSet<QString> names;
    if (!corpusIds) {
        return names;
    }
    for (const QString& id : *corpusIds) {
        const QString name = jsTrim(id);
        if (!name.isEmpty()) {
            names.insert(name);
        }
    }
    return names;
}

DailyPracticeAggregates LearningStatisticsService::aggregatesFromStatistics(
    const Json& statistics, const QSet<QString>& filter) {
    // A heavy learner's days hold hundreds of thousands of keys that are only counted: the sets
    // hold views of the record's texts, and only the counts leave the walk.
    std::deque<std::string> owned;
    LearningStatisticsDayMap<std::unordered_set<std::string_view>> learned;
    LearningStatisticsDayMap<std::unordered_set<std::string_view>> reviewed;
    DailyPracticeAggregates aggregates = walkStatistics(
        statistics, filter, [&](WordList which, const QString& day, const Json& list) {
            auto& days = which == WordList::Learned ? learned : reviewed;
            std::unordered_set<std::string_view>* keys = nullptr;
            forEachWordKey(list, owned, [&](std::string_view key) {
                if (!keys) {
                    keys = &days[day];
                }
                keys->insert(key);
            });
        });
    for (const auto& [day, keys] : learned.entries()) {
        aggregates.learnedWords[day] = static_cast<qint64>(keys.size());
    }
    for (const auto& [day, keys] : reviewed.entries()) {
        aggregates.reviewedWords[day] = static_cast<qint64>(keys.size());
    }
    return aggregates;
}

DailyWordKeys LearningStatisticsService::wordKeysFromStatistics(const Json& statistics,
                                                                const QSet<QString>& filter) {
    std::deque<std::string> owned;
    DailyWordKeys keys;
    walkStatistics(statistics, filter, [&](WordList which, const QString& day, const Json& list) {
        auto& days = which == WordList::Learned ? keys.learned : keys.reviewed;
        QSet<QString>* set = nullptr;
        forEachWordKey(list, owned, [&](std::string_view key) {
            if (!set) {
                set = &days[day];
            }
            set->insert(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        });
    });
    return keys;
}

QString LearningStatisticsService::dateLabel(const QDateTime& date, const QDateTime& today) {
    // Integer division truncates toward zero.
    const qint64 days = today.msecsTo(date) / kDayMs;
    if (days == 0) {
        return UiI18n::tr(QStringLiteral("common.today"));
    }
    return QStringLiteral("%1").arg(date.date().day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> LearningStatisticsService::dateFromKey(const QString& key) {
    if (key.size() != 8 ||
        !std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const int year = key.left(4).toInt();
    const int month = key.mid(4, 2).toInt();
    const int day = key.mid(6, 2).toInt();
    const QDate date(year, month, day);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date.startOfDay();
}

LearningStatisticsDay LearningStatisticsService::dayFrom(const DailyPracticeAggregates& aggregates,
                                                         const QDateTime& date,
                                                         const QDateTime& today) {
    const QString key = LearningStatisticsStorage::dayKey(date);
    LearningStatisticsDay day;
    day.date = date;
    day.label = dateLabel(date, today);
    day.learnedWords = valueOr(aggregates.learnedWords, key, qint64(0));
    day.reviewedWords = valueOr(aggregates.reviewedWords, key, qint64(0));
    day.pendingReviewWords = valueOr(aggregates.pendingReviewWords, key, qint64(0));
    day.practiceSeconds = valueOr(aggregates.practiceSeconds, key, qint64(0));
    day.practiceAttempts = valueOr(aggregates.practiceAttempts, key, qint64(0));
    day.correctAttempts = valueOr(aggregates.correctAttempts, key, qint64(0));
    return day;
}

LearningStatisticsState LearningStatisticsService::stateFrom(
    const DailyPracticeAggregates& aggregates, const QDateTime& today) {
    auto window = [&](int from, int to) {
        QList<LearningStatisticsDay> days;
        for (int i = from; i <= to; ++i) {
            days.append(dayFrom(aggregates, today.addMSecs(i * kDayMs), today));
        }
        return days;
    };
    LearningStatisticsState state;
    state.daysAroundToday = window(-3, 3);
    state.lastSevenDays = window(-6, 0);
    state.lastThirtyDays = window(-29, 0);
    for (const auto& [key, count] : aggregates.learnedWords.entries()) {
        state.totalLearnedWords += count;
    }
    for (const auto& [key, count] : aggregates.reviewedWords.entries()) {
        state.totalReviewedWords += count;
    }
    return state;
}

LearningStatisticsCalendarDays LearningStatisticsService::calendarDaysFrom(
    const DailyPracticeAggregates& aggregates, const QDateTime& today) {
    QStringList keys;
    QSet<QString> seen;
    auto collect = [&](const auto& map) {
        for (const auto& entry : map.entries()) {
            if (!seen.contains(entry.first)) {
                seen.insert(entry.first);
                keys.append(entry.first);
            }
        }
    };
    collect(aggregates.learnedWords);
    collect(aggregates.reviewedWords);
    collect(aggregates.pendingReviewWords);
    collect(aggregates.practiceSeconds);
    collect(aggregates.practiceAttempts);
    collect(aggregates.correctAttempts);
    collect(aggregates.startedSections);
    collect(aggregates.completedSections);
    LearningStatisticsCalendarDays days;
    for (const QString& key : keys) {
        const std::optional<QDateTime> date = dateFromKey(key);
        if (date) {
            days.emplace_back(key, dayFrom(aggregates, *date, today));
        }
    }
    return days;
}

QCoro::Task<LearningStatisticsState> LearningStatisticsService::load(
    LearningStatisticsCorpusFilter corpusIds) {
    DailyPracticeAggregates aggregates = co_await loadAggregates(normalizeCorpusIds(corpusIds));
    QCoro::Task<LearningStatisticsState> reading = runBackgroundTask(
        &stateWork, AggregatesOnDay{std::move(aggregates), dateOnly(clockNow())});
    co_return co_await std::move(reading);
}

QCoro::Task<LearningStatisticsCalendarDays> LearningStatisticsService::loadCalendarDays(
    LearningStatisticsCorpusFilter corpusIds) {
    DailyPracticeAggregates aggregates = co_await loadAggregates(normalizeCorpusIds(corpusIds));
    QCoro::Task<LearningStatisticsCalendarDays> reading = runBackgroundTask(
        &calendarDaysWork, AggregatesOnDay{std::move(aggregates), dateOnly(clockNow())});
    co_return co_await std::move(reading);
}

QCoro::Task<DailyPracticeAggregates> LearningStatisticsService::loadAggregates(
    QSet<QString> filter) {
    // The service is a plain value the caller may drop: nothing of it is read after a wait.
    const bool nonBlocking = m_nonBlockingRebuild;
    const quint64 seenEnds = runningRebuild().ends;
    const QString timestamp =
        jsTrim((co_await PracticeDataStorage::readCorpusTimestamp()).value_or(QString()));
    std::shared_ptr<const Json> stored =
        co_await LearningStatisticsStorage::readSharedLearningStatistics();
    std::optional<QString> storedTimestamp;
    qint64 storedRevision = 0;
    if (stored) {
        if (const Json* value = jsonFind(*stored, "corpus_data_timestamp")) {
            storedTimestamp = jsTrim(jsonString(*value));
        }
        storedRevision = rebuild::readInt(jsonValueAt(*stored, "corpus_data_replacement_revision"));
    }
    const qint64 revision = PracticeDataRevisions::instance().replacementRevision();
    const bool current =
        !timestamp.isEmpty() && storedTimestamp == timestamp && storedRevision == revision;
    const bool built =
        stored && LearningStatisticsStorage::isLearningStatisticsInitialized(*stored);
    if (!built || !current) {
        // A waiting load lets the old record go to the rebuild: holding it here would keep the
        // practice data's revision it lies in, which the store would then copy to save the new
        // record.
        std::shared_ptr<const Json> previous = nonBlocking ? stored : std::exchange(stored, {});
        SharedRebuild rebuild =
            sharedRebuild(timestamp, revision, std::move(previous),
                          nonBlocking ? std::nullopt : std::optional<QSet<QString>>(filter),
                          seenEnds);
        if (!nonBlocking) {
            std::optional<DailyPracticeAggregates> rebuilt = co_await rebuild.task.result();
            if (rebuilt && rebuild.answersFilter) {
                co_return std::move(*rebuilt);
            }
            stored = co_await LearningStatisticsStorage::readSharedLearningStatistics();
        }
    }
    // A heavy learner's days hold hundreds of thousands of keys: their walk is no work for the
    // UI thread.
    AggregatesInput input{std::move(stored), std::move(filter)};
    QCoro::Task<DailyPracticeAggregates> walking =
        runBackgroundTask(&aggregatesWork, std::move(input));
    co_return co_await std::move(walking);
}

LearningStatisticsService::SharedRebuild LearningStatisticsService::sharedRebuild(
    const QString& corpusTimestamp, qint64 replacementRevision,
    std::shared_ptr<const Json> previousStatistics, const std::optional<QSet<QString>>& filter,
    quint64 seenEnds) {
    RunningRebuild& running = runningRebuild();
    const int scope = PracticeDataAccountScope::revision();
    // The same previous record, not an equal one: any save of the record replaces it.
    const std::weak_ptr<const Json> previous = previousStatistics;
    const bool samePrevious =
        !running.previous.owner_before(previous) && !previous.owner_before(running.previous);
    // One that ended after the load began serves too: the load read the record before its save.
    const bool serves = running.endedAt == 0 || running.endedAt > seenEnds;
    if (running.task.isValid() && serves && running.scope == scope &&
        running.timestamp == corpusTimestamp && running.revision == replacementRevision &&
        samePrevious) {
        return {running.task, running.filter == filter};
    }
    const quint64 id = ++running.started;
    auto rebuild = [](QString timestamp, qint64 revision, std::shared_ptr<const Json> previous,
                      std::optional<QSet<QString>> filter,
                      quint64 id) -> QCoro::Task<std::optional<DailyPracticeAggregates>> {
        std::optional<DailyPracticeAggregates> result = co_await rebuildAndPersistStatistics(
            std::move(timestamp), revision, std::move(previous), std::move(filter));
        // Saved (or given up): a load that begins from now reads the record, or rebuilds again.
        RunningRebuild& ended = runningRebuild();
        ++ended.ends;
        if (ended.started == id) {
            ended.endedAt = ended.ends;
        }
        co_return result;
    };
    running.scope = scope;
    running.timestamp = corpusTimestamp;
    running.revision = replacementRevision;
    running.previous = previous;
    running.filter = filter;
    running.endedAt = 0;
    running.task = SharedTask<std::optional<DailyPracticeAggregates>>::start(rebuild(
        corpusTimestamp, replacementRevision, std::move(previousStatistics), filter, id));
    return {running.task, true};
}

QCoro::Task<std::optional<DailyPracticeAggregates>>
LearningStatisticsService::rebuildAndPersistStatistics(
    QString corpusTimestamp, qint64 replacementRevision,
    std::shared_ptr<const Json> previousStatistics, std::optional<QSet<QString>> filter) {
    std::optional<DailyPracticeAggregates> result;
    try {
        const int scopeRevision = PracticeDataAccountScope::revision();
        std::shared_ptr<const Json> data = co_await PracticeDataStorage::readCorpusData();
        rebuild::InitialStatisticsBuildRequest request;
        // Only the worker holds the data from here, and lets it go there: once the new record is
        // saved this may be the last holder of an old revision.
        request.corpusData = data && data->is_object() ? SharedJson(std::move(data)) : SharedJson();
        data.reset();
        QCoro::Task<QMap<QString, DailyDurationSeconds>> byCorpusRead =
            LearningStatisticsStorage::readDailyDurationSecondsByCorpus();
        QCoro::Task<DailyDurationSeconds> dailyRead =
            LearningStatisticsStorage::readDailyDurationSeconds();
        const QMap<QString, DailyDurationSeconds> byCorpus = co_await std::move(byCorpusRead);
        const DailyDurationSeconds daily = co_await std::move(dailyRead);
        if (corpusTimestamp.isEmpty()) {
            corpusTimestamp = jsTrim(jsonString(jsonValueAt(*request.corpusData, "timestamp")));
        }
        for (auto it = byCorpus.constBegin(); it != byCorpus.constEnd(); ++it) {
            request.secondsByCorpus[it.key().toStdString()] = secondsAsJson(it.value());
        }
        request.dailySeconds = secondsAsJson(daily);
        request.previousStatistics = std::move(previousStatistics);
        request.corpusTimestamp = corpusTimestamp;
        request.replacementRevision = replacementRevision;
        RebuildInput input{std::move(request), std::move(filter)};
        QCoro::Task<RebuiltStatistics> rebuilding =
            runBackgroundTask(&rebuildWork, std::move(input));
        RebuiltStatistics rebuilt = co_await std::move(rebuilding);
        result = std::move(rebuilt.aggregates);
        // Built for the account of step one: another account's store never receives it.
        if (PracticeDataAccountScope::revision() == scopeRevision) {
            co_await LearningStatisticsStorage::writeLearningStatistics(std::move(rebuilt.record));
        }
    } catch (...) {
        result.reset();
    }
    co_return result;
}

}  // namespace corvanta
