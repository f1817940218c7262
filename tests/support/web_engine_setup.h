#pragma once

#include <QByteArray>

#include <unistd.h>

#include "web_view_platform.h"

namespace corvanta::testing {

// The web engine set up as the host sets it up, before the shared main makes the application
// object: no sandbox as root, no GPU headless. Called from a namespace-scope initialiser.
inline bool prepareWebEngineForTests() {
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    prepareWebViewBeforeApplication();
    return true;
}

}  // namespace corvanta::testing
