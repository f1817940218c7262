#include "web_engine_bridge.h"

#include <QDebug>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace corvanta {

namespace {

// The folder of the object this code was linked into.
QString folderOfThisCode() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&folderOfThisCode), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

const WebEngineBridge* openBridge() {
    const QString folder = folderOfThisCode();
    if (folder.isEmpty()) {
        return nullptr;
    }
    // Never unloaded: the web engine it links stays loaded too.
    auto* library = new QLibrary(folder + QLatin1Char('/') + QLatin1String(kWebEngineBridgeLibrary));
    auto entry = reinterpret_cast<WebEngineBridgeEntry>(library->resolve(kWebEngineBridgeEntry));
    if (entry == nullptr) {
        qWarning().noquote() << "Corvanta: the web view's engine bridge is missing:"
                             << library->errorString();
        delete library;
        return nullptr;
    }
    return entry();
}

}  // namespace

const WebEngineBridge* webEngineBridge() {
    static const WebEngineBridge* const bridge = openBridge();
    return bridge;
}

}  // namespace corvanta
