/*
 * Decides what becomes of an address the document view is asked to go to. The scheme is checked
 * first, then the origin; the kind of navigation counts only for a web address outside the origin.
 */
#include "legal_document_navigation.h"

#include "services/utils/web_address.h"

namespace corvanta {

namespace {

// The argument of QUrl::port is returned only when the address names no port, so https without a
// port equals https with port 443.
int effectivePort(const QUrl& address) {
    return address.port(address.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

}  // namespace

bool isWithinOrigin(const QUrl& address, const QString& origin) {
    const QUrl originUrl(origin);
    if (!isWebAddress(address) || !isWebAddress(originUrl)) {
        return false;
    }
    return address.scheme().compare(originUrl.scheme(), Qt::CaseInsensitive) == 0 &&
           address.host().compare(originUrl.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(address) == effectivePort(originUrl);
}

LegalDocumentNavigationAction legalDocumentNavigationFor(const QUrl& address, const QString& origin,
                                                         LegalDocumentNavigationKind kind) {
    using Action = LegalDocumentNavigationAction;
    if (!isWebAddress(address)) {
        return Action::ignore;
    }
    if (isWithinOrigin(address, origin)) {
        return Action::load;
    }
    return kind == LegalDocumentNavigationKind::subFrame ? Action::ignore : Action::openExternally;
}

}  // namespace corvanta
