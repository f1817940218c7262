/*
 * Wraps OpenSSL's EVP calls for X25519, HKDF-SHA256 and AES-256-GCM, and provides a buffer that
 * zeroes its bytes on release. The pieces chain: a generated pair and a peer key give a shared
 * secret, HKDF turns that into a key, and the key opens material that splitAesGcmMaterial has cut
 * into ciphertext and tag. Wrong input sizes raise FormatException before the primitive runs,
 * while a failed derivation, cipher or random call raises SecureImageCipherException. OpenSSL
 * handles sit in owning pointers, so a throw frees them too.
 */
#include "services/secure_image/secure_image_crypto.h"

#include "services/network/network_errors.h"
#include "services/secure_image/secure_image_errors.h"
#include "services/utils/text_semantics.h"

#include "crypto_library.h"

#include <cstring>
#include <memory>
#include <utility>

namespace corvanta {

namespace {

using Pkey = std::unique_ptr<EVP_PKEY, CryptoFree<&CryptoLibrary::EVP_PKEY_free>>;
using PkeyContext = std::unique_ptr<EVP_PKEY_CTX, CryptoFree<&CryptoLibrary::EVP_PKEY_CTX_free>>;
using Kdf = std::unique_ptr<EVP_KDF, CryptoFree<&CryptoLibrary::EVP_KDF_free>>;
using KdfContext = std::unique_ptr<EVP_KDF_CTX, CryptoFree<&CryptoLibrary::EVP_KDF_CTX_free>>;

const auto* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

[[noreturn]] void failPrimitive(const char* what) {
    throw SecureImageCipherException(QStringLiteral("secure image %1 failed").arg(what));
}

// Public key derivation and key agreement both import through here, so this size check covers the
// two of them.
Pkey privateKeyFrom(QByteArrayView raw) {
    if (raw.size() != secure_image_crypto::kKeyBytes) {
        throw FormatException(QStringLiteral("X25519 private key must be 32 bytes"));
    }
    const CryptoLibrary& crypto = cryptoLibrary();
    Pkey key(crypto.EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, bytesOf(raw),
                                                 static_cast<size_t>(raw.size())));
    if (!key) {
        failPrimitive("X25519 key import");
    }
    return key;
}

// The EVP init calls receive bare pointers for key and nonce and would read 32 and 12 bytes
// whatever the views hold, so the sizes are settled first.
void requireKeyAndNonce(QByteArrayView key, QByteArrayView nonce) {
    if (key.size() != secure_image_crypto::kKeyBytes ||
        nonce.size() != secure_image_crypto::kNonceBytes) {
        throw FormatException(QStringLiteral("secure image AES-GCM material is invalid"));
    }
}

}  // namespace

// The pointer-and-length constructor makes a deep copy, which gives this object a buffer of its
// own.
SecureBytes::SecureBytes(QByteArrayView bytes) : m_bytes(bytes.data(), bytes.size()) {}

// Copies first and zeroes the source afterwards. The source must not share its buffer with another
// QByteArray, or the bytes live on there.
SecureBytes SecureBytes::takeAndWipe(QByteArray& bytes) {
    SecureBytes taken{QByteArrayView(bytes)};
    if (!bytes.isEmpty()) {
        wipeBytes(bytes);
    }
    bytes.clear();
    return taken;
}

SecureBytes::~SecureBytes() {
    wipe();
}

SecureBytes::SecureBytes(SecureBytes&& other) noexcept : m_bytes(std::move(other.m_bytes)) {
    // Leaves the moved-from object surely empty, so the bytes have one owner and are wiped once.
    other.m_bytes = QByteArray();
}

SecureBytes& SecureBytes::operator=(SecureBytes&& other) noexcept {
    // Without the self check, wipe would destroy the very value being assigned. For a real move
    // the old bytes are zeroed first, because a plain assignment would release them unwiped.
    if (this != &other) {
        wipe();
        m_bytes = std::move(other.m_bytes);
        other.m_bytes = QByteArray();
    }
    return *this;
}

QByteArray SecureBytes::copy() const {
    // Returning m_bytes itself would share the buffer, and a later wipe would detach and miss the
    // caller's copy.
    return QByteArray(m_bytes.constData(), m_bytes.size());
}

// The buffer is released as well, so a view taken earlier must not be used afterwards. Calling it
// again is harmless.
void SecureBytes::wipe() {
    if (!m_bytes.isEmpty()) {
        wipeBytes(m_bytes);
    }
    m_bytes = QByteArray();
}

// Size and isEmpty answer as before: a 32-byte key becomes 32 zero bytes and still counts as
// present.
void SecureBytes::zeroFill() {
    wipeBytes(m_bytes);
}

void wipeBytes(QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    // data() would detach a shared buffer and wipe only the new copy; callers own theirs alone.
    explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
}

