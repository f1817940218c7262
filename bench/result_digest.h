#pragma once

// A bench's results as one SHA-256, printed after its figures when it runs with "--digest", so
// that a change to what a figure costs can show that it changed no result.
#include <QByteArray>
#include <QCryptographicHash>

#include <cstdio>
#include <cstring>
#include <functional>

namespace corvanta::bench {

// Removes `flag` from the arguments; true when it was there.
inline bool takeFlag(int& argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) {
            for (int j = i; j + 1 < argc; ++j) {
                argv[j] = argv[j + 1];
            }
            --argc;
            return true;
        }
    }
    return false;
}

inline void printDigest(const std::function<void(QCryptographicHash&)>& addResults) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addResults(hash);
    std::printf("digest of the results: %s\n", hash.result().toHex().constData());
}

}  // namespace corvanta::bench
