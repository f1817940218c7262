#pragma once

#include <QUrl>

namespace corvanta {

// A valid http or https address that names a host: the only kind of outside address the
// application loads pictures or pages from, or hands to the system browser.
bool isWebAddress(const QUrl& address);

}  // namespace corvanta
