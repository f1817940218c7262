/*
 * Builds the settings in layers: built-in defaults, then the config file, then the environment,
 * each overriding the one before. Addresses that follow the backend are emptied before the layers
 * are applied and filled in from the final backend URL afterwards, so the order of the steps in
 * load matters. The result is kept for the life of the process. The CA certificates are read apart
 * from this, on demand, through a cache guarded by a mutex.
 */
#include "services/backend/app_config.h"

#include "services/storage/app_directories.h"
#include "services/utils/json_parse.h"
#include "services/utils/web_address.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QUrl>
#include <QtGlobal>

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcAppConfig, "corvanta.config")

constexpr int kAesKeyLength = 24;

// Shared by the config file and the environment. A key of the wrong length changes nothing, so the
// key from the earlier layer stays in use.
void applyKey(AppConfig& config, const QByteArray& key, const char* source) {
    if (key.size() != kAesKeyLength) {
        // Only the length is reported: the key itself never reaches a log.
        qCWarning(lcAppConfig) << "backend key from" << source << "ignored: length" << key.size()
                               << "is not" << kAesKeyLength;
        return;
    }
    config.backendKey = key;
}

void applyConfigFile(AppConfig& config, const QString& path) {
    QFile file(path);
    // The file is optional, so a missing or unopenable one is passed over without a warning.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        return;
    }
    const Json root = jsonParse(file.readAll().toStdString());
    if (!root.is_object()) {
        qCWarning(lcAppConfig) << "config file is not a JSON object:" << path;
        return;
    }
    // Gives an empty string for a missing key and for a value that is not a string. The callers
    // below take empty as not set, so the file can replace a default but cannot blank it.
    auto text = [&](const char* key) -> QString {
        auto it = root.find(key);
        if (it == root.end() || !it->is_string()) {
            return {};
        }
        return QString::fromStdString(it->get<std::string>());
    };
    if (const QString url = text("backend_base_url"); !url.isEmpty()) {
        config.backendBaseUrl = url;
    }
    if (const QString key = text("backend_key"); !key.isEmpty()) {
        // The length is checked on the UTF-8 bytes, so a character outside ASCII counts more than
        // once.
        applyKey(config, key.toUtf8(), "config file");
    }
    if (const QString ca = text("backend_ca_file"); !ca.isEmpty()) {
        config.caCertificateFile = ca;
    }
    if (const QString host = text("file_host_base_url"); !host.isEmpty()) {
        config.fileHostBaseUrl = host;
    }
    if (const QString host = text("audio_file_host_base_url"); !host.isEmpty()) {
        config.audioFileHostBaseUrl = host;
    }
    if (const QString host = text("fallback_asset_host_base_url"); !host.isEmpty()) {
        config.fallbackAssetHostBaseUrl = host;
    }
    if (const QString region = text("region_lookup_url"); !region.isEmpty()) {
        config.regionLookupUrl = region;
    }
    if (const QString email = text("support_email"); !email.isEmpty()) {
        config.supportEmail = email;
    }
    if (const QString domain = text("guest_email_domain"); !domain.isEmpty()) {
        config.guestEmailDomain = domain;
    }
    if (const QString origin = text("web_app_origin"); !origin.isEmpty()) {
        config.webAppOrigin = origin;
    }
    if (const QString speech = text("speech_api_base_url"); !speech.isEmpty()) {
        config.speechApiBaseUrl = speech;
    }
    if (const QString dictionary = text("dictionary_api_base_url"); !dictionary.isEmpty()) {
        config.dictionaryApiBaseUrl = dictionary;
    }
    if (const QString translation = text("translation_api_base_url"); !translation.isEmpty()) {
        config.translationApiBaseUrl = translation;
    }
    if (const QString proxy = text("local_api_proxy_base_url"); !proxy.isEmpty()) {
        config.localApiProxyBaseUrl = proxy;
    }
    if (const QString manifest = text("update_manifest_url"); !manifest.isEmpty()) {
        config.updateManifestUrl = manifest;
    }
    if (const QString origin = text("product_website_origin"); !origin.isEmpty()) {
        config.productWebsiteOrigin = origin;
    }
}

// Keeps scheme, host and port and replaces the path: a base ending in ":8443/api" gives
// ":8443/api/v1/app-versions/manifest", not a path below "/api".
QString standInManifestUrl(const QString& backendBaseUrl) {
    const QUrl base(backendBaseUrl);
    return base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() +
           QStringLiteral("/api/v1/app-versions/manifest");
}

// The stand-in answers the region lookup on the backend's own origin.
QString standInRegionLookupUrl(const QString& backendBaseUrl) {
    const QUrl base(backendBaseUrl);
    return base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() +
           QStringLiteral("/__geo/ip");
}

