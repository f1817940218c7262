#pragma once

#include <QUrl>

#include <memory>

class QQmlEngine;

namespace corvanta {

enum class UrlLaunchMode {
    // Whatever the platform does with the address.
    platformDefault,
    // The system's default application for the scheme (the browser for http and https).
    externalApplication,
};

// Opens addresses outside the application and reports whether something took them.
class UrlLauncher {
public:
    UrlLauncher() = default;
    virtual ~UrlLauncher() = default;

    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    virtual bool launch(const QUrl& url, UrlLaunchMode mode) = 0;
};

// The registration name the host gives the plug-in, also the published service's name.
inline constexpr char kUrlLauncherPluginName[] = "CorvantaUrlLauncherPlugin";

// A launcher for the whole process that wins over the one the host registered (tests install
// their fake here); null puts the host's back.
void installUrlLauncher(std::shared_ptr<UrlLauncher> launcher);
std::shared_ptr<UrlLauncher> installedUrlLauncher();

// Hands the address to the installed launcher, else to the one the host registered with this
// QML engine. False when neither exists or the launch failed.
bool launchUrl(const QUrl& url, UrlLaunchMode mode, QQmlEngine* engine = nullptr);

}  // namespace corvanta
