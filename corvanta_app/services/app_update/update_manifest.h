#pragma once

#include "app_version.h"
#include "services/utils/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// The update manifest's root object and its lookups per platform. Every field may sit in the
// platform's entry or, with the root fallback, in the root itself.
class UpdateManifest {
public:
    UpdateManifest() = default;
    static UpdateManifest fromJson(Json root);

    // The manifest root inside a decoded body: "data", a lone "latest", or the body itself.
    // Nothing when the body is not an object.
    static std::optional<Json> rootOfBody(const Json& body);

    // Throws AppUpdateException without a version.
    AppVersion versionFor(const QString& platform) const;
    QStringList downloadUrlsFor(const QString& platform, bool fallbackToRoot = true) const;
    std::optional<QString> storeUrlFor(const QString& platform, bool fallbackToRoot = true) const;
    std::optional<QString> minSupportedVersionFor(const QString& platform) const;
    bool forceUpdateFor(const QString& platform, bool fallbackToRoot = true) const;
    QString releaseNotesFor(const QString& platform) const;
    std::optional<QString> publishedAtFor(const QString& platform) const;
    QStringList configuredPlatforms() const;
    bool hasPlatformEntry(const QString& platform) const { return platformData(platform).has_value(); }

    const Json& root() const { return m_root; }

private:
    std::optional<Json> platformData(const QString& platform) const;
    std::optional<QString> readFirst(const QString& platform,
                                     std::initializer_list<const char*> entryKeys,
                                     std::initializer_list<const char*> rootKeys) const;

    Json m_root = Json::object();
};

}  // namespace corvanta
