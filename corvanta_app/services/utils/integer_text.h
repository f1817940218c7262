#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// Which digit forms an integer text may take: decimal only (as parseIntegerText of
// text_semantics.h reads), or also hexadecimal after "0x" in either case, as the learning
// statistics read their stored counts and times.
enum class IntegerTextForm { Decimal, DecimalOrHex };

// The shared integer-text parse (trimmed, an optional sign, then the digits of the form);
// nothing on any other text or on overflow.
std::optional<qint64> parseIntegerText(const QString& text, IntegerTextForm form);

}  // namespace corvanta
