#pragma once

#include <QString>

#include "models/json_value_utils.h"
#include "services/utils/json.h"

namespace corvanta::account_json {

// The text form the stored account records were written with: null is empty, a real keeps a
// fractional digit ("3.0"), a boolean is its word.
inline QString readText(const Json& object, const char* key) {
    return jsonString(jsonValueAt(object, key));
}

// Only a real boolean counts: a cached or forged text "true" must not grant anything.
inline bool readStrictBool(const Json& object, const char* key) {
    const Json& value = jsonValueAt(object, key);
    return value.is_boolean() && value.get<bool>();
}

}  // namespace corvanta::account_json
