#include "learning_statistics_rebuild.h"

#include <QRegularExpression>

#include <algorithm>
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

// The record under construction, with the keys of each list kept in a set so that adding a key
// is a look-up rather than a scan of the list.
class RecordBuilder {
public:
    explicit RecordBuilder(Json& statistics) : m_statistics(statistics) {}

    Json& day(const QString& corpus, const QString& dayKey) {
        return statistics_store::dayForUpdate(m_statistics, corpus.toStdString(),
                                              dayKey.toStdString());
    }
    void addKey(const QString& corpus, const QString& dayKey, const char* list,
                const QString& key) {
        Json& record = day(corpus, dayKey);
        QSet<QString>& keys = keysOf(corpus, dayKey, list, record);
        if (!keys.contains(key)) {
            keys.insert(key);
            record[list].push_back(key.toStdString());
        }
    }
    // Adds to attempt_keys and drops the earliest added beyond the bound.
    void addBoundedKey(const QString& corpus, const QString& dayKey, const QString& key) {
        addKey(corpus, dayKey, "attempt_keys", key);
        Json& record = day(corpus, dayKey);
        Json& list = record["attempt_keys"];
        QSet<QString>& keys = keysOf(corpus, dayKey, "attempt_keys", record);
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
    QSet<QString>& keysOf(const QString& corpus, const QString& dayKey, const char* list,
                          Json& record) {
        const std::string id = corpus.toStdString() + '\x1f' + dayKey.toStdString() + '\x1f' + list;
        auto found = m_keys.find(id);
        if (found == m_keys.end()) {
            // First use: the list as stored, without blanks and repeats.
            const QStringList stored = statistics_store::stringList(jsonValueAt(record, list));
            record[list] = jsonStringList(stored);
            found = m_keys.emplace(id, QSet<QString>(stored.begin(), stored.end())).first;
        }
        return found->second;
    }

    Json& m_statistics;
    std::unordered_map<std::string, QSet<QString>> m_keys;
};

std::optional<QDateTime> earliest(const std::optional<QDateTime>& a, const QDateTime& b) {
    return !a || b < *a ? b : *a;
}

void addSection(RecordBuilder& record, const QString& corpus, bool isReview, int chapter,
                int position, const Json& section, const WordTextsByCorpus& wordTexts) {
    QString sectionId = jsTrim(text(section, "id"));
    if (sectionId.isEmpty()) {
        sectionId = QString::number(chapter) + u'-' + QString::number(position);
    }
    const std::vector<const Json*> words = listOfMaps(jsonValueAt(section, "words_data"));
    std::optional<QDateTime> latestAnswer;
    bool answered = false;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const Json& word = *words[k];
        const std::vector<const Json*> history = listOfMaps(jsonValueAt(word, "input_history"));
        answered = answered || !history.empty();
        std::vector<std::optional<QDateTime>> times;
        times.reserve(history.size());
        std::optional<QDateTime> first;
        for (const Json* entry : history) {
            times.push_back(historyTime(jsonValueAt(*entry, "t")));
            if (times.back()) {
                first = earliest(first, *times.back());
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
        const QString firstDay = first ? dayKeyOf(*first) : QString();
        const QString typed = jsToLowerCase(wordText);
        for (std::size_t l = 0; l < history.size(); ++l) {
            if (!times[l]) {
                continue;
            }
            const Json& entry = *history[l];
            const QString day = dayKeyOf(*times[l]);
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
    std::optional<QDateTime> activity = isoDateTime(jsonValueAt(section, "record_time"));
    if (!activity) {
        activity = latestAnswer;
    }
    if (!activity) {
        return;
    }
    const QString sectionCorpus = isReview ? QString::fromLatin1(kReviewCorpus) : corpus;
    const QString day = dayKeyOf(*activity);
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
    const qint64 number = readInt(value);
    if (number <= 0) {
        return std::nullopt;
    }
    if (number >= kMillisecondsFrom && number > kLatestMilliseconds) {
        return std::nullopt;
    }
    const qint64 ms = number < kMillisecondsFrom ? number * 1000 : number;
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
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
            for (const char* list : {"learned_word_keys", "reviewed_word_keys"}) {
                for (const QString& key :
                     statistics_store::stringList(jsonValueAt(previous, list))) {
                    record.addKey(name, dayKey, list, key);
                }
            }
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
                            const std::optional<Json>& previousStatistics,
                            const Json& dailySeconds) {
    Json statistics = {
        {"version", kStatisticsVersion}, {"initialized", true}, {"corpora", Json::object()}};
    const WordTextsByCorpus wordTexts = wordTextsByCorpus(corpusData);
    {
        RecordBuilder record(statistics);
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
                        addSection(record, corpus, isReview, static_cast<int>(i),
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
    Json statistics = buildInitialStatistics(request.corpusData, request.secondsByCorpus,
                                             request.previousStatistics, request.dailySeconds);
    if (request.corpusTimestamp.isEmpty()) {
        statistics.erase("corpus_data_timestamp");
    } else {
        statistics["corpus_data_timestamp"] = request.corpusTimestamp.toStdString();
    }
    statistics["corpus_data_replacement_revision"] = request.replacementRevision;
    return statistics;
}

}  // namespace corvanta::learning_statistics_rebuild
