#include "services/backend/backend_payload_codec.h"
#include "services/network/network_errors.h"

#include "net_test_support.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace corvanta {
namespace {

// Made with `printf '[1,2]' | gzip -c | openssl enc -aes-192-ecb -K <key hex> | base64`.
constexpr const char* kGzipAesOfList = "Qxn1Ai6HemqxAENSq/JHfra1uMdrwufPwmSS9Oi6Vy0=";
// `printf '{"k":"v"}' | openssl enc -aes-192-ecb -K <key hex> | base64`.
constexpr const char* kExportOfMap = "tNGw7gKpWWMctPMD5a4Q2g==";

PracticePayloadCodec devCodec() {
    return PracticePayloadCodec(
        BackendCrypto(QByteArrayLiteral("CorvantaDevServerKey2026"), SignConstants()));
}

TEST(PracticePayloadCodecTest, WritesGzipPayloadsAnyoneCanRead) {
    // GIVEN a small map
    const Json map = Json::parse(R"({"a":[1,"\u4e2d"],"b":null})");
    // WHEN encoded
    const QString text = devCodec().encode(map);
    // THEN it is "CV-GZIP:" + base64 of a gzip stream that a plain inflater reads
    ASSERT_TRUE(text.startsWith(QStringLiteral("CV-GZIP:")));
    const QByteArray packed = QByteArray::fromBase64(text.mid(8).toLatin1());
    ASSERT_GE(packed.size(), 2);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
    EXPECT_EQ(Json::parse(gzipDecompress(packed, 1024).toStdString()), map);
    // AND decoding gives it back, also with blanks around it
    EXPECT_EQ(devCodec().decode(QStringLiteral(" \n") + text + QStringLiteral("\t ")), map);
}

// What zlib reads from `packed` in one call, requiring one whole gzip member of at most `most`
// bytes and nothing after it.
QByteArray inflateOneMember(const QByteArray& packed, qsizetype most) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, 16 + MAX_WBITS), Z_OK);
    QByteArray out(most + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END) << "the trailer's check and length match";
    EXPECT_EQ(stream.avail_in, 0u) << "one member, nothing after it";
    out.resize(static_cast<qsizetype>(stream.total_out));
    inflateEnd(&stream);
    return out;
}

TEST(PracticePayloadCodecTest, LargeTextsCompressIntoOneStreamOfTheSameBytes) {
    // GIVEN texts around the sizes the compression splits at: repetitive JSON-like text, and
    // bytes that do not compress
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray words;
    for (int i = 0; words.size() < 3 * kPiece + 12345; ++i) {
        words += "{\"word\":\"w" + QByteArray::number(i % 5000) + "\",\"input_value\":\"\"},";
    }
    QByteArray noise(2 * kPiece + 7, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& byte : noise) {
        state = state * 1664525U + 1013904223U;
        byte = static_cast<char>(state >> 24);
    }
    const QByteArray texts[] = {QByteArray(),        words.left(1),         words.left(kPiece - 1),
                                words.left(kPiece),  words.left(kPiece + 1), words,
                                noise};
    for (const QByteArray& text : texts) {
        // WHEN compressed THEN a plain inflater reads it back whole, checks included
        const QByteArray packed = gzipCompress(text);
        EXPECT_EQ(inflateOneMember(packed, text.size()), text) << text.size() << " bytes";
        EXPECT_EQ(gzipDecompress(packed, text.size()), text) << text.size() << " bytes";
    }
    // AND the pieces compress about as well as one stream
    EXPECT_LT(gzipCompress(words).size(), words.size() / 8);
}

TEST(PracticePayloadCodecTest, DecodeTriesTheFormsInOrder) {
    // GIVEN every payload form
    const QString gzipped = devCodec().encode(Json::parse(R"({"x":1})"));
    QString aesWrapped = QStringLiteral("CV-GZIP-AES1:") + QLatin1String(kGzipAesOfList);
    aesWrapped.insert(20, QStringLiteral("\r\n"));
    struct Case {
        QString input;
        QString decodedText;
    };
    const Case cases[] = {
        {gzipped, QStringLiteral(R"({"x":1})")},
        {aesWrapped, QStringLiteral("[1,2]")},
        {QLatin1String(kExportOfMap), QStringLiteral(R"({"k":"v"})")},
        // JSON-looking text comes back untrimmed.
        {QStringLiteral(" {\"a\":1} "), QStringLiteral(" {\"a\":1} ")},
        {QStringLiteral("null"), QStringLiteral("null")},
        {QStringLiteral("42"), QStringLiteral("42")},
        {QStringLiteral("-0.5e3"), QStringLiteral("-0.5e3")},
        // Neither JSON nor decryptable: unchanged.
        {QStringLiteral("plainword"), QStringLiteral("plainword")},
        {QStringLiteral("012"), QStringLiteral("012")},
    };
    for (const Case& c : cases) {
        // WHEN decoded THEN the text of the form is given
        EXPECT_EQ(devCodec().decodeJsonText(c.input), c.decodedText) << c.input.toStdString();
    }
    EXPECT_EQ(devCodec().decode(QStringLiteral("42")), Json(42));
    EXPECT_EQ(devCodec().decode(QStringLiteral("null")), Json(nullptr));
}

