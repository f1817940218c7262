#pragma once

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

// Rounds to `decimals` places, halves away from zero (as the scores were always rounded).
double roundHalfUp(double value, int decimals);

// Two decimals after rounding halves up, as rates are stored: 2/3 of 100 gives "66.67".
QString twoDecimalText(double value);

// Each run of that white space replaced by `replacement` (a pattern's /\s+/g replace).
QString jsReplaceWhiteSpaceRuns(const QString& text, QChar replacement);

// Whether `ch` is in the ECMAScript white-space or line-terminator set.
bool isJsWhiteSpace(char16_t ch);

// Length in user-perceived characters (grapheme clusters), as the learner counts them.
int graphemeCount(const QString& text);
// The first `count` grapheme clusters of `text` (all of it when it has fewer).
QString graphemePrefix(const QString& text, int count);

}  // namespace corvanta
