/*
 * Keeps MP3 data as files in the audio cache folder, one entry per key, and hands entries out as
 * file URIs. New bytes reach an entry's final name only by renaming a partial file that was
 * flushed and checked, so a write that breaks off leaves no half-written entry. Only the work of
 * write() goes to a background task; the other operations touch the disk directly in the calling
 * thread although they are coroutines.
 */
#include "audio_cache_file_store.h"

#include "services/audio/audio_cache_layout.h"
#include "services/audio/audio_payload.h"
#include "services/utils/app_exception.h"
#include "services/utils/background_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

#include <cstdio>

namespace corvanta {

namespace {

// Carries all the worker needs by value, so it does not touch the store object or its lazily
// filled m_directory.
struct EntryWrite {
    QString entry;
    QString directory;
    QByteArray bytes;
};

// On a worker: the flush to disk held the UI thread for tens of milliseconds on a busy disk while
// a dictation opened. Writes go one at a time, as they did on the UI thread, so two of one key
// never share its partial file.
std::optional<QString> writeEntryWork(EntryWrite write) {
    static QMutex writing;
    const QMutexLocker lock(&writing);
    const QString& entry = write.entry;
    // Tested under the lock: of two writes for one key, the second finds the first one's entry
    // here and returns it without using its own bytes.
    if (isValidAudioCacheFile(entry)) {
        return QUrl::fromLocalFile(entry).toString();
    }
    // Whatever is still at the entry failed the check above, so it goes together with the waveform
    // that belonged to it. A missing file counts as removed, so only a real failure stops the
    // write.
    if (!removeIfExists(entry) || !removeIfExists(waveformPathOf(entry)) ||
        !QDir().mkpath(write.directory)) {
        return std::nullopt;
    }
    // The partial file lies beside the entry, which keeps the rename within one folder. One left
    // over from an interrupted write is cleared first.
    const QString part = partialPathOf(entry);
    if (!removeIfExists(part) || !writeFlushedFile(part, write.bytes)) {
        return std::nullopt;
    }
    // The check reads the file back from disk instead of relying on the bytes in memory.
    if (!isValidAudioCacheFile(part)) {
        removeIfExists(part);
        return std::nullopt;
    }
    // std::rename takes byte strings, so encodeName converts the paths to the system's file name
    // encoding. On POSIX systems the rename is atomic: a reader finds either no entry or the
    // complete one.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(entry).constData()) !=
        0) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(entry).toString();
}

class DiskAudioCacheFileStore : public AudioCacheFileStore {
public:
    QCoro::Task<std::optional<QString>> existing(QString key) override {
        const QString entry = entryPath(key);
        if (entry.isEmpty()) {
            co_return std::nullopt;
        }
        if (isValidAudioCacheFile(entry)) {
            co_return QUrl::fromLocalFile(entry).toString();
        }
        // The waveform is deleted only once the entry is gone, so an entry that cannot be removed
        // keeps its companion.
        if (removeIfExists(entry)) {
            removeIfExists(waveformPathOf(entry));
        }
        co_return std::nullopt;
    }

    QCoro::Task<std::optional<QString>> write(QString key, QByteArray bytes) override {
        // WAV can pass the frame-sync scan, so the format is tested whole, WAV first.
        if (bytes.size() <= 15 || audioPayloadFormat(bytes) != AudioPayloadFormat::mp3) {
            co_return std::nullopt;
        }
        const QString entry = entryPath(key);
        if (entry.isEmpty()) {
            co_return std::nullopt;
        }
        EntryWrite write{entry, directory(), std::move(bytes)};
        auto writing = runBackgroundTask(&writeEntryWork, std::move(write));
        co_return co_await std::move(writing);
    }

    QCoro::Task<> remove(QString key) override {
        const QString dir = directory();
        if (dir.isEmpty()) {
            co_return;
        }
        // Such a key is handled twice: first as the path of a cached file, then below as ordinary
        // text that is hashed like any other key.
        if (key.startsWith(QLatin1String("file://"))) {
            const QUrl url(key);
            if (url.isValid() && url.isLocalFile()) {
                const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
                // Only a file directly in the cache folder qualifies; one in a subfolder has a
                // different parent and is left alone.
                if (QFileInfo(path).absolutePath() == QFileInfo(dir).absoluteFilePath()) {
                    if (!removeIfExists(path) || !removeIfExists(waveformPathOf(path))) {
                        co_return;
                    }
                }
            }
        }
        const QString entry = QDir(dir).filePath(audioCacheEntryName(key));
        // Each removal runs only if the one before it succeeded. Missing files count as success,
        // so a stray partial file or waveform goes even when there is no entry.
        if (removeIfExists(entry) && removeIfExists(partialPathOf(entry))) {
            removeIfExists(waveformPathOf(entry));
        }
    }

    QCoro::Task<qint64> audioCacheSizeBytes() override {
        const QString dir = directory();
        if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
            co_return 0;
        }
        qint64 total = 0;
        // Partial files and waveforms count towards the total; links and subfolders do not.
        const QFileInfoList files =
            QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
        for (const QFileInfo& file : files) {
            if (file.isFile() && !file.isSymLink()) {
                total += file.size();
            }
        }
        co_return total;
    }

    QCoro::Task<> clearAudioCache() override {
        const QString dir = directory();
        // An unknown folder is an error here, while the other operations treat it as an empty
        // cache.
        if (dir.isEmpty()) {
            throw AppException(QStringLiteral("the audio cache folder cannot be found"));
        }
        QDir folder(dir);
        // A folder that does not exist already counts as cleared. The next write creates it again
        // through mkpath.
        if (folder.exists() && !folder.removeRecursively()) {
            throw AppException(QStringLiteral("the audio cache folder could not be deleted"));
        }
        co_return;
    }

private:
    // The key's entry, or empty when there is no application-support folder.
    QString entryPath(const QString& key) {
        const QString dir = directory();
        return dir.isEmpty() ? QString() : QDir(dir).filePath(audioCacheEntryName(key));
    }
    QString directory() {
        // An empty result is not remembered, so a lookup that failed is tried again at the next
        // call.
        if (m_directory.isEmpty()) {
            m_directory = audioCacheDirectory();
        }
        return m_directory;
    }

    QString m_directory;
};

}  // namespace

std::shared_ptr<AudioCacheFileStore> createAudioCacheFileStore() {
    return std::make_shared<DiskAudioCacheFileStore>();
}

}  // namespace corvanta
