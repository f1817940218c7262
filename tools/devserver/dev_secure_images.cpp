/*
 * Serves encrypted demo images over HTTP through a chain of three keys. Creating a session agrees
 * a secret with the client by X25519, derives a session key from it and sends the image key sealed
 * under that. The metadata route sends an image's content key sealed under the image key, and the
 * ciphertext route sends the image sealed under its content key. A client therefore needs the
 * session reply first, then the metadata, then the ciphertext. The handlers and the optional test
 * hooks work on one shared State, which lives in memory and starts with a new image key.
 */
#include "dev_secure_images.h"

#include "dev_util.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace corvanta::devserver {
namespace {

using Json = nlohmann::ordered_json;
using Status = QHttpServerResponse::StatusCode;

constexpr qint64 kDefaultSessionLifeSeconds = 3600;

// ---- the stand-in's own primitives (never the client's) ----

QByteArray randomBytes(int count) {
    QByteArray bytes(count, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count);
    return bytes;
}

// Borrows the array's own memory for OpenSSL calls, so the pointer holds only while that array is
// alive and unchanged.
const unsigned char* u8(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// AES-256-GCM: ciphertext followed by the 16-byte tag.
QByteArray gcmSeal(const QByteArray& key, const QByteArray& nonce, const QByteArray& plain,
                   const QByteArray& aad) {
    // The result is 16 bytes longer than the input: a 32-byte key seals to 48 bytes. The key must
    // be 32 bytes long, since the cipher reads that many whatever the array holds.
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    QByteArray out(plain.size() + 16, '\0');
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    int length = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    // The nonce length has to be set after the cipher is chosen and before the nonce is passed in,
    // which is why initialisation takes two calls.
    EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr);
    EVP_EncryptInit_ex(context, nullptr, nullptr, u8(key), u8(nonce));
    // A null output marks this input as associated data: it is covered by the tag but not
    // encrypted. It has to go in before any plaintext.
    EVP_EncryptUpdate(context, nullptr, &length, u8(aad), static_cast<int>(aad.size()));
    EVP_EncryptUpdate(context, target, &length, u8(plain), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context, target + length, &length);
    // The tag exists only once the final call has run. GCM adds no padding, so the ciphertext ends
    // exactly at plain.size() and the tag fills the 16 bytes reserved behind it.
    EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, 16, target + plain.size());
    EVP_CIPHER_CTX_free(context);
    return out;
}

struct ServerKeyAgreement {
    QByteArray publicKey;
    QByteArray sharedSecret;
};

// A fresh X25519 pair for the session and the secret it shares with the client's key.
std::optional<ServerKeyAgreement> agree(const QByteArray& clientPublicKey) {
    // X25519 public keys are exactly 32 bytes. Base64 decoding in the caller skips invalid
    // characters without reporting them, so this length check is what turns away most malformed
    // keys.
    if (clientPublicKey.size() != 32) {
        return std::nullopt;
    }
    EVP_PKEY* own = EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519");
    EVP_PKEY* peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, u8(clientPublicKey),
                                                 static_cast<size_t>(clientPublicKey.size()));
    std::optional<ServerKeyAgreement> result;
    // Either key may be null here. The result then stays empty, and the two frees at the end
    // accept null.
    if (own != nullptr && peer != nullptr) {
        ServerKeyAgreement agreement;
        agreement.publicKey.resize(32);
        size_t publicLength = 32;
        EVP_PKEY_get_raw_public_key(
            own, reinterpret_cast<unsigned char*>(agreement.publicKey.data()), &publicLength);
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(own, nullptr);
        agreement.sharedSecret.resize(32);
        size_t secretLength = 32;
        // The result is set only if all three steps succeed, so a caller never sees a half-filled
        // agreement. The peer can be set only after the derive context is initialised.
        if (EVP_PKEY_derive_init(context) == 1 && EVP_PKEY_derive_set_peer(context, peer) == 1 &&
            EVP_PKEY_derive(context,
                            reinterpret_cast<unsigned char*>(agreement.sharedSecret.data()),
                            &secretLength) == 1) {
            result = agreement;
        }
        EVP_PKEY_CTX_free(context);
    }
    EVP_PKEY_free(peer);
    EVP_PKEY_free(own);
    return result;
}

