#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "ffmpeg_asset_writer.h"
#include "method_channel.h"
#include "process_ffmpeg_runner.h"
#include "services/section_recorder/apple_av_asset_writer_bridge.h"
#include "services/section_recorder/asset_writer_channel.h"
#include "services/section_recorder/section_video_exporter.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using Bridge = AppleAvAssetWriterBridge;
using test::awaitOutcome;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFps = 10;

template <typename T>
T awaitValue(QCoro::Task<T> task) {
    test::Outcome<T> outcome = awaitOutcome(std::move(task), std::chrono::seconds(120));
    EXPECT_FALSE(outcome.error);
    return outcome.value.value_or(T{});
}

QByteArray solidFrame(QRgb colour) {
    QByteArray bytes(qsizetype(kWidth) * kHeight * 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); i += 4) {
        bytes[i] = char(qRed(colour));
        bytes[i + 1] = char(qGreen(colour));
        bytes[i + 2] = char(qBlue(colour));
        bytes[i + 3] = char(255);
    }
    return bytes;
}

QByteArray runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

void makeTone(const QString& path, int frequency, double seconds) {
    runProgram(QStringLiteral("ffmpeg"),
               {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds), "-y",
                path});
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
}

QJsonObject probe(const QString& path) {
    return QJsonDocument::fromJson(
               runProgram(QStringLiteral("ffprobe"),
                          {"-v", "error", "-count_frames", "-show_entries",
                           "stream=codec_type,codec_name,width,height,nb_read_frames:format=duration",
                           "-of", "json", path}))
        .object();
}

