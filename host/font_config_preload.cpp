#include "font_config_preload.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace corvanta::host {

namespace {

// Joined at exit too: a start that ends early must not leave it running.
struct PreloadThread {
    ~PreloadThread() { join(); }
    void join() {
        if (thread.joinable()) {
            thread.join();
        }
    }
    std::thread thread;
};

PreloadThread& preloadThread() {
    static PreloadThread preload;
    return preload;
}

bool hasCacheDirectory(FcConfig* config) {
    FcStrList* directories = FcConfigGetCacheDirs(config);
    if (directories == nullptr) {
        return false;
    }
    const bool any = FcStrListNext(directories) != nullptr;
    FcStrListDone(directories);
    return any;
}

// FcInit also parses every template of fontconfig's conf.avail folder (about forty files, for the
// descriptions fc-conflist lists; no match reads them), about 40 % of its work here. This makes
// the configuration it would install, from the same files and with the same fonts, without that
// parse, and makes it current, where Qt's FcInit finds it. Whatever fails leaves FcInit to do
// its own, as before.
void installFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) {
        return;
    }
    // FcInit adds a cache folder of its own to a configuration that names none: leave that to it.
    if (FcConfigParseAndLoad(config, nullptr, FcTrue) && hasCacheDirectory(config) &&
        FcConfigBuildFonts(config)) {
        FcConfigSetCurrent(config);  // takes a reference of its own
    }
    FcConfigDestroy(config);
}

}  // namespace

void startFontConfigPreload() {
    PreloadThread& preload = preloadThread();
    if (!preload.thread.joinable()) {
        // Qt fills its database under the lock that every font resolution takes, so the first
        // font waits for it. With fontconfig's set-up alone on this thread, a first font resolved
        // before it ended (a loaded machine) ran a second, whole FcInit of its own.
        preload.thread = std::thread([] {
            installFontConfiguration();
            (void)QFontDatabase::families();
        });
    }
}

void finishFontConfigPreload() {
    preloadThread().join();
}

}  // namespace corvanta::host
