/*
 * Turns JSON into compact text and back: the dump is gzipped, Base64-encoded and prefixed, and on
 * reading the prefix, then the look of the text, picks the decoder. Large inputs are cut into
 * pieces that are deflated in parallel and joined in order behind one header and trailer. The
 * async methods pass plain values to free functions that build default codecs, so a crypto object
 * given to a constructor affects the synchronous methods only. Export text goes straight to the
 * crypto object, without the payload prefixes.
 */
#include "services/backend/backend_payload_codec.h"

#include "services/network/network_errors.h"
#include "services/utils/background_task.h"
#include "services/utils/parallel_for.h"
#include "services/utils/text_semantics.h"

#include <QRegularExpression>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include <zlib.h>

namespace corvanta {

namespace {

// A whole account's data is compressed in pieces side by side into one gzip member, each piece
// primed with the 32 KiB before it as the one-stream deflater would have them: one stream took
// most of a backup. Below two pieces a single stream does it.
constexpr qsizetype kDeflatePiece = 1 << 20;
// 32768 bytes is the farthest back a deflate match can reach, so a longer dictionary would gain
// nothing.
constexpr qsizetype kDeflateWindow = 1 << 15;
constexpr std::size_t kMaxDeflateThreads = 8;

// A raw deflate piece ending on a byte boundary (a sync flush), or the stream's end.
QByteArray deflatePiece(const char* begin, qsizetype size, qsizetype primed, bool last) {
    z_stream stream{};
    // Negative window bits select raw deflate without header or trailer; gzipCompress writes those
    // once around all pieces.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip initialisation failed");
    }
    // The dictionary is read from the bytes directly before begin, so begin must point into the
    // whole input with at least primed bytes ahead of it. A reader needs no dictionary: on
    // reaching this piece it has just produced those same bytes.
    if (primed > 0 &&
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(begin - primed),
                             static_cast<uInt>(primed)) != Z_OK) {
        deflateEnd(&stream);
        throw std::runtime_error("gzip initialisation failed");
    }
    QByteArray out;
    // The bound covers a finished stream; a sync flush adds an empty block of five bytes.
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(size))) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(begin));
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // A sync flush leaves the stream open, so the next piece can be appended to it. Z_FINISH marks
    // the final block, and a reader stops there, so the last piece alone may use it.
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    // There is no loop, so this one call must take all input. Output space left after a sync flush
    // shows that nothing is still pending inside zlib.
    const bool complete = last ? result == Z_STREAM_END
                               : result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0;
    const auto written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (!complete) {
        throw std::runtime_error("gzip compression failed");
    }
    out.resize(written);
    return out;
}

// Gives the byte order of the gzip trailer on any host: 0x01020304 is appended as 04 03 02 01.
void appendLittleEndian32(QByteArray& out, quint32 value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

}  // namespace

QByteArray gzipCompress(const QByteArray& data) {
    const qsizetype size = data.size();
    // Rounds up: 2.5 MiB gives three pieces, the last of 0.5 MiB. Empty input still gets one
    // piece, because the stream needs its final block and checks[0] is read below.
    const auto pieces = static_cast<std::size_t>(
        std::max<qsizetype>(1, (size + kDeflatePiece - 1) / kDeflatePiece));
    std::vector<QByteArray> packed(pieces);
    std::vector<uLong> checks(pieces);
    // hardware_concurrency may return 0 when the count is unknown; at least one thread is asked
    // for.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    // Each index writes its own slots in vectors sized beforehand, so the workers need no lock and
    // the order of the pieces does not depend on which finishes first.
    forEachInParallel(pieces, std::min(cores, kMaxDeflateThreads), [&](std::size_t i) {
        const qsizetype from = static_cast<qsizetype>(i) * kDeflatePiece;
        const qsizetype length = std::min(kDeflatePiece, size - from);
        const char* begin = data.constData() + from;
        // The first piece starts at 0 and so gets no dictionary; every later one starts at 1 MiB
        // or beyond and gets the full 32 KiB.
        packed[i] = deflatePiece(begin, length, std::min(from, kDeflateWindow), i + 1 == pieces);
        checks[i] = crc32(0L, reinterpret_cast<const Bytef*>(begin), static_cast<uInt>(length));
    });
    // The header zlib writes for this level on Unix: no name, no time.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    // The 8 bytes are the trailer: checksum and length, four bytes each.
    qsizetype total = out.size() + 8;
    for (const QByteArray& piece : packed) {
        total += piece.size();
    }
    out.reserve(total);
    uLong check = checks[0];
    for (std::size_t i = 0; i < pieces; ++i) {
        out.append(packed[i]);
        if (i > 0) {
            const qsizetype length =
                std::min(kDeflatePiece, size - static_cast<qsizetype>(i) * kDeflatePiece);
            // Derives the checksum of the joined data from the two parts without reading it again.
            // The length must be that of the second part, here piece i, which is shorter than the
            // others when it is a partial last one.
            check = crc32_combine(check, checks[i], static_cast<z_off_t>(length));
        }
    }
    appendLittleEndian32(out, static_cast<quint32>(check));
    // The format keeps the length modulo 2^32, so an input of 4 GiB plus 5 bytes records 5.
    appendLittleEndian32(out, static_cast<quint32>(size & 0xFFFFFFFF));
    return out;
}

