#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "services/utils/json.h"

namespace corvanta {

// Raised by the strict readers (and by a word whose answer list is not a list).
class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deep copies. Json already copies by value; these exist so that every record takes its
// source object the same way and a non-object never becomes a source.
Json cloneJsonValue(const Json& value);
// An object copy, or an empty object for anything else (null included).
Json cloneJsonMap(const Json& value);

// Lenient readers shared by the word, section and chapter records. None of them throws.

// Text form: null gives "", an integer its digits, a real at least one fractional digit
// ("3.0"), a boolean "true"/"false".
QString jsonString(const Json& value);
// Integers as they are, other numbers rounded half away from zero, texts trimmed and parsed;
// 0 otherwise.
qint64 jsonInt(const Json& value);
// As jsonInt, but null for null, for a text that does not parse and for other types.
std::optional<qint64> jsonIntOrNull(const Json& value);
// Booleans as they are, numbers true unless 0, texts "true", "1", "yes" (trimmed, any case).
bool jsonBool(const Json& value);
// Whole seconds as stored: numbers rounded, anything else parsed from its trimmed text form.
qint64 jsonTimestamp(const Json& value);

// The value under key, or nullptr when value is no object or lacks the key.
const Json* jsonFind(const Json& object, std::string_view key);
bool jsonHasKey(const Json& object, std::string_view key);
// The first of keys whose value is present and not null ("first present key wins").
const Json* jsonFirstPresent(const Json& object, std::initializer_list<std::string_view> keys);
// jsonString of the first present key, or "" when none is.
QString jsonStringOf(const Json& object, std::initializer_list<std::string_view> keys);

// A list unchanged; a non-blank text decoded as JSON when it holds a list; else an empty list.
Json jsonList(const Json& value);
// Decodes text as JSON; nullopt when it does not parse.
std::optional<Json> jsonDecode(const QString& text);

// A JSON text value of a QString.
Json jsonFromString(const QString& text);

}  // namespace corvanta
