#pragma once

#include "services/utils/json.h"

#include <string>
#include <vector>

namespace corvanta {

// A member of an object set to `value`, or erased when it is null; each key at most once.
struct JsonMemberChange {
    std::string key;
    const Json* value = nullptr;
};

// The text jsonDump gives for `object` with the changes made (a key it has keeps its place, a
// new one goes last), without copying it: a whole account's data is written this way.
std::string jsonDumpChanged(const Json& object, const std::vector<JsonMemberChange>& changes);

}  // namespace corvanta
