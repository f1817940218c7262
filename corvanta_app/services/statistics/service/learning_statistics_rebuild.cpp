#include "learning_statistics_rebuild.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include "models/json_value_utils.h"
#include "services/statistics/learning_statistics_internal.h"
#include "services/statistics/learning_statistics_keys.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/utils/integer_text.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

namespace corvanta::learning_statistics_rebuild {
namespace {

// Instants beyond ±100,000,000 days from the epoch are not dates anywhere this data comes from.
constexpr qint64 kLatestMilliseconds = 8'640'000'000'000'000LL;
constexpr qint64 kMillisecondsFrom = 100'000'000'000LL;

// The map elements of a list value; nothing for anything else.
std::vector<const Json*> listOfMaps(const Json& value) {
    std::vector<const Json*> maps;
    if (value.is_array()) {
        for (const Json& item : value) {
            if (item.is_object()) {
                maps.push_back(&item);
            }
        }
    }
    return maps;
}

QString text(const Json& object, const char* key) {
    return jsonString(jsonValueAt(object, key));
}

QString dayKeyOf(const QDateTime& time) {
    return LearningStatisticsStorage::dayKey(time);
}

// The record under construction. The days it touches are worked on apart from the record and
// put back, in the order they were first touched, when it is done: a heavy learner adds a few
// keys and counts for each of hundreds of thousands of answers, and an insertion into the
// record's ordered maps copies every sibling day when the map grows. The keys of each list are
// kept in a set, so that adding a key is a look-up rather than a scan of the list.
class RecordBuilder {
public:
    explicit RecordBuilder(Json& statistics) : m_statistics(statistics) {}
    RecordBuilder(const RecordBuilder&) = delete;
    RecordBuilder& operator=(const RecordBuilder&) = delete;
    ~RecordBuilder() { finish(); }

    Json& day(const QString& corpus, const QString& dayKey) { return entry(corpus, dayKey).record; }
    void addKey(const QString& corpus, const QString& dayKey, const char* list,
                const QString& key) {
        DayEntry& day = entry(corpus, dayKey);
        QSet<QString>& keys = keysOf(day, list);
        if (!keys.contains(key)) {
            keys.insert(key);
            day.record[list].push_back(key.toStdString());
        }
    }
    // Adds to attempt_keys and drops the earliest added beyond the bound.
    void addBoundedKey(const QString& corpus, const QString& dayKey, const QString& key) {
        addKey(corpus, dayKey, "attempt_keys", key);
        DayEntry& day = entry(corpus, dayKey);
        Json& list = day.record["attempt_keys"];
        QSet<QString>& keys = keysOf(day, "attempt_keys");
        const auto bound =
            static_cast<std::size_t>(LearningStatisticsStorage::kMaxAttemptKeysPerDay);
        if (list.size() > bound) {
            const std::size_t excess = list.size() - bound;
            for (std::size_t i = 0; i < excess; ++i) {
                keys.remove(QString::fromStdString(list[i].get<std::string>()));
            }
            list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(excess));
        }
    }
    void addCount(const QString& corpus, const QString& dayKey, const char* field, qint64 by) {
        Json& record = day(corpus, dayKey);
        record[field] = readInt(jsonValueAt(record, field)) + by;
    }

private:
    static constexpr std::size_t kDayFields = 9;

    struct DayEntry {
        std::string corpus;
        std::string day;
        Json record = Json::object();
        std::vector<std::pair<std::string_view, QSet<QString>>> keys;
    };

