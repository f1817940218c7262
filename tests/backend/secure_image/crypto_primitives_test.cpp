/*
 * Checks the secure image crypto helpers against published vectors for key agreement, key
 * derivation and authenticated encryption, then against the rules they keep themselves. Bad sizes
 * are expected to surface as FormatException, and failed cryptographic checks as
 * SecureImageCipherException, so the tests pin the exception type as well as the refusal. The
 * remaining tests cover how secret bytes are held and wiped, and how a response text is shortened.
 * The tests share no state and can run in any order.
 */
#include "services/network/network_errors.h"
#include "services/secure_image/secure_image_crypto.h"
#include "services/secure_image/secure_image_errors.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

namespace crypto = secure_image_crypto;

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

// RFC 7748, section 6.1.
TEST(SecureImageCryptoTest, x25519MatchesRfc7748Vectors) {
    const QByteArray alicePrivate =
        hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
    const QByteArray bobPrivate =
        hex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb");
    const QByteArray alicePublic = crypto::x25519PublicKey(alicePrivate);
    const QByteArray bobPublic = crypto::x25519PublicKey(bobPrivate);
    EXPECT_EQ(alicePublic.toHex(),
              "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    EXPECT_EQ(bobPublic.toHex(), "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");

    const QByteArray expected = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
    // Each side joins its own private key with the other's public key. Comparing both results with
    // the published secret, not just with each other, also catches an error common to both
    // directions.
    EXPECT_EQ(crypto::x25519SharedSecret(alicePrivate, bobPublic).copy().toHex(), expected);
    EXPECT_EQ(crypto::x25519SharedSecret(bobPrivate, alicePublic).copy().toHex(), expected);
}

TEST(SecureImageCryptoTest, generatedPairsAgreeAndShortPeerKeysAreRefused) {
    const crypto::X25519KeyPair a = crypto::generateX25519KeyPair();
    const crypto::X25519KeyPair b = crypto::generateX25519KeyPair();
    ASSERT_EQ(a.publicKey.size(), 32);
    EXPECT_NE(a.publicKey, b.publicKey);
    // Random keys have no known answer, so agreement between the two sides is what can be checked.
    EXPECT_EQ(crypto::x25519SharedSecret(a.privateKey.view(), b.publicKey).copy(),
              crypto::x25519SharedSecret(b.privateKey.view(), a.publicKey).copy());
    // 31 bytes is one short of a key, and it is reported as malformed input, not as a cipher
    // failure.
    EXPECT_THROW(crypto::x25519SharedSecret(a.privateKey.view(), b.publicKey.left(31)),
                 FormatException);
    // A small-order point gives the all-zero secret, which the agreement refuses.
    EXPECT_THROW(crypto::x25519SharedSecret(a.privateKey.view(), QByteArray(32, '\0')),
                 SecureImageCipherException);
}

// Inputs and `okm` are hex text, while `length` counts output bytes: 42 bytes are 84 hex digits.
// As SHA-256 yields 32 bytes a round, 42 takes a full round plus 10 bytes of a second, so the
// chaining between rounds is tested too.
struct HkdfCase {
    const char* name;
    const char* ikm;
    const char* salt;
    const char* info;
    int length;
    const char* okm;
};

class HkdfVectorTest : public ::testing::TestWithParam<HkdfCase> {};

// RFC 5869, appendix A, test cases 1 and 3 (the second without salt and info).
TEST_P(HkdfVectorTest, matchesRfc5869) {
    const HkdfCase& c = GetParam();
    EXPECT_EQ(crypto::hkdfSha256(hex(c.ikm), hex(c.salt), hex(c.info), c.length).copy().toHex(),
              QByteArray(c.okm));
}

// The lambda makes `name` the suffix of the test name, so it must be unique and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Rfc5869, HkdfVectorTest,
    ::testing::Values(
        HkdfCase{"case1", "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "000102030405060708090a0b0c",
                 "f0f1f2f3f4f5f6f7f8f9", 42,
                 "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185"
                 "865"},
        HkdfCase{"case3", "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "", "", 42,
                 "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a9"
                 "6c8"}),
    [](const auto& info) { return std::string(info.param.name); });

