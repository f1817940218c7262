#include "services/storage/app_file_store_io.h"

#include "services/storage/app_directories.h"

#include "services/utils/background_task.h"
#include "services/utils/parallel_for.h"

#include "file_writes.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>


namespace corvanta {

namespace {

constexpr int kMaxPlainNameLength = 120;
constexpr int kHashedNamePrefixLength = 60;

// Resolved on the caller's thread; empty when there is no per-user folder to keep files in.
QString storageDirectoryPath() {
    const QString support = AppDirectories::applicationSupport();
    if (support.isEmpty()) {
        // A shared temporary folder would let other local users read or plant practice data.
        static std::once_flag warned;
        std::call_once(warned, [] {
            qWarning(
                "App file store: the platform gives no per-user application-support "
                "folder, so large data is not stored");
        });
        return QString();
    }
    const QString directory = support + QStringLiteral("/practice_storage");
    // Once per folder (tests point the store at several): what a killed writer left is no data.
    static std::mutex sweeping;
    static QSet<QString> swept;
    const std::lock_guard<std::mutex> lock(sweeping);
    if (!swept.contains(directory)) {
        swept.insert(directory);
        file_writes::removeStaleTemporaries(directory);
    }
    return directory;
}

QString filePathFor(const QString& directory, const QString& key) {
    return directory + QLatin1Char('/') + fileNameForKey(key);
}

// Creates the folder and any missing parents, each for the owner only.
bool ensureDirectory(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return true;
    }
    const QString parent = QFileInfo(path).path();
    if (parent != path && !ensureDirectory(parent)) {
        return false;
    }
    return file_writes::makeFolder(QFile::encodeName(path), 0700);
}

// Writes the bytes to a fresh temporary sibling of the target; its path, or empty on failure.
// The flush is only started here (the disk works on every file of a batch at once) and awaited
// in `awaitFlush`, so a batch costs about one flush however many files it holds.
QByteArray writeTemporary(const QString& target, const QByteArray& bytes) {
    QByteArray temporary;
    int fd = -1;
    // A name drawn twice within one microsecond is drawn again rather than shared.
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(file_writes::temporarySiblingPath(target));
        fd = file_writes::createExclusive(temporary, 0600);
        if (fd < 0 && errno != EEXIST) {
            return QByteArray();
        }
    }
    if (fd < 0) {
        return QByteArray();
    }
    const bool written = file_writes::writeAll(fd, temporary, bytes.constData(), bytes.size()) &&
                         file_writes::startWriteBack(fd, temporary);
    const bool closed = file_writes::closeFile(fd, temporary);
    if (!written || !closed) {
        file_writes::removeFile(temporary);
        return QByteArray();
    }
    return temporary;
}

// Waits until the temporary's data and size are on disk.
bool awaitFlush(const QByteArray& temporary) {
    return file_writes::flushFile(temporary);
}

struct BatchTarget {
    QString path;
    std::optional<AppFileText> text;  // none for a delete
    bool anyOrder = false;
};

struct BatchRequest {
    QString directory;
    std::vector<BatchTarget> changes;
    qsizetype together = 0;
};

constexpr std::size_t kFileThreads = 16;

// Lowers `first` to `i` when `i` is below it.
void lowerTo(std::atomic<qsizetype>& first, qsizetype i) {
    qsizetype seen = first.load();
    while (i < seen && !first.compare_exchange_weak(seen, i)) {
    }
}

// Calls `step(i)` for the changes from `begin` below `end` in order, a run of any-order changes
// side by side, and stops at the first for which it fails: that one's index, or `end`.
template <typename Step>
qsizetype forChangesInOrder(const std::vector<BatchTarget>& changes, qsizetype begin,
                            qsizetype end, const Step& step) {
    qsizetype i = begin;
    while (i < end) {
        qsizetype runEnd = i + 1;
        while (changes[static_cast<std::size_t>(i)].anyOrder && runEnd < end &&
               changes[static_cast<std::size_t>(runEnd)].anyOrder) {
            ++runEnd;
        }
        if (runEnd - i == 1) {
            if (!step(i)) {
                return i;
            }
        } else {
            std::atomic<qsizetype> failed{runEnd};
            forEachInParallel(static_cast<std::size_t>(runEnd - i), kFileThreads,
                              [&](std::size_t offset) {
                                  const qsizetype at = i + static_cast<qsizetype>(offset);
                                  if (at < failed.load() && !step(at)) {
                                      lowerTo(failed, at);
                                  }
                              });
            if (failed.load() < runEnd) {
                return failed.load();
            }
        }
        i = runEnd;
    }
    return end;
}