namespace secure_image_crypto {

X25519KeyPair generateX25519KeyPair() {
    const CryptoLibrary& crypto = cryptoLibrary();
    QByteArray raw(kKeyBytes, Qt::Uninitialized);
    // RAND_bytes returns 1 only on success; after any other result the buffer must not become a
    // key.
    if (crypto.RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()),
                          static_cast<int>(raw.size())) != 1) {
        wipeBytes(raw);
        failPrimitive("random key generation");
    }
    X25519KeyPair pair;
    // The raw key goes into its wiping owner before the public half is derived, so it is also
    // zeroed if that step throws.
    pair.privateKey = SecureBytes::takeAndWipe(raw);
    pair.publicKey = x25519PublicKey(pair.privateKey.view());
    return pair;
}

QByteArray x25519PublicKey(QByteArrayView privateKey) {
    const Pkey key = privateKeyFrom(privateKey);
    const CryptoLibrary& crypto = cryptoLibrary();
    QByteArray publicKey(kKeyBytes, Qt::Uninitialized);
    size_t length = static_cast<size_t>(publicKey.size());
    // length goes in as the buffer's capacity and comes back as the number of bytes written, which
    // has to be 32 again.
    if (crypto.EVP_PKEY_get_raw_public_key(
            key.get(), reinterpret_cast<unsigned char*>(publicKey.data()), &length) != 1 ||
        length != static_cast<size_t>(kKeyBytes)) {
        failPrimitive("X25519 public key");
    }
    return publicKey;
}

SecureBytes x25519SharedSecret(QByteArrayView privateKey, QByteArrayView peerPublicKey) {
    if (peerPublicKey.size() != kKeyBytes) {
        throw FormatException(QStringLiteral("X25519 public key must be 32 bytes"));
    }
    const Pkey own = privateKeyFrom(privateKey);
    const CryptoLibrary& crypto = cryptoLibrary();
    const Pkey peer(crypto.EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr,
                                                       bytesOf(peerPublicKey),
                                                       static_cast<size_t>(peerPublicKey.size())));
    // The peer key is outside input, so a failed import counts as a format error, unlike a failed
    // import of the own key.
    if (!peer) {
        throw FormatException(QStringLiteral("X25519 public key is invalid"));
    }
    // EVP requires init, then the peer, then derive. The chain below stops at the first failure
    // and tests the context before using it.
    const PkeyContext context(crypto.EVP_PKEY_CTX_new(own.get(), nullptr));
    QByteArray secret(kKeyBytes, Qt::Uninitialized);
    size_t length = static_cast<size_t>(secret.size());
    // OpenSSL refuses an all-zero result (a small-order peer key) in derive.
    if (!context || crypto.EVP_PKEY_derive_init(context.get()) != 1 ||
        crypto.EVP_PKEY_derive_set_peer(context.get(), peer.get()) != 1 ||
        crypto.EVP_PKEY_derive(context.get(), reinterpret_cast<unsigned char*>(secret.data()),
                               &length) != 1 ||
        length != static_cast<size_t>(kKeyBytes)) {
        wipeBytes(secret);
        failPrimitive("X25519 key agreement");
    }
    return SecureBytes::takeAndWipe(secret);
}

// The output depends on all three inputs and the length-limited expansion, so both sides must feed
// identical secret, salt and info to reach the same key.
SecureBytes hkdfSha256(QByteArrayView inputKeyMaterial, QByteArrayView salt, QByteArrayView info,
                       qsizetype length) {
    const CryptoLibrary& crypto = cryptoLibrary();
    Kdf kdf(crypto.EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    if (!kdf) {
        failPrimitive("HKDF");
    }
    KdfContext context(crypto.EVP_KDF_CTX_new(kdf.get()));
    if (!context) {
        failPrimitive("HKDF");
    }
    // A writable array, because the parameter constructor takes a char pointer. The size 0 passed
    // with it makes OpenSSL measure the string itself.
    char digest[] = "SHA256";
    // OSSL_PARAM wants non-const pointers; OpenSSL only reads these buffers.
    auto* ikm = const_cast<char*>(inputKeyMaterial.data());
    auto* saltBytes = const_cast<char*>(salt.data());
    auto* infoBytes = const_cast<char*>(info.data());
    // The entries hold pointers, not copies, so the buffers must stay alive until the derive call
    // returns. The end entry stops OpenSSL from reading past the array.
    const OSSL_PARAM params[] = {
        crypto.OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        crypto.OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, ikm,
                                                 static_cast<size_t>(inputKeyMaterial.size())),
        crypto.OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltBytes,
                                                 static_cast<size_t>(salt.size())),
        crypto.OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, infoBytes,
                                                 static_cast<size_t>(info.size())),
        crypto.OSSL_PARAM_construct_end(),
    };
    // HKDF-SHA256 can yield at most 255 * 32 = 8160 bytes; a greater length makes the derive call
    // fail.
    QByteArray output(length, Qt::Uninitialized);
    if (crypto.EVP_KDF_derive(context.get(), reinterpret_cast<unsigned char*>(output.data()),
                              static_cast<size_t>(output.size()), params) != 1) {
        wipeBytes(output);
        failPrimitive("HKDF");
    }
    return SecureBytes::takeAndWipe(output);
}

