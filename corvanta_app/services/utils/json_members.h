#pragma once

#include "services/utils/json.h"

#include <cstddef>

namespace corvanta {

// Room for `count` members in a map, its values moved rather than copied: the pairs have const
// keys, so the vector's own growth (and `reserve`) copies every value below them.
void reserveJsonMembers(Json::object_t& members, std::size_t count);

}  // namespace corvanta
