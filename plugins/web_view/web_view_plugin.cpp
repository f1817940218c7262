#include "web_view_plugin.h"

#include "engine.h"
#include "qt_web_engine_view_platform.h"

#include <QQmlEngine>

namespace corvanta {

void registerWebViewPlugin(velo::PluginRegistrar* registrar) {
    QQmlEngine* qmlEngine = registrar != nullptr ? registrar->qmlEngine() : nullptr;
    if (qmlEngine == nullptr) {
        return;
    }
    // A child of the QML engine, so that the module finds it from any of its items and it goes
    // with the engine.
    auto* service = new WebViewPluginService(QtWebEngineViewPlatform().isAvailable(), qmlEngine);
    service->setObjectName(QLatin1String(kWebViewPluginName));
    registrar->engine()->publishService(QLatin1String(kWebViewPluginName), service);
}

}  // namespace corvanta
