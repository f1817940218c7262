/*
 * Decodes the bytes of picked files in one of eight encodings and guesses the encoding when none
 * was chosen. decodeBatchImportBytes picks a decoder by id: GBK and Windows-1252 throw on bytes
 * they cannot read, while Big5 and UTF-8 put U+FFFD in their place. The guess reuses the GBK and
 * Big5 decoders as validity tests and then compares how typical the byte pairs are for each. The
 * Big5 pair table is built on first use and shared from then on.
 */
#include "pages/personal_vocabulary/batch_import/batch_import_encoding.h"

#include "l10n/uii18n.h"

#include <QHashFunctions>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>

namespace corvanta {

namespace {

// Stands for an unreadable byte or pair, and is also what guessBatchImportEncoding looks for to
// tell that Big5 does not fit.
constexpr char16_t kReplacement = 0xFFFD;
// Bytes 0x80..0x9F of Windows-1252; 0 marks the five the code page leaves undefined.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The message carries the encoding's label, not its id. Being noreturn, it lets callers go on
// without a value after the failing branch.
[[noreturn]] void failDecoding(const QString& encodingId) {
    throw BatchImportDecodeError(
        UiI18n::tr(QStringLiteral("personalVocabulary.import.encoding.invalid"),
                   {batchImportEncodingById(encodingId).label()}));
}

// One byte becomes one UTF-16 unit, so the length is known in advance. Outside 0x80..0x9F the byte
// is its own code point. 0x80 is table index 0 and gives U+20AC; 0x81 is index 1, holds 0 and
// makes the whole decode fail.
QString decodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F) {
            const char16_t mapped = kWindows1252High[byte - 0x80];
            if (mapped == 0) {
                failDecoding(QStringLiteral("windows-1252"));
            }
            *out++ = QChar(mapped);
        } else {
            *out++ = QChar(byte);
        }
    }
    return text;
}

// The system's GBK table (ICU's, through Qt); a sequence it cannot finish is an error.
QString decodeGbk(const QByteArray& bytes, const QString& encodingId) {
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        failDecoding(encodingId);
    }
    QString text = decoder.decode(bytes);
    // The decoder runs lazily, when its result is turned into a QString, so the error flag means
    // something only after the line above.
    if (decoder.hasError()) {
        failDecoding(encodingId);
    }
    return text;
}

// Every Big5 pair (lead 0x81..0xFE, any trail byte) looked up once: its character, or U+FFFD
// where the table has none. Kept as UTF-16, one or two units per pair.
class Big5PairTable {
public:
    // Building the table runs 126 * 256 = 32256 small decodes, so it is put off until Big5 is
    // first needed. The language makes the first call build it once even with several threads, and
    // it is constant afterwards.
    static const Big5PairTable& instance() {
        static const Big5PairTable table;
        return table;
    }
    // The lead must lie in 0x81..0xFE, since the index is not checked here. Lead 0xA4 with trail
    // 0x40 is entry 35 * 256 + 64 = 9024.
    void append(unsigned char lead, unsigned char trail, QString& out) const {
        const Entry& entry = m_entries[(lead - 0x81) * 256 + trail];
        out.append(QChar(entry.units[0]));
        if (entry.units[1] != 0) {
            out.append(QChar(entry.units[1]));
        }
    }

private:
    // Starts out as U+FFFD, so pairs the constructor passes over already hold their result. A
    // second unit of 0 means the character needs one unit.
    struct Entry {
        char16_t units[2] = {kReplacement, 0};
    };
    // A decoder of its own for each pair: a reset does not bring a used one back.
    Big5PairTable() : m_entries(std::make_unique<Entry[]>(126 * 256)) {
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0; trail <= 0xFF; ++trail) {
                QStringDecoder decoder("Big5", QStringConverter::Flag::Stateless);
                if (!decoder.isValid()) {
                    return;  // every pair reads as U+FFFD
                }
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const QString decoded = decoder.decode(QByteArrayView(pair, 2));
                // Accepts one character, as a single unit or a surrogate pair. A pair that decodes
                // to two separate characters is turned down and stays U+FFFD.
                const bool one = decoded.size() == 1 ||
                                 (decoded.size() == 2 && decoded[0].isHighSurrogate());
                if (decoder.hasError() || !one || decoded.contains(QChar(kReplacement))) {
                    continue;
                }
                Entry& entry = m_entries[(lead - 0x81) * 256 + trail];
                entry.units[0] = decoded[0].unicode();
                entry.units[1] = decoded.size() == 2 ? decoded[1].unicode() : 0;
            }
        }
    }
    std::unique_ptr<Entry[]> m_entries;
};

