#include "services/backend/app_config.h"

#include "services/storage/app_directories.h"
#include "services/utils/json.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtGlobal>

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcAppConfig, "corvanta.config")

constexpr int kAesKeyLength = 24;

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
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        return;
    }
    const Json root = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!root.is_object()) {
        qCWarning(lcAppConfig) << "config file is not a JSON object:" << path;
        return;
    }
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
        applyKey(config, key.toUtf8(), "config file");
    }
    if (const QString ca = text("backend_ca_file"); !ca.isEmpty()) {
        config.caCertificateFile = ca;
    }
}

}  // namespace

AppConfig AppConfig::defaults() {
    AppConfig config;
    config.backendBaseUrl = QStringLiteral("https://127.0.0.1:8443/api");
    config.backendKey = QByteArrayLiteral("CorvantaDevServerKey2026");
    return config;
}

AppConfig AppConfig::load() {
    AppConfig config = defaults();
    applyConfigFile(config,
                    AppDirectories::applicationSupport() + QStringLiteral("/corvanta_config.json"));
    if (const QByteArray url = qgetenv("CORVANTA_BACKEND_BASE_URL"); !url.isEmpty()) {
        config.backendBaseUrl = QString::fromUtf8(url);
    }
    if (const QByteArray key = qgetenv("CORVANTA_BACKEND_KEY"); !key.isEmpty()) {
        applyKey(config, key, "environment");
    }
    if (const QByteArray ca = qgetenv("CORVANTA_BACKEND_CA_FILE"); !ca.isEmpty()) {
        config.caCertificateFile = QString::fromUtf8(ca);
    }
    return config;
}

const AppConfig& AppConfig::current() {
    static const AppConfig config = load();
    return config;
}

QList<QSslCertificate> AppConfig::trustedCaCertificates() const {
    if (caCertificateFile.isEmpty()) {
        return {};
    }
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(caCertificateFile, QSsl::Pem);
    if (certificates.isEmpty()) {
        qCWarning(lcAppConfig) << "no CA certificate read from" << caCertificateFile;
    }
    return certificates;
}

}  // namespace corvanta
