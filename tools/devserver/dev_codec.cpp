/*
 * Implements the server's side of the wire format: encryption, compression, payload prefixes and
 * the time stamp signature. The payload functions are layered: decodePayload picks a path by
 * prefix and then undoes base64, AES where the prefix names it, and gzip, while encodePayload
 * writes gzip and base64 without AES. Nothing is kept between calls. A failed decoding step gives
 * nullopt, but gzipCompress and encryptToBase64 report failure as an empty value.
 */
#include "dev_codec.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <memory>

namespace corvanta::devserver {
namespace {

// The seed, patterns, XOR values and modulus together fix the signature, so both ends of an
// exchange must use the same ones. applyPattern reads a pattern in groups of three characters:
// operation, shift direction, amount.
constexpr std::int64_t kSignSeed = 406755;
constexpr const char* kSignPattern1 = "+-a^+6";
constexpr const char* kSignPattern2 = "+-3^+b+-f";
constexpr std::int64_t kSignMask = 4294967295LL;
constexpr std::int64_t kSignXor1 = 1741245923LL;
constexpr std::int64_t kSignXor2 = 2913746127LL;
constexpr std::int64_t kSignModulus = 1000000;

constexpr std::uint64_t kLow32 = 0xFFFFFFFFULL;

// Serves both directions; the unique_ptr frees the context on every return. ECB takes no IV, hence
// the second nullptr, and PKCS7 padding is EVP's default. AES-192 reads 24 bytes from the key
// pointer without a length check, so sharedKey must keep that length.
std::optional<QByteArray> runCipher(const QByteArray& input, bool encrypt) {
    const QByteArray key = DevCodec::sharedKey();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_192_ecb(), nullptr,
                                  reinterpret_cast<const unsigned char*>(key.constData()), nullptr,
                                  encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so the 32 spare bytes cover it: 16 bytes of plain text become 32
    // of cipher text.
    QByteArray out(input.size() + 32, Qt::Uninitialized);
    int written = 0;
    int finalLength = 0;
    // The final call writes behind the bytes the update produced. When decrypting, it is also the
    // step that checks the padding.
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
                           &finalLength) != 1) {
        return std::nullopt;
    }
    out.resize(written + finalLength);
    return out;
}

// Each step shifts a copy of v, then adds it to v modulo 2^32 or XORs it in. With v = 1 and
// "+-a^+6", 1 << 10 is 1024 and the sum 1025; then 1025 >> 6 is 16, and 1025 ^ 16 gives 1041.
std::int64_t applyPattern(std::int64_t v, const char* pattern) {
    const std::string text(pattern);
    for (std::size_t i = 0; i + 3 <= text.size(); i += 3) {
        const char op = text[i];
        const char direction = text[i + 1];
        const char amount = text[i + 2];
        // Digits count as themselves and lower-case letters go on from 10: 'a' is 97 - 87 = 10,
        // 'f' is 15.
        const int n = (amount >= '0' && amount <= '9') ? amount - '0' : amount - 87;
        std::uint64_t t = 0;
        // Shifting a 64-bit value by 64 or more is undefined, so an amount out of range leaves t
        // at 0.
        if (n >= 0 && n <= 63) {
            if (direction == '+') {
                t = (static_cast<std::uint64_t>(v) & kLow32) >> n;
            } else {
                t = static_cast<std::uint64_t>(v) << n;
            }
        }
        if (op == '+') {
            const std::uint64_t sum = ((static_cast<std::uint64_t>(v) & kLow32) + (t & kLow32)) &
                                      kLow32 & static_cast<std::uint64_t>(kSignMask);
            v = static_cast<std::int64_t>(sum);
        } else {
            v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) ^ t);
        }
    }
    return v;
}

}  // namespace

QByteArray DevCodec::sharedKey() {
    return QByteArrayLiteral("CorvantaDevServerKey2026");
}

std::optional<QByteArray> DevCodec::aesEncrypt(const QByteArray& plain) {
    return runCipher(plain, true);
}

