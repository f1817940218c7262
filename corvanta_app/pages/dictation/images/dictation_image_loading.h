#pragma once

#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "services/network/media_download_limits.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

class QQmlEngine;

namespace corvanta {

struct WordData;

// The decode width, in physical pixels, of a picture shown `width` logical pixels wide.
int dictationImageDecodeWidth(double devicePixelRatio, double width);

// What loads one picture at one decode width. The key of the image cache.
struct DictationImageProvider {
    // File: a picture on this machine, which only the section recorder's preparation asks for;
    // no source text and no provider id ever makes one.
    enum class Kind { Asset, Network, Secure, File };
    Kind kind = Kind::Network;
    QString source;   // resolved
    QString imageId;  // secure pictures only
    int decodeWidth = 320;  // 0: the picture's own size (the image popup reads it)

    bool operator==(const DictationImageProvider& other) const {
        return source == other.source && decodeWidth == other.decodeWidth;
    }
    bool operator<(const DictationImageProvider& other) const {
        return std::tie(source, decodeWidth) < std::tie(other.source, other.decodeWidth);
    }
    // "image://dictation-image/<width>/<encoded source>" (secure pictures included: the
    // provider hands them to the secure-image cache).
    QUrl url() const;
    static std::optional<DictationImageProvider> fromProviderId(const QString& id);
};

std::optional<DictationImageProvider> dictationImageProviderForSource(const QString& source,
                                                                      int decodeWidth);
std::optional<DictationImageProvider> dictationImageProviderForSource(
    const QString& source, int decodeWidth, const QString& fileHostBaseUrl);

// The current word's sources, then the next word's, each source listed once.
QList<QStringList> dictationImagePreloadSourceGroups(int currentIndex, const QList<WordData>& words);
QList<QStringList> dictationImagePreloadSourceGroups(int currentIndex, const QList<WordData>& words,
                                                     const QString& fileHostBaseUrl);

// The decoded word pictures, keyed by source and decode width: an LRU bounded by count and
// bytes, one in-flight load per key. Web pictures come through a manager of its own that sends
// no cookies and no backend headers; secure pictures through the secure-image cache.
class DictationImageCache {
public:
    static constexpr int kMaxEntries = 200;
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

    // The bytes of an asset or web picture; replaceable for tests.
    using Fetcher = std::function<QCoro::Task<QByteArray>(const DictationImageProvider&)>;

    static DictationImageCache& shared();

    QCoro::Task<QImage> load(DictationImageProvider provider);
    bool contains(const DictationImageProvider& provider) const;
    std::optional<QImage> cached(const DictationImageProvider& provider) const;
    void clear();
    int count() const { return static_cast<int>(m_entries.size()); }
    qint64 sizeBytes() const { return m_totalBytes; }
    // Loads started (cache misses that reached the fetcher or the secure cache).
    int loadsStarted() const { return m_loadsStarted; }

    void setFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }
    void resetFetcher() { m_fetcher = {}; }
    // A web picture's download keeps to the media download limits, timed on `timers`.
    void setDownloadLimits(MediaDownloadLimits limits, TimerFactory timers = {});

private:
    struct Entry {
        DictationImageProvider key;
        QImage image;
    };
    QCoro::Task<QImage> fetchAndDecode(DictationImageProvider provider);
    QCoro::Task<QByteArray> fetch(DictationImageProvider provider);
    void store(const DictationImageProvider& key, const QImage& image);
    QNetworkAccessManager& network();

    std::list<Entry> m_entries;  // least recently used first
    qint64 m_totalBytes = 0;
    std::map<DictationImageProvider, SharedTask<QImage>> m_inFlight;
    std::unique_ptr<QNetworkAccessManager> m_network;
    Fetcher m_fetcher;
    MediaDownloadLimits m_limits = kMediaDownloadLimits;
    TimerFactory m_timers;
    int m_loadsStarted = 0;
};

// Decodes `bytes` to at most `decodeWidth` wide, the height following the aspect; null on
// failure.
QImage decodeDictationImage(const QByteArray& bytes, int decodeWidth);

// Starts loading into the cache and returns at once; failures are swallowed.
void precacheDictationImage(const std::optional<DictationImageProvider>& provider);
// The same, completing when the load has finished or failed; never throws.
QCoro::Task<> precacheDictationImageAndWait(std::optional<DictationImageProvider> provider);

// The QML image provider "dictation-image" that reads the cache.
class DictationImageQmlProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char* kProviderName = "dictation-image";
    QQuickImageResponse* requestImageResponse(const QString& id,
                                              const QSize& requestedSize) override;
    static void registerOn(QQmlEngine* engine);
};

}  // namespace corvanta
