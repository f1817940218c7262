#pragma once

#include "services/utils/json.h"

#include <string_view>

namespace corvanta {

// Copying, comparing and writing a value recurse once per level of arrays and objects, so every
// reader of outside or stored JSON refuses text nested deeper than this, as it refuses malformed
// text. Nothing the program writes comes near it.
inline constexpr int kJsonMaxDepth = 512;

// Whether text opens more than limit arrays and objects inside one another (outside strings).
// Exact for valid JSON; linear and without recursion for any text.
bool jsonNestingExceeds(std::string_view text, int limit = kJsonMaxDepth);

// The one reader of JSON text: the same value as Json::parse(text, nullptr, false) gives, key
// order and repeated keys included (the last value wins, at the first key's place), and a
// discarded value on malformed text or text nested deeper than kJsonMaxDepth. A leading UTF-8
// byte-order mark is skipped, as the library does. "-0" reads as an unsigned zero rather than a
// signed one: the same value and the same text.
Json jsonParse(std::string_view text);

}  // namespace corvanta
