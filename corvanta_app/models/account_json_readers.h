#pragma once

#include "services/utils/json.h"

#include <QString>

namespace corvanta::account_json {

// The text form the stored account records were written with: null is empty, a real keeps a
// fractional digit ("3.0"), a boolean is its word.
inline QString textForm(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    return QString::fromStdString(jsonDump(value));
}

inline const Json& member(const Json& object, const char* key) {
    static const Json null;
    if (!object.is_object()) {
        return null;
    }
    const auto found = object.find(key);
    return found == object.end() ? null : *found;
}

inline QString readText(const Json& object, const char* key) {
    return textForm(member(object, key));
}

// Only a real boolean counts: a cached or forged text "true" must not grant anything.
inline bool readStrictBool(const Json& object, const char* key) {
    const Json& value = member(object, key);
    return value.is_boolean() && value.get<bool>();
}

}  // namespace corvanta::account_json
