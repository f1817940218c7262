#pragma once

#include "services/network/network_response.h"
#include "services/secure_image/crypto_session.h"
#include "services/secure_image/secure_image_crypto.h"
#include "services/secure_image/secure_image_disk_cache.h"
#include "services/secure_image/secure_image_plaintext_cache.h"
#include "services/utils/generation_counter.h"
#include "services/utils/shared_task.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>

namespace corvanta {

// Turns a secure image id into its decrypted bytes: metadata and ciphertext from the backend
// (ciphertext also from the encrypted disk cache), the content key unwrapped with the session's
// image key, decryption on a worker, and the plaintext in a small memory cache. Decrypted bytes
// never reach the disk. One failed image is recovered once by reopening the session.
class SecureImageRepository : public QObject {
    Q_OBJECT
public:
    // The session is owned by the caller (SecureImageService) and outlives the repository's use.
    explicit SecureImageRepository(CryptoSession* session, QObject* parent = nullptr);
    ~SecureImageRepository() override;

    // A fresh copy of the plaintext that the caller owns.
    QCoro::Task<QByteArray> loadPlaintextImage(QString imageId);
    // Wipes and empties the memory cache; loads in flight then fail and store nothing.
    void clearPlaintextCache();
    // Wipes the entries idle for longer than their life; the sweep timer calls it too, so
    // decrypted images do not linger until their next read.
    void sweepExpiredPlaintext();
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // Non-empty, not "." or "..", neither "/" nor "\"; otherwise SecureImageArgumentException
    // naming "imageId" with "invalid image id".
    static void checkImageId(const QString& imageId);
    // "/images/" + the id encoded as a URI component + "/" + the leaf.
    static QString imagePath(const QString& imageId, const QString& leaf);

    // The identity that image keys carry, so a key never resolves to another repository.
    quint64 instanceId() const { return m_instanceId; }
    // The live repository with that identity, or null.
    static SecureImageRepository* byInstanceId(quint64 instanceId);

    const SecureImagePlaintextCache& plaintextCache() const { return m_plaintext; }

private:
    using Plaintext = std::shared_ptr<const SecureBytes>;
    struct InFlight {
        quint64 loadId = 0;
        SharedTask<Plaintext> task;
    };

    QCoro::Task<Plaintext> runLoad(QString imageId, GenerationCounter::Value generation,
                                   quint64 loadId);
    QCoro::Task<Plaintext> attempt(QString imageId, GenerationCounter::Value generation);
    QCoro::Task<CachedEncryptedImage> getCiphertext(QString imageId);
    QCoro::Task<CachedEncryptedImage> fetchFresh(QString imageId);
    QCoro::Task<CachedImageMetadata> requestMetadata(QString imageId);
    QCoro::Task<NetworkResponse> requestCiphertext(QString imageId);
    QCoro::Task<NetworkResponse> getWithRetry(QString path, QString accept);
    QCoro::Task<> ensureSession();
    QCoro::Task<> recoverSession();
    QCoro::Task<bool> runRecovery(quint64 recoveryId);
    QCoro::Task<SecureBytes> unwrapContentKey(CachedImageMetadata metadata);
    QCoro::Task<Plaintext> decryptAndCache(CachedEncryptedImage image,
                                           GenerationCounter::Value generation);
    void rearmSweep();

    QPointer<CryptoSession> m_session;
    SecureImageTiming m_timing;
    EncryptedImageCache m_disk;
    SecureImagePlaintextCache m_plaintext;
    QTimer m_sweepTimer;
    std::map<QString, InFlight> m_inFlight;
    quint64 m_loadCounter = 0;
    SharedTask<bool> m_recovery;
    quint64 m_recoveryId = 0;
    quint64 m_recoveryCounter = 0;
    GenerationCounter m_cacheGeneration;
    bool m_disposed = false;
    quint64 m_instanceId;
};

}  // namespace corvanta
