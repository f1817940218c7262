#include "font_config_preload.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace corvanta::host {

namespace {

// Joined at exit: a start that ends early must not leave it running.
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

}  // namespace

void startFontConfigPreload() {
    PreloadThread& preload = preloadThread();
    if (!preload.thread.joinable()) {
        // FcInit installs the process's current configuration; Qt's font database takes it.
        preload.thread = std::thread([] { FcInit(); });
    }
}

}  // namespace corvanta::host
