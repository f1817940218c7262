/*
 * Stores each encrypted image as two files in one folder, a JSON metadata file and a ciphertext
 * file whose name carries the version, both named by a hash of the image id. The class's
 * coroutines pass the free functions here to runBackgroundTask with their arguments by value. A
 * read starts from the metadata, which says which ciphertext file to open; a write goes the other
 * way round and then drops the older versions. Broken entries read as a miss and failed writes
 * throw, while removing, clearing and measuring swallow their errors.
 */
#include "services/secure_image/secure_image_disk_cache.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_reply_readers.h"
#include "services/network/network_errors.h"
#include "services/storage/app_directories.h"
#include "services/utils/background_task.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>
#include <string>

namespace corvanta {

namespace {

const QString kCacheFolder = QStringLiteral("corvanta_secure_image_cipher_cache");

// Creates the root (and its parents) on the way, as every path into it may be written next.
QString ensuredRoot() {
    const QString root = EncryptedImageCache::rootPath();
    if (!root.isEmpty()) {
        QDir().mkpath(root);
    }
    return root;
}

// Without an application-support folder there is no cache; an empty path fails every file call.
QString pathInRoot(const QString& name) {
    const QString root = ensuredRoot();
    return root.isEmpty() ? QString() : root + QLatin1Char('/') + name;
}

// Version 3 gives "<fileId>_v3.bin"; versionInFileName has to accept exactly this form, or old
// versions would stay behind.
QString ciphertextFileName(const QString& fileId, qint64 version) {
    return fileId + QStringLiteral("_v") + QString::number(version) + QStringLiteral(".bin");
}

// The version named by "<fileId>_v<N>.bin", or nothing for any other name.
std::optional<qint64> versionInFileName(const QString& fileId, const QString& name) {
    const QString prefix = fileId + QStringLiteral("_v");
    const QString suffix = QStringLiteral(".bin");
    if (!name.startsWith(prefix) || !name.endsWith(suffix)) {
        return std::nullopt;
    }
    // For fileId "ab" and the name "ab_v12.bin" this is mid(4, 10 - 4 - 4), that is "12";
    // "ab_v.bin" gives an empty text.
    const QString digits = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    // toLongLong would also take a sign or surrounding blanks, so "_v+3.bin" has to be turned away
    // here.
    for (const QChar ch : digits) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 version = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(version) : std::nullopt;
}

// Deletes every ciphertext file of the image except the one of `keptVersion`, if given.
void removeCiphertextFiles(const QString& imageId, std::optional<qint64> keptVersion) {
    const QString rootPath = EncryptedImageCache::rootPath();
    if (rootPath.isEmpty()) {
        return;
    }
    const QString fileId = EncryptedImageCache::fileIdFor(imageId);
    QDir root(rootPath);
    const QStringList names = root.entryList({fileId + QStringLiteral("_v*.bin")},
                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const auto version = versionInFileName(fileId, name);
        // The wildcard also matches names like "_vold.bin"; those have no version and stay. With
        // no kept version the comparison holds for every parsed one, so all of them go.
        if (version && version != keptVersion) {
            root.remove(name);
        }
    }
}

void writeWhole(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure at any of
    // the three steps leaves the former file as it was. An empty path fails at open and throws as
    // well.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("secure image cache write failed: " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
}

std::optional<CachedEncryptedImage> readEntry(QString imageId) {
    // The metadata comes first because it names the version, and with it the ciphertext file. Each
    // failed check below returns nothing, so the caller downloads the image instead of handling an
    // error.
    QFile metadataFile(EncryptedImageCache::metadataPathFor(imageId));
    if (!metadataFile.exists() || !metadataFile.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = metadataFile.readAll();
    const Json map = jsonParse(std::string_view(text.constData(), text.size()));
    if (!map.is_object()) {
        return std::nullopt;
    }
    CachedEncryptedImage entry;
    try {
        entry.metadata = CachedImageMetadata::fromJson(map);
    } catch (const FormatException&) {
        return std::nullopt;
    }
    // The file name holds only a hash, so the id stored inside is what ties the entry to the image
    // asked for.
    if (entry.metadata.imageId != imageId) {
        return std::nullopt;
    }
    QFile ciphertextFile(EncryptedImageCache::ciphertextPathFor(imageId, entry.metadata.version));
    if (!ciphertextFile.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    entry.ciphertext = ciphertextFile.readAll();
    // readAll reports no failure itself, so a file cut short by a read error shows up only here.
    // The length is not compared with ciphertextSize; the repository does that against fresh
    // metadata.
    if (ciphertextFile.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return entry;
}

// The result is true on each return and says nothing; failure leaves as an exception. If the
// metadata write of a new version throws, the old metadata still names its own ciphertext, which
// is deleted only in the last step, so the previous entry stays readable.
bool writeEntry(CachedEncryptedImage image) {
    const QString& imageId = image.metadata.imageId;
    // Ciphertext first: a metadata file never names a ciphertext that is not there yet.
    writeWhole(EncryptedImageCache::ciphertextPathFor(imageId, image.metadata.version),
               image.ciphertext);
    const std::string json = jsonDump(image.metadata.toJson());
    writeWhole(EncryptedImageCache::metadataPathFor(imageId),
               QByteArray(json.data(), static_cast<qsizetype>(json.size())));
    // Without this, every new version of an image would leave the previous one behind.
    removeCiphertextFiles(imageId, image.metadata.version);
    return true;
}

bool removeEntry(QString imageId) {
    // Every version goes, so an entry whose metadata is broken leaves nothing behind either.
    removeCiphertextFiles(imageId, std::nullopt);
    // If only the ciphertext could be deleted, the metadata left over still reads as a miss, since
    // opening its ciphertext fails.
    QFile::remove(EncryptedImageCache::metadataPathFor(imageId));
    return true;
}

bool clearAll(bool) {
    const QString root = EncryptedImageCache::rootPath();
    // This also stops an empty root: QDir of an empty path means the current directory, which
    // would then be deleted with its contents.
    if (QFileInfo::exists(root)) {
        QDir(root).removeRecursively();
    }
    return true;
}

qint64 sizeOfAll(bool) {
    const QString root = EncryptedImageCache::rootPath();
    if (!QFileInfo(root).isDir()) {
        return 0;
    }
    qint64 total = 0;
    // Links are neither counted nor followed.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

}  // namespace

CachedImageMetadata CachedImageMetadata::fromJson(const Json& map) {
    using backend_reply::textAt;
    using backend_reply::tolerantInt;
    CachedImageMetadata record;
    record.imageId = jsTrim(textAt(map, "imageId"));
    record.mime = jsTrim(textAt(map, "mime"));
    record.nonce = textAt(map, "nonce");
    record.aad = textAt(map, "aad");
    record.contentKeyNonce = textAt(map, "contentKeyNonce");
    record.contentKeyAad = textAt(map, "contentKeyAad");
    record.wrappedContentKey = textAt(map, "wrappedContentKey");
    // A missing number becomes 0, which the range check below turns into an exception for both
    // versions.
    record.version = tolerantInt(jsonValueAt(map, "version"), 0);
    record.imageKeyVersion = tolerantInt(jsonValueAt(map, "imageKeyVersion"), 0);
    const Json& size = jsonValueAt(map, "ciphertextSize");
    record.ciphertextSize = tolerantInt(size, 0);

    for (const QString* text :
         {&record.imageId, &record.mime, &record.nonce, &record.aad, &record.contentKeyNonce,
          &record.contentKeyAad, &record.wrappedContentKey}) {
        if (text->isEmpty()) {
            throw FormatException(QStringLiteral("secure image metadata is incomplete"));
        }
    }
    // Absent or null is allowed and stays 0, but a size that is given must be at least 1: a served
    // 0 throws.
    if (!size.is_null() && record.ciphertextSize < 1) {
        throw FormatException(QStringLiteral("secure image ciphertext size is invalid"));
    }
    if (record.version < 1 || record.imageKeyVersion < 1) {
        throw FormatException(QStringLiteral("secure image metadata version is invalid"));
    }
    return record;
}

Json CachedImageMetadata::toJson() const {
    Json json = Json::object();
    json["imageId"] = imageId.toStdString();
    json["version"] = version;
    json["mime"] = mime.toStdString();
    json["nonce"] = nonce.toStdString();
    json["aad"] = aad.toStdString();
    json["imageKeyVersion"] = imageKeyVersion;
    json["contentKeyNonce"] = contentKeyNonce.toStdString();
    json["contentKeyAad"] = contentKeyAad.toStdString();
    json["wrappedContentKey"] = wrappedContentKey.toStdString();
    // A stored 0 would make fromJson reject the record on the next read, so an unknown size is
    // left out.
    if (ciphertextSize > 0) {
        json["ciphertextSize"] = ciphertextSize;
    }
    return json;
}

QString EncryptedImageCache::rootPath() {
    const QString base = AppDirectories::applicationSupport();
    return base.isEmpty() ? QString() : base + QLatin1Char('/') + kCacheFolder;
}

// The hash turns an id of any length and characters into 64 characters fit for a file name, the
// same on each run, so no index is needed to find an entry.
QString EncryptedImageCache::fileIdFor(const QString& imageId) {
    return QString::fromLatin1(
        QCryptographicHash::hash(imageId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString EncryptedImageCache::metadataPathFor(const QString& imageId) {
    return pathInRoot(fileIdFor(imageId) + QStringLiteral(".json"));
}

QString EncryptedImageCache::ciphertextPathFor(const QString& imageId, qint64 version) {
    return pathInRoot(ciphertextFileName(fileIdFor(imageId), version));
}

QCoro::Task<std::optional<CachedEncryptedImage>> EncryptedImageCache::readEncryptedImageCache(
    QString imageId) const {
    co_return co_await runBackgroundTask(&readEntry, std::move(imageId));
}

QCoro::Task<> EncryptedImageCache::writeEncryptedImageCache(CachedEncryptedImage image) const {
    co_await runBackgroundTask(&writeEntry, std::move(image));
}

QCoro::Task<> EncryptedImageCache::removeEncryptedImageCache(QString imageId) const {
    try {
        co_await runBackgroundTask(&removeEntry, std::move(imageId));
    } catch (...) {
        // Removal is best effort by contract.
    }
}

QCoro::Task<> EncryptedImageCache::clearEncryptedImageCache() const {
    try {
        co_await runBackgroundTask(&clearAll, true);
    } catch (...) {
    }
}

QCoro::Task<qint64> EncryptedImageCache::encryptedImageCacheSizeBytes() const {
    try {
        co_return co_await runBackgroundTask(&sizeOfAll, true);
    } catch (...) {
        // A failure looks the same as an empty cache.
        co_return 0;
    }
}

}  // namespace corvanta
