#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "models/json_value_utils.h"
#include "services/utils/json.h"

// The lenient readers every part of the review plan reads its stored records with. The text and
// integer of a value are jsonString and jsonInt.
namespace corvanta::review_plan {

inline constexpr qint64 kDaySeconds = 86400;
// A word's plan, and the window in which a section's review cycle is recorded.
inline constexpr qint64 kPlanSeconds = 2592000;
// Review days after a start, in days.
inline constexpr int kReviewDayOffsets[] = {1, 2, 4, 7, 15, 30};

// Copies of the map elements of a list; an empty list for anything else.
Json listOfMaps(const Json& value);
// A copy of a map; an empty map for anything else.
Json mapOf(const Json& value);
// A boolean as it is; anything else true when its trimmed, lower-cased text is "true" or "1".
bool isCorrectValue(const Json& value);
// Milliseconds (a magnitude of 100000000000 or more) become seconds, the fraction dropped.
qint64 normalizeTimestamp(qint64 value);
// Epoch seconds of a number, an integer text or a date-time text; 0 when nothing fits.
qint64 parseTimestampSecond(const Json& value);
// Epoch seconds of a record time; 0 for an empty text and for `notPracticedLabel` (the text of
// "practice.label"); a text that does not read counts as 1 January 2020, 01:00 local time.
qint64 parseRecordSecond(const QString& text, const QString& notPracticedLabel);
// Local midnight of a YYYYMMDD key, month and day rolled over; 0 for any other key.
qint64 dateKeySecond(const QString& key);
bool isAsciiText(std::string_view text);
// Whether the text is the same after a trip through QString.
bool readsBackThroughQString(std::string_view text);
// The text as QString reads it, in UTF-8: the same bytes unless they are no well-formed UTF-8.
std::string qStringText(const std::string& text);
// jsonString of a value in UTF-8, made without a QString for an ASCII text.
std::string jsonText(const Json& value);
// jsonText without a copy: the value's own bytes when they read back unchanged, else the text
// made in `scratch`.
std::string_view jsonTextView(const Json& value, std::string& scratch);
// The integer of a text, 0 when it is not one.
qint64 intOfText(const QString& text);
// The six review days of a start: day key of start + d days (in seconds) to that second.
Json createReviewDays(qint64 startSecond);
// Readable date-times by time, earlier first; a readable one before an unreadable one; two
// unreadable ones by plain text order. Negative, 0 or positive.
int compareReviewRecordTime(const QString& a, const QString& b);
// YYYY-MM-DD HH:mm:ss in local time.
QString localRecordTime(qint64 epochSecond);

}  // namespace corvanta::review_plan
