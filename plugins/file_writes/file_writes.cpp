/*
 * Wraps the system calls that change files, asking an optional fault hook before each step so that
 * a failure can be simulated with a chosen errno. On top of these wrappers, replaceFile writes a
 * temporary sibling, flushes it, closes it and renames it over the target. removeStaleTemporaries
 * later recognises abandoned siblings by the name that temporarySiblingPath gave them. The hook
 * pointer is the only state the wrappers share, and it is atomic.
 */
#include "file_writes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta::file_writes {

namespace {

std::atomic<FileFaultHook*> g_hook{nullptr};

// No hook costs one load; a step a hook fails sets errno and is not run.
InjectedFault faultAt(FileStep step, const QByteArray& path) {
    // Acquire pairs with the release in setFileFaultHook, so a thread that sees the hook also sees
    // it fully set up.
    FileFaultHook* hook = g_hook.load(std::memory_order_acquire);
    if (hook == nullptr) {
        return {};
    }
    return hook->at(step, path);
}

bool failed(const InjectedFault& fault) {
    if (fault.error == 0) {
        return false;
    }
    errno = fault.error;
    return true;
}

}  // namespace

void setFileFaultHook(FileFaultHook* hook) {
    g_hook.store(hook, std::memory_order_release);
}

// O_EXCL makes an existing path fail with EEXIST instead of being opened; replaceFile relies on
// this to retry with another name.
int createExclusive(const QByteArray& path, mode_t mode) {
    if (failed(faultAt(FileStep::Create, path))) {
        return -1;
    }
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

bool writeAll(int fd, const QByteArray& path, const char* data, qsizetype size) {
    while (size > 0) {
        size_t chunk = static_cast<size_t>(size);
        // The hook is asked on every pass, so one call can meet several faults. With 10 bytes
        // left, partialBytes 3 and error ENOSPC, 3 bytes reach the file and the call then fails
        // with ENOSPC.
        const InjectedFault fault = faultAt(FileStep::Write, path);
        if (fault.partialBytes >= 0) {
            // A short write still makes progress; only a failing one may write nothing.
            const qsizetype least = fault.error != 0 ? 0 : 1;
            chunk = std::min(chunk, static_cast<size_t>(std::max(least, fault.partialBytes)));
        }
        ssize_t written = 0;
        if (chunk > 0 || fault.error == 0) {
            written = ::write(fd, data, chunk);
        }
        // A real write error takes precedence; the injected one applies only when the write itself
        // went through.
        if (written >= 0 && failed(fault)) {
            return false;
        }
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool startWriteBack(int fd, const QByteArray& path) {
    if (failed(faultAt(FileStep::WriteBack, path))) {
        return false;
    }
#ifdef __linux__
    // Offset 0 and length 0 mean from the start to the end of the file. This only starts the
    // writing and does not make the data durable; flushData does that.
    return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0;
#else
    Q_UNUSED(fd);
    return true;
#endif
}

bool flushData(int fd, const QByteArray& path) {
    if (failed(faultAt(FileStep::Flush, path))) {
        return false;
    }
    return ::fdatasync(fd) == 0;
}

bool flushFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool flushed = flushData(fd, path);
    // close may overwrite errno, and the caller needs the one from the flush.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return flushed;
}

bool closeFile(int fd, const QByteArray& path) {
    const InjectedFault fault = faultAt(FileStep::Close, path);
    // The descriptor is released either way, as close(2) does on error.
    const bool closed = ::close(fd) == 0;
    // An injected error is set after the real close, so its errno is the one the caller sees. The
    // descriptor must not be used or closed again after a failure.
    return !failed(fault) && closed;
}

bool renameFile(const QByteArray& from, const QByteArray& to) {
    if (failed(faultAt(FileStep::Rename, to))) {
        return false;
    }
    return std::rename(from.constData(), to.constData()) == 0;
}

bool removeFile(const QByteArray& path) {
    if (failed(faultAt(FileStep::Remove, path))) {
        return false;
    }
    return ::unlink(path.constData()) == 0;
}

bool makeFolder(const QByteArray& path, mode_t mode) {
    if (failed(faultAt(FileStep::MakeFolder, path))) {
        return false;
    }
    if (::mkdir(path.constData(), mode) == 0) {
        return true;
    }
    struct stat info {};
    // stat follows links, so a link to a folder counts as one. A plain file at the path leaves
    // errno at EEXIST. The mode is not applied to a folder that already exists.
    return errno == EEXIST && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// replaceFile does not call this: a caller that needs the rename itself to survive a power loss
// calls it on the folder afterwards. Errors are not reported.
void flushFolder(const QByteArray& path) {
    if (failed(faultAt(FileStep::FolderFlush, path))) {
        return;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// For notes.json this gives a name such as notes.json.1700000000000000.42.tmp.
// removeStaleTemporaries parses the same form, so the two must change together.
QString temporarySiblingPath(const QString& target) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const int n = static_cast<int>(QRandomGenerator::global()->bounded(10000));
    return target + QLatin1Char('.') + QString::number(micros) + QLatin1Char('.') +
           QString::number(n) + QStringLiteral(".tmp");
}

int removeStaleTemporaries(const QString& folder) {
    // Fixed at the first call and reused by later ones. Make that call before this process starts
    // writing in the folder, since older names count as abandoned.
    static const qint64 firstCall = std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
    static const QRegularExpression temporary(QStringLiteral(R"(\.(\d{1,19})\.\d{1,5}\.tmp$)"));
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = temporary.match(entry.fileName());
        bool read = false;
        // Nineteen digits can exceed qint64, as 9999999999999999999 does; the conversion then
        // fails and the file is kept.
        const qint64 micros = match.hasMatch() ? match.captured(1).toLongLong(&read) : 0;
        if (read && micros < firstCall && removeFile(QFile::encodeName(entry.filePath()))) {
            ++removed;
        }
    }
    return removed;
}

QString moveAside(const QString& path) {
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // exists follows links and is false for a dangling one, so links are tested separately; the
    // rename would otherwise replace it. A second file in the same second gets "-2", the next
    // "-3".
    for (int counter = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++counter) {
        target = base + QLatin1Char('-') + QString::number(counter);
    }
    return renameFile(QFile::encodeName(path), QFile::encodeName(target)) ? target : QString();
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error) {
    // Reads errno, so it must run before any other call can change it.
    auto fail = [error](const char* step) {
        if (error != nullptr) {
            *error = QString::fromLatin1(step) + QStringLiteral(": ") +
                     QString::fromLocal8Bit(std::strerror(errno));
        }
        return false;
    };
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    int fd = -1;
    // A name drawn twice within one microsecond is drawn again rather than shared.
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(temporarySiblingPath(path));
        // The rename carries this mode over to the target, whatever mode the old file had.
        fd = createExclusive(temporary, 0600);
        // Only a name collision is worth another try; after four of them the call fails with
        // EEXIST.
        if (fd < 0 && errno != EEXIST) {
            return fail("create");
        }
    }
    if (fd < 0) {
        return fail("create");
    }
    // Null means that all has gone well so far; otherwise it names the first step that failed, and
    // later steps do not replace it.
    const char* step = nullptr;
    if (!writeAll(fd, temporary, bytes.constData(), bytes.size())) {
        step = "write";
    } else if (!flushData(fd, temporary)) {
        // The data must be on disk before the rename, or a crash could leave the new name on an
        // incomplete file.
        step = "flush";
    }
    // Kept because the close below runs even after a failure and may change errno.
    int saved = errno;
    if (!closeFile(fd, temporary) && step == nullptr) {
        step = "close";
        saved = errno;
    }
    if (step == nullptr && !renameFile(temporary, target)) {
        step = "rename";
        saved = errno;
    }
    // Calls unlink directly, so the hook is not asked and an injected Remove fault cannot keep the
    // temporary. errno is then restored for the message.
    if (step != nullptr) {
        ::unlink(temporary.constData());
        errno = saved;
        return fail(step);
    }
    return true;
}

}  // namespace corvanta::file_writes
