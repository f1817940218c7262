#pragma once

#include "url_launcher.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace velo {
class PluginRegistrar;
}

namespace corvanta {

// What the host publishes: a launcher reached by name and meta-call, because the host and the
// module each carry their own copy of this library's classes.
class UrlLauncherPluginService : public QObject {
    Q_OBJECT
public:
    UrlLauncherPluginService(std::shared_ptr<UrlLauncher> launcher, QObject* parent = nullptr);

    // `mode` is a UrlLaunchMode.
    Q_INVOKABLE bool launch(const QUrl& url, int mode);

private:
    std::shared_ptr<UrlLauncher> m_launcher;
};

// The host's registration: the desktop launcher, owned by the engine's QML engine and published
// to the engine under kUrlLauncherPluginName.
void registerUrlLauncherPlugin(velo::PluginRegistrar* registrar);

}  // namespace corvanta
