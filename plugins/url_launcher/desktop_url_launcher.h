#pragma once

#include "url_launcher.h"

namespace corvanta {

// QDesktopServices; only http and https addresses are handed on, so an address from a page or
// the backend never starts a local program through its scheme.
class DesktopUrlLauncher : public UrlLauncher {
public:
    bool launch(const QUrl& url, UrlLaunchMode mode) override;

    static bool isLaunchable(const QUrl& url);
};

}  // namespace corvanta
