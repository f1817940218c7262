#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "service_secrets.h"

namespace corvanta {

// The constants of the `Sign` routine, shared with the server. They come in at build time
// (CORVANTA_SERVICE_SECRETS); every client holds them, so `Sign` is obfuscation, never proof.
struct SignConstants {
    std::int64_t seed = service_secrets::kSignSeed;
    QString pattern1 = QString::fromLatin1(service_secrets::kSignPattern1);
    QString pattern2 = QString::fromLatin1(service_secrets::kSignPattern2);
    std::uint64_t mask = service_secrets::kSignMask;
    std::uint64_t xor1 = service_secrets::kSignXor1;
    std::uint64_t xor2 = service_secrets::kSignXor2;
    std::uint64_t modulus = service_secrets::kSignModulus;
};

// Settings the implementer supplies. Built-in defaults point at the local stand-in backend;
// the config file "corvanta_config.json" in the application-support folder overrides them,
// and the environment (CORVANTA_BACKEND_BASE_URL, CORVANTA_BACKEND_KEY,
// CORVANTA_BACKEND_CA_FILE, CORVANTA_REGION_LOOKUP_URL, CORVANTA_WEB_APP_ORIGIN and the host
// variables named below) overrides both.
// The key is never logged.
class AppConfig {
public:
    static AppConfig defaults();
    // Defaults, then the config file, then the environment.
    static AppConfig load();
    // Loaded once per process, on first use.
    static const AppConfig& current();

    QString backendBaseUrl;
    // 24 bytes: AES-192. Built in from CORVANTA_SERVICE_SECRETS; shared by every client, so the
    // files it encrypts are obfuscated, not confidential or authenticated.
    QByteArray backendKey;
    SignConstants sign;
    QString caCertificateFile;  // empty: only the system CAs
    // The IP geolocation endpoint (https only). Unless set, the stand-in's "/__geo/ip" on the
    // backend's origin.
    QString regionLookupUrl;
    // Where word-card pictures given as relative paths live (CORVANTA_FILE_HOST_BASE_URL).
    QString fileHostBaseUrl;
    // The two hosts word audio is fetched from, in this order, as "https://host[:port]":
    // the audio file host ("audio_file_host_base_url", CORVANTA_AUDIO_FILE_HOST_BASE_URL) and
    // the fallback asset host ("fallback_asset_host_base_url",
    // CORVANTA_FALLBACK_ASSET_HOST_BASE_URL). By default two names of the stand-in.
    QString audioFileHostBaseUrl;
    QString fallbackAssetHostBaseUrl;
    // The domain of the addresses the backend gives guest accounts ("guest_email_domain",
    // CORVANTA_GUEST_EMAIL_DOMAIN); an empty value switches the guest-address rule off.
    QString guestEmailDomain;
    // The web app's origin ("web_app_origin", CORVANTA_WEB_APP_ORIGIN): scheme, host and port,
    // no path; it serves the legal documents. Only http and https origins are taken. Unless
    // set, the backend's origin, where the stand-in serves them.
    QString webAppOrigin;
    // The text-to-speech service's base ("speech_api_base_url", CORVANTA_SPEECH_API_BASE_URL):
    // an origin followed by "/api". Unless set, the backend's base URL, where the stand-in
    // answers the speech paths.
    QString speechApiBaseUrl;
    // The dictionary and translation services' bases ("dictionary_api_base_url",
    // CORVANTA_DICTIONARY_API_BASE_URL; "translation_api_base_url",
    // CORVANTA_TRANSLATION_API_BASE_URL). Unless set, the backend's base URL, where the stand-in
    // answers "/paper/search-dict-words" and "/translate".
    QString dictionaryApiBaseUrl;
    QString translationApiBaseUrl;
    // A development proxy in front of those services ("local_api_proxy_base_url",
    // CORVANTA_LOCAL_API_PROXY_BASE_URL), empty by default. It is never a request target: a
    // failed request to its scheme, host and port only gets a message saying so.
    QString localApiProxyBaseUrl;
    // The update manifest ("update_manifest_url", CORVANTA_UPDATE_MANIFEST_URL). The update
    // service takes it only as https on the backend's host. Unless set, "/api/v1/app-versions/
    // manifest" on the backend's origin.
    QString updateManifestUrl;
    // The product website's origin ("product_website_origin", CORVANTA_PRODUCT_WEBSITE_ORIGIN),
    // whose "/download.html" is the official download page. Unless set, the web app's origin.
    QString productWebsiteOrigin;
    // The support e-mail address the help centre shows and copies ("support_email" in the
    // config file).
    QString supportEmail;
    // The App Store's web hosts, lower-case; an iOS store link elsewhere is not offered.
    QStringList appStoreWebHosts;

    // The certificates of `caCertificateFile`; empty when unset or unreadable.
    QList<QSslCertificate> trustedCaCertificates() const;
};

}  // namespace corvanta
