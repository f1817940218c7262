#include "dictation_image_cache_maintenance.h"

#include "secure_image_provider.h"
#include "services/network/network_timeout.h"

namespace corvanta {

DictationImageCacheMaintenance& DictationImageCacheMaintenance::shared() {
    static DictationImageCacheMaintenance maintenance;
    return maintenance;
}

QCoro::Task<qint64> DictationImageCacheMaintenance::imageCacheSizeBytes() {
    const qint64 decoded = SecureImageDecodedCache::shared().sizeBytes();
    qint64 disk = 0;
    try {
        disk = co_await withNetworkTimeout(m_encryptedCache.encryptedImageCacheSizeBytes(),
                                           kDiskWait, {});
    } catch (...) {
        disk = 0;
    }
    co_return decoded + disk;
}

QCoro::Task<> DictationImageCacheMaintenance::clearImageCache() {
    try {
        co_await withNetworkTimeout(
            [](EncryptedImageCache cache) -> QCoro::Task<bool> {
                co_await cache.clearEncryptedImageCache();
                co_return true;
            }(m_encryptedCache),
            kDiskWait, {});
    } catch (...) {
        // A slow disk does not keep the decoded images.
    }
    SecureImageDecodedCache::shared().clear();
}

}  // namespace corvanta