// Flushes the first `count` temporaries (empty entries are deletes) from several threads at
// once: the file system then commits them together instead of one commit per file. Returns the
// index of the first one that failed, or `count`.
qsizetype awaitFlushes(const std::vector<QByteArray>& temporaries, qsizetype count) {
    std::atomic<qsizetype> firstFailure{count};
    forEachInParallel(static_cast<std::size_t>(count), kFileThreads, [&](std::size_t index) {
        const QByteArray& temporary = temporaries[index];
        if (!temporary.isEmpty() && !awaitFlush(temporary)) {
            lowerTo(firstFailure, static_cast<qsizetype>(index));
        }
    });
    return firstFailure.load();
}

qsizetype applyChangesWork(BatchRequest request) {
    const auto& changes = request.changes;
    const qsizetype count = static_cast<qsizetype>(changes.size());
    if (count == 0 || !ensureDirectory(request.directory)) {
        return 0;
    }
    std::vector<QByteArray> temporaries(changes.size());
    auto discardFrom = [&temporaries](qsizetype first) {
        for (auto i = static_cast<std::size_t>(first); i < temporaries.size(); ++i) {
            if (!temporaries[i].isEmpty()) {
                file_writes::removeFile(temporaries[i]);
            }
        }
    };
    qsizetype writable = forChangesInOrder(changes, 0, count, [&](qsizetype i) {
        const BatchTarget& change = changes[static_cast<std::size_t>(i)];
        if (!change.text) {
            return true;
        }
        QByteArray staged = change.text->takeStaged(QFile::encodeName(change.path));
        QByteArray& temporary = temporaries[static_cast<std::size_t>(i)];
        temporary = staged.isEmpty() ? writeTemporary(change.path, change.text->toUtf8())
                                     : std::move(staged);
        return !temporary.isEmpty();
    });
    if (writable < request.together) {
        discardFrom(0);
        return 0;
    }
    // The data must be on disk before any rename, or a power cut could leave an empty file.
    writable = std::min(writable, awaitFlushes(temporaries, writable));
    if (writable < request.together) {
        discardFrom(0);
        return 0;
    }
    // No copy or delete-first fallback: either would expose a half-written or missing file.
    const qsizetype applied = forChangesInOrder(changes, 0, writable, [&](qsizetype i) {
        const auto index = static_cast<std::size_t>(i);
        const QByteArray target = QFile::encodeName(changes[index].path);
        if (changes[index].text) {
            if (!file_writes::renameFile(temporaries[index], target)) {
                return false;
            }
            temporaries[index].clear();
            return true;
        }
        return file_writes::removeFile(target) || errno == ENOENT;
    });
    discardFrom(applied);
    if (applied > 0) {
        // Makes the renames themselves durable; the new content is already in place either way.
        file_writes::flushFolder(QFile::encodeName(request.directory));
    }
    return applied;
}

std::optional<QString> readFileWork(QString path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    // Keep a leading BOM: the caller gets back exactly the text it wrote.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

bool deleteFileWork(QString path) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    return file_writes::removeFile(QFile::encodeName(path));
}

bool fileExistsWork(QString path) {
    return QFileInfo(path).isFile();
}

QString moveAsideWork(QString path) {
    return QFileInfo(path).isFile() ? file_writes::moveAside(path) : QString();
}

struct PrefixDeleteRequest {
    QString directory;
    QString prefix;
};

bool deleteWithPrefixWork(PrefixDeleteRequest request) {
    const QDir directory(request.directory);
    if (!directory.exists()) {
        return true;
    }
    // Links are not followed and not deleted: only files this store wrote are swept.
    const QFileInfoList entries =
        directory.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(request.prefix) &&
            !file_writes::removeFile(QFile::encodeName(entry.filePath()))) {
            return false;
        }
    }
    return true;
}

// Runs work off the main thread on the file key names; without a storage directory the
// answer is noDirectory.
template <typename R>
QCoro::Task<R> runOnKeyFile(QString key, R (*work)(QString), R noDirectory) {
    const QString directory = storageDirectoryPath();
    if (directory.isEmpty()) {
        co_return noDirectory;
    }
    QString path = filePathFor(directory, key);
    co_return co_await runBackgroundTask(work, std::move(path));
}

}  // namespace

