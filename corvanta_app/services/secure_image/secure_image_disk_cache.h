#pragma once

#include "services/utils/json.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// What is needed to decrypt a secure image later; never the key material in clear.
struct CachedImageMetadata {
    QString imageId;
    qint64 version = 0;
    QString mime;
    QString nonce;
    QString aad;
    // 0 when the backend did not give one.
    qint64 ciphertextSize = 0;
    qint64 imageKeyVersion = 0;
    QString contentKeyNonce;
    QString contentKeyAad;
    QString wrappedContentKey;

    // Throws FormatException on an incomplete or invalid record.
    static CachedImageMetadata fromJson(const Json& map);
    Json toJson() const;

    bool operator==(const CachedImageMetadata&) const = default;
};

// `ciphertext` is the image ciphertext followed by its 16-byte tag, as served.
struct CachedEncryptedImage {
    CachedImageMetadata metadata;
    QByteArray ciphertext;

    bool operator==(const CachedEncryptedImage&) const = default;
};

// The on-disk store of encrypted images under the application-support folder. It holds no state;
// the file work runs on the thread pool.
class EncryptedImageCache {
public:
    // Empty when the platform has no application-support folder.
    static QString rootPath();
    // Lower-case hex SHA-256 of the id's UTF-8 bytes.
    static QString fileIdFor(const QString& imageId);
    static QString metadataPathFor(const QString& imageId);
    static QString ciphertextPathFor(const QString& imageId, qint64 version);

    // Nothing when the entry is missing, broken, names another id or lacks its ciphertext.
    QCoro::Task<std::optional<CachedEncryptedImage>> readEncryptedImageCache(QString imageId) const;
    // Throws std::runtime_error when a file cannot be written. Older versions of the same image
    // are removed once the new one is in place.
    QCoro::Task<> writeEncryptedImageCache(CachedEncryptedImage image) const;
    QCoro::Task<> removeEncryptedImageCache(QString imageId) const;
    QCoro::Task<> clearEncryptedImageCache() const;
    QCoro::Task<qint64> encryptedImageCacheSizeBytes() const;
};

}  // namespace corvanta
