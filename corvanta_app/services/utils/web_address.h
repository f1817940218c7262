#pragma once

#include <QUrl>

namespace corvanta {

// A valid http or https address that names a host: the only kind of outside address the
// application loads pictures or pages from, or hands to the system browser.
bool isWebAddress(const QUrl& address);

// The address as a printed sheet or a page header may show it: a web address of a host others
// can reach. A loopback, private or link-local host (a development server, a test backend) gives
// "", as does anything that is not a web address.
QString shownWebOrigin(const QString& origin);

// A file on another machine: a UNC path ("\\\\server\\share", "//server/share") or a "file:" URI
// that names a host or such a path. Opening one signs the system in to that host (on Windows
// with the learner's credentials), so no source from data may lead there.
bool isRemoteFileReference(const QString& source);

}  // namespace corvanta
