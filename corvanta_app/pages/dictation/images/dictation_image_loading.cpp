/*
 * Turns a dictation picture's source text into a decoded image and keeps recent results in memory.
 * A source is resolved and classified into a provider, and that value is the key both for finished
 * pictures and for loads still running. A load answers from the finished entries, joins a running
 * load for the same key, or else fetches the bytes and decodes them on a background task; secure
 * pictures go through their own decoded cache instead. QML reaches the same path through image
 * URLs, and precaching starts it before display. The tables have no lock, so their users must
 * share one thread.
 */
#include "dictation_image_loading.h"

#include <QFile>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QSslConfiguration>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "dictation_image_sources.h"
#include "dictation_image_cache_maintenance.h"
#include "models/word_data.h"
#include "secure_image/scaled_image_reader.h"
#include "services/backend/app_config.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/secure_image/secure_image_repository.h"
#include "services/secure_image/secure_image_service.h"
#include "secure_image/secure_image_provider.h"
#include "services/utils/background_task.h"
#include "services/utils/with_timeout.h"
#include "secure_image/ui_thread_image_response.h"

namespace corvanta {

namespace {

// Word pictures come from any web address: such a fetch must carry nothing of the learner's.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

struct DecodeWork {
    QByteArray bytes;
    int width = 0;
};

// Until the reply has finished; an abort finishes it too. A value, for the time-out's race.
QCoro::Task<bool> replyFinished(std::shared_ptr<QNetworkReply> reply) {
    // The coroutine frame holds its own copy of the shared pointer, so the reply outlives this
    // wait even when the time-out wins the race.
    if (!reply->isFinished()) {
        co_await qCoro(reply.get()).waitForFinished();
    }
    co_return true;
}

struct LocalPictureRead {
    QString path;
    qint64 maxBytes = 0;
};

// A file of exactly maxBytes passes. The read is bounded as well, so a file that grows after the
// size check still brings in no more than the cap.
QByteArray readLocalPicture(LocalPictureRead read) {
    QFile file(read.path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("local picture not readable");
    }
    if (file.size() > read.maxBytes) {
        throw std::runtime_error("local picture over the size cap");
    }
    return file.read(read.maxBytes);
}

QImage decodeOnWorker(DecodeWork work) {
    QString error;
    QImage image = readScaledImage(work.bytes, work.width, &error);
    // A null image becomes an exception here, so a failed decode takes the same way out as a
    // failed fetch and is not stored.
    if (image.isNull()) {
        throw std::runtime_error("picture could not be decoded: " + error.toStdString());
    }
    return image;
}

}  // namespace

// Gives the width in physical pixels, held between 320 and 1024: 200 at ratio 2 gives 400, 100 at
// ratio 1 is raised to 320, and 800 at ratio 3 is cut from 2400 to 1024. NaN, infinite and
// non-positive inputs are replaced first, because rounding NaN or infinity has no defined result.
int dictationImageDecodeWidth(double devicePixelRatio, double width) {
    if (!std::isfinite(width) || width <= 0) {
        width = 320;
    }
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0) {
        devicePixelRatio = 1;
    }
    return std::clamp(static_cast<int>(std::lround(width * devicePixelRatio)), 320, 1024);
}

QUrl DictationImageProvider::url() const {
    // Encoding turns the source's own slashes into %2F, so the width ends at the first slash:
    // width 640 and assets/a.png give 640/assets%2Fa.png after the provider name.
    return QUrl(QStringLiteral("image://%1/%2/%3")
                    .arg(QLatin1String(DictationImageQmlProvider::kProviderName))
                    .arg(decodeWidth)
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(source))));
}

std::optional<DictationImageProvider> DictationImageProvider::fromProviderId(const QString& id) {
    const int slash = id.indexOf(QLatin1Char('/'));
    // Rejects both an id without a slash (-1) and one with an empty width part (0). Only the first
    // slash splits, so later ones stay in the source.
    if (slash <= 0) {
        return std::nullopt;
    }
    bool ok = false;
    const int width = id.left(slash).toInt(&ok);
    if (!ok || width < 0) {
        return std::nullopt;
    }
    const QString source = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
    // Already resolved: only the form is read again, no file host is joined.
    return dictationImageProviderForSource(source, width, QString());
}

