#include "services/backend/backend_payload_codec.h"

#include "services/network/network_errors.h"
#include "services/utils/background_task.h"
#include "services/utils/text_semantics.h"

#include <QRegularExpression>

#include <utility>

#include <zlib.h>

namespace corvanta {

QByteArray gzipCompress(const QByteArray& data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip initialisation failed");
    }
    QByteArray out;
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("gzip compression failed");
    }
    out.resize(written);
    return out;
}

QByteArray gzipDecompress(const QByteArray& data, qsizetype maxBytes) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        throw std::runtime_error("gzip initialisation failed");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    char buffer[16384];
    int result = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            throw FormatException(QStringLiteral("Invalid gzip data"));
        }
        const auto produced = static_cast<qsizetype>(sizeof(buffer) - stream.avail_out);
        if (produced > maxBytes - out.size()) {
            inflateEnd(&stream);
            throw FormatException(QStringLiteral("gzip data expands past %1 bytes").arg(maxBytes));
        }
        out.append(buffer, produced);
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            // Input ended before the gzip trailer.
            inflateEnd(&stream);
            throw FormatException(QStringLiteral("Truncated gzip data"));
        }
    } while (result != Z_STREAM_END);
    inflateEnd(&stream);
    return out;
}

PracticePayloadCodec::PracticePayloadCodec() = default;

PracticePayloadCodec::PracticePayloadCodec(BackendCrypto crypto) : m_crypto(std::move(crypto)) {}

QString PracticePayloadCodec::encodeJsonText(const QString& jsonText) const {
    return kGzipPrefix + QString::fromLatin1(gzipCompress(jsonText.toUtf8()).toBase64());
}

QString PracticePayloadCodec::encode(const Json& value) const {
    return encodeJsonText(QString::fromStdString(jsonDump(value)));
}

bool PracticePayloadCodec::looksLikeJson(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    if (first == QLatin1Char('"') || first == QLatin1Char('[') || first == QLatin1Char('{')) {
        return true;
    }
    if (text == QStringLiteral("null") || text == QStringLiteral("true") ||
        text == QStringLiteral("false")) {
        return true;
    }
    static const QRegularExpression number(
        QStringLiteral("^-?(?:0|[1-9]\\d*)(?:\\.\\d+)?(?:[eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

QString PracticePayloadCodec::decodeJsonText(const QString& text, qsizetype maxDecodedBytes) const {
    const QString trimmed = jsTrim(text);
    if (trimmed.startsWith(kGzipPrefix)) {
        // Written without line breaks, so none are removed here.
        const QByteArray packed = decodeBase64Strict(trimmed.mid(kGzipPrefix.size()).toUtf8());
        return decodeUtf8Strict(gzipDecompress(packed, maxDecodedBytes));
    }
    if (trimmed.startsWith(kGzipAesPrefix)) {
        const QByteArray packed = m_crypto.decryptBytes(trimmed.mid(kGzipAesPrefix.size()));
        return decodeUtf8Strict(gzipDecompress(packed, maxDecodedBytes));
    }
    if (looksLikeJson(trimmed)) {
        return text;
    }
    try {
        return QString::fromStdString(jsonDump(m_crypto.decrypt(trimmed)));
    } catch (...) {
        return text;
    }
}

Json PracticePayloadCodec::decode(const QString& text, qsizetype maxDecodedBytes) const {
    return parseJsonStrict(decodeJsonText(text, maxDecodedBytes));
}

namespace {

QString encodeOnWorker(Json value) {
    return PracticePayloadCodec().encode(value);
}

Json decodeOnWorker(std::pair<QString, qsizetype> textAndCap) {
    return PracticePayloadCodec().decode(textAndCap.first, textAndCap.second);
}

QString encryptExportOnWorker(Json value) {
    return BackendCrypto().encryptObject(value);
}

Json decryptExportOnWorker(QString text) {
    return BackendCrypto().decrypt(text);
}

}  // namespace

PracticeDataCodec::PracticeDataCodec() = default;

PracticeDataCodec::PracticeDataCodec(BackendCrypto crypto, PracticePayloadCodec payloadCodec)
    : m_crypto(std::move(crypto)), m_payloadCodec(std::move(payloadCodec)) {}

QCoro::Task<QString> PracticeDataCodec::encryptAsync(Json value) const {
    return runBackgroundTask(&encodeOnWorker, std::move(value));
}

Json PracticeDataCodec::decrypt(const QString& text) const {
    return m_payloadCodec.decode(text);
}

QCoro::Task<Json> PracticeDataCodec::decryptAsync(QString text, qsizetype maxDecodedBytes) const {
    return runBackgroundTask(&decodeOnWorker, std::make_pair(std::move(text), maxDecodedBytes));
}

QString PracticeDataCodec::encryptExport(const Json& map) const {
    return m_crypto.encryptObject(map);
}

QCoro::Task<QString> PracticeDataCodec::encryptExportAsync(Json value) const {
    return runBackgroundTask(&encryptExportOnWorker, std::move(value));
}

Json PracticeDataCodec::decryptExport(const QString& text) const {
    return m_crypto.decrypt(text);
}

QCoro::Task<Json> PracticeDataCodec::decryptExportAsync(QString text) const {
    return runBackgroundTask(&decryptExportOnWorker, std::move(text));
}

}  // namespace corvanta
