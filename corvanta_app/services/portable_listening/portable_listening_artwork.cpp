/*
 * Turns a word's picture reference into a URI that the system's media controls can load by
 * themselves. Secure images and bundled assets exist here only as bytes, so they are written to a
 * private folder and returned as file URIs; a full file or web URL passes through unchanged, and
 * anything else becomes an https address on the configured file host. Each failure on the way ends
 * as an empty optional, so callers handle one "no artwork" case.
 */
#include "portable_listening_artwork.h"

#include "models/bundled_asset_path.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/storage/app_directories.h"
#include "services/utils/text_semantics.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta {

namespace {

// A range past the end makes mid() return fewer bytes, so the comparison fails instead of reading
// out of bounds.
bool startsWith(const QByteArray& bytes, int offset, const char* text) {
    return bytes.mid(offset, static_cast<qsizetype>(qstrlen(text))) == QByteArray(text);
}

// The folder exists as a real directory of this user, with no access for anyone else.
bool ensurePrivateDirectory(const QString& directory) {
    const QByteArray path = QFile::encodeName(directory);
    // An existing entry of any kind passes this step; the lstat below decides whether it is
    // usable. Only the last path component is created, so the parent must already exist.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    // lstat does not follow links, so a symlink to a directory fails S_ISDIR and is refused.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return false;
    }
    if ((info.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0) {
        return false;
    }
    return true;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        // A write may take only part of the buffer, so the loop resumes at the offset reached.
        // EINTR is retried, while a zero return counts as failure, which keeps the loop from
        // spinning without progress.
        const ssize_t n = ::write(fd, bytes.constData() + written,
                                  static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += n;
    }
    return ::fsync(fd) == 0;
}

}  // namespace

QString defaultPortableListeningArtworkDirectory() {
    QString temporary = AppDirectories::temporary();
    if (temporary.isEmpty()) {
        temporary = QDir::tempPath();
    }
    return QDir(temporary).filePath(QStringLiteral("corvanta_portable_artwork"));
}

QString portableListeningArtworkExtension(const QByteArray& bytes) {
    // Bytes 4 to 7 hold the RIFF chunk size and are skipped. A RIFF file of another kind matches
    // none of the later tests either and gets the fallback extension.
    if (bytes.size() >= 12 && startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) {
        return QStringLiteral(".webp");
    }
    if (bytes.size() >= 8 && bytes.startsWith("\x89PNG")) {
        return QStringLiteral(".png");
    }
    if (bytes.size() >= 3 && bytes.startsWith("\xFF\xD8\xFF")) {
        return QStringLiteral(".jpg");
    }
    if (bytes.size() >= 3 && bytes.startsWith("GIF")) {
        return QStringLiteral(".gif");
    }
    return QStringLiteral(".webp");
}

std::optional<QString> persistPortableListeningArtwork(const QByteArray& bytes, const QString& key,
                                                       const QString& directory) {
    if (directory.isEmpty() || !ensurePrivateDirectory(directory)) {
        return std::nullopt;
    }
    // The name comes from the key, not the content: the first 24 of 64 hex digits of its SHA-256.
    // Saving the same key again with the same image type therefore reuses the path and replaces
    // the file.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
    const QString path = QDir(directory).filePath(QStringLiteral("corvanta_portable_artwork_") +
                                                  digest + portableListeningArtworkExtension(bytes));
    const QByteArray native = QFile::encodeName(path);
    // Replaced, never written through: a link planted under the name is removed, not followed.
    if (::unlink(native.constData()) != 0 && errno != ENOENT) {
        return std::nullopt;
    }
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0) {
        return std::nullopt;
    }
    const bool written = writeAll(fd, bytes);
    ::close(fd);
    // A partly written file is removed, so a returned path always had its whole content written.
    if (!written) {
        ::unlink(native.constData());
        return std::nullopt;
    }
    return path;
}

// The reference and sources are taken by value because they must outlive the suspension below; the
// session is a reference and is read only before it.
QCoro::Task<std::optional<QString>> resolvePortableListeningArtworkUri(
    const PortableListeningAudioService& session, QString reference,
    PortableListeningArtworkSources sources) {
    if (!session.hasActiveHandler()) {
        co_return std::nullopt;
    }
    const QString t = jsTrim(reference);
    if (t.isEmpty()) {
        co_return std::nullopt;
    }
    const QString directory =
        sources.directory.isEmpty() ? defaultPortableListeningArtworkDirectory() : sources.directory;
    const auto fileUri = [](const std::optional<QString>& path) -> std::optional<QString> {
        return path ? std::optional<QString>(QUrl::fromLocalFile(*path).toString()) : std::nullopt;
    };
    if (const std::optional<SecureImageReference> secure = SecureImageReference::tryParse(t)) {
        if (!sources.secureImageBytes) {
            co_return std::nullopt;
        }
        try {
            auto loading = sources.secureImageBytes(secure->imageId);
            const QByteArray bytes = co_await std::move(loading);
            // The "secure:" and "asset:" prefixes keep an image id and an asset path with equal
            // text from sharing a file.
            co_return fileUri(persistPortableListeningArtwork(
                bytes, QStringLiteral("secure:") + secure->imageId, directory));
        } catch (...) {
            co_return std::nullopt;
        }
    }
    const QString asset = normalizeBundledAssetPath(t);
    if (asset.startsWith(QLatin1String("assets/"))) {
        const std::optional<QByteArray> bytes =
            sources.assetBytes ? sources.assetBytes(asset) : std::nullopt;
        if (!bytes) {
            co_return std::nullopt;
        }
        co_return fileUri(
            persistPortableListeningArtwork(*bytes, QStringLiteral("asset:") + asset, directory));
    }
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("file") || scheme == QLatin1String("http") ||
                          scheme == QLatin1String("https"))) {
        co_return t;
    }
    // One leading slash is dropped because the separator is added below: "/img/a.png" and
    // "img/a.png" both end as "/img/a.png" after the host.
    const QString path = t.startsWith(QLatin1Char('/')) ? t.mid(1) : t;
    co_return QStringLiteral("https://") + sources.fileHost + QLatin1Char('/') + path;
}

}  // namespace corvanta