std::optional<DictationImageProvider> dictationImageProviderForSource(const QString& source,
                                                                      int decodeWidth) {
    return dictationImageProviderForSource(source, decodeWidth,
                                           AppConfig::current().fileHostBaseUrl);
}

std::optional<DictationImageProvider> dictationImageProviderForSource(
    const QString& source, int decodeWidth, const QString& fileHostBaseUrl) {
    const auto resolved = DictationImagePopup::resolveSource(source, fileHostBaseUrl);
    if (!resolved) {
        return std::nullopt;
    }
    DictationImageProvider provider;
    provider.source = *resolved;
    provider.decodeWidth = decodeWidth;
    // The order decides the kind: a secure reference is recognised first, then the assets/ prefix,
    // and whatever else resolved is treated as a network address. Only the secure kind gets an
    // image id.
    if (const auto reference = SecureImageReference::tryParse(*resolved)) {
        provider.kind = DictationImageProvider::Kind::Secure;
        provider.imageId = reference->imageId;
    } else if (resolved->startsWith(QLatin1String("assets/"))) {
        provider.kind = DictationImageProvider::Kind::Asset;
    } else {
        provider.kind = DictationImageProvider::Kind::Network;
    }
    return provider;
}

QList<QStringList> dictationImagePreloadSourceGroups(int currentIndex,
                                                     const QList<WordData>& words) {
    return dictationImagePreloadSourceGroups(currentIndex, words,
                                             AppConfig::current().fileHostBaseUrl);
}

QList<QStringList> dictationImagePreloadSourceGroups(int currentIndex,
                                                     const QList<WordData>& words,
                                                     const QString& fileHostBaseUrl) {
    // Must come before the clamp below, whose upper bound would be -1 for an empty list.
    if (words.isEmpty()) {
        return {};
    }
    const int n = static_cast<int>(words.size());
    const int current = std::clamp(currentIndex, 0, n - 1);
    QList<int> positions{current};
    if (current + 1 < n) {
        positions << current + 1;
    }
    // Shared by both words, so a picture they have in common stays with the current one: sources
    // a, b and then b, c give the groups [a, b] and [c]. A word left with nothing gets no group,
    // so a group's index does not tell which word it belongs to.
    std::set<QString> taken;
    QList<QStringList> groups;
    for (const int position : positions) {
        const WordData& word = words.at(position);
        QStringList raw = word.allImageSources();
        for (const QString& entry : word.tokenImageSources()) {
            raw << DictationImagePopup::parseImageSources(entry, fileHostBaseUrl);
        }
        QStringList group;
        for (const QString& item : raw) {
            const auto resolved = DictationImagePopup::resolveSource(item, fileHostBaseUrl);
            if (resolved && taken.insert(*resolved).second) {
                group << *resolved;
            }
        }
        if (!group.isEmpty()) {
            groups << group;
        }
    }
    return groups;
}

QImage decodeDictationImage(const QByteArray& bytes, int decodeWidth) {
    return readScaledImage(bytes, decodeWidth);
}

// The flag's initialiser runs on the first call only, so the cache is registered once however
// often this is called. The callbacks need no capture because the cache has static storage.
DictationImageCache& DictationImageCache::shared() {
    static DictationImageCache cache;
    // The cache page counts and clears the word pictures with the other decoded images.
    static const bool counted = [] {
        DictationImageCacheMaintenance::shared().addDecodedImageCache(
            [] { return cache.sizeBytes(); }, [] { cache.clear(); });
        return true;
    }();
    Q_UNUSED(counted);
    return cache;
}

bool DictationImageCache::contains(const DictationImageProvider& provider) const {
    return cached(provider).has_value();
}

// Unlike load, a lookup here leaves the eviction order as it is, and it does not see a load that
// is still running.
std::optional<QImage> DictationImageCache::cached(const DictationImageProvider& provider) const {
    for (const Entry& entry : m_entries) {
        if (entry.key == provider) {
            return entry.image;
        }
    }
    return std::nullopt;
}

