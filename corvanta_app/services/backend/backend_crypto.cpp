/*
 * Turns text and JSON into the backend's encrypted base64 form and back, and computes the request
 * signature. Encryption goes from JSON to UTF-8, then through the cipher to base64; decryption
 * drops white space and walks the same path backwards, with each stage throwing instead of passing
 * on damaged data. The strict helpers are free functions so that other codecs can use them. A
 * BackendCrypto holds just a key and the signature constants and does not change them in its
 * methods.
 */
#include "services/backend/backend_crypto.h"

#include "services/utils/json_parse.h"

#include "services/network/network_errors.h"
#include "services/utils/text_semantics.h"

#include "crypto_library.h"

#include <QStringDecoder>

#include <memory>

namespace corvanta {

namespace {

// Serves both directions. Padding is left at the library's default, which is on, so even an empty
// input encrypts to one full block of 16 bytes.
QByteArray runCipher(const QByteArray& key, const QByteArray& input, bool encrypt) {
    if (key.size() != 24) {
        throw FormatException(QStringLiteral("Backend key must be 24 bytes"));
    }
    const CryptoLibrary& crypto = cryptoLibrary();
    const CipherContext context(crypto.EVP_CIPHER_CTX_new());
    if (!context) {
        throw std::runtime_error("cipher context allocation failed");
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    if (crypto.EVP_CipherInit_ex(context.get(), crypto.EVP_aes_192_ecb(), nullptr, keyBytes,
                                 nullptr, encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("cipher initialisation failed");
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes become 16, and 16 bytes
    // become 32.
    QByteArray output(input.size() + 16, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    // The final call writes behind what the update produced, so written must be set first. When
    // decrypting, the padding is checked in that final call, so a wrong key or a cut-off input
    // usually shows up here.
    if (crypto.EVP_CipherUpdate(context.get(), out, &written,
                                reinterpret_cast<const unsigned char*>(input.constData()),
                                static_cast<int>(input.size())) != 1 ||
        crypto.EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        throw FormatException(encrypt ? QStringLiteral("AES encryption failed")
                                      : QStringLiteral("Invalid AES padding"));
    }
    // Cuts the buffer to the bytes really produced: for 5 bytes of plain text it shrinks from 21
    // to 16.
    output.resize(written + finalWritten);
    return output;
}

// The strict base64 decoder rejects white space, so text wrapped over several lines has to be
// joined before it is decoded.
QByteArray withoutWhiteSpace(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        if (!isJsWhiteSpace(ch.unicode())) {
            kept.append(ch);
        }
    }
    return kept.toUtf8();
}

// One step of the Sign routine, in 64-bit two's-complement arithmetic.
std::int64_t signStep(std::int64_t value, const QString& pattern, std::uint64_t mask) {
    // The pattern is read in groups of three: operation, shift direction, amount. One or two
    // characters left over at the end are ignored. With v = 5 and a mask of all ones, the group
    // "+-3" gives t = 5 << 3 = 40 and v = 45.
    auto v = static_cast<std::uint64_t>(value);
    for (qsizetype i = 0; i + 2 < pattern.size(); i += 3) {
        const QChar op = pattern.at(i);
        const QChar direction = pattern.at(i + 1);
        const QChar amount = pattern.at(i + 2);
        // Digits stand for themselves and lower-case letters continue from ten: 'a' is 97 - 87 =
        // 10.
        const int n = amount.isDigit() ? amount.digitValue() : amount.unicode() - 87;
        std::uint64_t t = 0;
        // Shifting a 64-bit value by a negative amount or by 64 and more is undefined in C++, so
        // such an amount leaves t at zero.
        if (n >= 0 && n <= 63) {
            t = direction == QLatin1Char('+') ? (v & 0xFFFFFFFFULL) >> n : v << n;
        }
        // Addition wraps at 32 bits and then applies the mask, while the exclusive-or keeps all 64
        // bits. The upper half can therefore survive, and the result can be negative.
        if (op == QLatin1Char('+')) {
            v = (((v & 0xFFFFFFFFULL) + (t & 0xFFFFFFFFULL)) & 0xFFFFFFFFULL) & mask;
        } else {
            v = v ^ t;
        }
    }
    return static_cast<std::int64_t>(v);
}

}  // namespace

// Without the abort flag Qt skips illegal characters and returns wrong bytes with no sign of
// trouble.
QByteArray decodeBase64Strict(const QByteArray& text) {
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        throw FormatException(QStringLiteral("Invalid base64 text"));
    }
    return *result;
}

// The conversion runs when the result is assigned to the QString, so hasError has a meaning only
// after that line. Stateless makes a sequence cut off at the end an error too, not a remainder
// kept for a next call.
QString decodeUtf8Strict(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw FormatException(QStringLiteral("Invalid UTF-8 data"));
    }
    return text;
}

Json parseJsonStrict(const QString& text) {
    const std::string utf8 = text.toStdString();
    // The fast reader first; the library's own parse then only names what is wrong.
    Json value = jsonParse(utf8);
    if (!value.is_discarded()) {
        return value;
    }
    // Tested before the second parse, which might otherwise accept a text that the first reader
    // refused for its depth.
    if (jsonNestingExceeds(utf8)) {
        throw FormatException(
            QStringLiteral("JSON nested deeper than %1 levels").arg(kJsonMaxDepth));
    }
    try {
        return Json::parse(utf8);
    } catch (const Json::exception& error) {
        // Not only parse_error: a number past a double's range ("1e400") is out_of_range.
        throw FormatException(QString::fromUtf8(error.what()));
    }
}

// Falls back to the slower route only on failure, so that bad UTF-8 is reported as such and not as
// a JSON error.
Json parseJsonBytesStrict(const QByteArray& utf8) {
    Json value =
        jsonParse(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!value.is_discarded()) {
        return value;
    }
    return parseJsonStrict(decodeUtf8Strict(utf8));
}

BackendCrypto::BackendCrypto()
    : BackendCrypto(AppConfig::current().backendKey, AppConfig::current().sign) {}

// The key length is not checked here but on the first use of the cipher, which needs exactly 24
// bytes. Signatures do not use the key.
BackendCrypto::BackendCrypto(QByteArray key, SignConstants sign)
    : m_key(std::move(key)), m_sign(std::move(sign)) {}

QByteArray BackendCrypto::encryptRaw(const QByteArray& plain) const {
    return runCipher(m_key, plain, true);
}

QByteArray BackendCrypto::decryptRaw(const QByteArray& cipher) const {
    return runCipher(m_key, cipher, false);
}

QString BackendCrypto::encryptString(const QString& text) const {
    return QString::fromLatin1(encryptRaw(text.toUtf8()).toBase64());
}

QString BackendCrypto::encryptObject(const Json& value) const {
    return encryptString(QString::fromStdString(jsonDump(value)));
}

QByteArray BackendCrypto::decryptBytes(const QString& text) const {
    return decryptRaw(decodeBase64Strict(withoutWhiteSpace(text)));
}

Json BackendCrypto::decrypt(const QString& text) const {
    return parseJsonBytesStrict(decryptBytes(text));
}

// Joins the value and its exclusive-or with xor2 by a dot: a value of 5 with xor2 = 3 gives "5.6".
QString BackendCrypto::createSignature(const QString& timeStamp) const {
    const std::uint64_t r = signatureValue(timeStamp);
    return QString::number(r) + QLatin1Char('.') + QString::number(r ^ m_sign.xor2);
}

QString BackendCrypto::createPlainSignature(const QString& timeStamp) const {
    return QString::number(signatureValue(timeStamp));
}

// Runs pattern1 once for each UTF-8 byte of the time stamp and pattern2 once at the end. A modulus
// of zero skips the remainder and so avoids a division by zero.
std::uint64_t BackendCrypto::signatureValue(const QString& timeStamp) const {
    std::int64_t v = m_sign.seed;
    for (const char byte : timeStamp.toUtf8()) {
        // The sum is formed unsigned because signed overflow is undefined, and the byte is widened
        // unsigned because char may be signed.
        v = signStep(static_cast<std::int64_t>(static_cast<std::uint64_t>(v) +
                                               static_cast<unsigned char>(byte)),
                     m_sign.pattern1, m_sign.mask);
    }
    v = signStep(v, m_sign.pattern2, m_sign.mask);
    std::uint64_t w = static_cast<std::uint64_t>(v) ^ m_sign.xor1;
    // The test looks at v, before xor1 was applied. A negative v is mapped into the upper half of
    // the 32-bit range: v = -1 with xor1 = 0 gives 0x7FFFFFFF + 0x80000000 = 4294967295.
    if (v < 0) {
        w = (w & 0x7FFFFFFFULL) + 0x80000000ULL;
    }
    // w is unsigned, so the remainder is already non-negative.
    return m_sign.modulus == 0 ? w : w % m_sign.modulus;
}

}  // namespace corvanta
