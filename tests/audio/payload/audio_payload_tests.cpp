/*
 * Pins down how audio bytes and content types are recognised, and how a stored source becomes the
 * ordered list of places to try. Most checks are tables: a struct holds one input and its expected
 * result, and a parameterised test makes a single call and compares. The expected URL and accent
 * lists are compared position by position, so a changed order fails just as a missing entry does.
 * Small builders make the byte payloads, and shared constants hold the two hosts and the two
 * sample voices that several rows reuse.
 */
#include "services/audio/audio_payload.h"
#include "services/audio/audio_url_candidates.h"

#include "audio_bytes.h"
#include "case_names.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing::NameOfCase;

// Gives a zero-filled buffer with one two-byte frame sync starting at the given index. That index
// may be at most size - 2: with size 16 and index 14 the pair fills bytes 14 and 15. The default
// second byte 0xFB has its top three bits set and non-zero layer bits, while 0xE0 has the same top
// bits but zero layer bits, so it must not pass as a frame.
QByteArray withSyncAt(qsizetype size, qsizetype at, unsigned char second = 0xFB) {
    QByteArray bytes(size, '\0');
    bytes[at] = static_cast<char>(0xFF);
    bytes[at + 1] = static_cast<char>(second);
    return bytes;
}

// One payload and the verdict expected for it; unknown stands for bytes taken as neither mp3 nor
// wav.
struct SniffCase {
    const char* name;
    QByteArray bytes;
    AudioPayloadFormat format;
};

class AudioSniffingTest : public ::testing::TestWithParam<SniffCase> {};

TEST_P(AudioSniffingTest, tellsTheFormatApart) {
    const SniffCase& sniff = GetParam();
    EXPECT_EQ(audioPayloadFormat(sniff.bytes), sniff.format);
}

// Plants a frame sync at bytes 60 and 61 of a real wav, well inside the range where a sync would
// otherwise mean mp3. It holds the rule that the wav header decides first, because samples can
// contain these two bytes by chance. The clip must be at least 62 bytes long for the writes to be
// in range.
QByteArray wavWithSync() {
    QByteArray wav = testing::sineWav(20);
    wav[60] = static_cast<char>(0xFF);
    wav[61] = static_cast<char>(0xFB);
    return wav;
}

// The rows sit on the edges of the rules. An ID3 tag counts from 16 bytes on: 3 + 12 = 15 is
// unknown, 3 + 13 = 16 is mp3. A sync may start at index 4095, even though its second byte is then
// at 4096, but not at 4096 itself. The last-pair row shows that the scan reaches the final two
// bytes. The RIFF and html rows are longer than 16 bytes, so it is their content and not their
// length that makes them unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSniffingTest,
    ::testing::Values(
        SniffCase{"id3 of 15 bytes", QByteArray("ID3") + QByteArray(12, 'x'),
                  AudioPayloadFormat::unknown},
        SniffCase{"id3 of 16 bytes", QByteArray("ID3") + QByteArray(13, 'x'),
                  AudioPayloadFormat::mp3},
        SniffCase{"sync at 4095", withSyncAt(5000, 4095), AudioPayloadFormat::mp3},
        SniffCase{"sync at 4096", withSyncAt(5000, 4096), AudioPayloadFormat::unknown},
        SniffCase{"sync without layer bits", withSyncAt(64, 10, 0xE0), AudioPayloadFormat::unknown},
        SniffCase{"sync at the last pair", withSyncAt(16, 14), AudioPayloadFormat::mp3},
        SniffCase{"wav", testing::sineWav(20), AudioPayloadFormat::wav},
        SniffCase{"wav holding a frame sync", wavWithSync(), AudioPayloadFormat::wav},
        SniffCase{"riff without wave", QByteArray("RIFF1234WEBPxxxxxxxxxx"),
                  AudioPayloadFormat::unknown},
        SniffCase{"html", QByteArray("<html><body>not found</body></html>"),
                  AudioPayloadFormat::unknown},
        SniffCase{"empty", QByteArray(), AudioPayloadFormat::unknown}),
    NameOfCase{});

// The content type follows the same verdict as the sniffing, so a wav with a sync inside is still
// audio/wav. Unrecognised bytes give no type at all instead of a generic one; the text is 24 bytes
// long, so shortness is not the reason.
TEST(AudioContentTypeTest, namesMp3AndWavOnly) {
    EXPECT_EQ(audioContentTypeForBytes(testing::id3Bytes()), QStringLiteral("audio/mpeg"));
    EXPECT_EQ(audioContentTypeForBytes(wavWithSync()), QStringLiteral("audio/wav"));
    EXPECT_EQ(audioContentTypeForBytes(QByteArray("plain text, nothing more")), std::nullopt);
}

struct ContentTypeCase {
    const char* name;
    // Tells a missing header (nullopt) from one that is present but empty; both are accepted.
    std::optional<QString> header;
    bool accepted;
};