// Running loads are left alone: one that finishes after this still stores its picture.
void DictationImageCache::clear() {
    m_entries.clear();
    m_totalBytes = 0;
}

QCoro::Task<QImage> DictationImageCache::load(DictationImageProvider provider) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == provider) {
            // Splicing relinks the entry without copying it. Eviction takes from the front, so the
            // back is the place that lasts longest.
            m_entries.splice(m_entries.end(), m_entries, it);  // most recently used
            const QImage hit = m_entries.back().image;
            co_return hit;
        }
    }
    SharedTask<QImage> task;
    if (const auto running = m_inFlight.find(provider); running != m_inFlight.end()) {
        task = running->second;
    } else {
        ++m_loadsStarted;
        // If the load never suspends, fetchAndDecode has already done its erase when this returns.
        // Adding the task afterwards would leave it in the table for good, and a failure would
        // then answer later requests for the same picture.
        task = SharedTask<QImage>::start(fetchAndDecode(provider));
        // A load that ended at once has already left the in-flight table.
        if (!task.isDone()) {
            m_inFlight.emplace(provider, task);
        }
    }
    const QImage image = co_await task.result();
    co_return image;
}

QCoro::Task<QImage> DictationImageCache::fetchAndDecode(DictationImageProvider provider) {
    QImage image;
    // The exception is held back so that the in-flight entry is removed on success and failure
    // alike. Nothing is stored for a failure, so the next request starts a new load.
    std::exception_ptr failure;
    try {
        if (provider.kind == DictationImageProvider::Kind::Secure) {
            SecureImageRepository* repository = SecureImageService::instance()->repository();
            const SecureImageProviderKey key{repository->instanceId(), provider.imageId,
                                             provider.decodeWidth};
            // This branch does not pass through fetch, so neither the replaceable fetcher nor the
            // download limits apply to it. The result is still stored in this cache as well.
            image = co_await SecureImageDecodedCache::shared().load(key);
        } else {
            const QByteArray bytes = co_await fetch(provider);
            DecodeWork work{bytes, provider.decodeWidth};
            image = co_await runBackgroundTask(&decodeOnWorker, std::move(work));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // There is no suspension between this erase and the store below, so no other caller on this
    // thread can find the picture in neither table and load it twice.
    m_inFlight.erase(provider);
    if (failure) {
        std::rethrow_exception(failure);
    }
    store(provider, image);
    co_return image;
}

QNetworkAccessManager& DictationImageCache::network() {
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        // The manager takes ownership of the jar it is given.
        m_network->setCookieJar(new NoCookieJar(m_network.get()));
    }
    return *m_network;
}

QCoro::Task<QByteArray> DictationImageCache::fetch(DictationImageProvider provider) {
    // A fetcher that has been set replaces every route below, with their size and time limits.
    if (m_fetcher) {
        const QByteArray bytes = co_await m_fetcher(provider);
        co_return bytes;
    }
    if (provider.kind == DictationImageProvider::Kind::Asset) {
        QFile file(QStringLiteral(":/") + provider.source);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("packaged picture missing");
        }
        co_return file.readAll();
    }
    if (provider.kind == DictationImageProvider::Kind::File) {
        LocalPictureRead read{provider.source, m_limits.maxBytes};
        co_return co_await runBackgroundTask(&readLocalPicture, std::move(read));
    }
    QNetworkRequest request{QUrl(provider.source)};
    // Redirects from http to https are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    const QList<QSslCertificate> extraCas = AppConfig::current().trustedCaCertificates();
    if (!extraCas.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Added to the default configuration, so the usual authorities remain accepted beside the
        // extra ones.
        ssl.addCaCertificates(extraCas);
        request.setSslConfiguration(ssl);
    }
    const qint64 cap = m_limits.maxBytes;
    // Deleted later: the abort below runs inside the reply's own signals.
    const std::shared_ptr<QNetworkReply> reply(network().get(request),
                                               [](QNetworkReply* r) { r->deleteLater(); });
    // An abort also leaves an error on the reply, so this flag is what tells an oversized picture
    // from an ordinary failure.
    auto overCap = std::make_shared<bool>(false);
    // The handler takes a raw pointer, since a shared one stored in the reply's own connection
    // would keep the reply alive. An announced total over the cap ends the transfer at the first
    // progress signal; an unknown total is -1, so then only the received bytes count.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [raw = reply.get(), cap, overCap](qint64 received, qint64 total) {
                         if (!*overCap && (received > cap || total > cap)) {
                             *overCap = true;
                             raw->abort();
                         }
                     });
    try {
        auto finished = withTimeout(replyFinished(reply), m_limits.timeout,
                                    m_timers ? m_timers : qtTimerFactory());
        co_await std::move(finished);
    } catch (const TaskTimedOut&) {
        // A stalled host: the load ends here, so the picture can be asked for again.
        reply->abort();
        throw std::runtime_error("picture transfer timed out");
    }
    // Checked before the reply's error, which the abort has set too.
    if (*overCap) {
        throw std::runtime_error("picture over the size cap");
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw std::runtime_error("picture not fetched: " + reply->errorString().toStdString());
    }
    co_return reply->readAll();
}

