/*
 * Checks how an audio file is turned into padded waveform bars, using a fake FFmpeg runner that
 * records its arguments and supplies a prepared WAV. Each test makes its own extractor over the
 * fixture's runner, so the list of runs shows when FFmpeg would have been started. Between them
 * the tests cover the bar layout, the command line, the removal of temporary output, the empty
 * result for unusable requests and the queueing of overlapping ones.
 */
#include "services/audio/voice_file_folder.h"
#include "services/voice/recorded_waveform_extractor.h"

#include "audio_bytes.h"
#include "fake_ffmpeg_runner.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using namespace std::chrono_literals;
using test::awaitOutcome;

class WaveformExtractorTest : public ::testing::Test {
protected:
    // The source file needs to exist but not to be playable, because the levels come from the
    // runner's prepared output.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        setVoiceFileFolderOverride(m_root.filePath(QStringLiteral("voice")));
        m_source = m_root.filePath(QStringLiteral("word.mp3"));
        QFile file(m_source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::id3Bytes(200));
        // FFmpeg's output: one second of tone at 16 kHz.
        m_runner->outputBytes = testing::sineWav(1000);
    }
    void TearDown() override { setVoiceFileFolderOverride(std::nullopt); }

    QTemporaryDir m_root;
    QString m_source;
    std::shared_ptr<FakeFfmpegRunner> m_runner = std::make_shared<FakeFfmpegRunner>();
};

TEST_F(WaveformExtractorTest, aLocalFileBecomesAPaddedWaveformAndLeavesNoTemporaryFile) {
    RecordedWaveformExtractor extractor(m_runner);
    const auto out = awaitOutcome(extractor.extractDetailed(
        QUrl::fromLocalFile(m_source).toString(), 1.5, 2.0));
    ASSERT_TRUE(out.value);
    // The duration is that of the sound alone; the 1.5 s and 2.0 s of padding are not counted.
    EXPECT_EQ(out.value->duration, std::optional(std::chrono::microseconds(1s)));
    // The 56 bars span 1.5 + 1 + 2 = 4.5 s. The lead takes 56 × 1.5 / 4.5 = 18.67, rounded to 19
    // bars, and the tail 24.89, rounded to 25, which leaves 12 for the tone: bars 19 to 30. Bars
    // 18 and 31 are therefore the nearest ones at the floor level of 0.06.
    ASSERT_EQ(out.value->levels.size(), 56);
    EXPECT_DOUBLE_EQ(out.value->levels[18], 0.06);
    EXPECT_GT(out.value->levels[19], 0.06);
    EXPECT_GT(out.value->levels[30], 0.06);
    EXPECT_DOUBLE_EQ(out.value->levels[31], 0.06);

    ASSERT_EQ(m_runner->runs.size(), 1);
    const QStringList args = m_runner->runs[0].arguments;
    // Eight input arguments, eleven output arguments and the output path make 20.
    ASSERT_EQ(args.size(), 20);
    EXPECT_EQ(args.mid(0, 8), (QStringList{"-y", "-v", "error", "-nostdin", "-protocol_whitelist",
                                           "file", "-i", m_source}));
    EXPECT_EQ(args.mid(8, 11), (QStringList{"-map", "0:a:0", "-vn", "-ac", "1", "-ar", "16000",
                                            "-c:a", "pcm_s16le", "-f", "wav"}));
    EXPECT_TRUE(args.last().startsWith(voiceFileFolder() + "/corvanta-waveform-"));
    EXPECT_FALSE(QFile::exists(args.last()));
}

TEST_F(WaveformExtractorTest, missingSourcesFailedRunsAndStaleRequestsGiveTheEmptyResult) {
    RecordedWaveformExtractor extractor(m_runner);
    EXPECT_TRUE(awaitOutcome(extractor.extractDetailed({}, 1.5, 2.0)).value->isEmpty());
    EXPECT_TRUE(awaitOutcome(extractor.extractDetailed(m_root.filePath("none.mp3"), 1.5, 2.0))
                    .value->isEmpty());
    EXPECT_TRUE(awaitOutcome(extractor.extractDetailed(m_source, 1.5, 2.0, [] { return false; }))
                    .value->isEmpty());
    // None of the three requests above got as far as FFmpeg: no source, no such file, and a caller
    // that no longer wants the result.
    EXPECT_TRUE(m_runner->runs.isEmpty());
    // Here the run does start and fails, so this also checks that no file is left in the voice
    // folder.
    m_runner->succeed = false;
    EXPECT_TRUE(awaitOutcome(extractor.extractDetailed(m_source, 1.5, 2.0)).value->isEmpty());
    EXPECT_EQ(m_runner->runs.size(), 1);
    EXPECT_TRUE(QDir(voiceFileFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(WaveformExtractorTest, extractionsRunOneAfterAnotherAndAStaleOneWaitingIsSkipped) {
    RecordedWaveformExtractor extractor(m_runner);
    m_runner->hang = true;
    bool secondWanted = true;
    // All three requests are made before any is awaited, so the second and third have to queue
    // behind the hanging first.
    auto first = extractor.extractDetailed(m_source, 1.5, 2.0);
    auto second = extractor.extractDetailed(m_source, 1.5, 2.0, [&] { return secondWanted; });
    auto third = extractor.extractDetailed(m_source, 1.5, 2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_runner->hungRuns() == 1; }, 5000));
    // Only the first runs while it hangs; the word changes meanwhile.
    EXPECT_EQ(m_runner->runs.size(), 1);
    // The flag turns false only after the request was made, so the extractor must ask again when
    // the second one's turn comes.
    secondWanted = false;
    m_runner->releaseHungRuns();
    EXPECT_FALSE(awaitOutcome(std::move(first)).value->isEmpty());
    EXPECT_TRUE(awaitOutcome(std::move(second)).value->isEmpty());
    EXPECT_FALSE(awaitOutcome(std::move(third)).value->isEmpty());
    // The first and the third; the skipped one never reached the runner.
    EXPECT_EQ(m_runner->runs.size(), 2);
}

}  // namespace
}  // namespace corvanta
