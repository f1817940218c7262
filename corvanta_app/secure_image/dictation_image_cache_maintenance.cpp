/*
 * Adds up and empties the decoded images in memory and the encrypted image cache on disk. Disk
 * work is awaited under a time limit and its errors are caught, so the in-memory part goes ahead
 * whatever the disk does.
 */
#include "dictation_image_cache_maintenance.h"

#include "secure_image_provider.h"
#include "services/network/network_timeout.h"

namespace corvanta {

DictationImageCacheMaintenance& DictationImageCacheMaintenance::shared() {
    static DictationImageCacheMaintenance maintenance;
    return maintenance;
}

void DictationImageCacheMaintenance::addDecodedImageCache(std::function<qint64()> sizeBytes,
                                                          std::function<void()> clear) {
    // Both functions must be callable, as an empty std::function throws when called. Entries are
    // never removed, so whatever the functions capture has to live as long as this object.
    m_decodedCaches.push_back({std::move(sizeBytes), std::move(clear)});
}

QCoro::Task<qint64> DictationImageCacheMaintenance::imageCacheSizeBytes() {
    qint64 decoded = SecureImageDecodedCache::shared().sizeBytes();
    for (const DecodedCache& cache : m_decodedCaches) {
        decoded += cache.sizeBytes();
    }
    qint64 disk = 0;
    try {
        // Bound to locals: this compiler destroys temporaries of a co_await operand twice.
        auto measured =
            withNetworkTimeout(m_encryptedCache.encryptedImageCacheSizeBytes(), kDiskWait, {});
        disk = co_await std::move(measured);
    } catch (...) {
        disk = 0;
    }
    co_return decoded + disk;
}

QCoro::Task<> DictationImageCacheMaintenance::clearImageCache() {
    // Takes the cache by value, so the coroutine has its own copy if the clearing outlasts the
    // wait.
    const auto clearDisk = [](EncryptedImageCache cache) -> QCoro::Task<bool> {
        co_await cache.clearEncryptedImageCache();
        co_return true;
    };
    try {
        auto cleared = withNetworkTimeout(clearDisk(m_encryptedCache), kDiskWait, {});
        co_await std::move(cleared);
    } catch (...) {
        // A slow disk does not keep the decoded images.
    }
    SecureImageDecodedCache::shared().clear();
    for (const DecodedCache& cache : m_decodedCaches) {
        cache.clear();
    }
}

}  // namespace corvanta