    DayEntry& entry(const QString& corpus, const QString& dayKey) {
        if (m_last && corpus == m_lastCorpus && dayKey == m_lastDay) {
            return *m_last;
        }
        auto [found, added] = m_days.try_emplace(corpus + u'\x1f' + dayKey);
        DayEntry& day = found->second;
        if (added) {
            day.corpus = corpus.toStdString();
            day.day = dayKey.toStdString();
            // A day already in the record is taken out; its place is kept for its return.
            if (Json* stored = storedDay(day.corpus, day.day); stored && stored->is_object()) {
                day.record = std::move(*stored);
            }
            // Room for every field a day has, so that adding one copies none of its lists.
            day.record.get_ref<Json::object_t&>().reserve(day.record.size() + kDayFields);
            m_order.push_back(&day);
        }
        m_last = &day;
        m_lastCorpus = corpus;
        m_lastDay = dayKey;
        return day;
    }
    Json* storedDay(const std::string& corpus, const std::string& day) {
        auto member = [](Json* map, const std::string& key) -> Json* {
            if (!map || !map->is_object()) {
                return nullptr;
            }
            const auto found = map->find(key);
            return found == map->end() ? nullptr : &*found;
        };
        return member(member(member(&m_statistics, "corpora"), corpus), day);
    }
    QSet<QString>& keysOf(DayEntry& day, std::string_view list) {
        for (auto& [name, keys] : day.keys) {
            if (name == list) {
                return keys;
            }
        }
        // First use: the list as stored, without blanks and repeats.
        const std::string name(list);
        const QStringList stored = statistics_store::stringList(jsonValueAt(day.record, name));
        day.record[name] = jsonStringList(stored);
        return day.keys.emplace_back(list, QSet<QString>(stored.begin(), stored.end())).second;
    }
    void finish() {
        if (m_order.empty()) {
            return;
        }
        // Room first, books in the order first touched: an ordered map copies all it holds
        // each time it grows.
        Json& corpora = statistics_store::corporaForUpdate(m_statistics);
        std::unordered_map<std::string_view, std::size_t> added;
        for (const DayEntry* day : m_order) {
            const auto corpus = corpora.find(day->corpus);
            const bool known = corpus != corpora.end() && corpus->is_object() &&
                               corpus->contains(day->day);
            added[day->corpus] += known ? 0 : 1;
        }
        corpora.get_ref<Json::object_t&>().reserve(corpora.size() + added.size());
        for (const DayEntry* day : m_order) {
            const auto count = added.find(day->corpus);
            if (count == added.end()) {
                continue;
            }
            Json& days = corpora[day->corpus];
            if (!days.is_object()) {
                days = Json::object();
            }
            days.get_ref<Json::object_t&>().reserve(days.size() + count->second);
            added.erase(count);
        }
        for (DayEntry* day : m_order) {
            statistics_store::dayForUpdate(m_statistics, day->corpus, day->day) =
                std::move(day->record);
        }
        m_order.clear();
        m_days.clear();
        m_last = nullptr;
    }

    Json& m_statistics;
    // Node-based, so that an entry stays where it is while others are added.
    std::unordered_map<QString, DayEntry> m_days;
    std::vector<DayEntry*> m_order;
    DayEntry* m_last = nullptr;
    QString m_lastCorpus;
    QString m_lastDay;
};

// An answer time's milliseconds since the epoch before the date check: seconds below
// 100000000000, milliseconds from there; none for anything else.
std::optional<qint64> historyMilliseconds(const Json& value) {
    const qint64 number = readInt(value);
    if (number <= 0) {
        return std::nullopt;
    }
    if (number >= kMillisecondsFrom && number > kLatestMilliseconds) {
        return std::nullopt;
    }
    return number < kMillisecondsFrom ? number * 1000 : number;
}

// Local day keys of answer times. Each local day's span of instants is kept, so that most
// answers find their day without a time zone look-up, which was much of a rebuild.
class DayKeys {
public:
    // historyTime's instant, in milliseconds since the epoch.
    std::optional<qint64> historyMs(const Json& value) {
        const std::optional<qint64> read = historyMilliseconds(value);
        if (!read) {
            return std::nullopt;
        }
        const qint64 ms = *read;
        if (known(ms)) {
            return ms;
        }
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
        if (!time.isValid()) {
            return std::nullopt;
        }
        remember(ms, time);
        return ms;
    }
    // The key of the local date of an instant historyMs gave.
    QString keyOf(qint64 ms) {
        if (const Span* span = known(ms)) {
            return span->key;
        }
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
        remember(ms, time);
        return dayKeyOf(time);
    }

private:
    struct Span {
        qint64 to = 0;
        QString key;
    };

    const Span* known(qint64 ms) const {
        auto after = m_spans.upper_bound(ms);
        if (after == m_spans.begin()) {
            return nullptr;
        }
        --after;
        return ms < after->second.to ? &after->second : nullptr;
    }
    void remember(qint64 ms, const QDateTime& time) {
        const QDate date = time.date();
        const QDateTime start = date.startOfDay();
        const QDateTime end = date.addDays(1).startOfDay();
        if (!start.isValid() || !end.isValid()) {
            return;
        }
        const qint64 from = start.toMSecsSinceEpoch();
        const qint64 to = end.toMSecsSinceEpoch();
        // Only a plain day is kept: one with a change of offset (a clock set back over midnight
        // repeats the day before) is looked up answer by answer.
        constexpr qint64 kDayMs = 86'400'000;
        if (from <= ms && ms < to && to - from == kDayMs &&
            start.offsetFromUtc() == QDateTime::fromMSecsSinceEpoch(to - 1).offsetFromUtc()) {
            m_spans[from] = Span{to, dayKeyOf(time)};
        }
    }

