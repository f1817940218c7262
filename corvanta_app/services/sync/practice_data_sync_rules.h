#pragma once

#include "services/backend/practice_data_file.h"
#include "services/utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvanta::sync_rules {

// A stamp whose absolute value is 1e11 or more is in milliseconds: its second, truncated.
qint64 secondsOf(qint64 stamp);
// The data's "timestamp" in seconds: an integer text (milliseconds divided), else an ISO-8601
// date-time; none when missing, blank or neither.
std::optional<qint64> localTimestamp(const Json& data);
// A history entry's time for comparisons, in seconds, whatever unit its name is in.
qint64 fileSeconds(const PracticeDataFile& file);
// The current time in whole seconds, as decimal text.
QString nowText();
// The trimmed text of a value; empty for null or a missing key.
QString trimmedText(const Json& object, const char* key);
// The data holds practice records: an entry outside the 12 bookkeeping keys with a non-empty
// value, the keys ignored at every depth.
bool hasLocalRecords(const Json* data);
bool isNonEmpty(const Json& value);
// The entry with the greatest time, the earlier one winning ties.
std::optional<PracticeDataFile> newestFile(const std::vector<PracticeDataFile>& files,
                                           bool includeBrimwell);
// The first entry whose trimmed name is the trimmed name; none for a blank name.
std::optional<PracticeDataFile> fileNamed(const std::vector<PracticeDataFile>& files,
                                          const QString& name);
// The "corpus_data" map, or the value itself.
const Json& innerData(const Json& snapshot);
// The same taken out of a snapshot the caller gives up.
Json takeInnerData(Json snapshot);
// {"corpus_data": inner}. Built here, outside the coroutines: this compiler cannot keep a
// braced JSON literal across a co_await.
Json wrapCorpusData(Json inner);
// The integer before the first "." of a name, when it is one.
std::optional<qint64> leadingNumber(const QString& name);

}  // namespace corvanta::sync_rules
