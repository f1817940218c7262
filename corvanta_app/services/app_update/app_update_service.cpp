/*
 * Fetches the update manifest over HTTP and turns it into a check result for one platform or a
 * download list for all configured ones. Both requests build a cache-busting URL, pass it through
 * fetchManifest(), and then read fields from the parsed UpdateManifest. The request URL also
 * serves as the base for relative links. Links are filtered and ordered before they are stored,
 * because launchUpdate() opens the first one. Fetch and format failures leave as
 * AppUpdateException with translated text.
 */
#include "app_update_service.h"

#include "l10n/uii18n.h"
#include "services/backend/app_config.h"
#include "services/backend/backend_api_exception.h"
#include "services/backend/backend_http_client.h"
#include "services/network/wire_network_client.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "url_launcher.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QUrlQuery>

namespace corvanta {

namespace {

constexpr char kCacheBustKey[] = "_brimwell_check";
// A manifest is a few kilobytes; anything far larger is not one.
constexpr qsizetype kMaxManifestBytes = 1024 * 1024;

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString connectFailure(const QString& reason) {
    return UiI18n::tr(QStringLiteral("common.unable.connect.versionServiceValue"), {reason});
}

}  // namespace

AppUpdateService::AppUpdateService(QObject* parent)
    : AppUpdateService(AppUpdateServiceOptions(), parent) {}

AppUpdateService::AppUpdateService(AppUpdateServiceOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    const AppConfig& config = AppConfig::current();
    // Options left empty are filled here once, so the other methods can use them without testing
    // for defaults.
    if (m_options.manifestUrl.isEmpty()) {
        m_options.manifestUrl = config.updateManifestUrl;
    }
    if (m_options.backendBaseUrl.isEmpty()) {
        m_options.backendBaseUrl = config.backendBaseUrl;
    }
    // Lower-cased and trimmed because later comparisons use exact lower-case names such as
    // "windows".
    m_platform = jsToLowerCase(jsTrim(m_options.platform));
    if (m_platform.isEmpty()) {
        m_platform = currentUpdatePlatform();
    }
    if (!m_options.packageInfo) {
        m_options.packageInfo = currentAppPackageInfo;
    }
    if (!m_options.nowMs) {
        m_options.nowMs = [] { return clockMSecsSinceEpoch(); };
    }
    NetworkClient* network = m_options.network ? m_options.network : new WireNetworkClient();
    // The pointer now belongs to the client's side; the options keep no second copy of it.
    m_options.network = nullptr;
    m_client = new BackendHttpClient(network, BackendCrypto(), m_options.backendBaseUrl, this);
}

AppUpdateService::~AppUpdateService() = default;

void AppUpdateService::dispose() {
    if (m_client) {
        m_client->dispose();
    }
}

AppVersion AppUpdateService::loadCurrentVersion() {
    return AppVersion::fromPackageInfo(m_options.packageInfo());
}

QUrl AppUpdateService::manifestRequestUrl() const {
    QUrl url(m_options.manifestUrl);
    QUrlQuery query(url);
    // An existing key is dropped first, so the URL carries it once and keeps its other parameters:
    // "?a=1" at clock value 1000 becomes "?a=1&_brimwell_check=1000".
    query.removeAllQueryItems(QString::fromLatin1(kCacheBustKey));
    query.addQueryItem(QString::fromLatin1(kCacheBustKey), QString::number(m_options.nowMs()));
    url.setQuery(query);
    return url;
}

// Checks the URL before any request is sent, then the status, size, encoding and JSON shape in
// that order, so each step can rely on the previous one. Every rejected step throws. The URL is a
// by-value parameter, which keeps it alive in the coroutine frame during the request.
QCoro::Task<UpdateManifest> AppUpdateService::fetchManifest(QUrl url) {
    // The manifest decides what the learner is sent to download: it comes only over TLS from
    // the backend's own host.
    const QUrl backend(m_options.backendBaseUrl);
    // The empty-host test matters on its own: without it, an empty manifest host would match an
    // empty backend host.
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") ||
        url.host().isEmpty() || url.host().compare(backend.host(), Qt::CaseInsensitive) != 0) {
        throw AppUpdateException(connectFailure(QStringLiteral("manifest URL not allowed")));
    }
    QPointer self(this);
    NetworkResponse response;
    try {
        response = co_await m_client->get(url.toString(QUrl::FullyEncoded));
    } catch (const BackendApiException& error) {
        // A backend error shows its own sanitised message, while other exceptions are wrapped in
        // the connection text.
        throw AppUpdateException(UserFacingErrorMessage::sanitize(error.message()));
    } catch (const std::exception& error) {
        throw AppUpdateException(connectFailure(UserFacingErrorMessage::from(error)));
    }
    const int status = response.statusCode();
    if (status < 200 || status > 299) {
        // The status is also passed as a number, so a handler need not read it out of the
        // translated message.
        throw AppUpdateException(
            UiI18n::tr(QStringLiteral("common.version.service.returnsHttpValue"), {status}),
            status);
    }
    const QString invalid = UiI18n::tr(QStringLiteral("data.format.returned.versionServiceInvalid"));
    const QByteArray& bytes = response.bodyBytes();
    // Tested before decoding, so an oversized body is neither converted nor parsed.
    if (bytes.size() > kMaxManifestBytes) {
        throw AppUpdateException(invalid);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Assigning to a QString performs the decoding; hasError() has nothing to report before that.
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        throw AppUpdateException(invalid);
    }
    const Json body = jsonParse(text.toStdString());
    if (body.is_discarded()) {
        throw AppUpdateException(invalid);
    }
    std::optional<Json> root = UpdateManifest::rootOfBody(body);
    if (!root) {
        throw AppUpdateException(UiI18n::tr(QStringLiteral("data.returned.version.serviceObject")));
    }
    co_return UpdateManifest::fromJson(std::move(*root));
}

