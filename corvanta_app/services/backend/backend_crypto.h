#pragma once

#include <cstdint>

#include "services/backend/app_config.h"
#include "services/utils/json.h"

#include <QByteArray>
#include <QString>

namespace corvanta {

// The backend's field cipher (AES-192-ECB, PKCS7, no IV, one key shared by every client) and
// the `Sign` value. Both are obfuscation the protocol requires, not protection: TLS is what
// keeps the traffic confidential.
class BackendCrypto {
public:
    // The key and Sign constants of AppConfig::current().
    BackendCrypto();
    BackendCrypto(QByteArray key, SignConstants sign);

    // base64 (standard, padded) of AES of the UTF-8 bytes.
    QString encryptString(const QString& text) const;
    // encryptString of the value's JSON text.
    QString encryptObject(const Json& value) const;
    // Whitespace removed, base64, AES, UTF-8 (strict), JSON. Throws FormatException.
    Json decrypt(const QString& text) const;
    // Whitespace removed, base64, AES. Throws FormatException.
    QByteArray decryptBytes(const QString& text) const;

    QByteArray encryptRaw(const QByteArray& plain) const;
    QByteArray decryptRaw(const QByteArray& cipher) const;

    QString createSignature(const QString& timeStamp) const;
    // The one-number form that services without the account token check.
    QString createPlainSignature(const QString& timeStamp) const;

    const QByteArray& key() const { return m_key; }
    const SignConstants& signConstants() const { return m_sign; }

private:
    std::uint64_t signatureValue(const QString& timeStamp) const;

    QByteArray m_key;
    SignConstants m_sign;
};

// Strict helpers shared by the codecs; each throws FormatException.
QByteArray decodeBase64Strict(const QByteArray& text);
QString decodeUtf8Strict(const QByteArray& bytes);
Json parseJsonStrict(const QString& text);
// The same for UTF-8 bytes, without a detour through a QString; invalid UTF-8 is a
// FormatException.
Json parseJsonBytesStrict(const QByteArray& utf8);

}  // namespace corvanta