// Bytes up to 0x7F are themselves; a lead byte with a byte after it is one pair; any other
// byte, and a lead byte at the end, is U+FFFD for that one byte.
QString decodeBig5(const QByteArray& bytes) {
    const Big5PairTable& table = Big5PairTable::instance();
    QString text;
    text.reserve(bytes.size());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte <= 0x7F) {
            text.append(QChar(byte));
            ++i;
        } else if (byte >= 0x81 && byte <= 0xFE && i + 1 < size) {
            // Both bytes are used up even when the pair has no character, giving one U+FFFD for
            // the two.
            table.append(byte, static_cast<unsigned char>(bytes[i + 1]), text);
            i += 2;
        } else {
            text.append(QChar(kReplacement));
            ++i;
        }
    }
    return text;
}

// Both ends are included.
bool inRange(unsigned char byte, int low, int high) {
    return byte >= low && byte <= high;
}

// How much of the double-byte text is what Chinese text is mostly made of in each encoding:
// GB2312's first level of characters and its punctuation for GBK, Big5's frequent characters
// and its punctuation for Big5. Text of the other encoding read so lands mostly elsewhere.
struct ChineseShares {
    // The number of double-byte pairs looked at. The two shares are fractions of it from 0 to 1
    // and stay 0 when there are no pairs.
    qsizetype pairs = 0;
    double gbk = 0;
    double big5 = 0;
};

// Walks the first 1 MiB as lead and trail bytes, stepping over single bytes below 0x81. The ranges
// overlap, so one pair can count for both encodings: B0 A1 does, while A4 40 counts for Big5
// alone. That is why the caller looks at the distance between the shares and not just at the
// larger one.
ChineseShares chineseShares(const QByteArray& bytes) {
    constexpr qsizetype kLooked = 1 << 20;
    const qsizetype size = std::min(bytes.size(), kLooked);
    qsizetype pairs = 0;
    qsizetype gbk = 0;
    qsizetype big5 = 0;
    for (qsizetype i = 0; i + 1 < size;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x81) {
            ++i;
            continue;
        }
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        ++pairs;
        if ((inRange(lead, 0xB0, 0xD7) || inRange(lead, 0xA1, 0xA3)) &&
            inRange(trail, 0xA1, 0xFE)) {
            ++gbk;
        }
        const bool big5Trail = inRange(trail, 0x40, 0x7E) || inRange(trail, 0xA1, 0xFE);
        if ((inRange(lead, 0xA4, 0xC6) && big5Trail) ||
            (inRange(lead, 0xA1, 0xA3) &&
             (inRange(trail, 0x40, 0x7E) || inRange(trail, 0xA1, 0xBF)))) {
            ++big5;
        }
        i += 2;
    }
    ChineseShares shares;
    shares.pairs = pairs;
    if (pairs > 0) {
        shares.gbk = double(gbk) / double(pairs);
        shares.big5 = double(big5) / double(pairs);
    }
    return shares;
}

// UTF-16 without its mark: ASCII text has a zero in every other byte.
std::optional<QString> utf16ByZeros(const QByteArray& bytes) {
    // Looks at 4096 bytes at most, rounded down to an even number so that the loop reads whole
    // units.
    const qsizetype size = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (size < 8) {
        return std::nullopt;
    }
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < size; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype units = size / 2;
    // In little-endian text the high byte comes second, so ASCII puts its zeros at odd offsets.
    // The products avoid fractions: of 100 units at least 30 must have a zero there and fewer than
    // 5 a zero in the other byte.
    if (oddZeros * 10 >= units * 3 && evenZeros * 20 < units) {
        return QStringLiteral("utf-16le");
    }
    if (evenZeros * 10 >= units * 3 && oddZeros * 20 < units) {
        return QStringLiteral("utf-16be");
    }
    return std::nullopt;
}

}  // namespace

// Goes from the strongest evidence to the weakest: byte-order marks, the zeros of UTF-16, plain
// ASCII, valid UTF-8, and last a comparison of GBK with Big5. The order matters, because bytes
// that pass an early test can pass a later one too.
BatchImportEncodingGuess guessBatchImportEncoding(const QByteArray& bytes) {
    const auto starts = [&bytes](std::initializer_list<int> mark) {
        if (bytes.size() < qsizetype(mark.size())) {
            return false;
        }
        qsizetype i = 0;
        for (const int byte : mark) {
            if (static_cast<unsigned char>(bytes[i++]) != byte) {
                return false;
            }
        }
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) {
        return {QStringLiteral("utf-8"), true};
    }
    if (starts({0xFF, 0xFE})) {
        return {QStringLiteral("utf-16le"), true};
    }
    if (starts({0xFE, 0xFF})) {
        return {QStringLiteral("utf-16be"), true};
    }
    // Has to come before the ASCII test: ASCII text stored as UTF-16 consists of bytes below 0x80
    // and would pass as plain ASCII.
    if (std::optional<QString> utf16 = utf16ByZeros(bytes)) {
        return {*utf16, true};
    }
    // An empty file passes this test as well and gets no encoding id.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return {};
    }
    {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // The decode runs when its result becomes a text.
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError()) {
            return {QStringLiteral("utf-8"), true};
        }
    }
    bool gbkValid = true;
    try {
        (void)decodeGbk(bytes, QStringLiteral("gbk"));
    } catch (const BatchImportDecodeError&) {
        gbkValid = false;
    }
    // decodeBig5 does not throw, so a U+FFFD in its result is the sign that the bytes do not fit.
    const bool big5Valid = !decodeBig5(bytes).contains(QChar(kReplacement));
    const ChineseShares shares = chineseShares(bytes);
    // An encoding that failed to decode gets -1, below the lowest possible share of 0, so it
    // cannot win against one that decoded.
    const double gbk = gbkValid ? shares.gbk : -1;
    const double big5 = big5Valid ? shares.big5 : -1;
    // A tie goes to GBK.
    const bool gbkLeads = gbk >= big5;
    const double best = std::max(gbk, big5);
    const double other = std::min(gbk, big5);
    // If neither encoding decoded, best is -1 and the guess ends here without an id.
    if (shares.pairs == 0 || best < 0.4) {
        return {};
    }
    // Shares of 0.9 and 0.5 over four or more pairs are sure. With 0.9 and 0.7 the distance is
    // 0.2, so the same encoding is returned but marked as unsure.
    const bool sure = shares.pairs >= 4 && best >= 0.75 && best - other >= 0.25;
    return {gbkLeads ? QStringLiteral("gbk") : QStringLiteral("big5"), sure};
}

