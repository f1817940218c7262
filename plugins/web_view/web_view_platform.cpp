#include "web_view_platform.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace corvanta {

namespace {

std::shared_ptr<WebViewPlatform>& installed() {
    static std::shared_ptr<WebViewPlatform> platform;
    return platform;
}

}  // namespace

void prepareWebViewBeforeApplication() {
    // What QtWebEngineQuick::initialize() does before the application object: the application
    // object then makes the global share context the web engine looks for when it loads.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void installWebViewPlatform(std::shared_ptr<WebViewPlatform> platform) {
    installed() = std::move(platform);
}

bool isWebViewAvailable(QQmlEngine* engine) {
    if (const std::shared_ptr<WebViewPlatform> platform = installed()) {
        return platform->isAvailable();
    }
    if (engine == nullptr) {
        return false;
    }
    // The host's copy of the plug-in is another class to this library: read it by property.
    const QObject* service =
        engine->findChild<QObject*>(QLatin1String(kWebViewPluginName), Qt::FindDirectChildrenOnly);
    return service != nullptr && service->property("available").toBool();
}

}  // namespace corvanta