// HKDF-SHA256 through the EVP_PKEY interface (the client uses EVP_KDF).
QByteArray hkdf(const QByteArray& secret, const QByteArray& salt, const QByteArray& info) {
    // With no mode set, OpenSSL runs both HKDF steps, extract and expand. The 32 bytes asked for
    // are the key size gcmSeal needs. Secret, salt and info must all match on the client's side,
    // or it derives another key and cannot open the image key.
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    QByteArray out(32, '\0');
    size_t length = 32;
    EVP_PKEY_derive_init(context);
    EVP_PKEY_CTX_set_hkdf_md(context, EVP_sha256());
    EVP_PKEY_CTX_set1_hkdf_salt(context, u8(salt), static_cast<int>(salt.size()));
    EVP_PKEY_CTX_set1_hkdf_key(context, u8(secret), static_cast<int>(secret.size()));
    EVP_PKEY_CTX_add1_hkdf_info(context, u8(info), static_cast<int>(info.size()));
    EVP_PKEY_derive(context, reinterpret_cast<unsigned char*>(out.data()), &length);
    EVP_PKEY_CTX_free(context);
    return out;
}

std::string b64(const QByteArray& bytes) {
    return bytes.toBase64().toStdString();
}

// Builds the JSON body {"error": message} shared by the failure replies of these routes, injected
// ones included.
QHttpServerResponse errorReply(int status, const char* message) {
    return jsonResponse(Json{{"error", message}}, static_cast<Status>(status));
}

// ---- state ----

struct ImageRecord {
    // Filled once by State::image and then reused, so the nonce, associated data and size in the
    // metadata always describe the same sealed bytes that the ciphertext route sends.
    QString mime;
    qint64 version = 1;
    QByteArray contentKey;
    QByteArray nonce;
    QByteArray aad;
    QByteArray sealed;
};

// Ties a session to the account that created it; deleteSession compares the e-mail before it
// removes the entry.
struct SessionRecord {
    QString email;
    qint64 expiresAt = 0;
};

// A pending injected failure for one path: how many more requests to fail, and with which status.
struct Failure {
    int remaining = 0;
    int status = 503;
};

// Shared by the routes and hooks through one shared_ptr. It has no lock, so its handlers must not
// run at the same time.
struct State {
    DevSecureImageContext context;
    // Wraps the content keys. Sessions hand it out, so replacing it leaves clients of earlier
    // sessions with a key that no longer opens new metadata.
    QByteArray imageKey = randomBytes(32);
    qint64 imageKeyVersion = 1;
    std::map<QString, SessionRecord> sessions;
    std::map<QString, ImageRecord> images;
    std::map<QString, Failure> failures;
    qint64 sessionLifeSeconds = kDefaultSessionLifeSeconds;
    bool wrongContentKeyAad = false;
    bool wrongImageKeyAad = false;
    int sessionsCreated = 0;
    int sessionsDeleted = 0;
    int deletesWithCredentials = 0;
    // Requests seen per path, whatever their method or outcome, because intercept counts before
    // anything is checked.
    std::map<QString, int> requests;

    // The trailing underscore is needed because "signed" is a C++ keyword.
    bool signed_(const QHttpServerRequest& request) const { return hasValidSign(request); }

    QString account(const QHttpServerRequest& request) const {
        return context.authenticate(QString::fromUtf8(headerValue(request, "authorization")));
    }

    // Counts the request, and answers it with an injected failure while one is pending.
    std::optional<QHttpServerResponse> intercept(const QHttpServerRequest& request) {
        const QString path = request.url().path();
        // Handlers call this before checking credentials, so an injected failure also hits
        // unsigned requests. The path alone is the key: POST and DELETE of the session share one
        // count and one pending failure.
        ++requests[path];
        const auto it = failures.find(path);
        if (it == failures.end() || it->second.remaining <= 0) {
            return std::nullopt;
        }
        // With remaining at 2, the next two requests fail and the third finds 0 and is handled
        // normally. The used-up entry stays in the map without effect.
        --it->second.remaining;
        printLine(QStringLiteral("%1 -> %2 (injected)").arg(path).arg(it->second.status));
        return errorReply(it->second.status, "injected failure");
    }

