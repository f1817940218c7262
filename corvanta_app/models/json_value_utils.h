#pragma once

#include "services/utils/app_exception.h"
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "services/utils/json.h"

namespace corvanta {

// Raised by the strict readers (and by a word whose answer list is not a list).
class JsonTypeError : public AppException {
public:
    explicit JsonTypeError(const std::string& message) : AppException(QString::fromStdString(message)) {}
};

// Deep copies. Json already copies by value; these exist so that every record takes its
// source object the same way and a non-object never becomes a source.
Json cloneJsonValue(const Json& value);
// An object copy, or an empty object for anything else (null included).
Json cloneJsonMap(const Json& value);
// A copy of `map` whose `key` holds null, at its place, for the caller to set.
Json withValueLeftOut(const Json& map, std::string_view key);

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
// The mechanics every record family reads its flags with; each family names its own words.
// Booleans as they are, numbers true unless 0, null nullopt; anything else by its trimmed,
// lower-cased text form: true when it is one of trueWords, false when one of falseWords,
// nullopt otherwise.
std::optional<bool> jsonBoolFromWords(const Json& value,
                                      std::initializer_list<QLatin1String> trueWords,
                                      std::initializer_list<QLatin1String> falseWords);
// The mechanics of the bounded integer readers: integers as they are, finite reals rounded half
// away from zero (within +-1e18), null and non-finite reals nullopt, anything else parsed from
// its trimmed text form.
std::optional<qint64> jsonRoundedIntOrNull(const Json& value);
// Whole seconds as stored: numbers rounded, anything else parsed from its trimmed text form.
qint64 jsonTimestamp(const Json& value);

// A shared null value, for readers that hand out a reference to what they did not find.
const Json& jsonNull();

// The value under key, or nullptr when value is no object or lacks the key.
const Json* jsonFind(const Json& object, std::string_view key);
// The value under key, or jsonNull() when value is no object or lacks the key.
const Json& jsonValueAt(const Json& object, std::string_view key);
bool jsonHasKey(const Json& object, std::string_view key);
// The first of keys whose value is present and not null ("first present key wins").
const Json* jsonFirstPresent(const Json& object, std::initializer_list<std::string_view> keys);
// As jsonFirstPresent, but jsonNull() when none is.
const Json& jsonFirstPresentOrNull(const Json& object,
                                   std::initializer_list<std::string_view> keys);
// jsonString of the first present key, or "" when none is.
QString jsonStringOf(const Json& object, std::initializer_list<std::string_view> keys);

// The trimmed text form of the first of keys whose trimmed text form is not empty, or "".
QString jsonFirstNonBlankText(const Json& object, std::initializer_list<std::string_view> keys);

// A list unchanged; a non-blank text decoded as JSON when it holds a list (older data stored
// nested lists as text); else nothing.
std::optional<Json> jsonListIfAny(const Json& value);
// As jsonListIfAny without copying a list: the value itself when it is a list, else the decoded
// list kept in `decoded`; null for nothing.
const Json* jsonListRefIfAny(const Json& value, std::optional<Json>& decoded);
// As jsonListIfAny, with an empty list for nothing.
Json jsonList(const Json& value);
// Maps with the same keys and equal values in any order; lists item by item; anything else by
// value.
bool jsonContentEqual(const Json& a, const Json& b);
// Decodes text as JSON; nullopt when it does not parse.
std::optional<Json> jsonDecode(const QString& text);

// A JSON text value of a QString.
Json jsonFromString(const QString& text);
// Sets every key of keys on out: keys out already has keep their position, new ones go last.
void jsonWriteOver(Json& out, const Json& keys);

// A JSON list of texts.
Json jsonStringList(const QStringList& texts);

}  // namespace corvanta
