#pragma once

#include "services/utils/shared_task.h"

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <list>
#include <map>
#include <optional>
#include <tuple>

class QQmlEngine;

namespace corvanta {

// What identifies one decoded secure image: the repository (by identity), the id and the decode
// width (0 = natural size). Two views of the same key share one decode and one cache entry.
struct SecureImageProviderKey {
    quint64 repositoryId = 0;
    QString imageId;
    int decodeWidth = 0;

    bool operator==(const SecureImageProviderKey&) const = default;
    bool operator<(const SecureImageProviderKey& other) const {
        return std::tie(repositoryId, imageId, decodeWidth) <
               std::tie(other.repositoryId, other.imageId, other.decodeWidth);
    }
    // "SecureImageProvider(" + id + ")".
    QString toString() const;

    // "image://secure-image/<repository>/<width>/<encoded id>", with "?retry=N" after a retry so
    // that every retry is a fresh image element.
    QUrl url(int retry = 0) const;
    // The key of a provider id (the URL after "image://secure-image/"); the width of
    // `requestedWidth` applies when the id gives none.
    static std::optional<SecureImageProviderKey> fromProviderId(const QString& id,
                                                                int requestedWidth = 0);
};

// The decoded images of the secure-image provider, on the UI thread: an LRU bounded by count and
// bytes, and one in-flight decode per key. It is the part of the decoded-image cache this
// application owns, so the cache page can count and clear it.
class SecureImageDecodedCache {
public:
    static constexpr int kMaxEntries = 1000;
    static constexpr qint64 kMaxBytes = 100LL * 1024 * 1024;

    static SecureImageDecodedCache& shared();

    // The cached image, or the repository's bytes decoded on a worker (to the key's width, the
    // height following the aspect ratio). Fails with the repository's or the codec's error.
    QCoro::Task<QImage> load(SecureImageProviderKey key);
    void evict(const SecureImageProviderKey& key);
    void clear();
    qint64 sizeBytes() const { return m_totalBytes; }
    int count() const { return static_cast<int>(m_entries.size()); }
    bool contains(const SecureImageProviderKey& key) const;

private:
    struct Entry {
        SecureImageProviderKey key;
        QImage image;
    };

    QCoro::Task<QImage> decode(SecureImageProviderKey key);
    void store(const SecureImageProviderKey& key, const QImage& image);

    std::list<Entry> m_entries;  // least recently used first
    qint64 m_totalBytes = 0;
    std::map<SecureImageProviderKey, SharedTask<QImage>> m_inFlight;
};

// The QML image provider "secure-image". Requests arrive on the pixmap reader's thread; the load
// itself runs on the UI thread through SecureImageDecodedCache.
class SecureImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char* kProviderName = "secure-image";

    QQuickImageResponse* requestImageResponse(const QString& id,
                                              const QSize& requestedSize) override;

    // Adds the provider to the engine (which takes it over).
    static void registerOn(QQmlEngine* engine);
};

}  // namespace corvanta
