/*
 * Gives QML the packaged-image paths as normalized strings or qrc URLs, through one shared object
 * that stays owned by C++.
 */
#include "app_asset_paths.h"

#include <QQmlEngine>

#include "models/bundled_asset_path.h"

namespace corvanta {

AppAssetPaths* AppAssetPaths::create(QQmlEngine*, QJSEngine*) {
    static AppAssetPaths* paths = new AppAssetPaths;
    // Without this an engine could delete the object while the static pointer still hands it out.
    QQmlEngine::setObjectOwnership(paths, QQmlEngine::CppOwnership);
    return paths;
}

QString AppAssetPaths::normalizeBundledAssetPath(const QString& path) const {
    return corvanta::normalizeBundledAssetPath(path);
}

QUrl AppAssetPaths::assetUrl(const QString& assetPath) {
    return QUrl(QStringLiteral("qrc:/") + assetPath);
}

}  // namespace corvanta
