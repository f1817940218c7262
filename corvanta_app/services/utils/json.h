#pragma once

#include "indexed_ordered_map.h"

#include <string>

namespace corvanta {

// Objects keep their insertion order, and integers stay apart from reals: stored files are
// compared and hashed as text, so both matter. Keys are found through an index past a few, so
// big objects read in linear time.
using Json = OrderedJson;

// The one writer of JSON text: compact, keys in insertion order, non-ASCII raw, an integral real
// as "3.0", and invalid UTF-8 replaced rather than thrown on.
std::string jsonDump(const Json& value);

}  // namespace corvanta
