#pragma once

#include "services/backend/backend_http_client.h"
#include "services/secure_image/secure_image_crypto.h"
#include "services/secure_image/secure_image_timing.h"
#include "services/utils/generation_counter.h"
#include "services/utils/shared_task.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// The process's crypto session for secure images: an ephemeral X25519 agreement with the
// backend, HKDF-SHA256 to a session key, and the AES-256-GCM unwrap of the image key that wraps
// every image's content key. The key is kept until shortly before the session expires.
class CryptoSession : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kReuseMarginMs = 15000;

    // Its own request client over its own network client, as configured by AppConfig.
    explicit CryptoSession(QObject* parent = nullptr);
    // Over a given request client (taken over) and timing, for tests and other configurations.
    CryptoSession(BackendHttpClient* client, SecureImageTiming timing, QObject* parent = nullptr);
    ~CryptoSession() override;

    // Makes sure a session with an image key exists that stays valid for more than 15 s.
    QCoro::Task<> ensureConnected(std::optional<QString> authorization = std::nullopt);
    // Starts a connect, or joins the one in flight.
    QCoro::Task<> connect(std::optional<QString> authorization);

    // A fresh copy of the key; throws SecureImageStateException without one.
    QByteArray imageKey() const;
    // 0 until established.
    qint64 imageKeyVersion() const { return m_imageKeyVersion; }
    const QString& sessionId() const { return m_sessionId; }
    // Milliseconds since the epoch; 0 until established.
    qint64 expiresAtMs() const { return m_expiresAtMs; }
    bool isEstablished() const { return !m_imageKey.isEmpty(); }
    bool isDisposed() const { return m_disposed; }
    GenerationCounter::Value generation() const { return m_generation.current(); }

    void clearLocal();
    // Deletes the session on the backend (errors ignored, no retry), then clears it locally.
    QCoro::Task<> closeRemote(std::optional<QString> authorization = std::nullopt);
    void dispose();

    // The request client; the repository sends its image requests through it.
    BackendHttpClient* httpClient() const { return m_client; }
    const SecureImageTiming& timing() const { return m_timing; }

private:
    std::optional<QString> remember(const std::optional<QString>& authorization);
    void refreshAuthorization(const std::optional<QString>& authorization);
    QCoro::Task<bool> connectOnce(std::optional<QString> authorization,
                                  GenerationCounter::Value generation, quint64 connectId);
    QCoro::Task<NetworkResponse> postSession(std::optional<QString> authorization, QByteArray body);
    void clearSessionValues();

    BackendHttpClient* m_client;
    SecureImageTiming m_timing;
    SecureBytes m_imageKey;
    qint64 m_imageKeyVersion = 0;
    QString m_sessionId;
    qint64 m_expiresAtMs = 0;
    std::optional<QString> m_rememberedAuthorization;
    SharedTask<bool> m_inFlight;
    quint64 m_inFlightId = 0;
    quint64 m_connectCounter = 0;
    GenerationCounter m_generation;
    bool m_disposed = false;
};

}  // namespace corvanta