// The origin of an http or https address ("https://host:port"), or empty for anything else.
QString originOf(const QString& address) {
    const QUrl url(address.trimmed());
    if (!isWebAddress(url)) {
        return {};
    }
    // Drops a user name and password as well as the path, so only scheme, host and port remain.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                        QUrl::RemoveUserInfo)
        .toString();
}

}  // namespace

// The backend URL is set first because several fields below are derived from it. The website
// origin in turn copies the web app origin, so that one must come before it.
AppConfig AppConfig::defaults() {
    AppConfig config;
    config.backendBaseUrl = QStringLiteral("https://127.0.0.1:8443/api");
    config.backendKey = QByteArray(service_secrets::kBackendKey);
    config.fileHostBaseUrl = QStringLiteral("https://127.0.0.1:8443/static");
    config.audioFileHostBaseUrl = QStringLiteral("https://localhost:8443");
    config.fallbackAssetHostBaseUrl = QStringLiteral("https://127.0.0.1:8443");
    config.regionLookupUrl = standInRegionLookupUrl(config.backendBaseUrl);
    config.guestEmailDomain = QStringLiteral("guest.corvanta.app");
    config.supportEmail = QStringLiteral("support@corvanta.app");
    config.webAppOrigin = originOf(config.backendBaseUrl);
    config.speechApiBaseUrl = config.backendBaseUrl;
    config.dictionaryApiBaseUrl = config.backendBaseUrl;
    config.translationApiBaseUrl = config.backendBaseUrl;
    config.updateManifestUrl = standInManifestUrl(config.backendBaseUrl);
    config.productWebsiteOrigin = config.webAppOrigin;
    config.appStoreWebHosts = {QStringLiteral("apps.apple.com"), QStringLiteral("itunes.apple.com")};
    return config;
}

AppConfig AppConfig::load() {
    AppConfig config = defaults();
    // Follows the backend's origin unless the file or the environment names one.
    config.regionLookupUrl.clear();
    // Empty marks these as not set while the layers are applied. With the defaults left in, a
    // changed backend URL would not move them, and they would still point at the default host.
    config.webAppOrigin.clear();
    config.speechApiBaseUrl.clear();
    config.dictionaryApiBaseUrl.clear();
    config.translationApiBaseUrl.clear();
    config.updateManifestUrl.clear();
    config.productWebsiteOrigin.clear();
    applyConfigFile(config,
                    AppDirectories::applicationSupport() + QStringLiteral("/corvanta_config.json"));
    // The backend URL is final after this step; the fallbacks further down read it and must stay
    // below.
    if (const QByteArray url = qgetenv("CORVANTA_BACKEND_BASE_URL"); !url.isEmpty()) {
        config.backendBaseUrl = QString::fromUtf8(url);
    }
    if (const QByteArray key = qgetenv("CORVANTA_BACKEND_KEY"); !key.isEmpty()) {
        applyKey(config, key, "environment");
    }
    if (const QByteArray ca = qgetenv("CORVANTA_BACKEND_CA_FILE"); !ca.isEmpty()) {
        config.caCertificateFile = QString::fromUtf8(ca);
    }
    if (const QByteArray host = qgetenv("CORVANTA_FILE_HOST_BASE_URL"); !host.isEmpty()) {
        config.fileHostBaseUrl = QString::fromUtf8(host);
    }
    if (const QByteArray host = qgetenv("CORVANTA_AUDIO_FILE_HOST_BASE_URL"); !host.isEmpty()) {
        config.audioFileHostBaseUrl = QString::fromUtf8(host);
    }
    if (const QByteArray host = qgetenv("CORVANTA_FALLBACK_ASSET_HOST_BASE_URL"); !host.isEmpty()) {
        config.fallbackAssetHostBaseUrl = QString::fromUtf8(host);
    }
    if (const QByteArray region = qgetenv("CORVANTA_REGION_LOOKUP_URL"); !region.isEmpty()) {
        config.regionLookupUrl = QString::fromUtf8(region);
    }
    // Filled in only now, when neither the file nor the environment named a lookup address.
    if (config.regionLookupUrl.isEmpty()) {
        config.regionLookupUrl = standInRegionLookupUrl(config.backendBaseUrl);
    }
    if (const QByteArray origin = qgetenv("CORVANTA_WEB_APP_ORIGIN"); !origin.isEmpty()) {
        config.webAppOrigin = QString::fromUtf8(origin);
    }
    // An unset origin skips this check, so the warning is logged only for a value somebody
    // supplied. A refused value becomes empty and then takes the backend's origin in the next
    // step, just like an unset one.
    if (!config.webAppOrigin.isEmpty()) {
        const QString origin = originOf(config.webAppOrigin);
        if (origin.isEmpty()) {
            qCWarning(lcAppConfig) << "web app origin ignored: not an http or https origin";
        }
        config.webAppOrigin = origin;
    }
    if (config.webAppOrigin.isEmpty()) {
        config.webAppOrigin = originOf(config.backendBaseUrl);
    }
    if (const QByteArray speech = qgetenv("CORVANTA_SPEECH_API_BASE_URL"); !speech.isEmpty()) {
        config.speechApiBaseUrl = QString::fromUtf8(speech);
    }
    if (config.speechApiBaseUrl.isEmpty()) {
        config.speechApiBaseUrl = config.backendBaseUrl;
    }
    // Each pair joins a variable name to a pointer to the member it fills, so both services go
    // through the same steps: the environment wins, then the file's value stands, then the backend
    // URL fills an empty field.
    for (const auto& [variable, field] :
         {std::pair{"CORVANTA_DICTIONARY_API_BASE_URL", &AppConfig::dictionaryApiBaseUrl},
          std::pair{"CORVANTA_TRANSLATION_API_BASE_URL", &AppConfig::translationApiBaseUrl}}) {
        if (const QByteArray url = qgetenv(variable); !url.isEmpty()) {
            config.*field = QString::fromUtf8(url);
        }
        if ((config.*field).isEmpty()) {
            config.*field = config.backendBaseUrl;
        }
    }
    if (const QByteArray proxy = qgetenv("CORVANTA_LOCAL_API_PROXY_BASE_URL"); !proxy.isEmpty()) {
        config.localApiProxyBaseUrl = QString::fromUtf8(proxy);
    }
    if (const QByteArray manifest = qgetenv("CORVANTA_UPDATE_MANIFEST_URL"); !manifest.isEmpty()) {
        config.updateManifestUrl = QString::fromUtf8(manifest);
    }
    // The manifest address is built from the backend's origin only when no layer gave one.
    if (config.updateManifestUrl.isEmpty()) {
        config.updateManifestUrl = standInManifestUrl(config.backendBaseUrl);
    }
    if (const QByteArray origin = qgetenv("CORVANTA_PRODUCT_WEBSITE_ORIGIN"); !origin.isEmpty()) {
        config.productWebsiteOrigin = QString::fromUtf8(origin);
    }
    // Reduces the value to its origin; an unset or unusable one comes out empty and takes the web
    // app's origin, which has to be settled by this point.
    config.productWebsiteOrigin = originOf(config.productWebsiteOrigin);
    if (config.productWebsiteOrigin.isEmpty()) {
        config.productWebsiteOrigin = config.webAppOrigin;
    }
    // Set but empty switches the rule off.
    if (qEnvironmentVariableIsSet("CORVANTA_GUEST_EMAIL_DOMAIN")) {
        config.guestEmailDomain = qEnvironmentVariable("CORVANTA_GUEST_EMAIL_DOMAIN");
    }
    return config;
}

