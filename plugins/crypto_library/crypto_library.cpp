/*
 * Opens libcrypto at run time and fills a table of function pointers, which callers get by
 * reference or, when anything is missing, as an exception.
 */
#include "crypto_library.h"

#include <dlfcn.h>

#include <string>

namespace corvanta {

namespace {

struct Opened {
    CryptoLibrary functions;
    std::string error;  // empty once every function is resolved
};

Opened openCryptoLibrary() {
    Opened opened;
    void* handle = dlopen(CORVANTA_LIBCRYPTO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        opened.error = std::string(CORVANTA_LIBCRYPTO_SONAME " could not be opened: ") +
                       (reason != nullptr ? reason : "");
        return opened;
    }
// Expanded once per listed function, taking the pointer type from the OpenSSL declaration. Only
// the first missing name is kept as the error.
#define CORVANTA_CRYPTO_RESOLVE(name)                                                  \
    opened.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (opened.functions.name == nullptr && opened.error.empty()) {                    \
        opened.error = CORVANTA_LIBCRYPTO_SONAME " has no " #name;                     \
    }
    CORVANTA_CRYPTO_FUNCTIONS(CORVANTA_CRYPTO_RESOLVE)
#undef CORVANTA_CRYPTO_RESOLVE
    return opened;
}

}  // namespace

const CryptoLibrary& cryptoLibrary() {
    // Initialised once, even with concurrent first calls. A failure is kept too: later calls throw
    // the same message without trying again.
    static const Opened opened = openCryptoLibrary();
    if (!opened.error.empty()) {
        throw CryptoLibraryMissing(opened.error);
    }
    return opened.functions;
}

}  // namespace corvanta
