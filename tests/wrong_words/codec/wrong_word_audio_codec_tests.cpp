/*
 * Checks how clips of mispronounced or misspelt words are recognised, joined and read from disk.
 * Signature tests decide what counts as WAV, MP3 or other audio; the merge tests then join WAV
 * data under one new header, or MP3 bodies without their tags. When clips cannot be joined
 * directly, the merge goes through an FFmpeg runner, here a fake one that records its arguments
 * and hands back prepared bytes. The last tests cover which local files may be read as audio at
 * all. Byte strings are built by small helpers, so that each case differs from a valid clip in one
 * point.
 */
#include "l10n/uii18n.h"
#include "services/storage/app_directories.h"
#include "services/wrong_words/wrong_word_audio_codec.h"
#include "services/wrong_words/wrong_word_export_errors.h"

#include "audio_bytes.h"
#include "fake_ffmpeg_runner.h"
#include "outcome_text.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::le32;
using testing::pcmFormat;
using testing::riffChunk;
using testing::riffWave;

// Clips get different fill letters where a test must see which one the merged bytes came from.
QByteArray pcm(int bytes, char fill = 'a') {
    return QByteArray(bytes, fill);
}

// A data chunk's body as the merged file holds it.
QByteArray mergedData(const QByteArray& merged) {
    // The merged header is always 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data
    // chunk header, which makes 44.
    return merged.mid(44);
}

// --- signatures ---

struct SignatureCase {
    const char* name;
    QByteArray bytes;
    bool wav;
    bool mp3;
    // Not simply wav or mp3: Ogg, FLAC and ISO media are supported without being either, and a
    // three-byte frame start passes isMp3 yet is not supported.
    bool supported;
};

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, classifiesBytes) {
    const SignatureCase& c = GetParam();
    EXPECT_EQ(WrongWordAudioCodec::isWav(c.bytes), c.wav);
    EXPECT_EQ(WrongWordAudioCodec::isMp3(c.bytes), c.mp3);
    EXPECT_EQ(WrongWordAudioCodec::isSupportedAudioBytes(c.bytes), c.supported);
}

// Builds the 10-byte ID3v2 header. The size is spread over four bytes of 7 bits each, so 5000 = 39
// × 128 + 8 is written as 00 00 27 08. It counts neither the header itself nor a footer, which is
// announced by flag 0x10.
QByteArray id3Header(quint8 flags, quint32 size) {
    // The length is given because the literal ends in a zero byte, which would otherwise be lost.
    QByteArray h("ID3\x04\x00", 5);
    h.append(static_cast<char>(flags));
    h.append(static_cast<char>((size >> 21) & 0x7F));
    h.append(static_cast<char>((size >> 14) & 0x7F));
    h.append(static_cast<char>((size >> 7) & 0x7F));
    h.append(static_cast<char>(size & 0x7F));
    return h;
}

// The smallest MP3 frame start used here: sync bits, then version bits 11 (MPEG-1) and layer bits
// 01 (Layer III). The explicit length keeps the closing zero byte.
const QByteArray kFrame("\xFF\xFB\x90\x00", 4);