const AppConfig& AppConfig::current() {
    // A local static is initialised once, even when several threads arrive together. Later changes
    // to the file or the environment are not seen until the process restarts.
    static const AppConfig config = load();
    return config;
}

QList<QSslCertificate> AppConfig::trustedCaCertificates() const {
    if (caCertificateFile.isEmpty()) {
        return {};
    }
    // Every network client asks, many on the UI thread while a page opens: the file is parsed
    // again only when it changes.
    struct Parsed {
        // Time and size together tell whether the file changed since it was parsed; a difference
        // in either one leads to a new read.
        QDateTime modified;
        qint64 size = -1;
        QList<QSslCertificate> certificates;
    };
    static QMutex mutex;
    static QHash<QString, Parsed> parsed;
    const QFileInfo info(caCertificateFile);
    // Time and size are taken before the file is read. If it is replaced in between, the entry is
    // stored with the old values, fails to match on the next call and is parsed again.
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    {
        // The lock covers the lookup only, so a slow parse does not hold up other threads. Two
        // threads may then parse the same file at once, and the later insert simply replaces the
        // earlier one.
        const QMutexLocker lock(&mutex);
        const auto it = parsed.constFind(caCertificateFile);
        if (it != parsed.constEnd() && it->modified == modified && it->size == size) {
            return it->certificates;
        }
    }
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(caCertificateFile, QSsl::Pem);
    // A failed read is not cached, so the next call tries again and a file that appears later is
    // picked up without a restart.
    if (certificates.isEmpty()) {
        qCWarning(lcAppConfig) << "no CA certificate read from" << caCertificateFile;
        return certificates;
    }
    const QMutexLocker lock(&mutex);
    parsed.insert(caCertificateFile, Parsed{modified, size, certificates});
    return certificates;
}

}  // namespace corvanta
