#pragma once

#include <initializer_list>

#include "services/utils/json.h"

namespace corvanta {

// The member of a map, or nullptr for a missing key or a value that is no map.
inline const Json* learningPlanMember(const Json* map, const char* key) {
    if (!map || !map->is_object()) {
        return nullptr;
    }
    const auto it = map->find(key);
    return it == map->end() ? nullptr : &*it;
}

// The first of `keys` present in the map.
inline const Json* learningPlanFirstPresent(const Json* map,
                                            std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (const Json* value = learningPlanMember(map, key)) {
            return value;
        }
    }
    return nullptr;
}

}  // namespace corvanta
