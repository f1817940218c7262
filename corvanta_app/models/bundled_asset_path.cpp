/*
 * Rewrites a packaged-image path in steps, from the most specific rule to the most general: paths
 * already in place, single known files, then folder prefixes. A path that no rule covers comes
 * back trimmed but otherwise unchanged, so the function can be applied to its own result without
 * further effect.
 */
#include "models/bundled_asset_path.h"

#include <QStringList>

#include "services/utils/text_semantics.h"

namespace corvanta {

QString normalizeBundledAssetPath(const QString& path) {
    const QString trimmed = jsTrim(path);
    if (trimmed.isEmpty()) {
        return trimmed;
    }
    const QString appImages = QStringLiteral("assets/app_images/");
    if (trimmed.startsWith(appImages)) {
        return trimmed;
    }
    if (trimmed == QLatin1String("tessera_kit/example/assets/images/red-book.png")) {
        return QStringLiteral("assets/app_images/personal_vocabulary/red-book.webp");
    }
    const QString bannerFolder = QStringLiteral("0-Reference-code/corvanta_backend/media/banners/");
    if (trimmed.startsWith(bannerFolder)) {
        const QString fileName = trimmed.mid(bannerFolder.size());
        // Other names in this folder match no prefix in the list below either and are returned as
        // they are.
        if (fileName == QLatin1String("banner-corv_2.webp") ||
            fileName == QLatin1String("banner-300.webp")) {
            return QStringLiteral("assets/app_images/backend_banners/") + fileName;
        }
    }
    static const QStringList legacyPrefixes = {
        QStringLiteral("assets/images/"),
        QStringLiteral("assets/account_center/"),
        QStringLiteral("assets/wordimages/"),
        QStringLiteral("assets/home_redesign/"),
        QStringLiteral("assets/learning_plan/"),
        QStringLiteral("assets/personal_vocabulary/"),
        QStringLiteral("assets/article_listening/"),
        QStringLiteral("assets/data_backup/"),
        QStringLiteral("assets/tessera_kit/"),
    };
    QString prefix;
    for (const QString& candidate : legacyPrefixes) {
        if (trimmed.startsWith(candidate)) {
            prefix = candidate;
            break;
        }
    }
    if (prefix.isEmpty()) {
        return trimmed;
    }
    const QString rest = trimmed.mid(prefix.size());
    const qsizetype dot = rest.lastIndexOf(QLatin1Char('.'));
    // No dot, a leading dot or a trailing dot leaves no stem or no extension to work with.
    if (dot <= 0 || dot == rest.size() - 1) {
        return trimmed;
    }
    const QString extension = rest.mid(dot).toLower();
    static const QStringList rasterExtensions = {
        QStringLiteral(".png"), QStringLiteral(".jpg"),  QStringLiteral(".jpeg"),
        QStringLiteral(".gif"), QStringLiteral(".webp"),
    };
    if (!rasterExtensions.contains(extension)) {
        return trimmed;
    }
    // Only "assets/" is dropped, so the folder after it survives. For "assets/images/a/b.PNG" the
    // extension takes 7 - 3 = 4 characters, the stem is "images/a/b" and the result is
    // "assets/app_images/images/a/b.webp".
    const QString withoutAssets = trimmed.mid(QStringLiteral("assets/").size());
    const QString stem = withoutAssets.left(withoutAssets.size() - (rest.size() - dot));
    return appImages + stem + QStringLiteral(".webp");
}

}  // namespace corvanta