// Accepts absolute links and links relative to the manifest, and returns nothing for text that is
// blank, malformed, not http or https, or without a host. With a manifest at path
// "/app/latest.json", "files/a.exe" becomes "/app/files/a.exe" on the manifest's host.
std::optional<QUrl> AppUpdateService::parseDownloadUri(const QString& text, const QUrl& base) {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    if (url.scheme().isEmpty()) {
        url = base.resolved(url);
    }
    // Tested after resolving, because a relative link has no scheme or host of its own until then.
    if (!isWebScheme(url) || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> AppUpdateService::parseStoreUri(const QString& text, const QUrl& base) {
    auto url = parseDownloadUri(text, base);
    if (url && isAppStoreHost(url->host())) {
        return url;
    }
    return std::nullopt;
}

QList<QUrl> AppUpdateService::parseDownloadUris(const QStringList& texts, const QUrl& base) const {
    QList<QUrl> urls;
    for (const QString& text : texts) {
        // Duplicates are compared after parsing, so a relative and an absolute spelling of the
        // same link are kept once.
        if (auto url = parseDownloadUri(text, base); url && !urls.contains(*url)) {
            urls.append(*url);
        }
    }
    return urls;
}

// Moves links with the platform's own file type to the front and keeps the order within both
// groups. For "windows", a.zip, b.exe, c.exe becomes b.exe, c.exe, a.zip. Platforms without a
// suffix here keep the manifest's order.
QList<QUrl> AppUpdateService::prioritizeDownloadUrls(const QString& platform, QList<QUrl> urls) {
    if (urls.size() < 2) {
        return urls;
    }
    QString suffix;
    if (platform == QLatin1String("windows")) {
        suffix = QStringLiteral(".exe");
    } else if (platform == QLatin1String("macos")) {
        suffix = QStringLiteral(".dmg");
    } else if (platform == QLatin1String("android")) {
        suffix = QStringLiteral(".zip");
    } else {
        return urls;
    }
    QList<QUrl> first;
    QList<QUrl> rest;
    for (const QUrl& url : urls) {
        (url.path().toLower().endsWith(suffix) ? first : rest).append(url);
    }
    return first + rest;
}

// Known names come first in a fixed order, then the rest as configured: "beos", "ios", "windows"
// gives "windows", "ios", "beos". Names are matched exactly, so they must already be lower case.
QStringList AppUpdateService::orderedPlatforms(const QStringList& configured) {
    QStringList ordered;
    for (const char* known : {"windows", "macos", "linux", "android", "ios", "web"}) {
        if (configured.contains(QLatin1String(known))) {
            ordered.append(QString::fromLatin1(known));
        }
    }
    for (const QString& name : configured) {
        if (!ordered.contains(name)) {
            ordered.append(name);
        }
    }
    return ordered;
}

// Builds the result for this service's platform only. A version given by the caller replaces the
// packaged one; either way it is settled before the request starts. Manifest errors, including a
// missing version, reach the caller as exceptions.
QCoro::Task<AppUpdateCheckResult> AppUpdateService::checkForUpdates(
    std::optional<AppVersion> currentVersion) {
    AppUpdateCheckResult result;
    result.currentVersion = currentVersion ? *currentVersion : loadCurrentVersion();
    const QUrl requestUrl = manifestRequestUrl();
    const UpdateManifest manifest = co_await fetchManifest(requestUrl);
    result.platform = m_platform;
    // The manifest's root describes the Windows release; another platform is offered only what
    // its own entry names, never a Windows installer.
    if (m_platform != QLatin1String("windows") && !manifest.hasPlatformEntry(m_platform)) {
        throw AppUpdateException(
            UiI18n::tr(QStringLiteral("common.release.list.missingVersionFields")));
    }
    // The root's links and force flag are the Windows release's too.
    const bool fallbackToRoot = m_platform == QLatin1String("windows");
    result.latestVersion = manifest.versionFor(m_platform);
    result.downloadUrls = prioritizeDownloadUrls(
        m_platform,
        parseDownloadUris(manifest.downloadUrlsFor(m_platform, fallbackToRoot), requestUrl));
    if (!result.downloadUrls.isEmpty()) {
        result.downloadUrl = result.downloadUrls.first();
    }
    if (const auto store = manifest.storeUrlFor(m_platform, fallbackToRoot)) {
        result.storeUrl = parseDownloadUri(*store, requestUrl);
    }
    result.minSupportedVersion = manifest.minSupportedVersionFor(m_platform);
    result.forceUpdate = manifest.forceUpdateFor(m_platform, fallbackToRoot);
    if (!fallbackToRoot && result.downloadUrls.isEmpty() && !result.storeUrl) {
        // An entry without links of its own names nothing to install: no release is offered.
        result.latestVersion = result.currentVersion;
        // Equal versions make hasUpdate() false, but a remaining minimum could still make
        // isMandatory() true, so it is cleared as well.
        result.minSupportedVersion.reset();
        result.forceUpdate = false;
    }
    result.releaseNotes = manifest.releaseNotesFor(m_platform);
    result.publishedAt = manifest.publishedAtFor(m_platform);
    co_return result;
}

// Lists every configured platform that has something to open. The root's links are used only when
// the manifest names no platform at all, and then they stand for a single "windows" release.
QCoro::Task<QList<AppDownloadRelease>> AppUpdateService::loadDownloadReleases() {
    const QUrl requestUrl = manifestRequestUrl();
    const UpdateManifest manifest = co_await fetchManifest(requestUrl);
    const QStringList configured = manifest.configuredPlatforms();
    const bool fallbackToRoot = configured.isEmpty();
    const QStringList platforms =
        fallbackToRoot ? QStringList{QStringLiteral("windows")} : orderedPlatforms(configured);
    QList<AppDownloadRelease> releases;
    for (const QString& platform : platforms) {
        AppDownloadRelease release;
        release.platform = platform;
        const auto store = manifest.storeUrlFor(platform, fallbackToRoot);
        if (platform == QLatin1String("ios")) {
            if (store) {
                // For iOS the manifest may hand back an ordinary download link here;
                // parseStoreUri() keeps it only if its host is an App Store host.
                release.storeUrl = parseStoreUri(*store, requestUrl);
            }
        } else {
            release.downloadUrls = prioritizeDownloadUrls(
                platform,
                parseDownloadUris(manifest.downloadUrlsFor(platform, fallbackToRoot), requestUrl));
            if (store) {
                release.storeUrl = parseDownloadUri(*store, requestUrl);
            }
        }
        if (!release.downloadUrls.isEmpty()) {
            release.downloadUrl = release.downloadUrls.first();
        }
        // A platform whose links were all missing or rejected is left out of the list.
        if (release.hasDownloadTarget()) {
            releases.append(release);
        }
    }
    co_return releases;
}

// Checks again that the release is newer, so an equal or older one is never opened. A result with
// only a store link gives noDownloadUrl, since the store link is not tried here.
UpdateLaunchResult AppUpdateService::launchUpdate(const AppUpdateCheckResult& result) {
    if (result.latestVersion.compareTo(result.currentVersion) <= 0) {
        return UpdateLaunchResult::failed;
    }
    const QList<QUrl> urls = result.allDownloadUrls();
    if (urls.isEmpty()) {
        return UpdateLaunchResult::noDownloadUrl;
    }
    try {
        return launchUrl(urls.first(), UrlLaunchMode::externalApplication)
                   ? UpdateLaunchResult::openedDownload
                   : UpdateLaunchResult::failed;
    } catch (...) {
        // A launcher exception becomes an ordinary failure, so callers handle a single result
        // value.
        return UpdateLaunchResult::failed;
    }
}

}  // namespace corvanta
