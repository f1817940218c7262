#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvanta::devserver {

// The stand-in's own copy of the wire codec. It deliberately shares no code with the client, so
// a mistake made on one side shows up as a failed exchange.
class DevCodec {
public:
    static QByteArray sharedKey();

    // AES-192-ECB with PKCS7 padding; nothing on failure (bad padding, wrong length).
    static std::optional<QByteArray> aesEncrypt(const QByteArray& plain);
    static std::optional<QByteArray> aesDecrypt(const QByteArray& cipher);

    // base64(AES(bytes)); decryption drops every whitespace character first.
    static QString encryptToBase64(const QByteArray& plain);
    static std::optional<QByteArray> decryptFromBase64(const QString& text);

    static QByteArray gzipCompress(const QByteArray& plain);
    // Bounded so that a small upload cannot expand into an unbounded buffer.
    static std::optional<QByteArray> gzipDecompress(const QByteArray& compressed,
                                                    qsizetype limit = 256LL * 1024 * 1024);

    // "CV-GZIP:" + base64(gzip(text)).
    static QString encodePayload(const QByteArray& jsonText);
    // Reads "CV-GZIP:", "CV-GZIP-AES1:" and plain JSON text; nothing when none fits.
    static std::optional<QByteArray> decodePayload(const QString& text);

    static QString createSignature(const QString& timeStamp);
    // The one-number proof of the services that do not check the account token.
    static QString createPlainSignature(const QString& timeStamp);
};

}  // namespace corvanta::devserver
