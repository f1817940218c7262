#pragma once

#include "services/backend/backend_crypto.h"
#include "services/utils/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace corvanta {

QByteArray gzipCompress(const QByteArray& data);
// Any valid gzip stream that expands to at most maxBytes; throws FormatException on damaged
// data and on a stream that expands further (a few kilobytes can hold gigabytes).
QByteArray gzipDecompress(const QByteArray& data, qsizetype maxBytes);

// The payload texts: "CV-GZIP:" (written), "CV-GZIP-AES1:", the export cipher text and plain
// JSON (read).
class PracticePayloadCodec {
public:
    PracticePayloadCodec();
    explicit PracticePayloadCodec(BackendCrypto crypto);

    static inline const QString kGzipPrefix = QStringLiteral("CV-GZIP:");
    static inline const QString kGzipAesPrefix = QStringLiteral("CV-GZIP-AES1:");
    // The most a compressed payload may expand to unless its caller sets less: a whole
    // account's practice data stays far below it.
    static constexpr qsizetype kMaxDecodedBytes = 256LL * 1024 * 1024;

    QString encodeJsonText(const QString& jsonText) const;
    QString encodeJsonUtf8(const std::string& jsonText) const;
    QString encode(const Json& value) const;
    // Prefixed forms first (their damage is not caught), then JSON-looking text unchanged, then
    // the export cipher, else the input unchanged.
    QString decodeJsonText(const QString& text, qsizetype maxDecodedBytes = kMaxDecodedBytes) const;
    // Throws FormatException when the decoded text is not JSON.
    Json decode(const QString& text, qsizetype maxDecodedBytes = kMaxDecodedBytes) const;

    static bool looksLikeJson(const QString& text);

private:
    // The decompressed bytes of a prefixed form, none for the other forms.
    std::optional<QByteArray> prefixedBytes(const QString& trimmed,
                                            qsizetype maxDecodedBytes) const;

    BackendCrypto m_crypto;
};

// The payload codec and the export cipher, with background forms that build their own codec
// and crypto on the worker and pass only plain values.
class PracticeDataCodec {
public:
    PracticeDataCodec();
    PracticeDataCodec(BackendCrypto crypto, PracticePayloadCodec payloadCodec);

    // A compressed payload; it is not enciphered.
    QCoro::Task<QString> encryptAsync(Json value) const;
    Json decrypt(const QString& text) const;
    QCoro::Task<Json> decryptAsync(
        QString text, qsizetype maxDecodedBytes = PracticePayloadCodec::kMaxDecodedBytes) const;
    QString encryptExport(const Json& map) const;
    QCoro::Task<QString> encryptExportAsync(Json value) const;
    Json decryptExport(const QString& text) const;
    QCoro::Task<Json> decryptExportAsync(QString text) const;

private:
    BackendCrypto m_crypto;
    PracticePayloadCodec m_payloadCodec;
};

}  // namespace corvanta