    std::map<qint64, Span> m_spans;
};

void addSection(RecordBuilder& record, DayKeys& days, const QString& corpus, bool isReview,
                int chapter, int position, const Json& section,
                const WordTextsByCorpus& wordTexts) {
    QString sectionId = jsTrim(text(section, "id"));
    if (sectionId.isEmpty()) {
        sectionId = QString::number(chapter) + u'-' + QString::number(position);
    }
    const std::vector<const Json*> words = listOfMaps(jsonValueAt(section, "words_data"));
    // Instants compare as their milliseconds.
    std::optional<qint64> latestAnswer;
    bool answered = false;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const Json& word = *words[k];
        const std::vector<const Json*> history = listOfMaps(jsonValueAt(word, "input_history"));
        answered = answered || !history.empty();
        std::vector<std::optional<qint64>> times;
        times.reserve(history.size());
        std::optional<qint64> first;
        for (const Json* entry : history) {
            times.push_back(days.historyMs(jsonValueAt(*entry, "t")));
            if (times.back()) {
                first = !first || *times.back() < *first ? *times.back() : *first;
                latestAnswer =
                    !latestAnswer || *latestAnswer < *times.back() ? *times.back() : *latestAnswer;
            }
        }
        const QString wordText = jsTrim(text(word, "word"));
        if (wordText.isEmpty()) {
            continue;
        }
        const QString statisticsCorpus =
            isReview ? reviewStatisticsCorpus(word, wordTexts) : corpus;
        const QString wordKey = learningStatisticsWordKey(corpus, sectionId, text(word, "id"),
                                                          static_cast<qint64>(k), wordText);
        if (history.empty() && readBool(jsonValueAt(word, "practiced"))) {
            const Json& time = jsonValueAt(word, "time");
            std::optional<QDateTime> practicedAt = isoDateTime(time);
            if (!practicedAt) {
                practicedAt = historyTime(time);
            }
            if (practicedAt) {
                record.addKey(statisticsCorpus, dayKeyOf(*practicedAt), "learned_word_keys",
                              wordKey);
            }
        }
        const QString firstDay = first ? days.keyOf(*first) : QString();
        const QString typed = jsToLowerCase(wordText);
        for (std::size_t l = 0; l < history.size(); ++l) {
            if (!times[l]) {
                continue;
            }
            const Json& entry = *history[l];
            const QString day = days.keyOf(*times[l]);
            const bool asReview = isReview || day != firstDay;
            record.addKey(statisticsCorpus, day,
                          asReview ? "reviewed_word_keys" : "learned_word_keys", wordKey);
            if (jsTrim(text(entry, "p")) == QLatin1String("listen_only")) {
                continue;
            }
            record.addBoundedKey(statisticsCorpus, day,
                                 attemptKey(wordKey, entry, static_cast<qint64>(l)));
            record.addCount(statisticsCorpus, day, "practice_attempts", 1);
            const Json& result = jsonValueAt(entry, "r");
            const bool correct = result.is_null() ? jsToLowerCase(jsTrim(text(entry, "v"))) == typed
                                                  : readBool(result);
            if (correct) {
                record.addCount(statisticsCorpus, day, "correct_attempts", 1);
            }
        }
    }
    // A record time with a zone counts on its own date, an answer on its local one.
    QString day;
    if (const std::optional<QDateTime> recorded = isoDateTime(jsonValueAt(section, "record_time"))) {
        day = dayKeyOf(*recorded);
    } else if (latestAnswer) {
        day = days.keyOf(*latestAnswer);
    } else {
        return;
    }
    const QString sectionCorpus = isReview ? QString::fromLatin1(kReviewCorpus) : corpus;
    const QString sectionKey = QString::number(chapter) + u':' + QString::number(position);
    if (answered) {
        record.addKey(sectionCorpus, day, "started_section_keys", sectionKey);
    }
    if (readBool(jsonValueAt(section, "practice"))) {
        record.addKey(sectionCorpus, day, "completed_section_keys", sectionKey);
    }
}

