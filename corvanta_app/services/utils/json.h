#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace corvanta {

// Objects keep their insertion order, and integers stay apart from reals: stored files are
// compared and hashed as text, so both matter.
using Json = nlohmann::ordered_json;

// The one writer of JSON text: compact, keys in insertion order, non-ASCII raw, an integral real
// as "3.0", and invalid UTF-8 replaced rather than thrown on.
std::string jsonDump(const Json& value);

// Whether two integers (signed or unsigned kind) have the same value. Json's own == casts the
// unsigned one to signed, which makes 2^64-1 equal to -1.
bool jsonIntegersEqual(const Json& a, const Json& b);

// Json's == for two values that are not both containers, with integers compared by value
// across both kinds; the rest as Json has it (1 == 1.0, a NaN is unequal to itself).
bool jsonScalarsEqual(const Json& a, const Json& b);

}  // namespace corvanta
