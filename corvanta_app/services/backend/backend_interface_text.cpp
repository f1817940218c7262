/*
 * Holds one process-wide lookup function, constructed empty on first use, which setResolver
 * replaces and tr calls; installing an empty one restores the key fallback.
 */
#include "services/backend/backend_interface_text.h"

namespace corvanta {

namespace {

BackendInterfaceText::Resolver& currentResolver() {
    static BackendInterfaceText::Resolver resolver;
    return resolver;
}

}  // namespace

QString BackendInterfaceText::tr(const QString& key) {
    const Resolver& resolver = currentResolver();
    return resolver ? resolver(key) : key;
}

void BackendInterfaceText::setResolver(Resolver resolver) {
    currentResolver() = std::move(resolver);
}

}  // namespace corvanta
