#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace corvanta::fuzz {

inline QByteArray inputBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString inputText(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Targets that take two inputs read them from one, cut at the first `separator` (the second is
// empty when there is none): a text seed is "first\0second".
inline std::pair<QByteArray, QByteArray> splitInTwo(const uint8_t* data, size_t size,
                                                    const QByteArray& separator = QByteArray(1, '\0')) {
    const QByteArray bytes = inputBytes(data, size);
    const qsizetype cut = bytes.indexOf(separator);
    if (cut < 0) {
        return {bytes, QByteArray()};
    }
    return {bytes.left(cut), bytes.mid(cut + separator.size())};
}

// Code that waits on coroutines or worker threads needs an application object; one serves the
// whole run.
inline void ensureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "corvanta_fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

// A broken promise of the code under test: reported like a crash, so the input is kept.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz target check failed: %s\n", what);
    std::abort();
}

}  // namespace corvanta::fuzz
