#pragma once

#include <QString>
#include <QUrl>

namespace corvanta {

// Where a navigation of the document view comes from.
enum class LegalDocumentNavigationKind { mainFrame, subFrame, newWindow };

enum class LegalDocumentNavigationAction {
    // Load it in the view (for a new window: in place of the current page).
    load,
    // Keep the view where it is and hand the address to the system browser.
    openExternally,
    // Neither.
    ignore,
};

// True when the address has the origin's scheme, host and port (default ports filled in).
bool isWithinOrigin(const QUrl& address, const QString& origin);

// The view stays on the web app: its own pages load, another http or https page the learner
// follows opens in the browser, a frame from elsewhere is dropped, and every other scheme is
// ignored.
LegalDocumentNavigationAction legalDocumentNavigationFor(const QUrl& address, const QString& origin,
                                                         LegalDocumentNavigationKind kind);

}  // namespace corvanta
