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

}  // namespace corvanta
