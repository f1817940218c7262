#pragma once

#include "app_update_exception.h"
#include "app_update_results.h"
#include "app_version.h"
#include "update_manifest.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class BackendHttpClient;
class NetworkClient;

struct AppUpdateServiceOptions {
    // Taken over by the service; a new wire client when null.
    NetworkClient* network = nullptr;
    // Empty: AppConfig's manifest URL and backend base URL.
    QString manifestUrl;
    QString backendBaseUrl;
    // Empty: this build's platform.
    QString platform;
    std::function<AppPackageInfo()> packageInfo;
    std::function<qint64()> nowMs;
};

// The update client: the running version, the manifest check, the release list and opening a
// release's download in the browser. It keeps no state beyond its own HTTP client; nothing is
// downloaded or run by the application itself.
class AppUpdateService : public QObject {
    Q_OBJECT
public:
    explicit AppUpdateService(QObject* parent = nullptr);
    explicit AppUpdateService(AppUpdateServiceOptions options, QObject* parent = nullptr);
    ~AppUpdateService() override;

    virtual AppVersion loadCurrentVersion();
    virtual QCoro::Task<AppUpdateCheckResult> checkForUpdates(
        std::optional<AppVersion> currentVersion = std::nullopt);
    virtual QCoro::Task<QList<AppDownloadRelease>> loadDownloadReleases();
    // Hands only the first download URL to the URL launcher; never throws.
    virtual UpdateLaunchResult launchUpdate(const AppUpdateCheckResult& result);
    void dispose();

    const QString& platform() const { return m_platform; }
    // The manifest URL with a fresh "_brimwell_check".
    QUrl manifestRequestUrl() const;

    static QList<QUrl> prioritizeDownloadUrls(const QString& platform, QList<QUrl> urls);
    static std::optional<QUrl> parseDownloadUri(const QString& text, const QUrl& base);
    static std::optional<QUrl> parseStoreUri(const QString& text, const QUrl& base);
    static QStringList orderedPlatforms(const QStringList& configured);

private:
    QCoro::Task<UpdateManifest> fetchManifest(QUrl url);
    QList<QUrl> parseDownloadUris(const QStringList& texts, const QUrl& base) const;

    AppUpdateServiceOptions m_options;
    QString m_platform;
    BackendHttpClient* m_client = nullptr;
};

}  // namespace corvanta
