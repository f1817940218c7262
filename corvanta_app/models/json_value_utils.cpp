/*
 * Lenient reading, copying and comparing of JSON values for the records. The readers sort a value
 * by its kind: numbers go through rounding and clamping, texts through parsing, and what fits
 * neither ends as nullopt, zero or an empty text. jsonFind is the base of the key lookups, which
 * differ in how they treat a key that holds null or a blank text. A lookup that returns a pointer
 * or reference leads into the caller's object or to the shared null.
 */
#include "models/json_value_utils.h"

#include "services/utils/json_parse.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "services/utils/json_equality.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

qint64 roundToInteger(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double rounded = std::round(value);  // halves away from zero
    // Beyond the range of qint64 the cast is undefined; clamp instead.
    if (rounded >= 9223372036854775807.0) {
        // As a double the literal above is 2^63, one past the largest qint64, so the comparison
        // with >= also catches the first value the cast cannot hold.
        return std::numeric_limits<qint64>::max();
    }
    if (rounded <= -9223372036854775808.0) {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(rounded);
}

std::optional<qint64> numberToInteger(const Json& value) {
    if (value.is_number_integer()) {
        // is_number_integer also holds for unsigned values, so these are split off here; above the
        // qint64 maximum they are capped instead of turning negative.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
                return std::numeric_limits<qint64>::max();
            }
            return static_cast<qint64>(u);
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        return roundToInteger(value.get<double>());
    }
    return std::nullopt;
}

}  // namespace

Json cloneJsonValue(const Json& value) {
    return value;
}

Json cloneJsonMap(const Json& value) {
    if (value.is_object()) {
        return value;
    }
    return Json::object();
}

Json withValueLeftOut(const Json& map, std::string_view key) {
    Json out = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // The null keeps the key's place, so a later out[key] = x lands where the key was, and the
        // old value is never copied. {"a": 1, "b": 2} without "a" gives {"a": null, "b": 2}; a key
        // the map lacks is not added.
        out[it.key()] = it.key() == key ? Json() : *it;
    }
    return out;
}

Json jsonFromString(const QString& text) {
    // toStdString gives UTF-8, the encoding Json keeps its texts in.
    return Json(text.toStdString());
}

void jsonWriteOver(Json& out, const Json& keys) {
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        // Nested objects are replaced whole, not merged, and a null in keys overwrites too.
        out[it.key()] = it.value();
    }
}

Json jsonStringList(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(jsonFromString(text));
    }
    return list;
}

