#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

#include "services/utils/json.h"
#include "services/utils/shared_json.h"

// Rebuilding the statistics record from the stored practice data. Pure functions over plain
// values: the service runs them on a background worker.
namespace corvanta::learning_statistics_rebuild {

inline constexpr const char* kReviewCorpus = "review_corpus";
inline constexpr int kStatisticsVersion = 3;

// What the worker is handed: values it owns, and the practice data and previous record shared
// with their holders, which never change them (a heavy learner's data costs more to copy than
// the rebuild itself).
struct InitialStatisticsBuildRequest {
    SharedJson corpusData;
    std::shared_ptr<const Json> previousStatistics;
    // Corpus name → day key → seconds, and day key → seconds over all corpora.
    Json secondsByCorpus = Json::object();
    Json dailySeconds = Json::object();
    QString corpusTimestamp;
    qint64 replacementRevision = 0;
};

using WordTextsByCorpus = QHash<QString, QSet<QString>>;

// The worker's entry: the built record, stamped with the request's timestamp and revision.
Json buildInitialStatisticsInBackground(InitialStatisticsBuildRequest request);
// The unstamped record; `previousStatistics` may be null.
Json buildInitialStatistics(const Json& corpusData, const Json& secondsByCorpus,
                            const Json* previousStatistics, const Json& dailySeconds);
void collectInitialPendingReviews(Json& statistics, const Json& corpusData,
                                  const WordTextsByCorpus& wordTextsByCorpus);
void mergePreservedHistoricalEffort(Json& statistics, const Json& previousStatistics);
WordTextsByCorpus wordTextsByCorpus(const Json& corpusData);
QString reviewStatisticsCorpus(const Json& word, const WordTextsByCorpus& wordTextsByCorpus);

// Readers of the stored practice data.
// ISO 8601 with rollover; a zone gives a UTC time (its date is the UTC date).
std::optional<QDateTime> isoDateTime(const Json& value);
// A positive number of seconds (below 100000000000) or milliseconds since the epoch, as a
// local time; none for anything else, and for instants too far off to be a date.
std::optional<QDateTime> historyTime(const Json& value);
// Booleans, numbers other than 0, and the texts true, 1 and yes (trimmed, any case).
bool readBool(const Json& value);
// The integer reader of the statistics: decimal or 0x hexadecimal text.
qint64 readInt(const Json& value);

}  // namespace corvanta::learning_statistics_rebuild
