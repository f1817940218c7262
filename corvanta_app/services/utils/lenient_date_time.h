#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvanta {

// ISO-8601 date and time as the other clients read it: "2024-01-02", "2024-01-02 03:04",
// "20240102T030405,5", "+002024-01-02T03:04:05.123456 +01:00", "...Z". Fields roll over
// (month 13 is January of the next year); a fraction is read to the millisecond, the rest cut. A
// zone gives a UTC time, none a local time. Nothing on any other text; no trimming.
std::optional<QDateTime> parseLenientDateTime(const QString& text);

}  // namespace corvanta
