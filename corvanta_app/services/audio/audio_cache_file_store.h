#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace corvanta {

// The audio disk cache (format version 4, audio_cache_layout.h). Entries are file URIs.
class AudioCacheFileStore {
public:
    virtual ~AudioCacheFileStore() = default;

    // The key's valid entry; an invalid one is deleted with its waveform companion.
    virtual QCoro::Task<std::optional<QString>> existing(QString key) = 0;
    // Stores MP3 bytes under the key through a ".part" file; an existing valid entry is kept.
    virtual QCoro::Task<std::optional<QString>> write(QString key, QByteArray bytes) = 0;
    // Deletes the key's entry, ".part" and companion; a "file://" key naming a file inside the
    // cache folder also deletes that file and its companion. Never fails.
    virtual QCoro::Task<> remove(QString key) = 0;
    virtual QCoro::Task<qint64> audioCacheSizeBytes() = 0;
    // Deletes the folder with everything in it; throws when that fails.
    virtual QCoro::Task<> clearAudioCache() = 0;
};

// The disk store, in the cache folder of the application-support folder (looked up once).
std::shared_ptr<AudioCacheFileStore> createAudioCacheFileStore();

}  // namespace corvanta
