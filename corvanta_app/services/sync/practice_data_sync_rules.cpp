/*
 * Answers the questions a sync asks of practice data and cloud file entries: how old each is,
 * whether the data holds records, which history entry to take and where the inner map of a
 * snapshot sits. Data and file times pass through one conversion to seconds before they are
 * compared, so entries stamped in different units can be mixed. No state is kept between calls.
 */
#include "services/sync/practice_data_sync_rules.h"

#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>

#include <array>
#include <cstdlib>
#include <string_view>

namespace corvanta::sync_rules {

namespace {

// Read as seconds this lies beyond the year 5000, read as milliseconds in 1973, so present-day
// stamps fall clearly on one side.
constexpr qint64 kMillisecondThreshold = 100000000000LL;

constexpr std::array<std::string_view, 12> kIgnoredKeys = {"timestamp",
                                                           "cloud_file_name",
                                                           "selected_corpus_name",
                                                           "corpus_info",
                                                           "article_corpus_info",
                                                           "online_corpus_info",
                                                           "version",
                                                           "config",
                                                           "learning_plans",
                                                           "learning_plan_progress",
                                                           "learning_statistics",
                                                           "dictation_duration"};

bool isIgnored(const std::string& key) {
    for (const std::string_view ignored : kIgnoredKeys) {
        if (key == ignored) {
            return true;
        }
    }
    return false;
}

}  // namespace

qint64 secondsOf(qint64 stamp) {
    // 1700000000123 becomes 1700000000, while 1700000000 is returned as it is.
    return std::llabs(stamp) >= kMillisecondThreshold ? stamp / 1000 : stamp;
}

QString trimmedText(const Json& object, const char* key) {
    return jsTrim(jsonString(jsonValueAt(object, key)));
}

std::optional<qint64> localTimestamp(const Json& data) {
    const QString text = trimmedText(data, "timestamp");
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Integers are tried before dates, so a text that parses as one is always taken as a stamp.
    if (const std::optional<qint64> number = parseIntegerText(text)) {
        return secondsOf(*number);
    }
    // A date-time without an offset is read in this computer's time zone.
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid()) {
        at = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!at.isValid()) {
        return std::nullopt;
    }
    return at.toSecsSinceEpoch();
}

qint64 fileSeconds(const PracticeDataFile& file) {
    return secondsOf(file.timestamp());
}

QString nowText() {
    return QString::number(clockSecsSinceEpoch());
}

// Zero, false and blank text count as empty, and a container is empty when all it holds is.
// {"version": "3", "words": [{"n": 0}]} is empty: "version" is skipped and the 0 counts for
// nothing. With "n": 2 the search stops there with true.
bool isNonEmpty(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return false;
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
            return value.get<std::int64_t>() != 0;
        case Json::value_t::number_unsigned:
            return value.get<std::uint64_t>() != 0;
        case Json::value_t::number_float:
            return value.get<double>() != 0.0;
        case Json::value_t::string:
            return !jsIsBlank(QString::fromStdString(value.get<std::string>()));
        case Json::value_t::array:
            for (const Json& element : value) {
                if (isNonEmpty(element)) {
                    return true;
                }
            }
            return false;
        case Json::value_t::object:
            for (const auto& [key, element] : value.items()) {
                if (!isIgnored(key) && isNonEmpty(element)) {
                    return true;
                }
            }
            return false;
        // Binary values end up here and count as content whatever their length.
        default:
            return true;
    }
}

// Data that is not an object has no records, even a filled array.
bool hasLocalRecords(const Json* data) {
    return data && data->is_object() && !data->empty() && isNonEmpty(*data);
}

std::optional<PracticeDataFile> newestFile(const std::vector<PracticeDataFile>& files,
                                           bool includeBrimwell) {
    std::optional<PracticeDataFile> best;
    for (const PracticeDataFile& file : files) {
        if (!includeBrimwell && file.isBrimwellData()) {
            continue;
        }
        // The strict comparison keeps the earlier entry on ties: of times 100, 300, 300 the second
        // entry wins. With no entry left after the filter the result is none.
        if (!best || fileSeconds(file) > fileSeconds(*best)) {
            best = file;
        }
    }
    return best;
}

std::optional<PracticeDataFile> fileNamed(const std::vector<PracticeDataFile>& files,
                                          const QString& name) {
    const QString wanted = jsTrim(name);
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const PracticeDataFile& file : files) {
        if (jsTrim(file.name) == wanted) {
            return file;
        }
    }
    return std::nullopt;
}

// The result refers into `snapshot`, so the caller must keep that alive and unchanged while using
// it.
const Json& innerData(const Json& snapshot) {
    const Json* inner = jsonFind(snapshot, "corpus_data");
    return inner && inner->is_object() ? *inner : snapshot;
}

Json takeInnerData(Json snapshot) {
    // The order matters: `contains` comes before the subscript, which would otherwise insert a
    // null member. A "corpus_data" that is not an object leaves the snapshot whole.
    if (snapshot.is_object() && snapshot.contains("corpus_data") &&
        snapshot["corpus_data"].is_object()) {
        return std::move(snapshot["corpus_data"]);
    }
    return snapshot;
}

// Wraps without checking for an existing wrapper; innerData and takeInnerData take off one layer
// only.
Json wrapCorpusData(Json inner) {
    Json snapshot = Json::object();
    snapshot["corpus_data"] = std::move(inner);
    return snapshot;
}

// "1700000000.json" gives 1700000000; a name without a dot is parsed whole. The number keeps its
// own unit, so it needs secondsOf before it is compared with times in seconds.
std::optional<qint64> leadingNumber(const QString& name) {
    const QString trimmed = jsTrim(name);
    const qsizetype dot = trimmed.indexOf(QLatin1Char('.'));
    return parseIntegerText(dot < 0 ? trimmed : trimmed.left(dot));
}

}  // namespace corvanta::sync_rules