QByteArray gzipDecompress(const QByteArray& data, qsizetype maxBytes) {
    z_stream stream{};
    // Adding 16 makes zlib expect a gzip header and verify the trailer's checksum and length
    // itself.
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
        // Checked before appending, so out never grows past the cap; a result of exactly maxBytes
        // passes. With a cap of 20000, a second full chunk of 16384 is refused because only 3616
        // bytes remain.
        if (produced > maxBytes - out.size()) {
            inflateEnd(&stream);
            throw FormatException(QStringLiteral("gzip data expands past %1 bytes").arg(maxBytes));
        }
        out.append(buffer, produced);
        // A full buffer does not count as truncation, since inflate may still hold output that
        // needs another round.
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
    return encodeJsonUtf8(jsonText.toStdString());
}

QString PracticePayloadCodec::encodeJsonUtf8(const std::string& jsonText) const {
    // Borrows the string's memory instead of copying it, so bytes must not outlive jsonText.
    const QByteArray bytes =
        QByteArray::fromRawData(jsonText.data(), static_cast<qsizetype>(jsonText.size()));
    return kGzipPrefix + QString::fromLatin1(gzipCompress(bytes).toBase64());
}

QString PracticePayloadCodec::encode(const Json& value) const {
    // The dump is UTF-8 already: compressed as it is, not through a QString and back.
    return encodeJsonUtf8(jsonDump(value));
}

// A cheap guess, not a parse: "{abc" passes on its first character. Numbers must match as a whole,
// so "-0.5e3" passes and "01" does not. Leading blanks defeat the test, so it expects trimmed
// text.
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

std::optional<QByteArray> PracticePayloadCodec::prefixedBytes(const QString& trimmed,
                                                              qsizetype maxDecodedBytes) const {
    // The prefixes differ right after "CV-GZIP", a colon against a hyphen, so a text can match
    // only one of them.
    if (trimmed.startsWith(kGzipPrefix)) {
        // Written without line breaks, so none are removed here.
        const QByteArray packed = decodeBase64Strict(trimmed.mid(kGzipPrefix.size()).toUtf8());
        return gzipDecompress(packed, maxDecodedBytes);
    }
    if (trimmed.startsWith(kGzipAesPrefix)) {
        const QByteArray packed = m_crypto.decryptBytes(trimmed.mid(kGzipAesPrefix.size()));
        return gzipDecompress(packed, maxDecodedBytes);
    }
    return std::nullopt;
}

QString PracticePayloadCodec::decodeJsonText(const QString& text, qsizetype maxDecodedBytes) const {
    const QString trimmed = jsTrim(text);
    if (const std::optional<QByteArray> bytes = prefixedBytes(trimmed, maxDecodedBytes)) {
        return decodeUtf8Strict(*bytes);
    }
    // Tested before the cipher so that plain JSON never reaches decrypt. The text goes back as
    // given, with its outer blanks.
    if (looksLikeJson(trimmed)) {
        return text;
    }
    // Any failure here means the text is not export cipher text, so it is returned as it came;
    // decode then leaves the verdict to the strict parser.
    try {
        return QString::fromStdString(jsonDump(m_crypto.decrypt(trimmed)));
    } catch (...) {
        return text;
    }
}

Json PracticePayloadCodec::decode(const QString& text, qsizetype maxDecodedBytes) const {
    // The compressed forms are parsed from their bytes: a whole account's text would otherwise
    // become a QString and UTF-8 again first.
    if (const std::optional<QByteArray> bytes = prefixedBytes(jsTrim(text), maxDecodedBytes)) {
        return parseJsonBytesStrict(*bytes);
    }
    // Reached only without a prefix, so the prefix test inside decodeJsonText finds nothing and
    // the cap has no effect here.
    return parseJsonStrict(decodeJsonText(text, maxDecodedBytes));
}

namespace {

QString encodeOnWorker(Json value) {
    return PracticePayloadCodec().encode(value);
}

// Text and cap travel as one pair because each worker function takes a single argument.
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

// Runs on the calling thread with the default cap of 256 MiB; decryptAsync lets the caller set a
// lower one.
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
