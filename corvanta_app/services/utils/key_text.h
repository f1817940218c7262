#pragma once

#include <QString>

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

// A KeyText that carries its hash: a set of them compares the stored hashes before it reads a
// text, so that a probe past other keys costs no trip to their strings elsewhere in memory
// (the statistics rebuild's sets of half a million keys waited on those loads).
struct HashedKeyText {
    std::string_view text;
    std::size_t hash;

    explicit HashedKeyText(std::string_view text)
        : text(text), hash(std::hash<std::string_view>()(text)) {}
    // The same text elsewhere, hashed already.
    HashedKeyText(std::string_view text, std::size_t hash) : text(text), hash(hash) {}
    bool operator==(const HashedKeyText& other) const {
        return hash == other.hash && text == other.text;
    }
};

inline std::size_t qHash(const HashedKeyText& key, std::size_t seed) {
    return key.hash ^ seed;
}

// A QString as a key, hashed the same way, for sets of hundreds of thousands of words.
struct QStringKey {
    QString text;
    bool operator==(const QStringKey&) const = default;
};

inline std::size_t qHash(const QStringKey& key, std::size_t seed) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(key.text.utf16()),
                                    static_cast<std::size_t>(key.text.size()));
    return std::hash<std::u16string_view>()(units) ^ seed;
}

}  // namespace corvanta