// Applies to transfers started afterwards, as a running one has already taken its cap and
// time-out. An empty timer factory selects the Qt timers.
void DictationImageCache::setDownloadLimits(MediaDownloadLimits limits, TimerFactory timers) {
    m_limits = limits;
    m_timers = std::move(timers);
}

void DictationImageCache::store(const DictationImageProvider& key, const QImage& image) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == key) {
            // The replaced picture's bytes come off first, so the total keeps matching the entries
            // in the list.
            m_totalBytes -= it->image.sizeInBytes();
            m_entries.erase(it);
            break;
        }
    }
    m_entries.push_back(Entry{key, image});
    m_totalBytes += image.sizeInBytes();
    // Drops the least recently used pictures until both limits hold, counting decoded bytes. With
    // a byte limit of 100, entries of 60 and 30 and a new one of 50 make 140; dropping the 60
    // leaves 80 and the loop stops. The newest entry stays even if it alone is over the limit.
    while (m_entries.size() > 1 &&
           (m_entries.size() > static_cast<size_t>(kMaxEntries) || m_totalBytes > kMaxBytes)) {
        m_totalBytes -= m_entries.front().image.sizeInBytes();
        m_entries.pop_front();
    }
}

QCoro::Task<> precacheDictationImageAndWait(std::optional<DictationImageProvider> provider) {
    if (!provider) {
        co_return;
    }
    try {
        co_await DictationImageCache::shared().load(*provider);
    } catch (...) {
        // A picture that fails shows its placeholder when it is displayed.
    }
}

void precacheDictationImage(const std::optional<DictationImageProvider>& provider) {
    // QCoro tasks start at once and run on when the returned task is dropped. The provider was
    // passed by value, so the load does not depend on the caller's copy.
    precacheDictationImageAndWait(provider);
}

QQuickImageResponse* DictationImageQmlProvider::requestImageResponse(const QString& id,
                                                                     const QSize&) {
    const auto provider = DictationImageProvider::fromProviderId(id);
    if (!provider) {
        return failedImageResponse(QStringLiteral("invalid picture source"));
    }
    // Qt may call this off the UI thread, so the cache is reached only inside the callback. It
    // captures the provider by value because it can run after this function has returned. The
    // requested size is ignored, as the id already carries the width.
    return startUiThreadImageResponse(
        [provider = *provider] { return DictationImageCache::shared().load(provider); });
}

void DictationImageQmlProvider::registerOn(QQmlEngine* engine) {
    // The engine owns the provider it is given, and the check makes a repeated call for the same
    // engine harmless.
    if (engine->imageProvider(QLatin1String(kProviderName)) == nullptr) {
        engine->addImageProvider(QLatin1String(kProviderName), new DictationImageQmlProvider());
    }
}

}  // namespace corvanta
