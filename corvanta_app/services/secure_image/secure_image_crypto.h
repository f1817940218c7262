#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace corvanta {

// Key material or decrypted bytes that are zero-filled when released. The buffer is never
// shared with another QByteArray, so the wipe reaches the only copy: readers get fresh copies.
class SecureBytes {
public:
    SecureBytes() = default;
    // Copies `bytes` into a buffer of its own.
    explicit SecureBytes(QByteArrayView bytes);
    // Takes `bytes` over and wipes them; the copy is the only one left.
    static SecureBytes takeAndWipe(QByteArray& bytes);
    ~SecureBytes();

    SecureBytes(SecureBytes&& other) noexcept;
    SecureBytes& operator=(SecureBytes&& other) noexcept;
    SecureBytes(const SecureBytes&) = delete;
    SecureBytes& operator=(const SecureBytes&) = delete;

    // A fresh buffer the caller owns.
    QByteArray copy() const;
    QByteArrayView view() const { return QByteArrayView(m_bytes); }
    qsizetype size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    // Overwrites the bytes with zeros and empties the buffer.
    void wipe();
    // Overwrites the bytes with zeros and keeps the (now zero) buffer.
    void zeroFill();

private:
    QByteArray m_bytes;
};

// Overwrites a buffer this code owns alone with zeros (explicit_bzero, never optimised away).
void wipeBytes(QByteArray& bytes);

// AES-GCM material as the server lays it out: ciphertext followed by the 16-byte tag.
struct AesGcmMaterial {
    QByteArray ciphertext;
    QByteArray tag;
};

// The published primitives of secure-image delivery, over OpenSSL 3 EVP.
namespace secure_image_crypto {

constexpr qsizetype kKeyBytes = 32;
constexpr qsizetype kNonceBytes = 12;
constexpr qsizetype kTagBytes = 16;

struct X25519KeyPair {
    SecureBytes privateKey;  // 32 raw bytes
    QByteArray publicKey;    // 32 raw bytes
};

// A fresh pair from RAND_bytes.
X25519KeyPair generateX25519KeyPair();
// The public half of a raw 32-byte private key (RFC 7748 clamping applies).
QByteArray x25519PublicKey(QByteArrayView privateKey);
// The 32-byte shared secret. Throws FormatException on a public key that is not 32 bytes, and
// SecureImageCipherException when the agreement fails (an all-zero result).
SecureBytes x25519SharedSecret(QByteArrayView privateKey, QByteArrayView peerPublicKey);

// HKDF with HMAC-SHA256 (RFC 5869), `length` bytes of output.
SecureBytes hkdfSha256(QByteArrayView inputKeyMaterial, QByteArrayView salt, QByteArrayView info,
                       qsizetype length);

// Checks the layout: a 12-byte nonce and at least 16 bytes of which the last 16 are the tag.
// Throws FormatException "secure image AES-GCM material is invalid".
AesGcmMaterial splitAesGcmMaterial(const QByteArray& nonce, const QByteArray& material);

// AES-256-GCM. Decryption throws SecureImageCipherException when the tag does not match.
QByteArray aesGcmDecrypt(QByteArrayView key, QByteArrayView nonce, QByteArrayView ciphertext,
                         QByteArrayView tag, QByteArrayView aad);
// Ciphertext followed by the 16-byte tag.
QByteArray aesGcmEncrypt(QByteArrayView key, QByteArrayView nonce, QByteArrayView plaintext,
                         QByteArrayView aad);

}  // namespace secure_image_crypto

// The reply text trimmed; longer than 240 characters it keeps its first 240 and gains "…".
QString secureImageShortBody(const QString& text);

}  // namespace corvanta
