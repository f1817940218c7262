#include "url_launcher_plugin.h"

#include "desktop_url_launcher.h"
#include "engine.h"

#include <QQmlEngine>

namespace corvanta {

UrlLauncherPluginService::UrlLauncherPluginService(std::shared_ptr<UrlLauncher> launcher,
                                                   QObject* parent)
    : QObject(parent), m_launcher(std::move(launcher)) {}

bool UrlLauncherPluginService::launch(const QUrl& url, int mode) {
    if (!m_launcher) {
        return false;
    }
    const UrlLaunchMode launchMode = mode == static_cast<int>(UrlLaunchMode::externalApplication)
                                         ? UrlLaunchMode::externalApplication
                                         : UrlLaunchMode::platformDefault;
    return m_launcher->launch(url, launchMode);
}

void registerUrlLauncherPlugin(velo::PluginRegistrar* registrar) {
    QQmlEngine* qmlEngine = registrar != nullptr ? registrar->qmlEngine() : nullptr;
    if (qmlEngine == nullptr) {
        return;
    }
    // A child of the QML engine, so that the module finds it from any of its items and it goes
    // with the engine.
    auto* service = new UrlLauncherPluginService(std::make_shared<DesktopUrlLauncher>(), qmlEngine);
    service->setObjectName(QLatin1String(kUrlLauncherPluginName));
    registrar->engine()->publishService(QLatin1String(kUrlLauncherPluginName), service);
}

}  // namespace corvanta
