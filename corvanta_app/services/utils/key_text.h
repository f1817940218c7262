#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace corvanta {

// UTF-8 text as a key of a QHash or QSet, hashed by the standard library: Qt's own hash of
// bytes was most of the statistics rebuild and a third of reading a long list's words.
struct KeyText {
    std::string_view text;
    bool operator==(const KeyText&) const = default;
};

inline std::size_t qHash(KeyText key, std::size_t seed) {
    return std::hash<std::string_view>()(key.text) ^ seed;
}

}  // namespace corvanta
