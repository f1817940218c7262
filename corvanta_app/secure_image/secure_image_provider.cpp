/*
 * Serves decrypted images to QML by way of a URL that names repository, width and image. A request
 * is parsed into a key and passed to the UI thread, where the decoded cache answers from memory,
 * joins a decode already running for that key, or starts one. A decode fetches the plaintext from
 * the repository, scales it on a worker and stores the result. The list and the byte total change
 * together, and the in-flight map is separate from both.
 */
#include "secure_image_provider.h"
#include "scaled_image_reader.h"
#include "ui_thread_image_response.h"

#include "services/secure_image/secure_image_crypto.h"
#include "services/secure_image/secure_image_errors.h"
#include "services/secure_image/secure_image_repository.h"
#include "services/utils/background_task.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextureFactory>

#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace corvanta {

namespace {

struct DecodeWork {
    QByteArray bytes;
    int width = 0;
};

// Runs on a worker; the plaintext copy is wiped once decoded.
QImage decodeImage(DecodeWork work) {
    QString error;
    const QImage image = readScaledImage(work.bytes, work.width, &error);
    // Stands before the null check so that the bytes are wiped after a failed decode as well.
    wipeBytes(work.bytes);
    if (image.isNull()) {
        throw std::runtime_error("secure image could not be decoded: " + error.toStdString());
    }
    return image;
}

}  // namespace

QString SecureImageProviderKey::toString() const {
    return QStringLiteral("SecureImageProvider(") + imageId + QLatin1Char(')');
}

QUrl SecureImageProviderKey::url(int retry) const {
    QString text = QStringLiteral("image://%1/%2/%3/%4")
                       .arg(QLatin1String(SecureImageProvider::kProviderName))
                       .arg(repositoryId)
                       .arg(decodeWidth)
                       .arg(QString::fromLatin1(QUrl::toPercentEncoding(imageId)));
    if (retry > 0) {
        text += QStringLiteral("?retry=%1").arg(retry);
    }
    return QUrl(text);
}

std::optional<SecureImageProviderKey> SecureImageProviderKey::fromProviderId(const QString& id,
                                                                             int requestedWidth) {
    QString path = id;
    // The retry suffix is cut off, so a retried URL leads to the same key and cache entry.
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0) {
        path.truncate(query);
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    bool repositoryOk = false;
    bool widthOk = false;
    SecureImageProviderKey key;
    key.repositoryId = parts.at(0).toULongLong(&repositoryOk);
    key.decodeWidth = parts.at(1).toInt(&widthOk);
    key.imageId = QUrl::fromPercentEncoding(parts.at(2).toUtf8());
    // Failed number parsing leaves 0, which is a valid width, so the flags are needed to tell the
    // two apart.
    if (!repositoryOk || !widthOk || key.decodeWidth < 0 || key.imageId.isEmpty()) {
        return std::nullopt;
    }
    // A width in the id wins: 200 stays 200 whatever is requested, while 0 with a request of 300
    // becomes 300.
    if (key.decodeWidth == 0 && requestedWidth > 0) {
        key.decodeWidth = requestedWidth;
    }
    return key;
}

SecureImageDecodedCache& SecureImageDecodedCache::shared() {
    static SecureImageDecodedCache cache;
    return cache;
}

// Does not count as a use: the entry keeps its place in the eviction order.
bool SecureImageDecodedCache::contains(const SecureImageProviderKey& key) const {
    for (const Entry& entry : m_entries) {
        if (entry.key == key) {
            return true;
        }
    }
    return false;
}

QCoro::Task<QImage> SecureImageDecodedCache::load(SecureImageProviderKey key) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == key) {
            // Moves the entry to the most recently used end; splice relinks the node without
            // copying the image.
            m_entries.splice(m_entries.end(), m_entries, it);
            // A copy: the task's promise moves from a non-const value it is given, which would
            // leave the entry empty for the next view.
            const QImage cached = m_entries.back().image;
            co_return cached;
        }
    }
    const auto running = m_inFlight.find(key);
    if (running != m_inFlight.end()) {
        // Holds its own handle, since decode() erases the map entry when it ends.
        const SharedTask<QImage> joined = running->second;
        co_return co_await joined.result();
    }
    const SharedTask<QImage> started = SharedTask<QImage>::start(decode(key));
    // A decode that finished at once has already run its erase; adding it now would leave an entry
    // that nothing removes, and a failure would be repeated to later callers.
    if (!started.isDone()) {
        m_inFlight[key] = started;
    }
    co_return co_await started.result();
}

QCoro::Task<QImage> SecureImageDecodedCache::decode(SecureImageProviderKey key) {
    // The destructor runs on success and on an exception alike, so a failed key can be decoded
    // afresh by the next load().
    struct Release {
        SecureImageDecodedCache* cache;
        SecureImageProviderKey key;
        ~Release() { cache->m_inFlight.erase(key); }
    };
    const Release release{this, key};
    // Looked up by number, since a URL can outlive its repository; a disposed one gives null and
    // fails the load.
    QPointer<SecureImageRepository> repository =
        SecureImageRepository::byInstanceId(key.repositoryId);
    if (!repository) {
        throw SecureImageStateException(QStringLiteral("secure image repository is disposed"));
    }
    DecodeWork work;
    work.bytes = co_await repository->loadPlaintextImage(key.imageId);
    work.width = key.decodeWidth;
    const QImage image = co_await runBackgroundTask(&decodeImage, std::move(work));
    store(key, image);
    co_return image;
}

void SecureImageDecodedCache::store(const SecureImageProviderKey& key, const QImage& image) {
    // Removes an older image of the same key first, so that its bytes are not counted twice.
    evict(key);
    m_entries.push_back(Entry{key, image});
    m_totalBytes += image.sizeInBytes();
    // With 60 MiB held, adding 50 MiB makes 110, so the front entry goes and 50 remain. The newest
    // image stays even when it exceeds the limit alone.
    while (m_entries.size() > 1 &&
           (m_entries.size() > static_cast<size_t>(kMaxEntries) || m_totalBytes > kMaxBytes)) {
        m_totalBytes -= m_entries.front().image.sizeInBytes();
        m_entries.pop_front();
    }
}

void SecureImageDecodedCache::evict(const SecureImageProviderKey& key) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == key) {
            // Subtracted before the erase, which invalidates the iterator.
            m_totalBytes -= it->image.sizeInBytes();
            m_entries.erase(it);
            return;
        }
    }
}

// Running decodes are left alone: their waiting views still get the image, which is stored once it
// is ready.
void SecureImageDecodedCache::clear() {
    m_entries.clear();
    m_totalBytes = 0;
}

QQuickImageResponse* SecureImageProvider::requestImageResponse(const QString& id,
                                                               const QSize& requestedSize) {
    // Parsing needs no shared state, so it can run on the calling thread; a bad id gets a failed
    // response without involving the UI thread.
    const auto key = SecureImageProviderKey::fromProviderId(id, requestedSize.width());
    if (!key) {
        return failedImageResponse(QStringLiteral("invalid secure image reference"));
    }
    // The repository and its caches live on the UI thread.
    return startUiThreadImageResponse(
        [key = *key] { return SecureImageDecodedCache::shared().load(key); });
}

void SecureImageProvider::registerOn(QQmlEngine* engine) {
    engine->addImageProvider(QLatin1String(kProviderName), new SecureImageProvider());
}

}  // namespace corvanta