// A frame sync counts after stray bytes, but not inside an ID3 tag. With a stated size of 4 the
// tag covers 14 bytes, so a frame at offset 10 is hidden and one at 14 is found; a footer moves
// the end on by 10 more. A tag that claims 5000 bytes swallows the rest of the clip. The ISO
// literal is split because the "f" of "ftyp" would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Codec, SignatureTest,
    ::testing::Values(
        SignatureCase{"wav",
                      riffWave({riffChunk("fmt ", pcmFormat(1, 8000)), riffChunk("data", pcm(8))}),
                      true, false, true},
        SignatureCase{"riffWithoutWave", QByteArray("RIFF\0\0\0\0WAVX", 12), false, false, false},
        SignatureCase{"frameSync", QByteArray("xx") + kFrame, false, true, true},
        // Version bits 01 are reserved; layer bits 00 are reserved.
        SignatureCase{"reservedVersion", QByteArray("\xFF\xEA\x00\x00", 4), false, false, false},
        SignatureCase{"reservedLayer", QByteArray("\xFF\xF8\x00\x00", 4), false, false, false},
        SignatureCase{"syncOnlyInsideTag", id3Header(0, 4) + kFrame + QByteArray(4, 'x'), false,
                      false, false},
        SignatureCase{"syncAfterTag", id3Header(0, 4) + "abcd" + kFrame, false, true, true},
        SignatureCase{"syncAfterTagWithFooter", id3Header(0x10, 0) + QByteArray(10, 'f') + kFrame,
                      false, true, true},
        SignatureCase{"tagRunsPastEnd", id3Header(0, 5000) + kFrame, false, false, false},
        SignatureCase{"ogg", QByteArray("OggS"), false, false, true},
        SignatureCase{"flac", QByteArray("fLaC"), false, false, true},
        SignatureCase{"isoMedia",
                      QByteArray("\0\0\0\x18"
                                 "ftypM4A ",
                                 12),
                      false, false, true},
        SignatureCase{"threeBytes", QByteArray("\xFF\xFB\x90", 3), false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- WAV parse and merge ---

QByteArray wavOf(quint16 channels, quint32 rate, const QByteArray& data,
                 const QList<QByteArray>& before = {}) {
    // Extra chunks go ahead of "fmt ", so a parser has to walk over them instead of expecting the
    // format at a fixed offset.
    QList<QByteArray> chunks = before;
    chunks.append(riffChunk("fmt ", pcmFormat(channels, rate)));
    chunks.append(riffChunk("data", data));
    return riffWave(chunks);
}

TEST(WavMerge, writesTheCanonicalHeaderFromTheFirstStreamAndJoinsTheData) {
    const QByteArray a = wavOf(1, 16000, pcm(100, 'a'));
    const QByteArray b = wavOf(1, 16000, pcm(51, 'b'));
    const QByteArray merged = WrongWordAudioCodec::mergeWavStreams({a, b});
    // Stops here on a wrong size, since the fixed offsets below make sense only for a 44-byte
    // header.
    ASSERT_EQ(merged.size(), 44 + 151);
    EXPECT_EQ(merged.left(4), "RIFF");
    // The RIFF size leaves out its own 8 bytes: the file is 195 bytes long, so it states 187,
    // which is 151 + 36.
    EXPECT_EQ(merged.mid(4, 4), le32(151 + 36));
    EXPECT_EQ(merged.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(merged.mid(16, 4), le32(16));
    EXPECT_EQ(merged.mid(20, 16), pcmFormat(1, 16000));
    EXPECT_EQ(merged.mid(36, 4), "data");
    EXPECT_EQ(merged.mid(40, 4), le32(151));
    // No pad byte after odd data.
    EXPECT_EQ(mergedData(merged), pcm(100, 'a') + pcm(51, 'b'));
}

TEST(WavMerge, walksChunksWithPadBytesAndLaterFormatChunks) {
    // An odd "LIST" chunk is followed by its pad byte; a 14-byte "fmt " is skipped and the later
    // full one counts.
    const QByteArray padded = wavOf(1, 8000, pcm(40), {riffChunk("LIST", "odd")});
    // The 3-byte body takes 8 + 3 + 1 bytes in the file. A walker that forgot the pad byte would
    // look for the next chunk one byte early and miss the format.
    EXPECT_EQ(mergedData(WrongWordAudioCodec::mergeWavStreams({padded})), pcm(40));

    const QByteArray shortThenFull =
        riffWave({riffChunk("fmt ", pcmFormat(2, 22050).left(14)),
                  riffChunk("fmt ", pcmFormat(1, 8000)), riffChunk("data", pcm(40))});
    const QByteArray merged = WrongWordAudioCodec::mergeWavStreams({shortThenFull});
    // The values come from the second, complete chunk (mono, 8000) and not from the cut one
    // (stereo, 22050).
    EXPECT_EQ(merged.mid(20, 16), pcmFormat(1, 8000));
}

struct RejectCase {
    const char* name;
    QByteArray wav;
};

class WavRejectTest : public ::testing::TestWithParam<RejectCase> {};

// A stream without usable 16-bit PCM data must end in one and the same user message, whatever is
// wrong with it.
TEST_P(WavRejectTest, raisesTheNoValidDataError) {
    // Written out because EXPECT_THROW cannot look at the message. FAIL() is reached when nothing
    // was thrown, and an exception of another type leaves the block and fails the test too.
    try {
        WrongWordAudioCodec::mergeWavStreams({GetParam().wav});
        FAIL() << "merged";
    } catch (const WrongWordAudioFormatException& error) {
        EXPECT_EQ(error.userMessage(), UiI18n::tr("common.wav.audio.containerEffectiveData"));
    }
}

// Each entry breaks one rule: "dataOverruns" states 41 bytes where 40 exist, and "emptyData" has a
// valid chunk of length zero. "leadingBytes" is refused with a single WAV behind the foreign
// bytes, although the split test below drops such bytes in front of two joined files.
INSTANTIATE_TEST_SUITE_P(
    Codec, WavRejectTest,
    ::testing::Values(RejectCase{"onlyShortFormat",
                                 riffWave({riffChunk("fmt ", pcmFormat(1, 8000).left(14)),
                                           riffChunk("data", pcm(40))})},
                      RejectCase{"dataOverruns", riffWave({riffChunk("fmt ", pcmFormat(1, 8000)),
                                                           riffChunk("data", pcm(40), 41)})},
                      // The stated size wraps a 32-bit position: 64-bit offsets see the overrun.
                      RejectCase{"sizeFFFFFFFF", riffWave({riffChunk("fmt ", pcmFormat(1, 8000)),
                                                           riffChunk("junk", pcm(20), 0xFFFFFFFFu),
                                                           riffChunk("data", pcm(40))})},
                      RejectCase{"eightBit", riffWave({riffChunk("fmt ", pcmFormat(1, 8000, 8)),
                                                       riffChunk("data", pcm(40))})},
                      RejectCase{"notPcm", riffWave({riffChunk("fmt ", pcmFormat(1, 8000, 16, 3)),
                                                     riffChunk("data", pcm(40))})},
                      RejectCase{"emptyData", wavOf(1, 8000, QByteArray())},
                      RejectCase{"leadingBytes", "junk" + wavOf(1, 8000, pcm(40))},
                      RejectCase{"shorterThan44", QByteArray("RIFF\0\0\0\0WAVEfmt ", 16)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavMerge, splitsBackToBackFilesAndDropsLeadingBytes) {
    const QByteArray a = wavOf(1, 8000, pcm(20, 'a'));
    const QByteArray b = wavOf(1, 8000, pcm(30, 'b'));
    // The parts must equal the original files byte for byte, headers included, with the two stray
    // bytes gone.
    EXPECT_EQ(WrongWordAudioCodec::splitConcatenatedWavs("xx" + a + b), (QList<QByteArray>{a, b}));
    EXPECT_EQ(mergedData(WrongWordAudioCodec::mergeWavStreams({"xx" + a + b})),
              pcm(20, 'a') + pcm(30, 'b'));
}

// The merged header states the data total in 32 bits: clips whose lengths sum past what it can
// hold (four clips of a gigabyte each) are refused, not written with a wrapped length.
TEST(WavMerge, aDataTotalPastTheHeadersFieldIsRefused) {
    // The largest total is itself allowed; refusal starts one byte above it. wavDataTotal() takes
    // lengths instead of clips, so gigabytes can be tested without allocating them.
    constexpr qint64 most = WrongWordAudioCodec::kMaxWavDataBytes;
    EXPECT_EQ(WrongWordAudioCodec::wavDataTotal({most}), most);
    EXPECT_EQ(WrongWordAudioCodec::wavDataTotal({most - 10, 10}), most);
    // The first list is over by a single byte. The second adds up to 4,294,967,296, which would
    // wrap to exactly 0 in 32 bits, and the third would wrap to 4,294,967,294.
    const QList<QList<qint64>> tooLarge = {
        {most - 10, 11},
        {1LL << 30, 1LL << 30, 1LL << 30, 1LL << 30},
        {0xFFFFFFFFLL, 0xFFFFFFFFLL},
    };
    for (const QList<qint64>& lengths : tooLarge) {
        try {
            WrongWordAudioCodec::wavDataTotal(lengths);
            // Records the failure without leaving the test, so the remaining lists are still
            // tried.
            ADD_FAILURE() << "accepted " << lengths.size() << " clips";
        } catch (const WrongWordAudioFormatException& error) {
            EXPECT_EQ(error.userMessage(), UiI18n::tr("common.wav.audio.containerEffectiveData"));
        }
    }
}

// Valid clips that do not match and an empty list each have their own message, distinct from the
// one for unusable data.
TEST(WavMerge, differentFormatsAndNothingRaiseTheirOwnErrors) {
    try {
        WrongWordAudioCodec::mergeWavStreams({wavOf(1, 16000, pcm(20)), wavOf(2, 44100, pcm(20))});
        FAIL();
    } catch (const WrongWordAudioFormatException& error) {
        EXPECT_EQ(error.userMessage(), UiI18n::tr("common.wrong.word.audioSampleSecure"));
    }
    try {
        WrongWordAudioCodec::mergeWavStreams({});
        FAIL();
    } catch (const WrongWordAudioFormatException& error) {
        EXPECT_EQ(error.userMessage(), UiI18n::tr("common.connected.wav.audioData"));
    }
}

// --- MP3 strip and join ---

TEST(Mp3Strip, dropsTagsAtBothEnds) {
    const QByteArray body = kFrame + "audio";
    // An ID3v1 tag is always 128 bytes at the very end: "TAG" and 125 more.
    const QByteArray v1 = "TAG" + QByteArray(125, 't');
    // Footer flag: 10 header + 4 stated + 10 footer bytes go.
    EXPECT_EQ(WrongWordAudioCodec::stripMp3Metadata(id3Header(0x10, 4) + "abcd" +
                                                    QByteArray(10, 'f') + body + v1),
              body);
    // Without the footer flag 10 + 4 bytes go, and the body starts right after them.
    EXPECT_EQ(WrongWordAudioCodec::stripMp3Metadata(id3Header(0, 4) + "abcd" + body), body);
    // A stated size beyond the end strips everything.
    EXPECT_TRUE(WrongWordAudioCodec::stripMp3Metadata(id3Header(0, 9000) + body).isEmpty());
    // Exactly 128 bytes that are an ID3v1 tag.
    EXPECT_TRUE(WrongWordAudioCodec::stripMp3Metadata(v1).isEmpty());
    // The first clip loses a bare 10-byte header, the second is stripped to nothing and adds
    // nothing, and the third has no tag, which leaves two bodies.
    EXPECT_EQ(WrongWordAudioCodec::mergeMp3Streams(
                  {id3Header(0, 0) + body, id3Header(0, 9000) + body, body}),
              body + body);
}

// Covers the direct join, which works for clips of one kind and throws in every other case instead
// of converting.
TEST(MergeWithoutReencoding, picksByTheClipsKinds) {
    // The empty clip in the middle is passed over and does not make the list a mixed one.
    const WrongWordMergedAudio wav = WrongWordAudioCodec::mergeWithoutReencoding(
        {wavOf(1, 8000, pcm(20)), QByteArray(), wavOf(1, 8000, pcm(20))});
    EXPECT_EQ(wav.extension, "wav");
    EXPECT_EQ(wav.mimeType, "audio/wav");
    const WrongWordMergedAudio mp3 =
        WrongWordAudioCodec::mergeWithoutReencoding({kFrame + "a", kFrame + "b"});
    EXPECT_EQ(mp3.extension, "mp3");
    EXPECT_EQ(mp3.bytes, kFrame + "a" + kFrame + "b");
    EXPECT_THROW(WrongWordAudioCodec::mergeWithoutReencoding({wavOf(1, 8000, pcm(20)), kFrame}),
                 WrongWordAudioFormatException);
    // A list with nothing but empty clips counts as having no audio, so it throws and does not
    // return an empty file.
    EXPECT_THROW(WrongWordAudioCodec::mergeWithoutReencoding({QByteArray()}),
                 WrongWordAudioFormatException);
}

// --- the FFmpeg merge ---

class FfmpegMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        // A successful run must leave bytes that look like MP3, because the merge checks the
        // output; a later test replaces them to see that check fail.
        m_runner->outputBytes = kFrame + "merged";
    }

    // Hands the merge the fixture's own folder, so that leftovers() looks where the temporary
    // files would remain.
    WrongWordMergeOptions options() const {
        return WrongWordMergeOptions{m_runner, std::chrono::seconds(5), m_tmp.path()};
    }

    // Hidden entries are included, so a forgotten dot file would show as well.
    QStringList leftovers() const {
        return QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_tmp;
    // Shared with the merge through options(), so the test can read the recorded runs after the
    // work has ended. The list of runs grows over the whole test.
    std::shared_ptr<FakeFfmpegRunner> m_runner = std::make_shared<FakeFfmpegRunner>();
};

TEST_F(FfmpegMergeTest, passesTheFixedArgumentListAndRemovesItsPrivateFolder) {
    // GIVEN a WAV and an MP3 clip, which cannot be joined directly
    const QByteArray wav = wavOf(1, 8000, pcm(20));
    const auto out = awaitOutcome(mergeWrongWordAudio({wav, kFrame + "x"}, options()));
    ASSERT_TRUE(out.value) << test::errorText(out);
    EXPECT_EQ(out.value->extension, "mp3");
    // The runner's output is returned unchanged.
    EXPECT_EQ(out.value->bytes, m_runner->outputBytes);

    ASSERT_EQ(m_runner->runs.size(), 1);
    const QStringList args = m_runner->runs[0].arguments;
    // The folder name differs from run to run, so it is taken from the output path and then used
    // to build the expected arguments.
    const QString folder = QFileInfo(args.last()).path();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("corvanta-wrong-word-merge-"));
    // Exactly six characters follow the fixed prefix.
    EXPECT_EQ(QFileInfo(folder).fileName().size(),
              QString("corvanta-wrong-word-merge-").size() + 6);
    // FFmpeg's concat needs inputs of one format, so each clip is first brought to 24000 Hz mono,
    // and its timestamps are counted afresh from its samples. Each input has its own numbered
    // label, which the last step joins in clip order.
    const QString graph =
        "[0:a:0]aresample=24000,aformat=sample_fmts=fltp:sample_rates=24000:channel_layouts=mono,"
        "asetpts=N/SR/TB[audio0];"
        "[1:a:0]aresample=24000,aformat=sample_fmts=fltp:sample_rates=24000:channel_layouts=mono,"
        "asetpts=N/SR/TB[audio1];"
        "[audio0][audio1]concat=n=2:v=0:a=1[outa]";
    // Compares the complete list, because order matters to FFmpeg: output options must stand
    // before the output file. A WAV is stored with its own extension, any other clip as ".audio".
    EXPECT_EQ(args, (QStringList{"-y",
                                 "-i",
                                 folder + "/input-0.wav",
                                 "-i",
                                 folder + "/input-1.audio",
                                 "-filter_complex",
                                 graph,
                                 "-map",
                                 "[outa]",
                                 "-vn",
                                 "-c:a",
                                 "libmp3lame",
                                 "-ar",
                                 "24000",
                                 "-ac",
                                 "1",
                                 "-b:a",
                                 "64k",
                                 "-f",
                                 "mp3",
                                 folder + "/merged.mp3"}));
    // THEN nothing is left behind
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
}

TEST_F(FfmpegMergeTest, sameFormatWavsNeverRunFfmpegButMismatchedOnesDo) {
    const auto direct = awaitOutcome(
        mergeWrongWordAudio({wavOf(1, 8000, pcm(20)), wavOf(1, 8000, pcm(20))}, options()));
    ASSERT_TRUE(direct.value);
    EXPECT_EQ(direct.value->extension, "wav");
    // Must be checked before the second merge, which adds its run to the same list.
    EXPECT_TRUE(m_runner->runs.isEmpty());

    const auto fallback = awaitOutcome(
        mergeWrongWordAudio({wavOf(1, 16000, pcm(20)), wavOf(2, 44100, pcm(20))}, options()));
    ASSERT_TRUE(fallback.value);
    EXPECT_EQ(fallback.value->extension, "mp3");
    // Different rates and channel counts make the direct join throw, and the merge then turns to
    // FFmpeg, with MP3 as the result.
    EXPECT_EQ(m_runner->runs.size(), 1);
}

TEST_F(FfmpegMergeTest, failuresCarryTheReturnCodeOrNullAndStillCleanUp) {
    m_runner->succeed = false;
    // A single MP3 clip also goes to the runner here, so its failure reaches the caller.
    const auto failed = awaitOutcome(mergeWrongWordAudio({kFrame + "x"}, options()));
    ASSERT_TRUE(failed.error);
    try {
        // The outcome carries the exception as a pointer; throwing it again is the way to get at
        // its type and message.
        std::rethrow_exception(failed.error);
    } catch (const AppException& error) {
        EXPECT_EQ(error.userMessage(),
                  UiI18n::tr("common.original.audio.mp3Failed", {QStringLiteral("1")}));
    }
    EXPECT_TRUE(leftovers().isEmpty());

    m_runner->succeed = true;
    // The run itself succeeds this time, but output that is no MP3 must still become an error and
    // leave no files.
    m_runner->outputBytes = "not audio at all";
    const auto notMp3 = awaitOutcome(mergeWrongWordAudio({kFrame + "x"}, options()));
    EXPECT_TRUE(notMp3.error);
    EXPECT_TRUE(leftovers().isEmpty());

    EXPECT_TRUE(awaitOutcome(mergeWrongWordAudio({QByteArray()}, options())).error);
}

// --- reading local sources ---

class LocalSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // The override is global to the process. It must be set before applicationSupport() is
        // asked for, or the test would write to the user's real folder.
        AppDirectories::setRootOverride(m_root.path());
        m_support = AppDirectories::applicationSupport();
        QDir().mkpath(m_support);
    }
    // Gives the real folders back, so later tests do not point at a deleted directory.
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    // The file is closed when the function returns, so its bytes are on disk before anyone reads
    // the path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_support + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QString uri(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

    QTemporaryDir m_root;
    QString m_support;
};

TEST_F(LocalSourceTest, readsOnlyRegularFilesOfTheAppUnderTheCap) {
    // Seven bytes, 4 of frame and 3 of text, so the cap of 3 further down is exceeded.
    const QString clip = write("clip.mp3", kFrame + "abc");
    EXPECT_EQ(readLocalAudioSourceNow(uri(clip)), kFrame + "abc");
    EXPECT_EQ(readLocalAudioSourceNow("  " + uri(clip) + " "), kFrame + "abc");
    // Over the cap, empty, missing, a directory, another scheme, outside the app's folders.
    EXPECT_EQ(readLocalAudioSourceNow(uri(clip), 3), std::nullopt);
    EXPECT_EQ(readLocalAudioSourceNow(uri(write("empty.mp3", {}))), std::nullopt);
    EXPECT_EQ(readLocalAudioSourceNow(uri(m_support + "/missing.mp3")), std::nullopt);
    QDir().mkpath(m_support + "/folder");
    EXPECT_EQ(readLocalAudioSourceNow(uri(m_support + "/folder")), std::nullopt);
    EXPECT_EQ(readLocalAudioSourceNow("https://example.invalid/clip.mp3"), std::nullopt);
    // Holds the same kind of bytes as an accepted clip, so its place outside the app's folders is
    // the reason it is refused.
    QTemporaryDir outside;
    QFile foreign(outside.path() + "/x.mp3");
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(kFrame);
    // Closed before the read; otherwise the bytes might still be buffered and the file refused
    // merely for being empty.
    foreign.close();
    EXPECT_EQ(readLocalAudioSourceNow(uri(foreign.fileName())), std::nullopt);
    EXPECT_EQ(readLocalAudioSourceNow("file:///dev/zero"), std::nullopt);
}

TEST_F(LocalSourceTest, aFifoGivesNothingWithoutBlocking) {
    // Lies in the permitted folder and has an audio name, so nothing but its file type can rule it
    // out.
    const QString fifo = m_support + "/pipe.mp3";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a FIFO for reading normally waits until a writer comes, and here none does. A change
    // that opens the path in the ordinary way would hang this test.
    EXPECT_EQ(readLocalAudioSourceNow(uri(fifo)), std::nullopt);
    const auto awaited = awaitOutcome(readLocalAudioSource(uri(fifo)));
    // Two levels of optional: the task must finish with a value, and that value must be empty.
    ASSERT_TRUE(awaited.value);
    EXPECT_EQ(*awaited.value, std::nullopt);
}

}  // namespace
}  // namespace corvanta
