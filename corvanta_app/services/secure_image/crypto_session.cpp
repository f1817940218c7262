/*
 * Negotiates and holds one key session with the backend: POST /crypto/session opens it and DELETE
 * on the same path closes it. ensureConnected returns early while the stored key has enough life
 * left; otherwise it goes through connect, which starts connectOnce or joins the one already
 * running. connectOnce posts a fresh public key, derives a session key from the reply, unwraps the
 * image key with it and writes the session members together at the end. clearLocal advances a
 * generation counter, so a connect started before it can no longer store its result. After
 * dispose, further connects throw.
 */
#include "services/secure_image/crypto_session.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_reply_readers.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/network_errors.h"
#include "services/network/wire_network_client.h"
#include "services/secure_image/secure_image_errors.h"
#include "services/utils/text_semantics.h"

#include <QPointer>
#include <QScopeGuard>

#include <chrono>
#include <exception>

namespace corvanta {

using namespace std::chrono_literals;

namespace {

constexpr int kMaxCreateTries = 3;
const QString kSessionPath = QStringLiteral("/crypto/session");
// HKDF mixes these bytes into the derived key, so the backend has to use the same ones; with a
// different string the unwrap fails authentication.
const QByteArray kHkdfInfo = QByteArrayLiteral("secure-image-session-v1");

// Gateway errors that may pass by themselves are tried again. Any other status, 500 for example,
// ends the attempts at once.
bool isTransientStatus(int status) {
    return status == 502 || status == 503 || status == 504;
}

[[noreturn]] void throwDisposed() {
    throw SecureImageStateException(QStringLiteral("secure image crypto session is disposed"));
}

[[noreturn]] void throwCleared() {
    throw SecureImageStateException(QStringLiteral("secure image crypto session was cleared"));
}

[[noreturn]] void throwIncomplete() {
    throw FormatException(QStringLiteral("secure image session response is incomplete"));
}

QByteArray base64Field(const Json& reply, const char* key) {
    return decodeBase64Strict(backend_reply::textAt(reply, key).toUtf8());
}

}  // namespace

CryptoSession::CryptoSession(QObject* parent)
    : CryptoSession(new BackendHttpClient(new WireNetworkClient(), BackendCrypto()),
                    SecureImageTiming::system(), parent) {}

CryptoSession::CryptoSession(BackendHttpClient* client, SecureImageTiming timing, QObject* parent)
    : QObject(parent), m_client(client), m_timing(std::move(timing)) {
    // Qt parenting hands over ownership: the client is deleted together with this session.
    m_client->setParent(this);
}

CryptoSession::~CryptoSession() = default;

// Picks the credentials by priority: a non-blank argument, then the runtime authorization, then
// the value remembered earlier. A blank argument never erases what is remembered; only dispose
// does.
std::optional<QString> CryptoSession::remember(const std::optional<QString>& authorization) {
    const QString given = authorization ? jsTrim(*authorization) : QString();
    if (!given.isEmpty()) {
        m_rememberedAuthorization = given;
    } else {
        const QString runtime = jsTrim(readCorvantaAuthorization());
        if (!runtime.isEmpty()) {
            m_rememberedAuthorization = runtime;
        }
    }
    return m_rememberedAuthorization;
}

void CryptoSession::refreshAuthorization(const std::optional<QString>& authorization) {
    // The first authorization has no predecessor and clears nothing; a change from one value to
    // another does.
    const std::optional<QString> before = m_rememberedAuthorization;
    remember(authorization);
    // A session never outlives the account that opened it.
    if (before && m_rememberedAuthorization != before) {
        clearLocal();
    }
}

QCoro::Task<> CryptoSession::ensureConnected(std::optional<QString> authorization) {
    if (m_disposed) {
        throwDisposed();
    }
    // Has to run before the reuse check: a changed authorization wipes the key, which makes
    // isEstablished false and forces a new connect.
    refreshAuthorization(authorization);
    // With an expiry at 100000 ms the session is reused while the clock is below 85000; at exactly
    // 85000 it is renewed.
    if (isEstablished() && m_expiresAtMs > m_timing.nowMs() + kReuseMarginMs) {
        co_return;
    }
    const std::optional<QString> refreshed = m_rememberedAuthorization;
    co_await connect(refreshed);
}

QCoro::Task<> CryptoSession::connect(std::optional<QString> authorization) {
    if (m_disposed) {
        throwDisposed();
    }
    refreshAuthorization(authorization);
    if (!m_inFlight.isValid()) {
        // Ids start at 1, which leaves 0 in m_inFlightId to mean an empty slot.
        const quint64 connectId = ++m_connectCounter;
        SharedTask<bool> started = SharedTask<bool>::start(
            connectOnce(m_rememberedAuthorization, m_generation.current(), connectId));
        // A connect that failed before its first wait is not kept for later callers.
        if (!started.isDone()) {
            // A finished connect has already run its release guard. Stored here, it would stay in
            // a slot that the guard no longer frees, and later callers would join an old failure.
            m_inFlight = started;
            m_inFlightId = connectId;
        }
        co_await started.result();
        co_return;
    }
    // The wait goes through a local handle because the release guard or clearLocal may replace
    // m_inFlight in the meantime.
    const SharedTask<bool> joined = m_inFlight;
    co_await joined.result();
}

// Both parameters are taken by value, so the moves below leave connectOnce's own copies whole for
// the next attempt.
QCoro::Task<NetworkResponse> CryptoSession::postSession(std::optional<QString> authorization,
                                                        QByteArray body) {
    HeaderMap headers;
    headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    headers.set(QStringLiteral("Accept"), QStringLiteral("application/json"));
    BackendRawRequestOptions options;
    options.authorization = std::move(authorization);
    options.bodyBytes = std::move(body);
    options.timeout = BackendHttpClient::kDefaultTimeout;
    co_return co_await m_client->requestRaw(QStringLiteral("POST"), kSessionPath,
                                            std::move(headers), std::move(options));
}

// Runs one whole handshake and returns true or throws; it never returns false. A failed handshake
// leaves the earlier session values as they were. The generation decides whether the result may
// still be stored, the connect id whether the in-flight slot is still its own.
QCoro::Task<bool> CryptoSession::connectOnce(std::optional<QString> authorization,
                                             GenerationCounter::Value generation,
                                             quint64 connectId) {
    // Turns null if the session object is destroyed during a wait, so it is checked after each
    // resume before a member is touched.
    QPointer self(this);
    // Copied out of the member so that the callable lives on in the coroutine even if the session
    // goes away.
    const auto wait = m_timing.wait;
    // Frees the in-flight slot when this connect ends, either way, if it still holds it.
    const auto release = qScopeGuard([self, connectId] {
        // If connect 1 is cleared and connect 2 takes the slot, the end of connect 1 finds id 2
        // here and leaves the slot alone.
        if (self && self->m_inFlightId == connectId) {
            self->m_inFlight = SharedTask<bool>();
            self->m_inFlightId = 0;
        }
    });
    secure_image_crypto::X25519KeyPair pair = secure_image_crypto::generateX25519KeyPair();
    Json request = Json::object();
    request["client_public_key"] = pair.publicKey.toBase64().toStdString();
    const QByteArray body = QByteArray::fromStdString(jsonDump(request));

    NetworkResponse response;
    // Replies 503, 503, 200 mean try, wait 200 ms, try, wait 400 ms, try. A third transient status
    // also leaves the loop and is thrown by the status check below. All tries send the same public
    // key.
    for (int attempt = 1;; ++attempt) {
        response = co_await postSession(authorization, body);
        if (!self) {
            throwCleared();
        }
        if (!isTransientStatus(response.statusCode()) || attempt == kMaxCreateTries) {
            break;
        }
        co_await wait(attempt == 1 ? 200ms : 400ms);
        if (!self) {
            throwCleared();
        }
    }
    const int status = response.statusCode();
    if (status < 200 || status > 299) {
        throw SecureImageStateException(QStringLiteral("secure image crypto session failed: %1 %2")
                                            .arg(status)
                                            .arg(secureImageShortBody(response.bodyText())));
    }

    const Json reply = parseJsonStrict(response.bodyText());
    if (!reply.is_object()) {
        throw FormatException(QStringLiteral("secure image session response is invalid"));
    }
    using backend_reply::textAt;
    using backend_reply::tolerantInt;
    const QString sessionId = jsTrim(textAt(reply, "session_id"));
    // The fallback 0 lies outside the accepted range, so a value that falls back to it is rejected
    // below like an empty session id.
    const qint64 expiresAt = tolerantInt(jsonValueAt(reply, "expires_at"), 0);
    const qint64 keyVersion = tolerantInt(jsonValueAt(reply, "image_key_version"), 0);
    for (const char* key :
         {"server_public_key", "salt", "image_key_nonce", "image_key_aad", "wrapped_image_key"}) {
        if (textAt(reply, key).isEmpty()) {
            throwIncomplete();
        }
    }
    if (sessionId.isEmpty() || expiresAt <= 0 || keyVersion <= 0) {
        throwIncomplete();
    }

    const QByteArray serverPublicKey = base64Field(reply, "server_public_key");
    const QByteArray salt = base64Field(reply, "salt");
    const SecureBytes sharedSecret =
        secure_image_crypto::x25519SharedSecret(pair.privateKey.view(), serverPublicKey);
    // The private key is not needed after the agreement; without this it would stay in the
    // coroutine frame until the end. If the agreement throws, its destructor wipes it.
    pair.privateKey.wipe();
    const SecureBytes sessionKey = secure_image_crypto::hkdfSha256(
        sharedSecret.view(), salt, kHkdfInfo, secure_image_crypto::kKeyBytes);

    const QByteArray nonce = base64Field(reply, "image_key_nonce");
    const QByteArray aad = base64Field(reply, "image_key_aad");
    // Ties the version number to the authenticated data: image_key_version 3 needs exactly
    // "wrapped-image-key:v3". Decryption alone would not notice a reply whose version field
    // disagrees with the AAD.
    if (aad != QByteArrayLiteral("wrapped-image-key:v") + QByteArray::number(keyVersion)) {
        throw FormatException(QStringLiteral("secure image delivery key AAD is invalid"));
    }
    const AesGcmMaterial material =
        secure_image_crypto::splitAesGcmMaterial(nonce, base64Field(reply, "wrapped_image_key"));
    QByteArray unwrapped = secure_image_crypto::aesGcmDecrypt(
        sessionKey.view(), nonce, material.ciphertext, material.tag, aad);
    // Decryption returns an ordinary byte array, so the key moves into a self-wiping buffer at
    // once.
    SecureBytes imageKey = SecureBytes::takeAndWipe(unwrapped);
    // GCM authenticates a ciphertext of any length, so the key size needs its own check.
    if (imageKey.size() != secure_image_crypto::kKeyBytes) {
        throw FormatException(QStringLiteral("secure image delivery key length is invalid"));
    }
    // clearLocal or dispose may have run while the reply was on its way; storing now would bring
    // back a session that was dropped on purpose.
    if (!self || self->m_disposed || !self->m_generation.isCurrent(generation)) {
        throwCleared();
    }
    m_imageKey = std::move(imageKey);
    m_imageKeyVersion = keyVersion;
    m_sessionId = sessionId;
    // The backend counts in seconds and the clock here in milliseconds: 2000 becomes 2000000.
    m_expiresAtMs = expiresAt * 1000;
    co_return true;
}

QByteArray CryptoSession::imageKey() const {
    if (!isEstablished()) {
        throw SecureImageStateException(
            QStringLiteral("secure image delivery key is not established"));
    }
    return m_imageKey.copy();
}

void CryptoSession::clearSessionValues() {
    m_imageKey.wipe();
    m_imageKeyVersion = 0;
    m_sessionId.clear();
    m_expiresAtMs = 0;
}

// A connect that is already running is refused by its generation check when it tries to store. The
// emptied slot lets the next caller start a new one without waiting for it.
void CryptoSession::clearLocal() {
    m_generation.advance();
    m_inFlight = SharedTask<bool>();
    m_inFlightId = 0;
    clearSessionValues();
}

QCoro::Task<> CryptoSession::closeRemote(std::optional<QString> authorization) {
    QPointer self(this);
    // Without a session id, or after dispose, no request is sent and only the local clear below
    // runs.
    if (!m_sessionId.isEmpty() && !m_disposed) {
        // The credentials are settled before anything is cleared, so the DELETE carries them.
        const std::optional<QString> remembered = remember(authorization);
        HeaderMap headers;
        // refreshAuthorization would not do above: on a changed account it clears m_sessionId,
        // which this header still needs.
        headers.set(QStringLiteral("X-Crypto-Session"), m_sessionId);
        BackendRawRequestOptions options;
        options.authorization = remembered;
        options.timeout = BackendHttpClient::kDefaultTimeout;
        try {
            co_await m_client->requestRaw(QStringLiteral("DELETE"), kSessionPath,
                                          std::move(headers), std::move(options));
        } catch (...) {
            // Best effort: the server lets an unused session expire by itself.
        }
        // The session object may have been destroyed during the request, and clearLocal would then
        // touch freed members.
        if (!self) {
            co_return;
        }
    }
    clearLocal();
}

// The flag is final: later connects throw, closeRemote sends nothing and a running connect cannot
// store its key. Repeated calls do nothing.
void CryptoSession::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    clearLocal();
    m_rememberedAuthorization.reset();
    m_client->dispose();
}

}  // namespace corvanta