    // The demo image of that id, encrypted once per run under a content key of its own.
    ImageRecord* image(const QString& imageId) {
        // A cached image is not read again, so a change to its file after the first request goes
        // unnoticed. An id that was not found is not cached and is looked up again each time.
        const auto found = images.find(imageId);
        if (found != images.end()) {
            return &found->second;
        }
        const QDir folder(context.demoDir + QStringLiteral("/secure_images"));
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
            // Matches the file name without its last suffix, so "a.b.png" has the id "a.b". Ids
            // are only compared with names listed in the folder and never joined into a path.
            if (file.completeBaseName() != imageId) {
                continue;
            }
            QFile source(file.filePath());
            if (!source.open(QIODevice::ReadOnly)) {
                return nullptr;
            }
            ImageRecord record;
            record.mime = file.suffix() == QLatin1String("png") ? QStringLiteral("image/png")
                                                                : QStringLiteral("image/jpeg");
            // This key seals the image once and its nonce is used with it only here, which is why
            // both can be kept for the whole run.
            record.contentKey = randomBytes(32);
            record.nonce = randomBytes(12);
            record.aad =
                QStringLiteral("secure-image:%1:v%2").arg(imageId).arg(record.version).toUtf8();
            record.sealed = gcmSeal(record.contentKey, record.nonce, source.readAll(), record.aad);
            // Map nodes do not move when others are inserted, so the returned pointer stays valid
            // while later images are added.
            return &images.emplace(imageId, record).first->second;
        }
        return nullptr;
    }
};

QHttpServerResponse createSession(State& state, const QHttpServerRequest& request) {
    if (auto injected = state.intercept(request)) {
        // The response type can be moved but not copied, hence the move out of the optional.
        return std::move(*injected);
    }
    const QString email = state.account(request);
    if (!state.signed_(request) || email.isEmpty()) {
        printLine(QStringLiteral("POST /api/crypto/session -> 401"));
        return errorReply(401, "unauthorized");
    }
    const QByteArray body = request.body();
    const Json input = parseDevJson(body);
    // The object check has to come first, since value() throws on any other JSON type. A missing
    // key yields null, which fails the string test and gets the same 400.
    if (!input.is_object() || !input.value("client_public_key", Json()).is_string()) {
        return errorReply(400, "client_public_key is required");
    }
    const auto agreement = agree(QByteArray::fromBase64(
        QByteArray::fromStdString(input["client_public_key"].get<std::string>())));
    // Checked before anything is stored, so a rejected key leaves no session behind and does not
    // raise the counter.
    if (!agreement) {
        return errorReply(400, "client_public_key is invalid");
    }
    const QByteArray salt = randomBytes(16);
    const QByteArray sessionKey =
        hkdf(agreement->sharedSecret, salt, QByteArrayLiteral("secure-image-session-v1"));
    const QByteArray nonce = randomBytes(12);
    // With the option on and key version 1, the associated data says v2 while image_key_version
    // still says 1. The seal is made over the altered text, so decryption with the sent
    // image_key_aad succeeds; only comparing that text with the version shows the mismatch.
    const qint64 aadVersion = state.imageKeyVersion + (state.wrongImageKeyAad ? 1 : 0);
    const QByteArray aad = "wrapped-image-key:v" + QByteArray::number(aadVersion);
    const QString sessionId = QString::fromLatin1(randomBytes(16).toHex());
    const qint64 expiresAt = state.context.nowSeconds() + state.sessionLifeSeconds;
    // Keeps the owner and expiry only. The session key is not stored, as it is used just once, for
    // the wrapping below.
    state.sessions[sessionId] = SessionRecord{email, expiresAt};
    const QByteArray wrapped = gcmSeal(sessionKey, nonce, state.imageKey, aad);
    ++state.sessionsCreated;
    printLine(
        QStringLiteral("POST /api/crypto/session -> 200 (%1 sessions)").arg(state.sessionsCreated));
    return jsonResponse(Json{{"session_id", sessionId.toStdString()},
                             {"server_public_key", b64(agreement->publicKey)},
                             {"salt", b64(salt)},
                             {"expires_at", expiresAt},
                             {"image_key_version", state.imageKeyVersion},
                             {"image_key_nonce", b64(nonce)},
                             {"image_key_aad", b64(aad)},
                             {"wrapped_image_key", b64(wrapped)}});
}