TEST(PracticePayloadCodecTest, DamagedPrefixedTextFailsWithoutFallback) {
    // GIVEN prefixed texts with damaged parts, and a plain word
    QString wrapped = devCodec().encode(Json::parse(R"({"x":1})"));
    wrapped.insert(12, QLatin1Char('\n'));
    const QString cases[] = {
        wrapped,                                                  // CV-GZIP keeps no line breaks
        QStringLiteral("CV-GZIP:") + QStringLiteral("aGVsbG8="),  // base64 of no gzip stream
        QStringLiteral("CV-GZIP-AES1:AAAA"),                      // not an AES block
        // a compressed payload whose text is not UTF-8
        QStringLiteral("CV-GZIP:") +
            QString::fromLatin1(gzipCompress("{\"x\":\"\xff\"}").toBase64()),
        QStringLiteral("plainword"),                              // passes through, then is no JSON
    };
    for (const QString& text : cases) {
        // WHEN decoded THEN a format error is raised
        EXPECT_THROW(devCodec().decode(text), FormatException) << text.toStdString();
    }
}

TEST(PracticePayloadCodecTest, ANumberPastTheRangeOfARealIsAFormatError) {
    // GIVEN JSON texts whose number no double holds, plain and behind the export cipher
    const BackendCrypto crypto(QByteArrayLiteral("CorvantaDevServerKey2026"), SignConstants());
    const PracticeDataCodec codec(crypto, devCodec());
    for (const QString& text : {QStringLiteral("9E717"), QStringLiteral(R"({"rate":-1e400})")}) {
        // WHEN read by the strict readers THEN each raises the format error, nothing else
        EXPECT_THROW(parseJsonStrict(text), FormatException) << text.toStdString();
        EXPECT_THROW(devCodec().decode(text), FormatException) << text.toStdString();
        EXPECT_THROW(codec.decryptExport(crypto.encryptString(text)), FormatException)
            << text.toStdString();
    }
}

TEST(PracticePayloadCodecTest, DeepNestingIsAFormatError) {
    // GIVEN JSON nested far past the readers' limit: plain, compressed and behind the cipher
    const BackendCrypto crypto(QByteArrayLiteral("CorvantaDevServerKey2026"), SignConstants());
    const PracticeDataCodec codec(crypto, devCodec());
    const QString deep = QStringLiteral("{\"code\":200,\"data\":") +
                         QString(200000, QLatin1Char('[')) + QString(200000, QLatin1Char(']')) +
                         QStringLiteral("}");
    // WHEN read by the strict readers THEN each raises the format error, and nothing recurses
    EXPECT_THROW(parseJsonStrict(deep), FormatException);
    EXPECT_THROW(devCodec().decode(deep), FormatException);
    EXPECT_THROW(devCodec().decode(devCodec().encodeJsonText(deep)), FormatException);
    EXPECT_THROW(codec.decryptExport(crypto.encryptString(deep)), FormatException);
}

TEST(PracticePayloadCodecTest, AStreamThatExpandsPastTheCapIsAFormatError) {
    // GIVEN a small compressed payload of many spaces around a value
    const QByteArray spaces(8 * 1024 * 1024, ' ');
    const QString bomb = devCodec().encodeJsonText(QString::fromLatin1(spaces + "[1]"));
    ASSERT_LT(bomb.size(), 64 * 1024);
    const QByteArray packed = QByteArray::fromBase64(bomb.mid(8).toLatin1());

    // WHEN decoded under caps below, at and above its size
    // THEN only a cap it fits in reads it; a smaller one is a format error before the rest is
    // inflated
    const qsizetype size = spaces.size() + 3;
    EXPECT_THROW(gzipDecompress(packed, 1024 * 1024), FormatException);
    EXPECT_THROW(gzipDecompress(packed, size - 1), FormatException);
    EXPECT_EQ(gzipDecompress(packed, size).size(), size);
    EXPECT_THROW(devCodec().decode(bomb, 1024 * 1024), FormatException);
    EXPECT_EQ(devCodec().decode(bomb), Json::parse("[1]"));
    const PracticeDataCodec codec;
    const auto capped = test::awaitOutcome(codec.decryptAsync(bomb, 1024 * 1024));
    EXPECT_TRUE(capped.error);
}

TEST(PracticeDataCodecTest, BackgroundFormsMatchTheDirectOnes) {
    // GIVEN a codec on the shared key and an export text split over lines
    const PracticeDataCodec codec;
    const Json map = Json::parse(R"({"k":"v"})");
    // WHEN the background forms run
    auto exported = test::awaitOutcome(codec.encryptExportAsync(map));
    auto packed = test::awaitOutcome(codec.encryptAsync(map));
    auto split =
        test::awaitOutcome(codec.decryptExportAsync(QStringLiteral("tNGw7gKpWWMc\ntPMD5a4Q2g==")));
    // THEN they give the same results as the direct forms
    ASSERT_FALSE(exported.error || packed.error || split.error);
    EXPECT_EQ(*exported.value, QLatin1String(kExportOfMap));
    EXPECT_TRUE(packed.value->startsWith(QStringLiteral("CV-GZIP:")));
    EXPECT_EQ(codec.decrypt(*packed.value), map);
    EXPECT_EQ(*split.value, map);
    EXPECT_THROW(codec.decryptExport(QStringLiteral("plainword")), FormatException);
}

}  // namespace
}  // namespace corvanta
