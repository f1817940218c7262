/*
 * Makes and checks the private directories for voice files and writes files there without
 * following links. voiceFileFolder settles the root under a mutex, from the override or a cached
 * default, and makeVoiceFileSubfolder numbers its directories below it. Failures come back as an
 * empty string or false.
 */
#include "voice_file_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta {

namespace {

QMutex& folderMutex() {
    static QMutex mutex;
    return mutex;
}

std::optional<QString>& folderOverride() {
    static std::optional<QString> value;
    return value;
}

// A folder that is ours alone: made 0700, or an existing real folder of ours set to 0700.
bool ensurePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // lstat examines the name itself, so a symbolic link fails the S_ISDIR test even when it
    // points to a directory.
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        return false;
    }
    // The umask can narrow the mode given to mkdir, and an existing folder may have any mode,
    // hence the chmod.
    return (info.st_mode & 0777) == 0700 || ::chmod(native.constData(), 0700) == 0;
}

QString makeDefaultFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()) {
        const QString folder = QDir(QString::fromLocal8Bit(runtime))
                                   .filePath(QStringLiteral("corvanta-voice-%1")
                                                 .arg(QCoreApplication::applicationPid()));
        if (ensurePrivateFolder(folder)) {
            return folder;
        }
    }
    // Removed with the process.
    static std::unique_ptr<QTemporaryDir> temporary;
    // Assigning a new QTemporaryDir destroys the earlier one, which removes its directory.
    temporary = std::make_unique<QTemporaryDir>(QDir::temp().filePath(
        QStringLiteral("corvanta-voice-XXXXXX")));
    if (!temporary->isValid() || !ensurePrivateFolder(temporary->path())) {
        return {};
    }
    return temporary->path();
}

}  // namespace

QString voiceFileFolder() {
    QMutexLocker lock(&folderMutex());
    if (folderOverride()) {
        return ensurePrivateFolder(*folderOverride()) ? *folderOverride() : QString();
    }
    static QString folder;
    // A failed attempt leaves this empty and a deleted folder no longer exists, so either way the
    // next call makes a new one.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = makeDefaultFolder();
    }
    return folder;
}

QString makeVoiceFileSubfolder() {
    static std::atomic<int> next{0};
    const QString root = voiceFileFolder();
    if (root.isEmpty()) {
        return {};
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The counter runs across all calls, so a name that is taken costs a number: if panel-1
        // exists, the next try is panel-2.
        const QString folder = QDir(root).filePath(QStringLiteral("panel-%1").arg(++next));
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0) {
            return folder;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

void setVoiceFileFolderOverride(const std::optional<QString>& folder) {
    QMutexLocker lock(&folderMutex());
    folderOverride() = folder;
}

bool writeFileReplacing(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    if (::unlink(native.constData()) != 0 && errno != ENOENT) {
        return false;
    }
    // O_EXCL makes the open fail if something has taken the name since the unlink.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0) {
        return false;
    }
    qsizetype written = 0;
    bool ok = true;
    while (written < bytes.size()) {
        // write may accept part of the data: after 4 of 10 bytes, the next round sends 6 from
        // offset 4.
        const ssize_t count = ::write(fd, bytes.constData() + written,
                                      static_cast<size_t>(bytes.size() - written));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        written += count;
    }
    // fsync and close stand before "&& ok" so that they run after a failed write too.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace corvanta