// The centre pixel of the frame shown at `seconds`.
QRgb pixelAt(const QString& path, double seconds) {
    const QByteArray rgb = runProgram(
        QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-ss", QString::number(seconds), "-i", path,
         "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    const qsizetype at = (qsizetype(kHeight / 2) * kWidth + kWidth / 2) * 3;
    if (rgb.size() < at + 3) {
        return 0;
    }
    return qRgb(uchar(rgb[at]), uchar(rgb[at + 1]), uchar(rgb[at + 2]));
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Runs the real ffmpeg, except that an encode of the video (the concat input) answers as
// scripted, after writing some bytes where ffmpeg would have.
class ScriptedEncodeRunner : public FfmpegRunner {
public:
    QCoro::Task<FfmpegRunResult> run(QStringList arguments,
                                     std::chrono::milliseconds timeout) override {
        if (!arguments.contains(QStringLiteral("concat"))) {
            auto running = m_real.run(arguments, timeout);
            co_return co_await std::move(running);
        }
        QFile partial(arguments.last());
        if (partial.open(QIODevice::WriteOnly)) {
            partial.write("partial mp4");
        }
        co_return encode;
    }

    FfmpegRunResult encode;

private:
    ProcessFfmpegRunner m_real;
};

class FfmpegAssetWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        givenWriter({});
    }
    void TearDown() override { Bridge::setChannel({}); }

    void givenWriter(std::shared_ptr<FfmpegRunner> runner) {
        m_writer = std::make_unique<FfmpegAssetWriter>(std::move(runner));
        m_messenger.setMethodCallHandler(
            QString::fromLatin1(kAssetWriterChannel),
            [writer = m_writer.get()](const velo::MethodCall& call, velo::MethodReply reply) {
                writer->handle(call, std::move(reply));
            });
        installAssetWriterChannel(&m_messenger);
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Three segments: red for 2 s, green for 1.5 s, blue for 1 s.
    void givenThreeSegments(const QString& output, QList<AssetWriterAudioClip> clips = {}) {
        ASSERT_TRUE(awaitValue(Bridge::startSession(output, kWidth, kHeight, kFps, 800000, clips)));
        ASSERT_TRUE(awaitValue(Bridge::appendRawFrame(0, 20, solidFrame(qRgb(255, 0, 0)))));
        ASSERT_TRUE(awaitValue(Bridge::appendRawFrame(20, 15, solidFrame(qRgb(0, 255, 0)))));
        ASSERT_TRUE(awaitValue(Bridge::appendRawFrame(35, 10, solidFrame(qRgb(0, 0, 255)))));
    }

    QStringList folderEntries() const {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_folder;
    velo::Messenger m_messenger;
    std::unique_ptr<FfmpegAssetWriter> m_writer;
};

TEST_F(FfmpegAssetWriterTest, WritesThreeSegmentsAndTwoClipsAsH264AndAacInMp4) {
    ASSERT_TRUE(awaitValue(Bridge::isAvailable())) << "ffmpeg with libx264 and aac is needed";
    // GIVEN two tones and their lengths as the writer reads them
    const QString low = path(QStringLiteral("low.wav"));
    const QString high = path(QStringLiteral("high.wav"));
    ASSERT_NO_FATAL_FAILURE(makeTone(low, 440, 0.5));
    ASSERT_NO_FATAL_FAILURE(makeTone(high, 880, 0.4));
    const QList<double> durations = awaitValue(
        Bridge::getAudioDurations({low, high, path(QStringLiteral("missing.wav"))}));
    ASSERT_EQ(durations.size(), 3);
    EXPECT_NEAR(durations.at(0), 0.5, 0.05);
    EXPECT_NEAR(durations.at(1), 0.4, 0.05);
    EXPECT_EQ(durations.at(2), 0.0);

    // WHEN three segments of known colours and the two clips are written
    const QString output = path(QStringLiteral("Unit 1_随身听录制_3词_离屏1080P.mp4"));
    ASSERT_NO_FATAL_FAILURE(givenThreeSegments(output, {{low, 0}, {high, 2500}}));
    const SectionVideoRecordingResult result =
        awaitValue(Bridge::finishSession(QStringLiteral("Unit 1.mp4")));

    // THEN the reply names the file, its size and its 4.5 s, rounded
    ASSERT_TRUE(result.hasVideo()) << result.errorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(result.filePath, output);
    EXPECT_EQ(result.fileSizeBytes, QFileInfo(output).size());
    EXPECT_GT(result.fileSizeBytes, 0);
    EXPECT_EQ(result.durationSeconds, 5);
    // AND ffprobe finds the size, the frames, the length and both streams
    const QJsonObject info = probe(output);
    const QJsonArray streams = info.value(QStringLiteral("streams")).toArray();
    ASSERT_EQ(streams.size(), 2);
    QJsonObject video, audio;
    for (const QJsonValue& stream : streams) {
        (stream[QStringLiteral("codec_type")] == QStringLiteral("video") ? video : audio) =
            stream.toObject();
    }
    EXPECT_EQ(video[QStringLiteral("codec_name")].toString(), QStringLiteral("h264"));
    EXPECT_EQ(audio[QStringLiteral("codec_name")].toString(), QStringLiteral("aac"));
    EXPECT_EQ(video[QStringLiteral("width")].toInt(), kWidth);
    EXPECT_EQ(video[QStringLiteral("height")].toInt(), kHeight);
    EXPECT_NEAR(video[QStringLiteral("nb_read_frames")].toString().toInt(), 45, 1);
    EXPECT_NEAR(info[QStringLiteral("format")][QStringLiteral("duration")].toString().toDouble(),
                4.5, 0.1);
    // AND each segment shows its colour for its time
    EXPECT_TRUE(near(pixelAt(output, 1.0), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(pixelAt(output, 2.7), qRgb(0, 255, 0)));
    EXPECT_TRUE(near(pixelAt(output, 4.2), qRgb(0, 0, 255)));
    // AND no partial file is left beside it
    EXPECT_EQ(folderEntries().size(), 3) << folderEntries().join(", ").toStdString();
}

TEST_F(FfmpegAssetWriterTest, AnExistingFileIsKeptAndTheVideoTakesTheNextFreeName) {
    // GIVEN a file of the learner's at the asked path
    const QString output = path(QStringLiteral("Unit.mp4"));
    QFile existing(output);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // WHEN a video is written there
    ASSERT_NO_FATAL_FAILURE(givenThreeSegments(output));
    const SectionVideoRecordingResult result = awaitValue(Bridge::finishSession("Unit.mp4"));
    // THEN the file is untouched and the video sits beside it
    ASSERT_TRUE(result.hasVideo());
    EXPECT_EQ(result.filePath, path(QStringLiteral("Unit (2).mp4")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
    // AND without clips the video still carries a (silent) audio track
    EXPECT_EQ(probe(*result.filePath).value(QStringLiteral("streams")).toArray().size(), 2);
}

struct EncodeFailureCase {
    const char* name;
    FfmpegRunResult encode;
    const char* reason;
};

void PrintTo(const EncodeFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FfmpegAssetWriterFailureTest : public FfmpegAssetWriterTest,
                                     public ::testing::WithParamInterface<EncodeFailureCase> {};

TEST_P(FfmpegAssetWriterFailureTest, AFailedEncodeIsAFailureAndLeavesNoFile) {
    // GIVEN ffmpeg that dies (killed, or on a full disk) after writing part of the file
    auto runner = std::make_shared<ScriptedEncodeRunner>();
    runner->encode = GetParam().encode;
    givenWriter(runner);
    const QString output = path(QStringLiteral("Unit.mp4"));
    ASSERT_NO_FATAL_FAILURE(givenThreeSegments(output));
    // WHEN the session is finished
    const SectionVideoRecordingResult result = awaitValue(Bridge::finishSession("Unit.mp4"));
    // THEN the result is the channel's failure with the reason, and nothing is left behind
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorMessage,
              QStringLiteral("AVAssetWriter 会话异常: 视频编码失败：") +
                  QString::fromUtf8(GetParam().reason));
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FfmpegAssetWriterFailureTest,
    ::testing::Values(
        EncodeFailureCase{"killed", {false, -1, QString(), false}, "ffmpeg 被中止"},
        EncodeFailureCase{"fullDisk",
                          {false, 1, QStringLiteral("Error writing trailer: No space left on device"),
                           false},
                          "磁盘空间不足"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FfmpegAssetWriterTest, CancelDropsTheSessionAndBadInputIsRefused) {
    const QString output = path(QStringLiteral("Unit.mp4"));
    // An odd side, a missing folder and a frame of the wrong size are refused.
    EXPECT_FALSE(awaitValue(Bridge::startSession(output, 321, 240, kFps, 800000)));
    EXPECT_FALSE(awaitValue(
        Bridge::startSession(path(QStringLiteral("none/Unit.mp4")), kWidth, kHeight, kFps, 800000)));
    ASSERT_TRUE(awaitValue(Bridge::startSession(output, kWidth, kHeight, kFps, 800000)));
    EXPECT_FALSE(awaitValue(Bridge::appendRawFrame(0, 10, QByteArray(100, '\0'))));
    ASSERT_TRUE(awaitValue(Bridge::appendRawFrame(0, 10, solidFrame(qRgb(9, 9, 9)))));
    // A frame may not go back before one already written.
    EXPECT_FALSE(awaitValue(Bridge::appendRawFrame(5, 10, solidFrame(qRgb(9, 9, 9)))));
    // WHEN the session is cancelled, THEN nothing is written and finishing has nothing to finish
    EXPECT_TRUE(awaitOutcome(Bridge::cancelSession()).value);
    const SectionVideoRecordingResult result = awaitValue(Bridge::finishSession("Unit.mp4"));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorMessage, QStringLiteral("AVAssetWriter 会话结束失败"));
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(FfmpegAssetWriterTest, TheExporterMakesAVideoOfAShortRunWithItsAudio) {
    // GIVEN an exporter that finds the writer, and a window that turns from red to green
    SectionVideoExporterPlatform exporter;
    ASSERT_TRUE(awaitValue(exporter.refreshSupport()));
    const QString tone = path(QStringLiteral("tone.wav"));
    ASSERT_NO_FATAL_FAILURE(makeTone(tone, 440, 0.5));
    int grabs = 0;
    const auto window = [&grabs] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(++grabs <= 6 ? Qt::red : Qt::green);
        return image;
    };
    const QString output = path(QStringLiteral("run.mp4"));
    // WHEN a run of a second and a half is captured with one word's audio
    ASSERT_TRUE(exporter.startRecording(window, output, QStringLiteral("run.mp4")));
    EXPECT_TRUE(exporter.isRecording());
    exporter.addAudioClip(tone);
    QElapsedTimer ran;
    ran.start();
    while (grabs < 15 && ran.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const double captured = ran.elapsed() / 1000.0;
    const std::optional<SectionVideoRecordingResult> result = awaitValue(exporter.stopRecording());
    // THEN it is an MP4 of the window as it showed, with both streams
    ASSERT_TRUE(result && result->hasVideo()) << result->errorMessage.value_or("").toStdString();
    EXPECT_FALSE(exporter.isRecording());
    EXPECT_EQ(result->filePath, output);
    const QJsonObject info = probe(output);
    EXPECT_EQ(info.value(QStringLiteral("streams")).toArray().size(), 2);
    EXPECT_NEAR(info[QStringLiteral("format")][QStringLiteral("duration")].toString().toDouble(),
                captured, 0.3);
    EXPECT_TRUE(near(pixelAt(output, 0.1), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(pixelAt(output, 1.2), qRgb(0, 255, 0)));
    // AND a later cancel leaves the finished video alone
    exporter.cancelRecording();
    EXPECT_TRUE(QFile::exists(output));
}

TEST(FfmpegAssetWriterDuration, ReadsTheHeaderLength) {
    EXPECT_EQ(FfmpegAssetWriter::parseDurationSeconds(
                  "Input #0, wav\n  Duration: 00:01:02.50, bitrate: 705 kb/s"),
              62.5);
    EXPECT_EQ(FfmpegAssetWriter::parseDurationSeconds("Duration: N/A, bitrate: N/A"),
              std::nullopt);
}

}  // namespace
}  // namespace corvanta
