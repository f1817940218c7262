#pragma once

#include <QDateTime>
#include <QDate>
#include <QString>

#include <optional>

namespace corvanta {

// ISO-8601 date and time as the other clients read it: "2024-01-02", "2024-01-02 03:04",
// "20240102T030405,5", "+002024-01-02T03:04:05.123456 +01:00", "...Z". Fields roll over
// (month 13 is January of the next year); a fraction is read to the millisecond, the rest cut. A
// zone gives a UTC time, none a local time. Nothing on any other text; no trimming.
std::optional<QDateTime> parseLenientDateTime(const QString& text);

// The same grammar after the first run of ECMAScript white space became "T" ("2024-01-02
// 03:04:05"), as whole epoch seconds; nothing when it does not read.
std::optional<qint64> parseLenientEpochSecond(const QString& text);

// The same after every run of that white space became one blank ("2024-01-02  03:04:05" reads
// as "2024-01-02 03:04:05"), as whole epoch seconds; nothing when it does not read.
std::optional<qint64> parseLenientEpochSecondAfterBlanks(const QString& text);

// Local day and month keys: the plain year digits, then the month (and day) on two digits.
QString localDayKey(qint64 epochSecond);
QString localMonthKey(const QDate& date);

// Local midnight of a date whose month and day may lie outside their ranges: they roll over as
// the other clients' date constructor does (month 13 is January next year, day 0 the last day
// of the month before). Nothing outside the supported range.
std::optional<qint64> localMidnightRolledOver(qint64 year, qint64 month, qint64 day);

}  // namespace corvanta
