/*
 * Copies a picture from the Qt resources to a real file, under a name derived from its asset path,
 * so the same path leads to the same file each time.
 */
#include "services/word_card/word_card_image_store_io.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "models/bundled_asset_path.h"
#include "services/backup/save_binary_file.h"
#include "services/storage/app_directories.h"

namespace corvanta {

QString wordCardImageExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Covers both a path without a dot and one that ends in it.
    if (dot < 0 || dot == path.size() - 1) {
        return QStringLiteral(".webp");
    }
    const QString extension = path.mid(dot).toLower();
    // The dot counts towards the length: ".jpeg" has 5 characters and is kept.
    return extension.size() < 6 ? extension : QStringLiteral(".webp");
}

QString wordCardImageFileName(const QString& assetPath) {
    // The low byte of each UTF-16 unit, as the names were always derived.
    QByteArray bytes;
    bytes.reserve(assetPath.size());
    for (const QChar unit : assetPath) {
        bytes.append(static_cast<char>(unit.unicode() & 0xff));
    }
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("corvanta_word_card_") + QString::fromLatin1(hash.left(16)) +
           wordCardImageExtension(assetPath);
}

QCoro::Task<std::optional<QString>> persistWordCardImage(QString imagePath) {
    // The prefix check, the resource lookup and the file name all use the normalised path, so
    // spellings that normalise alike share one file.
    const QString asset = normalizeBundledAssetPath(imagePath);
    if (!asset.startsWith(QLatin1String("assets/"))) {
        co_return std::nullopt;
    }
    QFile source(QStringLiteral(":/") + asset);
    if (!source.open(QIODevice::ReadOnly)) {
        co_return std::nullopt;
    }
    const QByteArray bytes = source.readAll();
    const QString folder = AppDirectories::applicationSupport();
    // Creates missing parent folders too, before the write needs them.
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + wordCardImageFileName(asset);
    try {
        // An exception from the write becomes an empty result, so the caller can go on without a
        // picture.
        writeBinaryFile(path, bytes);
    } catch (...) {
        co_return std::nullopt;
    }
    co_return path;
}

}  // namespace corvanta