class AcceptedContentTypeTest : public ::testing::TestWithParam<ContentTypeCase> {};

TEST_P(AcceptedContentTypeTest, acceptsAudioAndOctetStreamsOnly) {
    EXPECT_EQ(isAcceptableAudioContentType(GetParam().header), GetParam().accepted);
}

// Only the part before the semicolon counts, trimmed and without regard to case: " Audio/WAV;
// rate=24000" is judged as audio/wav. If nothing is left, as with " ; charset=x", the header is
// treated like a missing one. The json row shows that an application/ prefix is not enough; there
// the octet stream is named in full.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedContentTypeTest,
    ::testing::Values(
        ContentTypeCase{"absent", std::nullopt, true},
        ContentTypeCase{"empty", QString(), true},
        ContentTypeCase{"blank parameters only", QStringLiteral(" ; charset=x"), true},
        ContentTypeCase{"audio mpeg", QStringLiteral("audio/mpeg"), true},
        ContentTypeCase{"upper case audio with parameters",
                        QStringLiteral(" Audio/WAV; rate=24000"), true},
        ContentTypeCase{"application octet stream", QStringLiteral("application/octet-stream"),
                        true},
        ContentTypeCase{"binary octet stream", QStringLiteral("binary/octet-stream"), true},
        ContentTypeCase{"html", QStringLiteral("text/html"), false},
        ContentTypeCase{"html with charset", QStringLiteral("text/html; charset=utf-8"), false},
        ContentTypeCase{"json", QStringLiteral("application/json"), false}),
    NameOfCase{});

// The first host is tried before the second. It carries a port on purpose: a source naming
// files.example without 8443 must still be recognised as this host and be rewritten with the port.
const AudioUrlHosts kHosts{QStringLiteral("https://files.example:8443"),
                           QStringLiteral("https://assets.example")};

struct CandidateCase {
    const char* name;
    QString source;
    QStringList expected;
};

class AudioUrlCandidatesTest : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(AudioUrlCandidatesTest, listsTheUrlsToTry) {
    QStringList texts;
    for (const QUrl& url : audioUrlCandidates(GetParam().source, kHosts)) {
        // Compares the encoded form, because a prettier one could show %20 as a space and hide an
        // escaping mistake.
        texts << url.toString(QUrl::FullyEncoded);
    }
    EXPECT_EQ(texts, GetParam().expected);
}

// A path on either host, or one without a scheme, is listed on both hosts over https. It gets the
// /brimwell root unless its first segment is exactly that, so /brimwellx/a.mp3 becomes
// /brimwell/brimwellx/a.mp3. The query survives the rewrite. Foreign hosts and other schemes pass
// through as a single unchanged entry, plain http included. An existing %3F must neither be
// decoded, which would start a query at the question mark, nor be escaped again to %253F.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioUrlCandidatesTest,
    ::testing::Values(
        CandidateCase{"object key",
                      QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3"),
                      {QStringLiteral("https://files.example:8443/brimwell/audios/en-US/"
                                      "en-US-Standard-D/apple.mp3"),
                       QStringLiteral(
                           "https://assets.example/brimwell/audios/en-US/en-US-Standard-D/apple.mp3")}},
        CandidateCase{"scheme-less path gets the root",
                      QStringLiteral("audios/x.mp3"),
                      {QStringLiteral("https://files.example:8443/brimwell/audios/x.mp3"),
                       QStringLiteral("https://assets.example/brimwell/audios/x.mp3")}},
        CandidateCase{"the root alone stays",
                      QStringLiteral("/brimwell"),
                      {QStringLiteral("https://files.example:8443/brimwell"),
                       QStringLiteral("https://assets.example/brimwell")}},
        CandidateCase{"a look-alike root is prefixed",
                      QStringLiteral("/brimwellx/a.mp3"),
                      {QStringLiteral("https://files.example:8443/brimwell/brimwellx/a.mp3"),
                       QStringLiteral("https://assets.example/brimwell/brimwellx/a.mp3")}},
        CandidateCase{"http on the file host is retried on both over https",
                      QStringLiteral("http://files.example/audios/a.mp3?v=2"),
                      {QStringLiteral("https://files.example:8443/brimwell/audios/a.mp3?v=2"),
                       QStringLiteral("https://assets.example/brimwell/audios/a.mp3?v=2")}},
        CandidateCase{"fallback host url",
                      QStringLiteral("https://assets.example/brimwell/a.mp3"),
                      {QStringLiteral("https://files.example:8443/brimwell/a.mp3"),
                       QStringLiteral("https://assets.example/brimwell/a.mp3")}},
        CandidateCase{"foreign plain http is used once unchanged",
                      QStringLiteral("http://cdn.other.example/a.mp3"),
                      {QStringLiteral("http://cdn.other.example/a.mp3")}},
        CandidateCase{"another scheme alone",
                      QStringLiteral("file:///home/u/a.mp3"),
                      {QStringLiteral("file:///home/u/a.mp3")}},
        CandidateCase{"a space is escaped",
                      QStringLiteral("audios/ice cream.mp3"),
                      {QStringLiteral("https://files.example:8443/brimwell/audios/ice%20cream.mp3"),
                       QStringLiteral("https://assets.example/brimwell/audios/ice%20cream.mp3")}},
        CandidateCase{"an escape in the source is kept",
                      QStringLiteral("audios/How are you%3F.mp3"),
                      {QStringLiteral(
                           "https://files.example:8443/brimwell/audios/How%20are%20you%3F.mp3"),
                       QStringLiteral(
                           "https://assets.example/brimwell/audios/How%20are%20you%3F.mp3")}}),
    NameOfCase{});