QHttpServerResponse deleteSession(State& state, const QHttpServerRequest& request) {
    if (auto injected = state.intercept(request)) {
        return std::move(*injected);
    }
    const QString sessionId =
        QString::fromLatin1(headerValue(request, "x-crypto-session")).trimmed();
    const auto it = state.sessions.find(sessionId);
    // The lookup comes before the credential check because that check needs the session's owner.
    // Deleting the same session twice therefore gives 200 and then 404.
    if (it == state.sessions.end()) {
        return errorReply(404, "unknown session");
    }
    const QString email = state.account(request);
    // A valid login of another account is refused as well, so only the creator can delete the
    // session.
    if (!state.signed_(request) || email.isEmpty() || email != it->second.email) {
        return errorReply(401, "unauthorized");
    }
    ++state.deletesWithCredentials;
    state.sessions.erase(it);
    ++state.sessionsDeleted;
    printLine(QStringLiteral("DELETE /api/crypto/session -> 200"));
    return jsonResponse(Json{{"deleted", true}});
}

QHttpServerResponse imageMetadata(State& state, const QString& rawId,
                                  const QHttpServerRequest& request) {
    if (auto injected = state.intercept(request)) {
        return std::move(*injected);
    }
    if (!state.signed_(request) || state.account(request).isEmpty()) {
        return errorReply(401, "unauthorized");
    }
    // The route argument is decoded before the lookup, so "a%20b" finds the file with base name "a
    // b". The ciphertext route does the same, so both reach one record.
    const QString imageId = QUrl::fromPercentEncoding(rawId.toUtf8());
    ImageRecord* record = state.image(imageId);
    if (record == nullptr) {
        return errorReply(404, "no such image");
    }
    // New for each reply, because the same image key seals many content keys and GCM must not use
    // a nonce twice under one key.
    const QByteArray keyNonce = randomBytes(12);
    QByteArray keyAad =
        "delivery-content-key:" + imageId.toUtf8() + ":v" + QByteArray::number(record->version);
    // The suffix goes in before sealing, so the wrapped key still opens with the content_key_aad
    // that is sent. Only a client that builds the expected text itself notices the difference.
    if (state.wrongContentKeyAad) {
        keyAad += "-other";
    }
    // Wrapped on request rather than cached, so a rotated image key takes effect with the next
    // metadata reply and the image itself need not be sealed again.
    const QByteArray wrapped = gcmSeal(state.imageKey, keyNonce, record->contentKey, keyAad);
    return jsonResponse(Json{{"image_id", imageId.toStdString()},
                             {"version", record->version},
                             {"mime", record->mime.toStdString()},
                             {"nonce", b64(record->nonce)},
                             {"aad", b64(record->aad)},
                             {"ciphertext_size", static_cast<qint64>(record->sealed.size())},
                             {"image_key_version", state.imageKeyVersion},
                             {"content_key_nonce", b64(keyNonce)},
                             {"content_key_aad", b64(keyAad)},
                             {"wrapped_content_key", b64(wrapped)}});
}

// Sends the sealed bytes with the tag at the end. The nonce and associated data needed to open
// them come only from the metadata route, though either route may be the first to load the image.
QHttpServerResponse imageCiphertext(State& state, const QString& rawId,
                                    const QHttpServerRequest& request) {
    if (auto injected = state.intercept(request)) {
        return std::move(*injected);
    }
    if (!state.signed_(request) || state.account(request).isEmpty()) {
        return errorReply(401, "unauthorized");
    }
    ImageRecord* record = state.image(QUrl::fromPercentEncoding(rawId.toUtf8()));
    if (record == nullptr) {
        return errorReply(404, "no such image");
    }
    return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), record->sealed);
}

