#pragma once

#include "services/utils/json.h"

#include <string_view>

namespace corvanta {

// The one reader of JSON text: the same value as Json::parse(text, nullptr, false) gives, key
// order and repeated keys included (the last value wins, at the first key's place), and a
// discarded value on malformed text. A leading UTF-8 byte-order mark is skipped, as the library
// does. "-0" reads as an unsigned zero rather than a signed one: the same value and the same text.
Json jsonParse(std::string_view text);

}  // namespace corvanta