QString jsonString(const Json& value) {
    // Taken first, so that null reads as no text and not as the word the writer would give for it.
    if (value.is_null()) {
        return QString();
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    // Numbers, lists and objects: the shared writer gives "3.0" for integral reals.
    return QString::fromStdString(jsonDump(value));
}

qint64 jsonInt(const Json& value) {
    return jsonIntOrNull(value).value_or(0);
}

std::optional<qint64> jsonIntOrNull(const Json& value) {
    if (value.is_number()) {
        return numberToInteger(value);
    }
    if (value.is_string()) {
        return parseIntegerText(jsonString(value));
    }
    // Booleans, lists and objects end here, whereas jsonRoundedIntOrNull hands their text form to
    // the parser.
    return std::nullopt;
}

bool jsonBool(const Json& value) {
    // No false words are needed: an unknown word gives nullopt, which becomes false just as "no"
    // does.
    return jsonBoolFromWords(value,
                             {QLatin1String("true"), QLatin1String("1"), QLatin1String("yes")}, {})
        .value_or(false);
}

std::optional<bool> jsonBoolFromWords(const Json& value,
                                      std::initializer_list<QLatin1String> trueWords,
                                      std::initializer_list<QLatin1String> falseWords) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0;
    }
    if (value.is_null()) {
        return std::nullopt;
    }
    const QString word = jsToLowerCase(jsTrim(jsonString(value)));
    for (const QLatin1String candidate : trueWords) {
        if (word == candidate) {
            return true;
        }
    }
    for (const QLatin1String candidate : falseWords) {
        if (word == candidate) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<qint64> jsonRoundedIntOrNull(const Json& value) {
    if (value.is_number_unsigned()) {
        // Past the signed range a plain conversion would wrap to a negative number.
        const auto unsignedValue = value.get<std::uint64_t>();
        return unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : static_cast<qint64>(unsignedValue);
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // Giving nullopt lets the caller's own fallback apply, where jsonInt would give 0. The
        // clamp below stays inside the range of qint64, about 9.22e18, which keeps the cast
        // defined.
        if (!std::isfinite(real)) {
            return std::nullopt;
        }
        // std::round takes halves away from zero.
        return static_cast<qint64>(std::clamp(std::round(real), -1e18, 1e18));
    }
    if (value.is_null()) {
        return std::nullopt;
    }
    return parseIntegerText(jsonString(value));
}

qint64 jsonTimestamp(const Json& value) {
    if (value.is_number()) {
        return numberToInteger(value).value_or(0);
    }
    if (value.is_null()) {
        return 0;
    }
    return parseIntegerText(jsonString(value)).value_or(0);
}

const Json& jsonNull() {
    // The static lives on after the call, so readers can return a reference to it where a local
    // null would dangle.
    static const Json null;
    return null;
}

// The pointer leads into object itself: it holds only while object lives and no keys are added or
// removed. A key that holds null is found and gives a pointer to that null.
const Json* jsonFind(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& jsonValueAt(const Json& object, std::string_view key) {
    const Json* value = jsonFind(object, key);
    return value == nullptr ? jsonNull() : *value;
}

bool jsonHasKey(const Json& object, std::string_view key) {
    // A key holding null counts as present here, while jsonFirstPresent passes over it.
    return jsonFind(object, key) != nullptr;
}

const Json* jsonFirstPresent(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const Json* value = jsonFind(object, key);
        // Only null is skipped, not an empty text: {"a": null, "b": "", "c": "x"} read with a, b,
        // c gives the empty text of b.
        if (value != nullptr && !value->is_null()) {
            return value;
        }
    }
    return nullptr;
}

const Json& jsonFirstPresentOrNull(const Json& object,
                                   std::initializer_list<std::string_view> keys) {
    const Json* value = jsonFirstPresent(object, keys);
    return value == nullptr ? jsonNull() : *value;
}

QString jsonStringOf(const Json& object, std::initializer_list<std::string_view> keys) {
    const Json* value = jsonFirstPresent(object, keys);
    return value == nullptr ? QString() : jsonString(*value);
}

QString jsonFirstNonBlankText(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const Json* value = jsonFind(object, key);
        if (value == nullptr) {
            continue;
        }
        // Null becomes "" here, so null, empty and blank texts are all passed over: {"a": null,
        // "b": " ", "c": "x"} gives "x".
        const QString text = jsTrim(jsonString(*value));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return QString();
}

std::optional<Json> jsonDecode(const QString& text) {
    Json decoded = jsonParse(text.toStdString());
    // A discarded value marks text that does not parse. The text "null" does parse, so it gives an
    // optional holding null, not nullopt.
    if (decoded.is_discarded()) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<Json> jsonListIfAny(const Json& value) {
    if (value.is_array()) {
        return value;
    }
    if (value.is_string()) {
        const QString text = jsTrim(jsonString(value));
        if (!text.isEmpty()) {
            auto decoded = jsonDecode(text);
            // Texts such as "{}" or "5" decode but hold no list, so they count as nothing.
            if (decoded && decoded->is_array()) {
                return std::move(*decoded);
            }
        }
    }
    return std::nullopt;
}

// The result points into value or into decoded, so both must outlive its use. When value is a
// list, decoded is left as it was and may still hold an earlier result.
const Json* jsonListRefIfAny(const Json& value, std::optional<Json>& decoded) {
    if (value.is_array()) {
        return &value;
    }
    decoded = jsonListIfAny(value);
    return decoded ? &*decoded : nullptr;
}

Json jsonList(const Json& value) {
    auto list = jsonListIfAny(value);
    return list ? std::move(*list) : Json::array();
}

// Maps with the same keys and equal values in any order; lists item by item; anything else by
// value.
bool jsonContentEqual(const Json& a, const Json& b) {
    if (a.is_object() && b.is_object()) {
        // Keys are unique, so with equal sizes it is enough to find each key of a in b; no pass
        // from b to a is needed.
        if (a.size() != b.size()) {
            return false;
        }
        for (const auto& [key, value] : a.items()) {
            const Json* other = jsonFind(b, key);
            if (other == nullptr || !jsonContentEqual(value, *other)) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) {
            return false;
        }
        // Order counts in lists, at every depth: [1, 2] differs from [2, 1], while {"x": 1, "y":
        // 2} equals {"y": 2, "x": 1}.
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!jsonContentEqual(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    // Two values of different kinds, such as a list and an object, also arrive here.
    return jsonScalarsEqual(a, b);
}

}  // namespace corvanta
