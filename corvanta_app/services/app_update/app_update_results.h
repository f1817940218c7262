#pragma once

#include "app_version.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvanta {

// The outcome of one update check, for the platform this build asks for.
struct AppUpdateCheckResult {
    AppVersion currentVersion;
    AppVersion latestVersion;
    QString platform;
    QString releaseNotes;
    std::optional<QString> publishedAt;
    std::optional<QUrl> downloadUrl;
    QList<QUrl> downloadUrls;
    std::optional<QUrl> storeUrl;
    std::optional<QString> minSupportedVersion;
    bool forceUpdate = false;

    bool hasUpdate() const;
    // A minimum above the running version is mandatory even without a newer release.
    bool isMandatory() const;
    QList<QUrl> allDownloadUrls() const;
};

// The downloads of one platform, for the client download content.
struct AppDownloadRelease {
    QString platform;
    std::optional<QUrl> downloadUrl;
    QList<QUrl> downloadUrls;
    std::optional<QUrl> storeUrl;

    QList<QUrl> allDownloadUrls() const;
    bool hasDownloadTarget() const;
    // iOS: only an App Store link; elsewhere the first download, else the store.
    std::optional<QUrl> preferredUrl() const;
};

// Whether a host is one of the App Store's web hosts (a setting).
bool isAppStoreHost(const QString& host);

enum class UpdateLaunchResult { openedDownload, noDownloadUrl, failed };

}  // namespace corvanta