// The GCM specification's test case 16 (AES-256, 96-bit IV, with additional data).
TEST(SecureImageCryptoTest, aesGcmMatchesNistVectorAndRejectsTampering) {
    const QByteArray key =
        hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const QByteArray nonce = hex("cafebabefacedbaddecaf888");
    const QByteArray plain = hex(
        "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e24"
        "49a6b525b16aedf5aa0de657ba637b39");
    const QByteArray aad = hex("feedfacedeadbeeffeedfacedeadbeefabaddad2");
    const QByteArray cipher = hex(
        "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b10"
        "56828838c5f61e6393ba7a0abcc9f662");
    const QByteArray tag = hex("76fc6ece0f4e1768cddf8853bb2d551b");

    // Encryption returns the tag appended to the ciphertext, here 60 + 16 = 76 bytes, while
    // decryption takes the two apart.
    EXPECT_EQ(crypto::aesGcmEncrypt(key, nonce, plain, aad), cipher + tag);
    EXPECT_EQ(crypto::aesGcmDecrypt(key, nonce, cipher, tag, aad), plain);

    // Writing to `flipped` detaches it from `cipher`, which the next check still needs intact. One
    // changed bit must fail the tag check.
    QByteArray flipped = cipher;
    flipped[3] = static_cast<char>(flipped[3] ^ 0x01);
    EXPECT_THROW(crypto::aesGcmDecrypt(key, nonce, flipped, tag, aad), SecureImageCipherException);
    EXPECT_THROW(crypto::aesGcmDecrypt(key, nonce, cipher, tag, aad + "x"),
                 SecureImageCipherException);
}

TEST(SecureImageCryptoTest, materialSplitsIntoCiphertextAndTag) {
    const QByteArray nonce(12, 'n');
    // 3 + 16 = 19 bytes of material: the last 16 become the tag and whatever precedes them the
    // ciphertext.
    const auto split = crypto::splitAesGcmMaterial(nonce, QByteArray("abc") + QByteArray(16, 't'));
    EXPECT_EQ(split.ciphertext, "abc");
    EXPECT_EQ(split.tag, QByteArray(16, 't'));
    // A bare tag is valid: the ciphertext of nothing.
    EXPECT_TRUE(crypto::splitAesGcmMaterial(nonce, QByteArray(16, 't')).ciphertext.isEmpty());

    // Each pair breaks one rule only: an 11-byte nonce with long enough material, then a 12-byte
    // nonce with material one byte shorter than a tag.
    for (const auto& [badNonce, material] :
         {std::pair{QByteArray(11, 'n'), QByteArray(20, 'm')},
          std::pair{QByteArray(12, 'n'), QByteArray(15, 'm')}}) {
        // A try block is used because the message is checked too; returning normally reaches
        // ADD_FAILURE.
        try {
            crypto::splitAesGcmMaterial(badNonce, material);
            ADD_FAILURE() << "accepted a nonce of " << badNonce.size() << " and material of "
                          << material.size();
        } catch (const FormatException& error) {
            EXPECT_STREQ(error.what(), "secure image AES-GCM material is invalid");
        }
    }
}

TEST(SecureImageCryptoTest, secureBytesHandOutCopiesAndWipeInPlace) {
    QByteArray source("secret");
    SecureBytes bytes = SecureBytes::takeAndWipe(source);
    EXPECT_TRUE(source.isEmpty());
    QByteArray copy = bytes.copy();
    copy[0] = 'X';
    EXPECT_EQ(bytes.view(), QByteArrayView("secret"));
    // The address is compared across the wipe because zeroing a detached copy would leave the
    // secret in the old buffer. The length stays 6, now all zero bytes.
    const char* held = bytes.view().data();
    bytes.zeroFill();
    EXPECT_EQ(bytes.view().data(), held);
    EXPECT_EQ(bytes.view(), QByteArrayView(QByteArray(6, '\0')));
}

TEST(SecureImageCryptoTest, shortBodyIsTrimmedAndCutAt240) {
    EXPECT_EQ(secureImageShortBody(QStringLiteral("  busy \n")), QStringLiteral("busy"));
    const QString long300(300, QLatin1Char('x'));
    // 300 characters become the first 240 plus one ellipsis, 241 in all; exactly 240 is within the
    // limit and gains no ellipsis.
    EXPECT_EQ(secureImageShortBody(long300), QString(240, QLatin1Char('x')) + QChar(0x2026));
    EXPECT_EQ(secureImageShortBody(QString(240, QLatin1Char('y'))), QString(240, QLatin1Char('y')));
}

}  // namespace
}  // namespace corvanta