AesGcmMaterial splitAesGcmMaterial(const QByteArray& nonce, const QByteArray& material) {
    if (nonce.size() != kNonceBytes || material.size() < kTagBytes) {
        throw FormatException(QStringLiteral("secure image AES-GCM material is invalid"));
    }
    // 48 bytes of material split into 32 of ciphertext and 16 of tag. Exactly 16 bytes are
    // accepted and give an empty ciphertext.
    const qsizetype cipherBytes = material.size() - kTagBytes;
    return AesGcmMaterial{material.left(cipherBytes), material.mid(cipherBytes)};
}

QByteArray aesGcmDecrypt(QByteArrayView key, QByteArrayView nonce, QByteArrayView ciphertext,
                         QByteArrayView tag, QByteArrayView aad) {
    requireKeyAndNonce(key, nonce);
    // The tag is handed to OpenSSL as a pointer with a fixed length of 16, so a shorter view would
    // be read past its end.
    if (tag.size() != kTagBytes) {
        throw FormatException(QStringLiteral("secure image AES-GCM material is invalid"));
    }
    const CryptoLibrary& crypto = cryptoLibrary();
    const CipherContext context(crypto.EVP_CIPHER_CTX_new());
    QByteArray plain(ciphertext.size(), Qt::Uninitialized);
    // Both update calls write to this: first the AAD length, then the plaintext length. With an
    // empty ciphertext the AAD length remains, which is why the final call then uses offset 0.
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // The order matters: choose the cipher, set the nonce length, then load key and nonce, feed
    // the AAD before the ciphertext, and set the tag before the final call, which is the step that
    // verifies it.
    const bool ok =
        context &&
        crypto.EVP_DecryptInit_ex(context.get(), crypto.EVP_aes_256_gcm(), nullptr, nullptr,
                                  nullptr) == 1 &&
        crypto.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN,
                                   static_cast<int>(kNonceBytes), nullptr) == 1 &&
        crypto.EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) ==
            1 &&
        (aad.isEmpty() || crypto.EVP_DecryptUpdate(context.get(), nullptr, &written, bytesOf(aad),
                                                   static_cast<int>(aad.size())) == 1) &&
        (ciphertext.isEmpty() ||
         crypto.EVP_DecryptUpdate(context.get(), out, &written, bytesOf(ciphertext),
                                  static_cast<int>(ciphertext.size())) == 1) &&
        crypto.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                                   const_cast<char*>(tag.data())) == 1 &&
        crypto.EVP_DecryptFinal_ex(context.get(), out + (ciphertext.isEmpty() ? 0 : written),
                                   &finalWritten) == 1;
    if (!ok) {
        // Nothing of an unauthenticated decryption leaves this function.
        wipeBytes(plain);
        throw SecureImageCipherException(
            QStringLiteral("secure image AES-GCM authentication failed"));
    }
    // This is an ordinary buffer without automatic wiping; a caller that receives key material has
    // to wipe it, as connectOnce does through takeAndWipe.
    return plain;
}

// GCM needs a different nonce for each message under the same key. None is generated or tracked
// here, so that duty lies with the caller.
QByteArray aesGcmEncrypt(QByteArrayView key, QByteArrayView nonce, QByteArrayView plaintext,
                         QByteArrayView aad) {
    requireKeyAndNonce(key, nonce);
    const CryptoLibrary& crypto = cryptoLibrary();
    const CipherContext context(crypto.EVP_CIPHER_CTX_new());
    // Room for the tag behind the ciphertext: 100 bytes of plaintext give 116, with the tag at
    // offset 100.
    QByteArray sealed(plaintext.size() + kTagBytes, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // Same order as in decryption, except that the tag is read out at the end, since it exists
    // only after the final call.
    const bool ok =
        context &&
        crypto.EVP_EncryptInit_ex(context.get(), crypto.EVP_aes_256_gcm(), nullptr, nullptr,
                                  nullptr) == 1 &&
        crypto.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN,
                                   static_cast<int>(kNonceBytes), nullptr) == 1 &&
        crypto.EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) ==
            1 &&
        (aad.isEmpty() || crypto.EVP_EncryptUpdate(context.get(), nullptr, &written, bytesOf(aad),
                                                   static_cast<int>(aad.size())) == 1) &&
        (plaintext.isEmpty() ||
         crypto.EVP_EncryptUpdate(context.get(), out, &written, bytesOf(plaintext),
                                  static_cast<int>(plaintext.size())) == 1) &&
        crypto.EVP_EncryptFinal_ex(context.get(), out + (plaintext.isEmpty() ? 0 : written),
                                   &finalWritten) == 1 &&
        crypto.EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                                   out + plaintext.size()) == 1;
    if (!ok) {
        failPrimitive("AES-GCM encryption");
    }
    return sealed;
}

}  // namespace secure_image_crypto

QString secureImageShortBody(const QString& text) {
    // Counted in UTF-16 units: a trimmed text of 240 passes unchanged, one of 300 comes back as
    // 241 with the ellipsis.
    constexpr qsizetype kLimit = 240;
    const QString trimmed = jsTrim(text);
    if (trimmed.size() <= kLimit) {
        return trimmed;
    }
    return trimmed.left(kLimit) + QChar(0x2026);
}

}  // namespace corvanta
