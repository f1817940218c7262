#pragma once

#include "services/secure_image/secure_image_disk_cache.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <vector>

namespace corvanta {

// The size and the clearing of the space images take, for the cache page: the decoded secure
// images and the word pictures this application holds plus the encrypted secure-image disk
// cache. Qt offers no public
// way to measure or empty the QML pixmap cache, so only the decoded images we own are counted;
// the secure-image view keeps its images out of that cache.
class DictationImageCacheMaintenance {
public:
    static constexpr std::chrono::milliseconds kDiskWait{2000};

    static DictationImageCacheMaintenance& shared();

    // Decoded bytes plus the disk cache; the disk part counts 0 on a failure or after 2 s.
    QCoro::Task<qint64> imageCacheSizeBytes();
    // The disk cache first (at most 2 s, failures ignored), then the decoded images. It never
    // fails and leaves the repository's plaintext cache alone.
    QCoro::Task<> clearImageCache();

    // A decoded-image cache of a library above this one (the word pictures), counted and
    // cleared with the decoded secure images.
    void addDecodedImageCache(std::function<qint64()> sizeBytes, std::function<void()> clear);

private:
    DictationImageCacheMaintenance() = default;

    struct DecodedCache {
        std::function<qint64()> sizeBytes;
        std::function<void()> clear;
    };
    EncryptedImageCache m_encryptedCache;
    std::vector<DecodedCache> m_decodedCaches;
};

}  // namespace corvanta
