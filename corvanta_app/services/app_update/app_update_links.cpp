#include "app_update_links.h"

#include "services/backend/app_config.h"
#include "url_launcher.h"

namespace corvanta {

QUrl officialDownloadPageUrl() {
    return QUrl(AppConfig::current().productWebsiteOrigin + QStringLiteral("/download.html"));
}

void openOfficialDownloadPage() {
    try {
        launchUrl(officialDownloadPageUrl(), UrlLaunchMode::externalApplication);
    } catch (...) {
    }
}

}  // namespace corvanta