QString BatchImportEncoding::label() const {
    return UiI18n::tr(labelKey);
}

// Uses the id alone, as operator== does, so that equal encodings hash alike.
size_t qHash(const BatchImportEncoding& encoding, size_t seed) {
    return ::qHash(encoding.id, seed);
}

const QList<BatchImportEncoding>& batchImportEncodings() {
    static const QList<BatchImportEncoding> encodings{
        {QStringLiteral("utf-8"), QStringLiteral("personalVocabulary.import.encoding.utf8")},
        {QStringLiteral("gb2312"), QStringLiteral("personalVocabulary.import.encoding.ansi")},
        {QStringLiteral("gbk"), QStringLiteral("personalVocabulary.import.encoding.gbk")},
        {QStringLiteral("utf-16le"), QStringLiteral("personalVocabulary.import.encoding.utf16Le")},
        {QStringLiteral("utf-16be"), QStringLiteral("personalVocabulary.import.encoding.utf16Be")},
        {QStringLiteral("iso-8859-1"),
         QStringLiteral("personalVocabulary.import.encoding.iso88591")},
        {QStringLiteral("windows-1252"),
         QStringLiteral("personalVocabulary.import.encoding.windows1252")},
        {QStringLiteral("big5"), QStringLiteral("personalVocabulary.import.encoding.big5")},
    };
    return encodings;
}

BatchImportEncoding batchImportEncodingById(const QString& id) {
    for (const BatchImportEncoding& encoding : batchImportEncodings()) {
        if (encoding.id == id) {
            return encoding;
        }
    }
    return batchImportEncodings().front();
}

// A mark of the opposite order is not skipped: FF FE read as big-endian stays in the text as
// U+FFFE.
QString decodeBatchImportUtf16(const QByteArray& bytes, bool littleEndian) {
    qsizetype start = 0;
    if (bytes.size() >= 2) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if ((littleEndian && first == 0xFF && second == 0xFE) ||
            (!littleEndian && first == 0xFE && second == 0xFF)) {
            start = 2;
        }
    }
    // Integer division drops an odd last byte: seven bytes with a mark leave five, which make two
    // units.
    const qsizetype units = (bytes.size() - start) / 2;
    QString text(units, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < units; ++i) {
        const auto a = static_cast<unsigned char>(bytes[start + 2 * i]);
        const auto b = static_cast<unsigned char>(bytes[start + 2 * i + 1]);
        // The bytes 41 00 give U+0041 as little-endian and U+4100 as big-endian.
        out[i] = QChar(static_cast<char16_t>(littleEndian ? a + 256 * b : 256 * a + b));
    }
    return text;
}

QString decodeBatchImportBytes(const QByteArray& bytes, const QString& encodingId) {
    QString text;
    if (encodingId == QLatin1String("gb2312") || encodingId == QLatin1String("gbk")) {
        text = decodeGbk(bytes, encodingId);
    } else if (encodingId == QLatin1String("utf-16le")) {
        text = decodeBatchImportUtf16(bytes, true);
    } else if (encodingId == QLatin1String("utf-16be")) {
        text = decodeBatchImportUtf16(bytes, false);
    } else if (encodingId == QLatin1String("iso-8859-1")) {
        text = QString::fromLatin1(bytes);
    } else if (encodingId == QLatin1String("windows-1252")) {
        text = decodeWindows1252(bytes);
    } else if (encodingId == QLatin1String("big5")) {
        text = decodeBig5(bytes);
    } else {
        // Malformed sequences become U+FFFD.
        text = QString::fromUtf8(bytes);
    }
    // Looks at the first character only; a U+FEFF further in stays in the text.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

}  // namespace corvanta
