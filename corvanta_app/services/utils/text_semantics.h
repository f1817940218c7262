#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvanta {

// Stored data and typed answers come from the web and mobile clients, whose trimming and
// lower-casing follow ECMAScript; these helpers give the same results here.

// Strips the ECMAScript white-space and line-terminator set (incl. U+FEFF, U+00A0, U+3000,
// U+2028) from both ends.
QString jsTrim(const QString& text);

// True when nothing but that white space is left.
bool jsIsBlank(const QString& text);

// Locale-independent full lower-casing, with the final-sigma rule.
QString jsToLowerCase(const QString& text);

// An optional sign and decimal digits after trimming; nothing on any other text or on overflow.
std::optional<qint64> parseIntegerText(const QString& text);

// ISO-8601 date and time as the other clients read it: "2024-01-02", "2024-01-02 03:04",
// "20240102T030405,5", "+002024-01-02T03:04:05.123456 +01:00", "...Z". Fields roll over
// (month 13 is January of the next year); a fraction keeps microseconds and drops the rest. A
// zone gives a UTC time, none a local time. Nothing on any other text; no trimming.
std::optional<QDateTime> parseLenientDateTime(const QString& text);

// Rounds to `decimals` places, halves away from zero (as the scores were always rounded).
double roundHalfUp(double value, int decimals);

// Whether `ch` is in the ECMAScript white-space or line-terminator set.
bool isJsWhiteSpace(char16_t ch);

}  // namespace corvanta
