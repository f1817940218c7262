#include "desktop_url_launcher.h"

#include <QDesktopServices>

namespace corvanta {

bool DesktopUrlLauncher::isLaunchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool DesktopUrlLauncher::launch(const QUrl& url, UrlLaunchMode mode) {
    Q_UNUSED(mode);
    // On the desktop every launch goes to the scheme's default application.
    if (!isLaunchable(url)) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace corvanta
