/*
 * Decides from a check's data whether a release is newer or mandatory, and which link a platform's
 * download should use. Check results and download releases share one link rule: a filled list
 * wins, and the single URL is used only when the list is empty.
 */
#include "app_update_results.h"

#include "services/backend/app_config.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

QList<QUrl> allUrls(const QList<QUrl>& urls, const std::optional<QUrl>& first) {
    if (!urls.isEmpty()) {
        return urls;
    }
    if (first) {
        return {*first};
    }
    return {};
}

}  // namespace

bool AppUpdateCheckResult::hasUpdate() const {
    return latestVersion.compareTo(currentVersion) > 0;
}

bool AppUpdateCheckResult::isMandatory() const {
    if (forceUpdate) {
        return hasUpdate();
    }
    // The minimum is compared with an empty build number, so 2.0 build 5 meets a minimum of "2.0"
    // and 1.9 does not.
    if (minSupportedVersion && !jsIsBlank(*minSupportedVersion)) {
        return currentVersion.compareTo(AppVersion(*minSupportedVersion, QString())) < 0;
    }
    return false;
}

QList<QUrl> AppUpdateCheckResult::allDownloadUrls() const {
    return allUrls(downloadUrls, downloadUrl);
}

QList<QUrl> AppDownloadRelease::allDownloadUrls() const {
    return allUrls(downloadUrls, downloadUrl);
}

bool AppDownloadRelease::hasDownloadTarget() const {
    return !allDownloadUrls().isEmpty() || storeUrl.has_value();
}

std::optional<QUrl> AppDownloadRelease::preferredUrl() const {
    // On iOS a store link to another host yields nothing, even if download URLs exist.
    if (platform == QLatin1String("ios")) {
        if (storeUrl && isAppStoreHost(storeUrl->host())) {
            return storeUrl;
        }
        return std::nullopt;
    }
    const QList<QUrl> urls = allDownloadUrls();
    if (!urls.isEmpty()) {
        return urls.first();
    }
    return storeUrl;
}

bool isAppStoreHost(const QString& host) {
    return AppConfig::current().appStoreWebHosts.contains(jsToLowerCase(host));
}

}  // namespace corvanta