// The hosts differ only by a trailing slash, so both build the same URL for x.mp3 and the second
// is dropped, sparing a repeat of the same request.
TEST(AudioUrlCandidatesTest, twoNamesOfOneHostAreDeduplicatedOnlyWhenEqual) {
    const AudioUrlHosts same{QStringLiteral("https://a.example"), QStringLiteral("https://a.example/")};
    EXPECT_EQ(audioUrlCandidates(QStringLiteral("x.mp3"), same).size(), 1);
}

// Local means having a scheme other than http or https, compared without regard to case. A bare
// path is not local even with a leading slash: /home/u/a.mp3 has no scheme, and such paths are
// resolved against the hosts.
TEST(AudioLocalSourceTest, onlyOtherSchemesAreLocal) {
    EXPECT_TRUE(isLocalAudioSource(QStringLiteral("file:///tmp/a.mp3")));
    EXPECT_TRUE(isLocalAudioSource(QStringLiteral("blob:abc")));
    EXPECT_FALSE(isLocalAudioSource(QStringLiteral("https://a.example/a.mp3")));
    EXPECT_FALSE(isLocalAudioSource(QStringLiteral("HTTP://a.example/a.mp3")));
    EXPECT_FALSE(isLocalAudioSource(QStringLiteral("brimwell/audios/a.mp3")));
    EXPECT_FALSE(isLocalAudioSource(QStringLiteral("/home/u/a.mp3")));
}

struct AccentCase {
    const char* name;
    QString source;
    // When true, the source is the only candidate, whatever accent is asked for.
    bool keep;
    QString accent;
    QStringList expected;
};

class AudioAccentCandidatesTest : public ::testing::TestWithParam<AccentCase> {};

TEST_P(AudioAccentCandidatesTest, ordersTheVoices) {
    const AccentCase& c = GetParam();
    EXPECT_EQ(audioAccentCandidates(c.source, c.keep, c.accent), c.expected);
}

// The language appears twice in each path, as a folder and inside the voice name, so a switch of
// accent has to change both together.
const QString kGbD = QStringLiteral("brimwell/audios/en-GB/en-GB-Standard-D/apple.mp3");
const QString kUsC = QStringLiteral("brimwell/audios/en-US/en-US-Standard-C/apple.mp3");

// The wanted accent comes first with the same voice letter, then with the other of C and D, and
// the source itself closes the list as the last resort. From en-GB D to en-US this gives D, C,
// then the original. If the accent is "mixed" or already the wanted one, the source stands alone
// and no sibling voice is added. In the last row only the first language and voice pair changes;
// the later en-GB pair stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioAccentCandidatesTest,
    ::testing::Values(
        AccentCase{"gb d to us", kGbD, false, QStringLiteral("en-US"),
                   {QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3"),
                    QStringLiteral("brimwell/audios/en-US/en-US-Standard-C/apple.mp3"), kGbD}},
        AccentCase{"us c to gb", kUsC, false, QStringLiteral("en-GB"),
                   {QStringLiteral("brimwell/audios/en-GB/en-GB-Standard-C/apple.mp3"),
                    QStringLiteral("brimwell/audios/en-GB/en-GB-Standard-D/apple.mp3"), kUsC}},
        AccentCase{"kept accent", kGbD, true, QStringLiteral("en-US"), {kGbD}},
        AccentCase{"mixed", kGbD, false, QStringLiteral("mixed"), {kGbD}},
        AccentCase{"already the wanted accent", kUsC, false, QStringLiteral("en-US"), {kUsC}},
        AccentCase{"only the first segment changes",
                   QStringLiteral("/en-GB/en-GB-Standard-C/a/en-GB/en-GB-Standard-C/"), false,
                   QStringLiteral("en-US"),
                   {QStringLiteral("/en-US/en-US-Standard-C/a/en-GB/en-GB-Standard-C/"),
                    QStringLiteral("/en-US/en-US-Standard-D/a/en-GB/en-GB-Standard-C/"),
                    QStringLiteral("/en-GB/en-GB-Standard-C/a/en-GB/en-GB-Standard-C/")}}),
    NameOfCase{});

}  // namespace
}  // namespace corvanta