void addPracticeSeconds(RecordBuilder& record, const Json& secondsByCorpus,
                        const Json& dailySeconds) {
    const bool perCorpus =
        secondsByCorpus.is_object() &&
        std::any_of(secondsByCorpus.begin(), secondsByCorpus.end(),
                    [](const Json& days) { return days.is_object() && !days.empty(); });
    if (perCorpus) {
        for (auto corpus = secondsByCorpus.begin(); corpus != secondsByCorpus.end(); ++corpus) {
            if (!corpus->is_object()) {
                continue;
            }
            for (auto day = corpus->begin(); day != corpus->end(); ++day) {
                record.addCount(QString::fromStdString(corpus.key()),
                                QString::fromStdString(day.key()), "practice_duration_seconds",
                                readInt(*day));
            }
        }
        return;
    }
    if (!dailySeconds.is_object()) {
        return;
    }
    for (auto day = dailySeconds.begin(); day != dailySeconds.end(); ++day) {
        record.addCount(QString::fromLatin1(LearningStatisticsStorage::kNoBookCorpusId),
                        QString::fromStdString(day.key()), "practice_duration_seconds",
                        readInt(*day));
    }
}

}  // namespace

qint64 readInt(const Json& value) {
    if (value.is_string()) {
        return parseIntegerText(jsonString(value), IntegerTextForm::DecimalOrHex).value_or(0);
    }
    return jsonInt(value);
}

bool readBool(const Json& value) {
    return jsonBool(value);
}

std::optional<QDateTime> isoDateTime(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return parseLenientDateTime(jsonString(value));
}

