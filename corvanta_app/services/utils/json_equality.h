#pragma once

#include "services/utils/json.h"

namespace corvanta {

// Whether two integers (signed or unsigned kind) have the same value. Json's own == casts the
// unsigned one to signed, which makes 2^64-1 equal to -1.
bool jsonIntegersEqual(const Json& a, const Json& b);

// Json's == for two values that are not both containers, with integers compared by value
// across both kinds; the rest as Json has it (1 == 1.0, a NaN is unequal to itself).
bool jsonScalarsEqual(const Json& a, const Json& b);

}  // namespace corvanta