std::optional<QByteArray> DevCodec::aesDecrypt(const QByteArray& cipher) {
    // Padded cipher text is at least one full 16-byte block, so other lengths are refused up
    // front.
    if (cipher.isEmpty() || cipher.size() % 16 != 0) {
        return std::nullopt;
    }
    return runCipher(cipher, false);
}

QString DevCodec::encryptToBase64(const QByteArray& plain) {
    const auto cipher = aesEncrypt(plain);
    return cipher ? QString::fromLatin1(cipher->toBase64()) : QString();
}

std::optional<QByteArray> DevCodec::decryptFromBase64(const QString& text) {
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) {
            // A character outside Latin-1 turns into a zero byte, which the strict base64 decoder
            // then rejects.
            compact.append(c.toLatin1());
        }
    }
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return aesDecrypt(*decoded);
}

QByteArray DevCodec::gzipCompress(const QByteArray& plain) {
    z_stream stream{};
    // Adding 16 to the window bits selects the gzip header and trailer instead of zlib's own.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // With deflateBound's room the single Z_FINISH call can take all the input; any result but
    // Z_STREAM_END is treated as failure.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, plain.size())) + 32,
                   Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto produced = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return {};
    }
    out.resize(produced);
    return out;
}

std::optional<QByteArray> DevCodec::gzipDecompress(const QByteArray& compressed, qsizetype limit) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    QByteArray out;
    char chunk[16384];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            return std::nullopt;
        }
        out.append(chunk, static_cast<qsizetype>(sizeof(chunk) - stream.avail_out));
        // The limit is tested after appending, so out can exceed it by at most one chunk before it
        // is dropped. Input used up with room left in the chunk means a truncated stream; a full
        // chunk may still have output pending, so the loop goes on.
        if (out.size() > limit ||
            (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)) {
            inflateEnd(&stream);
            return std::nullopt;
        }
    }
    inflateEnd(&stream);
    return out;
}

QString DevCodec::encodePayload(const QByteArray& jsonText) {
    return QStringLiteral("CV-GZIP:") + QString::fromLatin1(gzipCompress(jsonText).toBase64());
}

std::optional<QByteArray> DevCodec::decodePayload(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("CV-GZIP:"))) {
        auto raw = QByteArray::fromBase64Encoding(trimmed.mid(8).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
        if (!raw) {
            return std::nullopt;
        }
        return gzipDecompress(*raw);
    }
    if (trimmed.startsWith(QLatin1String("CV-GZIP-AES1:"))) {
        const auto plain = decryptFromBase64(trimmed.mid(13));
        if (!plain) {
            return std::nullopt;
        }
        return gzipDecompress(*plain);
    }
    // Only the first character is checked; whether the text is valid JSON is left to the caller.
    if (trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['))) {
        return trimmed.toUtf8();
    }
    return std::nullopt;
}

QString DevCodec::createSignature(const QString& timeStamp) {
    std::int64_t v = kSignSeed;
    for (const char byte : timeStamp.toUtf8()) {
        // The cast keeps bytes from 0x80 up positive where char is signed, so the result does not
        // depend on the platform.
        v = applyPattern(v + static_cast<unsigned char>(byte), kSignPattern1);
    }
    v = applyPattern(v, kSignPattern2);
    std::int64_t w = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) ^
                                               static_cast<std::uint64_t>(kSignXor1));
    if (v < 0) {
        w = (w & 0x7FFFFFFFLL) + 2147483648LL;
    }
    std::int64_t r = w % kSignModulus;
    if (r < 0) {
        r += kSignModulus;
    }
    // The second number follows from the first: XORing it with the same constant gives r back.
    const std::int64_t second = r ^ kSignXor2;
    return QString::number(r) + QLatin1Char('.') + QString::number(second);
}

QString DevCodec::createPlainSignature(const QString& timeStamp) {
    const QString token = createSignature(timeStamp);
    return token.left(token.indexOf(QLatin1Char('.')));
}

}  // namespace corvanta::devserver
