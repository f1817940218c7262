/*
 * Loads an image by id: from the plaintext cache, by joining a running load, or by fetching
 * metadata and ciphertext, unwrapping the content key with the session's image key, decrypting on
 * a worker and storing the result. When the first attempt fails with anything but a 403 or 404,
 * runLoad drops the disk entry, renews the session and fetches once more. A generation number,
 * advanced by clearPlaintextCache, stops older loads from putting their result back. The object
 * may be destroyed while a coroutine waits, so runLoad, attempt and decryptAndCache test a
 * QPointer to it afterwards.
 */
#include "services/secure_image/secure_image_repository.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_crypto.h"
#include "services/network/network_errors.h"
#include "services/secure_image/secure_image_errors.h"
#include "services/utils/background_task.h"
#include "services/utils/text_semantics.h"

#include <QHash>
#include <QScopeGuard>
#include <QUrl>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

namespace corvanta {

using namespace std::chrono_literals;

namespace {

// Counts the first request too, so there are at most three waits.
constexpr int kMaxGetTries = 4;

// Neither this map nor the counter below is locked, so repositories must be created, looked up and
// destroyed on one thread.
QHash<quint64, QPointer<SecureImageRepository>>& liveRepositories() {
    static QHash<quint64, QPointer<SecureImageRepository>> repositories;
    return repositories;
}

quint64 nextInstanceId() {
    static quint64 counter = 0;
    // Starts at 1, so 0 is no repository's id.
    return ++counter;
}

bool isRetryableStatus(int status) {
    switch (status) {
        case 408:
        case 425:
        case 429:
        case 500:
        case 502:
        case 503:
        case 504:
            return true;
        default:
            return false;
    }
}

// `attempt` counts from 1; four tries wait 200 + 500 + 1000 = 1700 ms in all.
std::chrono::milliseconds getRetryDelay(int attempt) {
    return attempt == 1 ? 200ms : attempt == 2 ? 500ms : 1000ms;
}

[[noreturn]] void throwCacheCleared() {
    throw SecureImageStateException(QStringLiteral("secure image repository cache was cleared"));
}

// A 404 for the metadata reads "secure image metadata failed: 404", followed by a shortened body
// if there is one.
void requireSuccess(const NetworkResponse& response, const QString& what) {
    const int status = response.statusCode();
    if (status >= 200 && status <= 299) {
        return;
    }
    QString message = QStringLiteral("secure image %1 failed: %2").arg(what).arg(status);
    const QString body = secureImageShortBody(response.bodyText());
    if (!body.isEmpty()) {
        message += QLatin1Char(' ') + body;
    }
    throw SecureImageHttpException(status, message);
}

// An expected size of 0 means the backend gave none, and then any non-empty ciphertext passes.
bool passesSizeTest(const QByteArray& ciphertext, qint64 expectedSize) {
    return !ciphertext.isEmpty() && (expectedSize == 0 || ciphertext.size() == expectedSize);
}

// The ciphertext of a successful, non-empty response of the expected size.
QByteArray checkedCiphertext(const NetworkResponse& response, const CachedImageMetadata& metadata) {
    requireSuccess(response, QStringLiteral("ciphertext"));
    if (!passesSizeTest(response.bodyBytes(), metadata.ciphertextSize)) {
        throw SecureImageStateException(
            QStringLiteral("secure image ciphertext response is empty"));
    }
    return response.bodyBytes();
}

struct DecryptWork {
    QByteArray key;
    QByteArray nonce;
    QByteArray aad;
    QByteArray ciphertext;
};

// Runs on a worker with its own copies; the key copy is wiped before the worker lets go of it.
QByteArray decryptImage(DecryptWork work) {
    try {
        const AesGcmMaterial material =
            secure_image_crypto::splitAesGcmMaterial(work.nonce, work.ciphertext);
        QByteArray plain = secure_image_crypto::aesGcmDecrypt(
            work.key, work.nonce, material.ciphertext, material.tag, work.aad);
        wipeBytes(work.key);
        return plain;
    } catch (...) {
        wipeBytes(work.key);
        throw;
    }
}

}  // namespace

// `session` must not be null, as its timing is read at once. Later uses check m_session, because
// the session may go before the repository.
SecureImageRepository::SecureImageRepository(CryptoSession* session, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_timing(session->timing()),
      m_plaintext(m_timing.nowMs),
      m_instanceId(nextInstanceId()) {
    liveRepositories().insert(m_instanceId, this);
    // A child, so that it can be found, and stopped with the repository.
    m_sweepTimer.setParent(this);
    m_sweepTimer.setObjectName(QStringLiteral("secure-image-plaintext-sweep"));
    m_sweepTimer.setSingleShot(true);
    QObject::connect(&m_sweepTimer, &QTimer::timeout, this,
                     &SecureImageRepository::sweepExpiredPlaintext);
}

SecureImageRepository::~SecureImageRepository() {
    liveRepositories().remove(m_instanceId);
    m_plaintext.clear();
}

SecureImageRepository* SecureImageRepository::byInstanceId(quint64 instanceId) {
    return liveRepositories().value(instanceId).data();
}

// The id becomes one segment of the request path. Percent-encoding leaves dots alone, so ".."
// would otherwise lead out of /images/. Blank ids are refused here although
// SecureImageReference::isValidImageId lets them through.
void SecureImageRepository::checkImageId(const QString& imageId) {
    if (jsIsBlank(imageId) || imageId == QLatin1String(".") || imageId == QLatin1String("..") ||
        imageId.contains(QLatin1Char('/')) || imageId.contains(QLatin1Char('\\'))) {
        throw SecureImageArgumentException(QStringLiteral("imageId"),
                                           QStringLiteral("invalid image id"));
    }
}

// Id "a b" with leaf "metadata" gives "/images/a%20b/metadata".
QString SecureImageRepository::imagePath(const QString& imageId, const QString& leaf) {
    // encodeURIComponent leaves !*'() alone as well as the unreserved set.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(imageId, "!*'()"));
    return QStringLiteral("/images/") + encoded + QLatin1Char('/') + leaf;
}

// The timer is single-shot and aims at the oldest entry, so it is set anew after a hit, a store, a
// sweep or a clear. With a last use at 1000 and the clock at 2000, the delay is 301000 - 2000 + 1
// = 299001 ms. Firing too early does no harm: the sweep finds nothing and sets the timer again.
void SecureImageRepository::rearmSweep() {
    const std::optional<qint64> expiry = m_plaintext.nextExpiryMs();
    if (!expiry || m_disposed) {
        m_sweepTimer.stop();
        return;
    }
    // Just past the expiry, as an entry lives while its idle time is at most its life.
    const qint64 delay = std::max<qint64>(0, *expiry - m_timing.nowMs() + 1);
    m_sweepTimer.start(std::chrono::milliseconds(delay));
}

void SecureImageRepository::sweepExpiredPlaintext() {
    m_plaintext.sweepExpired();
    rearmSweep();
}

void SecureImageRepository::clearPlaintextCache() {
    // Loads that have not stored their image yet carry the former number, say 5 against 6 now, and
    // fail at their next check.
    m_cacheGeneration.advance();
    m_plaintext.clear();
    rearmSweep();
}

void SecureImageRepository::dispose() {
    if (m_disposed) {
        return;
    }
    // From here on new loads are refused, rearmSweep stops the timer, and running loads fail at
    // their next check.
    m_disposed = true;
    clearPlaintextCache();
}

QCoro::Task<QByteArray> SecureImageRepository::loadPlaintextImage(QString imageId) {
    if (m_disposed) {
        throw SecureImageStateException(QStringLiteral("secure image repository is disposed"));
    }
    checkImageId(imageId);
    if (std::optional<QByteArray> hit = m_plaintext.read(imageId)) {
        rearmSweep();
        co_return std::move(*hit);
    }
    const auto running = m_inFlight.find(imageId);
    if (running != m_inFlight.end()) {
        // A copy of its own is needed, as runLoad's guard erases the map entry while this caller
        // waits.
        const SharedTask<Plaintext> joined = running->second.task;
        const Plaintext plaintext = co_await joined.result();
        co_return plaintext->copy();
    }
    const quint64 loadId = ++m_loadCounter;
    const SharedTask<Plaintext> started =
        SharedTask<Plaintext>::start(runLoad(imageId, m_cacheGeneration.current(), loadId));
    // The load may have run to its end inside start. Its guard has then already looked for the map
    // entry, so one added now would stay and hand later callers this old result.
    if (!started.isDone()) {
        m_inFlight[imageId] = InFlight{loadId, started};
    }
    const Plaintext plaintext = co_await started.result();
    co_return plaintext->copy();
}

QCoro::Task<SecureImageRepository::Plaintext> SecureImageRepository::runLoad(
    QString imageId, GenerationCounter::Value generation, quint64 loadId) {
    QPointer self(this);
    // Also when the body ends by an exception.
    const auto release = qScopeGuard([self, imageId, loadId] {
        if (!self) {
            return;
        }
        // The number keeps this load from erasing the entry of a later load of the same id.
        const auto it = self->m_inFlight.find(imageId);
        if (it != self->m_inFlight.end() && it->second.loadId == loadId) {
            self->m_inFlight.erase(it);
        }
    });

    try {
        co_return co_await attempt(imageId, generation);
    } catch (const SecureImageHttpException& error) {
        // The backend says this image is not (or not for this learner): no recovery helps.
        if (error.statusCode() == 403 || error.statusCode() == 404) {
            throw;
        }
    } catch (...) {
    }

    // The recovery stands after the handlers because C++ allows no co_await inside a catch block.
    // Failures other than 403 and 404 arrive here, and one during the recovery itself goes
    // straight to the callers.
    if (!self) {
        throwCacheCleared();
    }
    // A cached ciphertext can pass the version and size tests and still fail to decrypt; left on
    // disk, it would spoil the next load too.
    co_await m_disk.removeEncryptedImageCache(imageId);
    if (!self) {
        throwCacheCleared();
    }
    m_plaintext.remove(imageId);
    // Tested before the session is touched: a cleared or disposed repository must not make it
    // reconnect.
    if (m_disposed || !m_cacheGeneration.isCurrent(generation)) {
        throwCacheCleared();
    }
    co_await recoverSession();
    if (!self) {
        throwCacheCleared();
    }
    CachedEncryptedImage fresh = co_await fetchFresh(imageId);
    if (!self) {
        throwCacheCleared();
    }
    // `fresh` is passed as a copy because it is written to disk below, and that happens only once
    // it has decrypted.
    const Plaintext plaintext = co_await decryptAndCache(fresh, generation);
    if (!self) {
        co_return plaintext;
    }
    try {
        co_await m_disk.writeEncryptedImageCache(std::move(fresh));
    } catch (...) {
        // The disk cache only saves a download next time.
    }
    co_return plaintext;
}

QCoro::Task<SecureImageRepository::Plaintext> SecureImageRepository::attempt(
    QString imageId, GenerationCounter::Value generation) {
    QPointer self(this);
    // Both start now: the ciphertext download overlaps making sure of the session.
    QCoro::Task<CachedEncryptedImage> ciphertextTask = getCiphertext(imageId);
    QCoro::Task<> sessionTask = ensureSession();
    std::exception_ptr failure;
    CachedEncryptedImage image;
    // Both tasks are awaited even if the first fails. The download's failure wins over the
    // session's, so that a 403 or 404 reaches runLoad and stops the recovery.
    try {
        image = co_await std::move(ciphertextTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await std::move(sessionTask);
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (!self) {
        throwCacheCleared();
    }
    co_return co_await decryptAndCache(std::move(image), generation);
}

QCoro::Task<> SecureImageRepository::ensureSession() {
    const QPointer<CryptoSession> session = m_session;
    if (!session) {
        throw SecureImageStateException(QStringLiteral("secure image crypto session is disposed"));
    }
    co_await session->ensureConnected(std::nullopt);
}

QCoro::Task<> SecureImageRepository::recoverSession() {
    // Loads that fail together share one recovery; otherwise each would clear the session the
    // others had just renewed.
    if (!m_recovery.isValid()) {
        const quint64 recoveryId = ++m_recoveryCounter;
        const SharedTask<bool> started = SharedTask<bool>::start(runRecovery(recoveryId));
        // As with m_inFlight, a recovery that is already done must not be kept, since its guard
        // has run.
        if (!started.isDone()) {
            m_recovery = started;
            m_recoveryId = recoveryId;
        }
        co_await started.result();
        co_return;
    }
    const SharedTask<bool> joined = m_recovery;
    co_await joined.result();
}

QCoro::Task<bool> SecureImageRepository::runRecovery(quint64 recoveryId) {
    QPointer self(this);
    const auto release = qScopeGuard([self, recoveryId] {
        if (self && self->m_recoveryId == recoveryId) {
            self->m_recovery = SharedTask<bool>();
            self->m_recoveryId = 0;
        }
    });
    const QPointer<CryptoSession> session = m_session;
    if (!session) {
        throw SecureImageStateException(QStringLiteral("secure image crypto session is disposed"));
    }
    // ensureConnected alone was already tried by the failed attempt, so the local state has to go
    // first.
    session->clearLocal();
    co_await session->ensureConnected(std::nullopt);
    co_return true;
}

QCoro::Task<NetworkResponse> SecureImageRepository::getWithRetry(QString path, QString accept) {
    const auto wait = m_timing.wait;
    for (int attempt = 1;; ++attempt) {
        // Read anew for each try, as the session can disappear during a wait.
        const QPointer<CryptoSession> session = m_session;
        if (!session) {
            throw SecureImageStateException(
                QStringLiteral("secure image crypto session is disposed"));
        }
        HeaderMap headers;
        headers.set(QStringLiteral("Accept"), accept);
        BackendRawRequestOptions options;
        options.timeout = BackendHttpClient::kDefaultTimeout;
        // Kept as a pointer so that the wait can happen outside the handler. Exceptions of other
        // kinds are not retried.
        std::exception_ptr transportError;
        NetworkResponse response;
        try {
            response = co_await session->httpClient()->requestRaw(
                QStringLiteral("GET"), path, std::move(headers), std::move(options));
        } catch (const NetworkException&) {
            transportError = std::current_exception();
        }
        // The last try hands over whatever it got, so a 503 is returned as a response and judged
        // by requireSuccess in the caller.
        if (attempt == kMaxGetTries) {
            if (transportError) {
                std::rethrow_exception(transportError);
            }
            co_return response;
        }
        if (!transportError && !isRetryableStatus(response.statusCode())) {
            co_return response;
        }
        co_await wait(getRetryDelay(attempt));
    }
}

QCoro::Task<CachedImageMetadata> SecureImageRepository::requestMetadata(QString imageId) {
    const NetworkResponse response = co_await getWithRetry(
        imagePath(imageId, QStringLiteral("metadata")), QStringLiteral("application/json"));
    requireSuccess(response, QStringLiteral("metadata"));
    const Json reply = parseJsonStrict(response.bodyText());
    if (!reply.is_object()) {
        throw FormatException(QStringLiteral("secure image metadata response is invalid"));
    }
    static const std::pair<const char*, const char*> kFieldNames[] = {
        {"image_id", "imageId"},
        {"version", "version"},
        {"mime", "mime"},
        {"nonce", "nonce"},
        {"aad", "aad"},
        {"ciphertext_size", "ciphertextSize"},
        {"image_key_version", "imageKeyVersion"},
        {"content_key_nonce", "contentKeyNonce"},
        {"content_key_aad", "contentKeyAad"},
        {"wrapped_content_key", "wrappedContentKey"},
    };
    Json renamed = Json::object();
    for (const auto& [wire, field] : kFieldNames) {
        // A missing field stays missing, so fromJson applies its own rules to it: ciphertext_size
        // may be absent, the rest may not.
        if (reply.contains(wire)) {
            renamed[field] = reply[wire];
        }
    }
    CachedImageMetadata metadata = CachedImageMetadata::fromJson(renamed);
    // Both caches file the image under the id in its metadata, so it must be the one asked for.
    if (metadata.imageId != imageId) {
        throw FormatException(QStringLiteral("secure image metadata id does not match"));
    }
    co_return metadata;
}

QCoro::Task<NetworkResponse> SecureImageRepository::requestCiphertext(QString imageId) {
    co_return co_await getWithRetry(imagePath(imageId, QStringLiteral("ciphertext")),
                                    QStringLiteral("application/octet-stream"));
}

QCoro::Task<CachedEncryptedImage> SecureImageRepository::getCiphertext(QString imageId) {
    QPointer self(this);
    checkImageId(imageId);
    // The metadata request goes out first; the disk read overlaps it.
    QCoro::Task<CachedImageMetadata> metadataTask = requestMetadata(imageId);
    std::optional<CachedEncryptedImage> cached;
    try {
        cached = co_await m_disk.readEncryptedImageCache(imageId);
    } catch (...) {
        cached.reset();
    }
    std::optional<QCoro::Task<NetworkResponse>> ciphertextTask;
    // On a disk miss the download need not wait for the metadata; on a hit it may turn out to be
    // unneeded.
    if (!cached) {
        ciphertextTask.emplace(requestCiphertext(imageId));
    }
    const CachedImageMetadata metadata = co_await std::move(metadataTask);
    if (cached && cached->metadata.version == metadata.version &&
        passesSizeTest(cached->ciphertext, metadata.ciphertextSize)) {
        // The served metadata replaces the stored one, so the content key comes wrapped as the
        // backend wraps it now.
        co_return CachedEncryptedImage{metadata, std::move(cached->ciphertext)};
    }
    if (!self) {
        throwCacheCleared();
    }
    if (!ciphertextTask) {
        ciphertextTask.emplace(requestCiphertext(imageId));
    }
    const NetworkResponse response = co_await std::move(*ciphertextTask);
    CachedEncryptedImage image{metadata, checkedCiphertext(response, metadata)};
    // The image is written before it has been decrypted; if it proves bad, runLoad removes it.
    if (self) {
        try {
            co_await m_disk.writeEncryptedImageCache(image);
        } catch (...) {
        }
    }
    co_return image;
}

QCoro::Task<CachedEncryptedImage> SecureImageRepository::fetchFresh(QString imageId) {
    // Does not look at the disk cache, as what came from there may be what failed.
    QCoro::Task<CachedImageMetadata> metadataTask = requestMetadata(imageId);
    QCoro::Task<NetworkResponse> ciphertextTask = requestCiphertext(imageId);
    const CachedImageMetadata metadata = co_await std::move(metadataTask);
    const NetworkResponse response = co_await std::move(ciphertextTask);
    co_return CachedEncryptedImage{metadata, checkedCiphertext(response, metadata)};
}

QCoro::Task<SecureBytes> SecureImageRepository::unwrapContentKey(CachedImageMetadata metadata) {
    const QPointer<CryptoSession> session = m_session;
    if (!session) {
        throw SecureImageStateException(QStringLiteral("secure image crypto session is disposed"));
    }
    co_await session->ensureConnected(std::nullopt);
    if (!session) {
        throwCacheCleared();
    }
    // A mismatch in the first attempt leads to runLoad's recovery, which renews the session and
    // its key.
    if (session->imageKeyVersion() != metadata.imageKeyVersion) {
        throw SecureImageStateException(
            QStringLiteral("secure image delivery key version does not match"));
    }
    const QByteArray wrapped = decodeBase64Strict(metadata.wrappedContentKey.toUtf8());
    const QByteArray nonce = decodeBase64Strict(metadata.contentKeyNonce.toUtf8());
    const QByteArray aad = decodeBase64Strict(metadata.contentKeyAad.toUtf8());
    // Ties the wrapped key to one image and version: id "abc" at version 3 needs
    // "delivery-content-key:abc:v3".
    const QByteArray expectedAad = QByteArrayLiteral("delivery-content-key:") +
                                   metadata.imageId.toUtf8() + QByteArrayLiteral(":v") +
                                   QByteArray::number(metadata.version);
    if (aad != expectedAad) {
        throw FormatException(QStringLiteral("secure image content key AAD is invalid"));
    }
    const AesGcmMaterial material = secure_image_crypto::splitAesGcmMaterial(nonce, wrapped);
    QByteArray imageKey = session->imageKey();
    QByteArray contentKey;
    try {
        contentKey = secure_image_crypto::aesGcmDecrypt(imageKey, nonce, material.ciphertext,
                                                        material.tag, aad);
    } catch (...) {
        wipeBytes(imageKey);
        throw;
    }
    wipeBytes(imageKey);
    SecureBytes key = SecureBytes::takeAndWipe(contentKey);
    if (key.size() != secure_image_crypto::kKeyBytes) {
        throw FormatException(QStringLiteral("secure image content key length is invalid"));
    }
    co_return key;
}

QCoro::Task<SecureImageRepository::Plaintext> SecureImageRepository::decryptAndCache(
    CachedEncryptedImage image, GenerationCounter::Value generation) {
    QPointer self(this);
    const SecureBytes contentKey = co_await unwrapContentKey(image.metadata);
    DecryptWork work;
    work.key = contentKey.copy();
    work.nonce = decodeBase64Strict(image.metadata.nonce.toUtf8());
    // The image's AAD is used as served; only the content key's AAD follows a template.
    work.aad = decodeBase64Strict(image.metadata.aad.toUtf8());
    work.ciphertext = std::move(image.ciphertext);
    QByteArray plain = co_await runBackgroundTask(&decryptImage, std::move(work));
    // `self` has to be tested first, as the other two read members. Plaintext that arrives after a
    // clear is wiped, not returned.
    if (!self || m_disposed || !m_cacheGeneration.isCurrent(generation)) {
        wipeBytes(plain);
        throwCacheCleared();
    }
    // store takes its own copy, so `plain` still holds the bytes that the return line takes into
    // the shared buffer.
    m_plaintext.store(image.metadata.imageId, plain);
    rearmSweep();
    co_return std::make_shared<const SecureBytes>(SecureBytes::takeAndWipe(plain));
}

}  // namespace corvanta