std::optional<QDateTime> historyTime(const Json& value) {
    const std::optional<qint64> ms = historyMilliseconds(value);
    if (!ms) {
        return std::nullopt;
    }
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(*ms);
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

QString attemptKey(const QString& wordKey, const Json& entry, qint64 position) {
    return wordKey + u'/' + text(entry, "t") + u'/' + text(entry, "v") + u'/' + text(entry, "r") +
           u'/' + QString::number(position);
}

WordTextsByCorpus wordTextsByCorpus(const Json& corpusData) {
    WordTextsByCorpus texts;
    if (!corpusData.is_object()) {
        return texts;
    }
    for (auto entry = corpusData.begin(); entry != corpusData.end(); ++entry) {
        if (!entry->is_array() || entry.key() == kReviewCorpus) {
            continue;
        }
        QSet<QString>& set = texts[QString::fromStdString(entry.key())];
        for (const Json* chapter : listOfMaps(*entry)) {
            for (const Json* section : listOfMaps(jsonValueAt(*chapter, "chapter_data"))) {
                for (const Json* word : listOfMaps(jsonValueAt(*section, "words_data"))) {
                    const QString wordText = jsToLowerCase(jsTrim(text(*word, "word")));
                    if (!wordText.isEmpty()) {
                        set.insert(wordText);
                    }
                }
            }
        }
    }
    return texts;
}

QString reviewStatisticsCorpus(const Json& word, const WordTextsByCorpus& wordTexts) {
    for (const char* key : {"corpus_name", "source_corpus_name", "sourceCorpusName"}) {
        const QString name = jsTrim(text(word, key));
        if (!name.isEmpty() && wordTexts.contains(name)) {
            return name;
        }
    }
    const QString wordText = jsToLowerCase(jsTrim(text(word, "word")));
    QString holder;
    int holders = 0;
    for (auto it = wordTexts.constBegin(); it != wordTexts.constEnd() && holders < 2; ++it) {
        if (it->contains(wordText)) {
            holder = it.key();
            ++holders;
        }
    }
    return holders == 1 ? holder : QString::fromLatin1(kReviewCorpus);
}

void collectInitialPendingReviews(Json& statistics, const Json& corpusData,
                                  const WordTextsByCorpus& wordTexts) {
    static const QRegularExpression kDayKey(QStringLiteral("^[0-9]{8}$"));
    static const QString kNoTimeDay = QStringLiteral("19000101");
    RecordBuilder record(statistics);
    for (const Json* chapter : listOfMaps(jsonValueAt(corpusData, kReviewCorpus))) {
        for (const Json* section : listOfMaps(jsonValueAt(*chapter, "chapter_data"))) {
            const QString day = text(*section, "id");
            if (!kDayKey.match(day).hasMatch()) {
                continue;
            }
            const std::vector<const Json*> words = listOfMaps(jsonValueAt(*section, "words_data"));
            const qint64 declared = readInt(jsonValueAt(*section, "words_number"));
            const qint64 expected = declared > 0 ? declared : static_cast<qint64>(words.size());
            for (const Json* word : words) {
                const std::vector<const Json*> history =
                    listOfMaps(jsonValueAt(*word, "input_history"));
                const bool answeredThatDay =
                    std::any_of(history.begin(), history.end(), [&](const Json* entry) {
                        const std::optional<QDateTime> time = historyTime(jsonValueAt(*entry, "t"));
                        return (time ? dayKeyOf(*time) : kNoTimeDay) == day;
                    });
                if (!answeredThatDay) {
                    record.addCount(reviewStatisticsCorpus(*word, wordTexts), day,
                                    "pending_review_words", 1);
                }
            }
            const auto held = static_cast<qint64>(words.size());
            if (held < expected) {
                record.addCount(QString::fromLatin1(kReviewCorpus), day, "pending_review_words",
                                expected - held);
            }
        }
    }
}

void mergePreservedHistoricalEffort(Json& statistics, const Json& previousStatistics) {
    const Json& corpora = jsonValueAt(previousStatistics, "corpora");
    if (!corpora.is_object()) {
        return;
    }
    RecordBuilder record(statistics);
    for (auto corpus = corpora.begin(); corpus != corpora.end(); ++corpus) {
        const QString name = QString::fromStdString(corpus.key());
        if (!corpus->is_object() || jsTrim(name).isEmpty()) {
            continue;
        }
        for (auto day = corpus->begin(); day != corpus->end(); ++day) {
            const QString dayKey = QString::fromStdString(day.key());
            if (!day->is_object() || jsTrim(dayKey).isEmpty()) {
                continue;
            }
            const Json& previous = *day;
            // Repeats need no list of their own: the record's sets skip them.
            for (const char* list : {"learned_word_keys", "reviewed_word_keys"}) {
                statistics_store::forEachListText(jsonValueAt(previous, list), [&](QString key) {
                    record.addKey(name, dayKey, list, key);
                });
            }
            // Attempt keys are bounded: a repeat of one dropped by the bound would come back.
            for (const QString& key :
                 statistics_store::stringList(jsonValueAt(previous, "attempt_keys"))) {
                record.addBoundedKey(name, dayKey, key);
            }
            Json& merged = record.day(name, dayKey);
            for (const char* field :
                 {"practice_attempts", "correct_attempts", "practice_duration_seconds"}) {
                const qint64 kept = std::max(readInt(jsonValueAt(merged, field)),
                                             readInt(jsonValueAt(previous, field)));
                if (kept > 0 || jsonHasKey(merged, field)) {
                    merged[field] = kept;
                }
            }
        }
    }
}

Json buildInitialStatistics(const Json& corpusData, const Json& secondsByCorpus,
                            const Json* previousStatistics, const Json& dailySeconds) {
    Json statistics = {
        {"version", kStatisticsVersion}, {"initialized", true}, {"corpora", Json::object()}};
    // Room for the worker's two stamps: growing the map would copy the whole record.
    statistics.get_ref<Json::object_t&>().reserve(5);
    const WordTextsByCorpus wordTexts = wordTextsByCorpus(corpusData);
    {
        RecordBuilder record(statistics);
        DayKeys days;
        if (corpusData.is_object()) {
            for (auto entry = corpusData.begin(); entry != corpusData.end(); ++entry) {
                const QString corpus = jsTrim(QString::fromStdString(entry.key()));
                if (!entry->is_array() || corpus.isEmpty()) {
                    continue;
                }
                const bool isReview = corpus == QLatin1String(kReviewCorpus);
                const std::vector<const Json*> chapters = listOfMaps(*entry);
                for (std::size_t i = 0; i < chapters.size(); ++i) {
                    const std::vector<const Json*> sections =
                        listOfMaps(jsonValueAt(*chapters[i], "chapter_data"));
                    for (std::size_t j = 0; j < sections.size(); ++j) {
                        addSection(record, days, corpus, isReview, static_cast<int>(i),
                                   static_cast<int>(j), *sections[j], wordTexts);
                    }
                }
            }
        }
    }
    collectInitialPendingReviews(statistics, corpusData, wordTexts);
    {
        RecordBuilder record(statistics);
        addPracticeSeconds(record, secondsByCorpus, dailySeconds);
    }
    if (previousStatistics) {
        mergePreservedHistoricalEffort(statistics, *previousStatistics);
    }
    return statistics;
}

Json buildInitialStatisticsInBackground(InitialStatisticsBuildRequest request) {
    Json statistics = buildInitialStatistics(*request.corpusData, request.secondsByCorpus,
                                             request.previousStatistics.get(),
                                             request.dailySeconds);
    if (request.corpusTimestamp.isEmpty()) {
        statistics.erase("corpus_data_timestamp");
    } else {
        statistics["corpus_data_timestamp"] = request.corpusTimestamp.toStdString();
    }
    statistics["corpus_data_replacement_revision"] = request.replacementRevision;
    return statistics;
}

}  // namespace corvanta::learning_statistics_rebuild
