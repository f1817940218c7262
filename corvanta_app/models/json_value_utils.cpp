#include "models/json_value_utils.h"

#include <cmath>
#include <limits>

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
        return std::numeric_limits<qint64>::max();
    }
    if (rounded <= -9223372036854775808.0) {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(rounded);
}

std::optional<qint64> numberToInteger(const Json& value) {
    if (value.is_number_integer()) {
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

Json jsonFromString(const QString& text) {
    return Json(text.toStdString());
}

QString jsonString(const Json& value) {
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
    return std::nullopt;
}

bool jsonBool(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? value.get<std::uint64_t>() != 0
                                          : value.get<std::int64_t>() != 0;
    }
    if (value.is_number_float()) {
        return value.get<double>() != 0.0;
    }
    if (value.is_string()) {
        const QString word = jsToLowerCase(jsTrim(jsonString(value)));
        return word == QLatin1String("true") || word == QLatin1String("1") ||
               word == QLatin1String("yes");
    }
    return false;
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

const Json* jsonFind(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool jsonHasKey(const Json& object, std::string_view key) {
    return jsonFind(object, key) != nullptr;
}

const Json* jsonFirstPresent(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const Json* value = jsonFind(object, key);
        if (value != nullptr && !value->is_null()) {
            return value;
        }
    }
    return nullptr;
}

QString jsonStringOf(const Json& object, std::initializer_list<std::string_view> keys) {
    const Json* value = jsonFirstPresent(object, keys);
    return value == nullptr ? QString() : jsonString(*value);
}

std::optional<Json> jsonDecode(const QString& text) {
    Json decoded = Json::parse(text.toStdString(), nullptr, false);
    if (decoded.is_discarded()) {
        return std::nullopt;
    }
    return decoded;
}

Json jsonList(const Json& value) {
    if (value.is_array()) {
        return value;
    }
    if (value.is_string()) {
        const QString text = jsTrim(jsonString(value));
        if (!text.isEmpty()) {
            auto decoded = jsonDecode(text);
            if (decoded && decoded->is_array()) {
                return *decoded;
            }
        }
    }
    return Json::array();
}

}  // namespace corvanta
