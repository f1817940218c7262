#pragma once

// The ways a stored file or value is found damaged, for the table-driven tests of each kind of
// stored data: each takes the intact bytes and gives the damaged ones.

#include <QByteArray>
#include <QRandomGenerator>

#include <ostream>

namespace corvanta::testing {

struct StoredDamage {
    const char* name;
    QByteArray (*apply)(const QByteArray& intact);
};

inline void PrintTo(const StoredDamage& damage, std::ostream* out) {
    *out << damage.name;
}

// An object of 200 000 keys: readers that walk the keys before each one take minutes.
inline QByteArray manyKeysObject() {
    QByteArray text = "{";
    for (int i = 0; i < 200000; ++i) {
        text += "\"k" + QByteArray::number(i) + "\":0,";
    }
    text.back() = '}';
    return text;
}

inline const StoredDamage kStoredDamages[] = {
    {"Truncated", [](const QByteArray& intact) { return intact.left(intact.size() / 2); }},
    {"Empty", [](const QByteArray&) { return QByteArray(); }},
    {"RandomBytes",
     [](const QByteArray& intact) {
         QByteArray bytes(std::max<qsizetype>(intact.size(), 64), '\0');
         QRandomGenerator generator(7);
         for (char& byte : bytes) {
             byte = static_cast<char>(generator.bounded(256));
         }
         return bytes;
     }},
    {"InvalidUtf8",
     [](const QByteArray& intact) {
         QByteArray bytes = intact;
         bytes[bytes.size() / 3] = '\xFF';
         return bytes;
     }},
    {"NestedTooDeep",
     [](const QByteArray&) { return QByteArray(200000, '[') + QByteArray(200000, ']'); }},
    // Valid JSON where the reader takes another: a list for an object, an object for a list.
    {"WrongShape",
     [](const QByteArray& intact) {
         return intact.trimmed().startsWith('[') ? QByteArray(R"({"0":"x"})")
                                                 : QByteArray(R"(["x",1])");
     }},
    {"ManyKeys", [](const QByteArray&) { return manyKeysObject(); }},
};

}  // namespace corvanta::testing
