/*
 * Checks how FfmpegAudioMp3Converter turns audio bytes into MP3 and what it leaves in the cache
 * folder. Most of the logic is tested with a FakeFfmpegRunner that records its runs and can fail
 * or hang on demand; the last tests start a real process, first a shell script posing as ffmpeg,
 * then ffmpeg itself. A conversion passes from the input file through a ".part" output to the
 * cache entry of the key. The tests therefore compare the returned bytes with the runs made and
 * the files that remain.
 */
#include "services/audio/audio_cache_layout.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/audio_payload.h"
#include "services/storage/app_directories.h"

#include "audio_bytes.h"
#include "fake_ffmpeg_runner.h"
#include "process_ffmpeg_runner.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

class AudioMp3ConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        // The 'm' fill marks what the runner produced, so a result can be told from the bytes that
        // were passed in.
        m_runner->outputBytes = testing::id3Bytes(200, 'm');
    }
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    // Everything left in the cache folder.
    QStringList cacheFiles() const {
        // Hidden files are listed too, so a leftover with a leading dot would show. A folder that
        // was not created gives an empty list.
        return QDir(audioCacheDirectory()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_root;
    // Shared with the converter, so a test can steer the runner and read its runs while the
    // converter uses it.
    std::shared_ptr<FakeFfmpegRunner> m_runner = std::make_shared<FakeFfmpegRunner>();
};

TEST_F(AudioMp3ConverterTest, mp3ComesBackAsACopyWithoutARun) {
    FfmpegAudioMp3Converter converter(m_runner);
    const auto out = awaitOutcome(converter.convertBytesToMp3(testing::id3Bytes(), "k"));
    EXPECT_EQ(**out.value, testing::id3Bytes());
    EXPECT_TRUE(m_runner->runs.isEmpty());
    // Empty input gives no result rather than an empty MP3.
    EXPECT_EQ(*awaitOutcome(converter.convertBytesToMp3({}, "k")).value, std::nullopt);
}

TEST_F(AudioMp3ConverterTest, wavRunsTheFixedCommandIntoTheCacheEntryAndRemovesItsInput) {
    FfmpegAudioMp3Converter converter(m_runner);
    const QByteArray wav = testing::sineWav(50);
    const auto out = awaitOutcome(converter.convertBytesToMp3(wav, QStringLiteral("key")));
    ASSERT_TRUE(out.value && *out.value);
    EXPECT_EQ(**out.value, testing::id3Bytes(200, 'm'));

    ASSERT_EQ(m_runner->runs.size(), 1);
    const QStringList args = m_runner->runs[0].arguments;
    const QString entry = QDir(audioCacheDirectory()).filePath(audioCacheEntryName("key"));
    const QString input =
        QDir(audioCacheDirectory()).filePath(audioConversionInputName("key", wav));
    // Options ahead of "-i" apply to the input, so the whitelist limits what the input may open.
    // "-f mp3" is needed because ffmpeg cannot derive a format from the ".part" ending.
    EXPECT_EQ(args, (QStringList{"-y", "-nostdin", "-protocol_whitelist", "file", "-i", input,
                                 "-map", "0:a:0", "-vn", "-c:a", "libmp3lame", "-ar", "24000",
                                 "-ac", "1", "-b:a", "64k", "-f", "mp3", entry + ".part"}));
    // The output is the cache entry of the key; nothing else is left.
    EXPECT_EQ(cacheFiles(), QStringList{audioCacheEntryName("key")});
}

TEST_F(AudioMp3ConverterTest, concurrentRequestsOfOneKeyShareOneRun) {
    FfmpegAudioMp3Converter converter(m_runner);
    // The hang keeps the first run open until releaseHungRuns, so the second request surely
    // arrives while it is in progress.
    m_runner->hang = true;
    auto first = converter.convertBytesToMp3(testing::sineWav(50), "key");
    // The payload differs from the first on purpose: requests are joined by key, not by content.
    auto second = converter.convertBytesToMp3(testing::sineWav(60), "key");
    ASSERT_EQ(m_runner->hungRuns(), 1);
    m_runner->releaseHungRuns();
    EXPECT_EQ(**awaitOutcome(std::move(first)).value, testing::id3Bytes(200, 'm'));
    EXPECT_EQ(**awaitOutcome(std::move(second)).value, testing::id3Bytes(200, 'm'));
    EXPECT_EQ(m_runner->runs.size(), 1);
    EXPECT_EQ(cacheFiles(), QStringList{audioCacheEntryName("key")});
}

TEST_F(AudioMp3ConverterTest, aFailedRunOrAnOversizedPayloadLeavesNothingBehind) {
    m_runner->succeed = false;
    FfmpegAudioMp3Converter converter(m_runner, {.maxInputBytes = 4096});
    EXPECT_EQ(*awaitOutcome(converter.convertBytesToMp3(testing::sineWav(50), "k")).value,
              std::nullopt);
    EXPECT_TRUE(cacheFiles().isEmpty());
    // Taken after the failed conversion, so an equal count later shows that the oversized payload
    // was refused before a run began.
    const auto runs = m_runner->runs.size();
    EXPECT_EQ(*awaitOutcome(converter.convertBytesToMp3(testing::sineWav(1000), "k")).value,
              std::nullopt);
    EXPECT_EQ(m_runner->runs.size(), runs);
}

TEST_F(AudioMp3ConverterTest, aHungFfmpegIsKilledAtItsTimeOutAndLeavesNoPartOrInput) {
    // GIVEN an "ffmpeg" that writes part of its output and then never ends
    QTemporaryDir bin;
    const QString program = bin.filePath(QStringLiteral("ffmpeg"));
    {
        // The inner scope closes the script before it is started; Linux refuses to execute a file
        // that is still open for writing.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The empty loop leaves the last argument in "last", which is the output path. "exec"
        // replaces the shell with sleep, so killing the process ends the sleep as well and leaves
        // no child behind.
        script.write("#!/bin/sh\nfor last; do :; done\nprintf 'ID3partial-output' > \"$last\"\n"
                     "exec sleep 60\n");
    }
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    // The limit of 300 ms is far below the 60 seconds of sleep, so the run can end in time only by
    // being stopped.
    FfmpegAudioMp3Converter converter(std::make_shared<ProcessFfmpegRunner>(program),
                                      {.runTimeout = std::chrono::milliseconds(300)});
    // WHEN a WAV is converted
    const auto out = awaitOutcome(converter.convertBytesToMp3(testing::sineWav(50), "k"));
    // THEN it gives nothing and the folder holds neither the ".part" nor the input
    EXPECT_EQ(*out.value, std::nullopt);
    EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(' ').toStdString();
}

TEST_F(AudioMp3ConverterTest, realFfmpegTurnsAWavIntoMonoMp3) {
    // Looks for ffmpeg on the PATH and skips the test where there is none.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    FfmpegAudioMp3Converter converter(std::make_shared<ProcessFfmpegRunner>());
    const auto out = awaitOutcome(converter.convertBytesToMp3(testing::sineWav(400), "word"));
    ASSERT_TRUE(out.value && *out.value);
    EXPECT_EQ(audioPayloadFormat(**out.value), AudioPayloadFormat::mp3);
    EXPECT_TRUE(isValidAudioCacheFile(QDir(audioCacheDirectory()).filePath(audioCacheEntryName("word"))));
    EXPECT_EQ(cacheFiles(), QStringList{audioCacheEntryName("word")});
}

TEST_F(AudioMp3ConverterTest, realFfmpegRejectsAPlaylistThatNamesAnotherFile) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    // An HLS playlist may only open local files; one that names an http URL fails.
    const QByteArray playlist =
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nhttp://127.0.0.1:9/x.ts\n#EXT-X-ENDLIST\n";
    FfmpegAudioMp3Converter converter(std::make_shared<ProcessFfmpegRunner>());
    // With "file" as the sole allowed protocol, ffmpeg cannot open the segment, so the run fails
    // and the input is removed as after other failures.
    EXPECT_EQ(*awaitOutcome(converter.convertBytesToMp3(playlist, "p")).value, std::nullopt);
    EXPECT_TRUE(cacheFiles().isEmpty());
}

}  // namespace
}  // namespace corvanta