// A temporary written ahead of its batch; removed unless a batch took it over.
class StagedAppFile {
public:
    explicit StagedAppFile(QByteArray temporary) : m_temporary(std::move(temporary)) {}
    StagedAppFile(const StagedAppFile&) = delete;
    StagedAppFile& operator=(const StagedAppFile&) = delete;
    ~StagedAppFile() {
        if (!m_taken.exchange(true)) {
            file_writes::removeFile(m_temporary);
        }
    }
    QByteArray take(const QByteArray& target) {
        // Only a sibling of the batch's own target will do: the folder is resolved apart.
        if (!m_temporary.startsWith(target + '.') || m_taken.exchange(true)) {
            return QByteArray();
        }
        return m_temporary;
    }

private:
    QByteArray m_temporary;
    std::atomic<bool> m_taken{false};
};

QByteArray AppFileText::takeStaged(const QByteArray& target) const {
    return m_staged ? m_staged->take(target) : QByteArray();
}

AppFileStager AppFileStager::forAppFiles() {
    AppFileStager stager;
    stager.m_directory = storageDirectoryPath();
    return stager;
}

AppFileText AppFileStager::stage(const QString& key, QByteArray bytes) const {
    AppFileText text = AppFileText::fromUtf8(std::move(bytes));
    if (m_directory.isEmpty()) {
        return text;
    }
    // On failure the batch writes the bytes itself, and meets the failure there if it lasts.
    QByteArray temporary = writeTemporary(filePathFor(m_directory, key), text.m_bytes);
    if (!temporary.isEmpty()) {
        text.m_staged = std::make_shared<StagedAppFile>(std::move(temporary));
    }
    return text;
}

QString sanitizeAppFileKey(const QString& key) {
    QString sanitized = key;
    for (QChar& ch : sanitized) {
        const char16_t c = ch.unicode();
        const bool allowed = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                             (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!allowed) {
            ch = QLatin1Char('_');
        }
    }
    return sanitized;
}

QString fileNameForKey(const QString& key) {
    const QString sanitized = sanitizeAppFileKey(key);
    if (sanitized == key && key.size() <= kMaxPlainNameLength) {
        return key + QStringLiteral(".json");
    }
    const QByteArray digest =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return sanitized.left(kHashedNamePrefixLength) + QLatin1Char('_') +
           QString::fromLatin1(digest) + QStringLiteral(".json");
}

QCoro::Task<std::optional<QString>> readAppFileString(QString key) {
    co_return co_await runOnKeyFile<std::optional<QString>>(std::move(key), &readFileWork,
                                                            std::nullopt);
}

QCoro::Task<bool> writeAppFileString(QString key, QString value) {
    std::vector<AppFileChange> changes;
    changes.push_back(AppFileChange{std::move(key), std::move(value)});
    co_return co_await applyAppFileChanges(std::move(changes), 1) == 1;
}

QCoro::Task<qsizetype> applyAppFileChanges(std::vector<AppFileChange> changes,
                                           qsizetype together) {
    const QString directory = storageDirectoryPath();
    if (directory.isEmpty() || changes.empty()) {
        co_return 0;
    }
    BatchRequest request;
    request.directory = directory;
    request.together = together;
    request.changes.reserve(changes.size());
    for (AppFileChange& change : changes) {
        request.changes.push_back(BatchTarget{filePathFor(directory, change.key),
                                              std::move(change.text), change.anyOrder});
    }
    co_return co_await runBackgroundTask(&applyChangesWork, std::move(request));
}

QCoro::Task<bool> deleteAppFile(QString key) {
    co_return co_await runOnKeyFile(std::move(key), &deleteFileWork, false);
}

QCoro::Task<bool> appFileExists(QString key) {
    co_return co_await runOnKeyFile(std::move(key), &fileExistsWork, false);
}

QCoro::Task<QString> moveAppFileAside(QString key) {
    co_return co_await runOnKeyFile(std::move(key), &moveAsideWork, QString());
}

QCoro::Task<> deleteAppFilesWithKeyPrefix(QString prefix) {
    const QString sanitized = sanitizeAppFileKey(prefix);
    // An empty prefix matches every file, which is every account's data.
    if (sanitized.isEmpty()) {
        co_return;
    }
    const QString directory = storageDirectoryPath();
    if (directory.isEmpty()) {
        co_return;
    }
    // Named: GCC 12 destroys a braced temporary inside a co_await expression twice.
    PrefixDeleteRequest request{directory, sanitized};
    co_await runBackgroundTask(&deleteWithPrefixWork, std::move(request));
}

}  // namespace corvanta
