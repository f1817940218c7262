/*
 * Derives the cache's folder and file names and does its plain file work: checking, reading,
 * flushed writing and removal. The functions share no state and report failure through an empty
 * result or false.
 */
#include "audio_cache_layout.h"

#include "services/audio/audio_payload.h"
#include "services/storage/app_directories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <optional>

#include <unistd.h>

namespace corvanta {

QString audioCacheDirectory() {
    const QString support = AppDirectories::applicationSupport();
    if (support.isEmpty()) {
        return {};
    }
    return QDir(support).filePath(QLatin1String(kAudioCacheFolderName));
}

// Hashing gives a file name of 44 characters for a key of any length, whatever characters the key
// contains.
QString audioCacheEntryName(const QString& key) {
    return QString::fromLatin1(
               QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".mp3");
}

// The payload is part of the hash, so different payloads for one key get different input files.
QString audioConversionInputName(const QString& key, const QByteArray& payload) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(payload);
    return QString::fromLatin1(hash.result().toHex()) +
           (looksLikeWavAudio(payload) ? QStringLiteral(".wav") : QStringLiteral(".input"));
}

bool isValidAudioCacheFile(const QString& path) {
    QFile file(path);
    // A file of 15 bytes fails and one of 16 goes on to the sniffer, the same limit that the
    // store's write() applies to its bytes.
    if (!file.exists() || file.size() <= 15 || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The sniffer looks at the first 4097 bytes at most.
    return looksLikeMp3Audio(file.read(4097));
}

std::optional<QByteArray> readAudioCacheBytes(const QString& uri) {
    const QUrl url(uri);
    if (url.scheme().toLower() != QLatin1String("file")) {
        return std::nullopt;
    }
    QFile file(url.toLocalFile());
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

bool writeFlushedFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // The order matters: flush() passes QFile's buffer to the system and fsync waits until the
    // data is on disk, so an earlier fsync would miss bytes still buffered. A short write counts
    // as a failure.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        return false;
    }
    file.close();
    return true;
}

bool removeIfExists(const QString& path) {
    QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to have
    // that link removed as well.
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    return QFile::remove(path);
}

}  // namespace corvanta