void registerHooks(QHttpServer& server, const std::shared_ptr<State>& state) {
    using Answer = std::function<QHttpServerResponse(const Json& input)>;
    // Holds the server by reference, which works because this helper is called only before
    // registerHooks returns. The handlers outlive it and so capture the shared state by value.
    const auto hook = [&server](const QString& path, Answer answer) {
        routeTestHook(server, path, std::move(answer));
    };
    hook(QStringLiteral("/__devserver/secure-images/fail"), [state](const Json& input) {
        if (!input.is_object() || !input.value("path", Json()).is_string()) {
            return errorReply(400, "path is required");
        }
        const QString path = QString::fromStdString(input["path"].get<std::string>());
        // Replaces whatever was still pending for that path instead of adding to it. Without
        // further fields, one request fails with 503.
        state->failures[path] = Failure{input.value("count", 1), input.value("status", 503)};
        return jsonResponse(Json{{"ok", true}});
    });
    hook(QStringLiteral("/__devserver/secure-images/options"), [state](const Json& input) {
        if (input.is_object()) {
            // Each current value serves as the default, so options left out of the request stay as
            // they are. A new lifetime applies to sessions created afterwards: at clock 1000, a
            // life of 60 gives an expiry of 1060.
            state->sessionLifeSeconds =
                input.value("session_life_seconds", state->sessionLifeSeconds);
            state->wrongContentKeyAad =
                input.value("wrong_content_key_aad", state->wrongContentKeyAad);
            state->wrongImageKeyAad = input.value("wrong_image_key_aad", state->wrongImageKeyAad);
        }
        return jsonResponse(Json{{"ok", true}});
    });
    hook(QStringLiteral("/__devserver/secure-images/rotate-key"), [state](const Json&) {
        // Key and version change together, so a client can tell from image_key_version in the
        // metadata that its key is outdated and it needs a new session. Sessions and sealed images
        // are kept.
        state->imageKey = randomBytes(32);
        ++state->imageKeyVersion;
        return jsonResponse(Json{{"image_key_version", state->imageKeyVersion}});
    });
    hook(QStringLiteral("/__devserver/secure-images/counters"), [state](const Json&) {
        Json requests = Json::object();
        for (const auto& [path, count] : state->requests) {
            requests[path.toStdString()] = count;
        }
        // The created and deleted counts only grow, while live_sessions is the present size of the
        // session map.
        return jsonResponse(Json{{"sessions_created", state->sessionsCreated},
                                 {"sessions_deleted", state->sessionsDeleted},
                                 {"deletes_with_credentials", state->deletesWithCredentials},
                                 {"live_sessions", static_cast<qint64>(state->sessions.size())},
                                 {"requests", requests}});
    });
}

}  // namespace

void registerSecureImageRoutes(QHttpServer& server, DevSecureImageContext context, bool testHooks) {
    // Each call makes a separate state with its own keys, sessions and counters. The route
    // handlers share ownership, which keeps it alive after this function returns.
    auto state = std::make_shared<State>();
    state->context = std::move(context);
    server.route(
        QStringLiteral("/api/crypto/session"), QHttpServerRequest::Method::Post,
        [state](const QHttpServerRequest& request) { return createSession(*state, request); });
    server.route(
        QStringLiteral("/api/crypto/session"), QHttpServerRequest::Method::Delete,
        [state](const QHttpServerRequest& request) { return deleteSession(*state, request); });
    server.route(QStringLiteral("/api/images/<arg>/metadata"), QHttpServerRequest::Method::Get,
                 [state](const QString& imageId, const QHttpServerRequest& request) {
                     return imageMetadata(*state, imageId, request);
                 });
    server.route(QStringLiteral("/api/images/<arg>/ciphertext"), QHttpServerRequest::Method::Get,
                 [state](const QString& imageId, const QHttpServerRequest& request) {
                     return imageCiphertext(*state, imageId, request);
                 });
    // Without this flag the hook paths are not registered, so failures, options and the key
    // version stay at their starting values.
    if (testHooks) {
        registerHooks(server, state);
    }
}

}  // namespace corvanta::devserver
