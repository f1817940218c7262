#pragma once

#include <QString>

namespace corvanta {

// The version and build number the platform reports for the running application.
struct AppPackageInfo {
    QString version;
    QString buildNumber;
};

// This build's package information (the project version and BUILD_NUMBER).
AppPackageInfo currentAppPackageInfo();
// The platform this build asks the update manifest for ("linux" here; a build setting).
QString currentUpdatePlatform();

// A version text with a build number, and the order that decides whether a release is newer.
class AppVersion {
public:
    AppVersion() = default;
    AppVersion(QString version, QString buildNumber)
        : m_version(std::move(version)), m_buildNumber(std::move(buildNumber)) {}

    // 1000..4999 is a Windows build counter: only its last three digits count.
    static QString normalizeBuildNumber(const QString& text);
    static AppVersion fromPackageInfo(const AppPackageInfo& info);

    const QString& version() const { return m_version; }
    const QString& buildNumber() const { return m_buildNumber; }

    // Only the sign is meaningful.
    int compareTo(const AppVersion& other) const;
    QString displayVersion() const;
    QString displayLabel() const;
    QString toString() const { return displayVersion(); }

private:
    QString m_version;
    QString m_buildNumber;
};

}  // namespace corvanta
