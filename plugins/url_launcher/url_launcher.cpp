/*
 * Chooses who opens an address. An installed launcher decides alone, and its refusal is final;
 * only without one is the call sent by name to a service among the QML engine's direct children.
 */
#include "url_launcher.h"

#include <QMetaObject>
#include <QQmlEngine>

namespace corvanta {

namespace {

std::shared_ptr<UrlLauncher>& installed() {
    static std::shared_ptr<UrlLauncher> launcher;
    return launcher;
}

}  // namespace

void installUrlLauncher(std::shared_ptr<UrlLauncher> launcher) {
    installed() = std::move(launcher);
}

std::shared_ptr<UrlLauncher> installedUrlLauncher() {
    return installed();
}

bool launchUrl(const QUrl& url, UrlLaunchMode mode, QQmlEngine* engine) {
    // This copy keeps the launcher alive during the call, even if another is installed meanwhile.
    if (const std::shared_ptr<UrlLauncher> launcher = installed()) {
        return launcher->launch(url, mode);
    }
    if (engine == nullptr) {
        return false;
    }
    QObject* service = engine->findChild<QObject*>(QLatin1String(kUrlLauncherPluginName),
                                                   Qt::FindDirectChildrenOnly);
    if (service == nullptr) {
        return false;
    }
    bool launched = false;
    // The call is matched by name and argument types, so the mode travels as an int. A direct call
    // is needed for the return value to be ready here.
    const bool called = QMetaObject::invokeMethod(service, "launch", Qt::DirectConnection,
                                                  Q_RETURN_ARG(bool, launched), Q_ARG(QUrl, url),
                                                  Q_ARG(int, static_cast<int>(mode)));
    return called && launched;
}

}  // namespace corvanta
