/*
 * Exercises the path from a word list to a finished listening video. The timeline, the file names
 * and the reading of writer replies are checked as plain functions. The bridge is then driven
 * through a fake channel, and whole runs use an environment of lambdas that logs the steps while
 * the channel logs the writer calls. Channel and root directory are set through static functions
 * and would outlast a test, so the fixtures reset them in TearDown. A full run measures the audio,
 * starts the session, appends one frame per segment and finishes.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <QTemporaryDir>
#include <QVariantMap>

#include "services/section_recorder/apple_av_asset_writer_bridge.h"
#include "services/section_recorder/offscreen_video_synthesizer.h"
#include "services/storage/app_directories.h"
#include "services/utils/app_exception.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using test::awaitOutcome;
using Synth = OffscreenVideoSynthesizer;

// Takes the task over, waits for it and turns a thrown error into a failed expectation. A missing
// value becomes T{}, so the caller goes on with false or an empty list; T must therefore be
// default constructible.
template <typename T>
T awaitValue(QCoro::Task<T> task) {
    test::Outcome<T> outcome = awaitOutcome(std::move(task));
    EXPECT_FALSE(outcome.error);
    return outcome.value.value_or(T{});
}

// The flag says that the file exists. Each call gives the same path, so the expectations tell
// clips apart by start time alone.
ListeningWordAudio givenCachedAudio(double seconds) {
    return {QStringLiteral("/cache/a.mp3"), true, seconds};
}

TEST(ListeningTimeline, WordLengthsRepeatsAndTheTrailingFrames) {
    // GIVEN one 1.2 s clip, one repeat, a 5 s gap: 1.2 + 0.35 + 5 = 6.55 s
    ListeningTimeline one = Synth::buildListeningTimeline({givenCachedAudio(1.2)}, 1, 5);
    // THEN 66 frames, the last word shown 20 frames more, its clip 350 ms in
    ASSERT_EQ(one.segments.size(), 2);
    // At 10 frames a second 6.55 s is 65.5 frames, and the half goes up to 66. A segment pairs the
    // word's index with its length, so the trailing one names word 0 again.
    EXPECT_EQ(one.segments.at(0), (ListeningSegment{0, 66}));
    EXPECT_EQ(one.segments.at(1), (ListeningSegment{0, 20}));
    EXPECT_EQ(one.totalFrames, 86);
    EXPECT_EQ(one.audioClips, (QList<AssetWriterAudioClip>{{"/cache/a.mp3", 350}}));

    // GIVEN two repeats: 2.4 + 1.5 + 0.35 + 5 = 9.25 s, clips at 350 and 3050 ms
    ListeningTimeline two =
        Synth::buildListeningTimeline({givenCachedAudio(1.2), givenCachedAudio(1.2)}, 2, 5);
    ASSERT_EQ(two.segments.size(), 3);
    // Two plays of a word lie 1.5 s apart, so the second clip starts at 350 + 1200 + 1500 = 3050
    // ms. The 92.5 frames become 93, and this rounded length moves the next word to 9300 ms, not
    // 9250.
    EXPECT_EQ(two.segments.at(0).durationFrames, 93);
    EXPECT_EQ(two.segments.at(2), (ListeningSegment{1, 20}));
    // The second word starts after the first's 9.3 s.
    EXPECT_EQ(two.audioClips, (QList<AssetWriterAudioClip>{{"/cache/a.mp3", 350},
                                                           {"/cache/a.mp3", 3050},
                                                           {"/cache/a.mp3", 9650},
                                                           {"/cache/a.mp3", 12350}}));
    EXPECT_TRUE(Synth::buildListeningTimeline({}, 1, 3).segments.isEmpty());
}

struct ClampCase {
    int repeats;
    double interval;
    qint64 frames;  // of a word without a known duration (1.5 s)
};

// A default ListeningWordAudio has no known length and counts as 1.5 s. Repeats are held to 1 to
// 3. An interval of 0.5 s is taken as 3 s just like 0, since 1.5 + 0.35 + 0.5 s would give 24
// frames and not 49; 25 s is cut to 10, so 11.85 s make 119 frames.
TEST(ListeningTimeline, RepeatAndIntervalAreClamped) {
    const ClampCase cases[] = {
        {1, 3, 49},                              // 1.5 + 0.35 + 3
        {5, 3, 109},                             // 5 counts as 3: 4.5 + 3 + 0.35 + 3
        {0, 3, 49},                              // 0 counts as 1
        {1, 0, 49},                              // 0 s counts as 3 s
        {1, 0.5, 49}, {1, 1, 29}, {1, 25, 119},  // at most 10 s
    };
    for (const ClampCase& c : cases) {
        const ListeningTimeline timeline =
            Synth::buildListeningTimeline({ListeningWordAudio{}}, c.repeats, c.interval);
        EXPECT_EQ(timeline.segments.at(0).durationFrames, c.frames)
            << c.repeats << " x " << c.interval;
        EXPECT_TRUE(timeline.audioClips.isEmpty());  // no cached file, no clip
    }
    // A cached path whose file is gone gives no clip either.
    EXPECT_TRUE(
        Synth::buildListeningTimeline({{"/gone.mp3", false, 1.0}}, 2, 3).audioClips.isEmpty());
}

TEST(ListeningVideoFile, NamesAndPlaces) {
    EXPECT_EQ(Synth::listeningFileName("Unit 1", 12), "Unit 1_随身听录制_12词_离屏4K.mp4");
    EXPECT_EQ(Synth::listeningFileName(" a/b:c ", 3), "a_b_c_随身听录制_3词_离屏4K.mp4");
    // Nine replaced characters and the separator before the fixed text make ten underscores.
    EXPECT_EQ(Synth::listeningFileName("\\/:*?\"<>|", 1), "__________随身听录制_1词_离屏4K.mp4");
    EXPECT_EQ(Synth::listeningFileName("x", 1, 1920), "x_随身听录制_1词_离屏1080P.mp4");
    EXPECT_EQ(Synth::listeningOutputPath("/home/me/Documents", "v.mp4"),
              "/home/me/Documents/v.mp4");
    // An empty directory gives the bare name; a plain join would give "/v.mp4", a path at the root
    // of the file system.
    EXPECT_EQ(Synth::listeningOutputPath("", "v.mp4"), "v.mp4");
}

struct FinishCase {
    const char* name;
    QVariant reply;
    bool success;
    bool hasVideo;
    qint64 size;
    qint64 seconds;
};

// Success needs a real boolean true: the number 1 would convert to true in a QVariant, yet it is a
// failure here. A success without a usable path still succeeds but has no video, so the two must
// be asked separately. A size sent as a double loses its fraction, and missing numbers read as 0.
TEST(AssetWriterBridge, FinishRepliesBecomeResults) {
    const FinishCase cases[] = {
        {"full",
         QVariantMap{{"success", true},
                     {"filePath", "/d/v.mp4"},
                     {"fileSizeBytes", 2048.9},
                     {"durationSeconds", 61}},
         true, true, 2048, 61},
        {"success alone", QVariantMap{{"success", true}}, true, false, 0, 0},
        {"empty path", QVariantMap{{"success", true}, {"filePath", ""}}, true, false, 0, 0},
        {"false", QVariantMap{{"success", false}, {"filePath", "/d/v.mp4"}}, false, false, 0, 0},
        {"truthy but not true", QVariantMap{{"success", 1}, {"filePath", "/d/v.mp4"}}, false, false,
         0, 0},
        {"no reply", QVariant(), false, false, 0, 0},
    };
    for (const FinishCase& c : cases) {
        const SectionVideoRecordingResult result =
            AppleAvAssetWriterBridge::finishResultFromReply(c.reply, "v.mp4");
        EXPECT_EQ(result.success, c.success) << c.name;
        EXPECT_EQ(result.hasVideo(), c.hasVideo) << c.name;
        EXPECT_EQ(result.fileName, "v.mp4") << c.name;
        EXPECT_EQ(result.fileSizeBytes, c.size) << c.name;
        EXPECT_EQ(result.durationSeconds, c.seconds) << c.name;
        if (!c.success) {
            // A reply that reports failure and a missing reply share this text; a call that throws
            // gets another one, as the test without a native side shows.
            EXPECT_EQ(result.errorMessage, QStringLiteral("AVAssetWriter 会话结束失败")) << c.name;
        }
    }
}

class AssetWriterChannel : public ::testing::Test {
protected:
    // The channel lambda captures this fixture, so it must go before the fixture does; a later
    // call would otherwise append to a destroyed list.
    void TearDown() override { AppleAvAssetWriterBridge::setChannel({}); }

    // A writer that records each call and answers with `reply`.
    void givenWriterAnswering(QVariant reply) {
        AppleAvAssetWriterBridge::setChannel(
            [this, reply](QString method, QVariant arguments) -> QCoro::Task<QVariant> {
                calls.append({method, arguments});
                co_return reply;
            });
    }

    QList<QPair<QString, QVariant>> calls;
};

// With no channel installed, starting and appending answer false, the durations are empty and no
// exception reaches the caller. Finishing puts the exception's text into its result, and
// cancelling answers true even so.
TEST_F(AssetWriterChannel, WithoutANativeSideEveryOperationFailsQuietly) {
    EXPECT_FALSE(awaitValue(AppleAvAssetWriterBridge::isAvailable()));
    EXPECT_FALSE(
        awaitValue(AppleAvAssetWriterBridge::startSession("/d/v.mp4", 3840, 2160, 10, 16000000)));
    EXPECT_FALSE(awaitValue(AppleAvAssetWriterBridge::appendRawFrame(0, 66, QByteArray(16, 'x'))));
    EXPECT_TRUE(awaitValue(AppleAvAssetWriterBridge::getAudioDurations({"/a.mp3"})).isEmpty());
    const SectionVideoRecordingResult finish =
        awaitValue(AppleAvAssetWriterBridge::finishSession("v.mp4"));
    EXPECT_FALSE(finish.success);
    EXPECT_TRUE(finish.errorMessage->startsWith("AVAssetWriter 会话异常: MissingPluginException"));
    EXPECT_TRUE(awaitOutcome(AppleAvAssetWriterBridge::cancelSession()).value.value_or(false));
}

TEST_F(AssetWriterChannel, SendsTheWireFormatAndReadsTheReplies) {
    givenWriterAnswering(QVariantList{1.25, 3.0});
    EXPECT_EQ(awaitValue(AppleAvAssetWriterBridge::getAudioDurations({"/a.mp3", "/b.mp3"})),
              (QList<double>{1.25, 3.0}));
    EXPECT_TRUE(awaitValue(AppleAvAssetWriterBridge::getAudioDurations({})).isEmpty());
    ASSERT_EQ(calls.size(), 1);  // no paths, no call
    EXPECT_EQ(calls.at(0).first, "getAudioDurations");
    EXPECT_EQ(calls.at(0).second.toMap().value("paths").toStringList(),
              (QStringList{"/a.mp3", "/b.mp3"}));

    calls.clear();
    givenWriterAnswering(true);
    EXPECT_TRUE(
        awaitValue(AppleAvAssetWriterBridge::startSession("/d/v.mp4", 3840, 2160, 10, 16000000)));
    EXPECT_TRUE(awaitValue(AppleAvAssetWriterBridge::startSession("/d/v.mp4", 3840, 2160, 10,
                                                                  16000000, {{"/a.mp3", 350}})));
    ASSERT_EQ(calls.size(), 2);
    const QVariantMap bare = calls.at(0).second.toMap();
    EXPECT_EQ(bare.value("outputPath").toString(), "/d/v.mp4");
    EXPECT_EQ(bare.value("fps").toLongLong(), 10);
    EXPECT_FALSE(bare.contains("audioClips"));  // only when clips are given
    const QVariantList clips = calls.at(1).second.toMap().value("audioClips").toList();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips.at(0).toMap().value("startTimeMs").toLongLong(), 350);

    givenWriterAnswering(QVariant());  // a null reply counts as false
    // A writer that answers null thus makes the append fail instead of passing as done, and the
    // durations come back as an empty list.
    EXPECT_FALSE(awaitValue(AppleAvAssetWriterBridge::appendRawFrame(66, 93, QByteArray(4, 'x'))));
    EXPECT_TRUE(awaitValue(AppleAvAssetWriterBridge::getAudioDurations({"/a.mp3"})).isEmpty());

    // The availability answer does not ask the channel, whatever it would say.
    givenWriterAnswering(true);
    calls.clear();
    EXPECT_FALSE(awaitValue(AppleAvAssetWriterBridge::isAvailable()));
    EXPECT_TRUE(calls.isEmpty());
}

// Points the app's directories into a temporary folder, so a test can see what a synthesis leaves
// on disk. The folder itself goes with m_root, which is destroyed after TearDown.
class ListeningSynthesis : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
    }
    void TearDown() override {
        AppDirectories::setRootOverride(std::nullopt);
        AppleAvAssetWriterBridge::setChannel({});
    }

    // Lists the top level alone, but directories as well as files: an empty new folder shows, and
    // a nested file shows through its parent.
    QStringList filesUnderRoot() const {
        QStringList files;
        QDir root(m_root.path());
        for (const QFileInfo& info :
             root.entryInfoList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot))
            files.append(info.fileName());
        return files;
    }

    QTemporaryDir m_root;
};

TEST_F(ListeningSynthesis, WithoutAnAvailableWriterEndsWithTheNotSupportedText) {
    // GIVEN a channel that would accept everything but no writer that can encode
    int writerCalls = 0;
    // No availability function is passed, so the bridge reports no writer although each call would
    // be answered with true. The counter staying at 0 shows that availability is settled before
    // the channel is used.
    AppleAvAssetWriterBridge::setChannel([&](QString, QVariant) -> QCoro::Task<QVariant> {
        ++writerCalls;
        co_return true;
    });
    WordData word;
    word.word = QStringLiteral("apple");
    QList<double> progress;

    // WHEN a section is synthesised
    const SectionVideoRecordingResult result = awaitValue(Synth::synthesizeListening(
        "Unit 1", "Chapter", "Book", {word, word}, [] { return false; },
        [&](double value, QString) { progress.append(value); }));

    // THEN it fails with the exact text, under its file name, and nothing is written or called
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.hasVideo());
    EXPECT_EQ(result.fileName, "Unit 1_随身听录制_2词_离屏4K.mp4");
    EXPECT_EQ(result.errorMessage,
              QStringLiteral("当前系统环境暂不支持 Apple AVAssetWriter 硬件编码管道"));
    EXPECT_EQ(result.fileSizeBytes, 0);
    EXPECT_EQ(writerCalls, 0);
    EXPECT_TRUE(filesUnderRoot().isEmpty());

    // An empty list names its own failure.
    const SectionVideoRecordingResult empty = awaitValue(Synth::synthesizeListening(
        "Unit 1", "", "", {}, [] { return false; }, [](double, QString) {}));
    EXPECT_EQ(empty.errorMessage, QStringLiteral("单词列表为空，无法生成随身听视频"));
    EXPECT_EQ(empty.fileName, "Unit 1_随身听录制_0词_离屏4K.mp4");
}


// A writer on the channel that records the calls and answers as a working one.
class ListeningSynthesisLoop : public ListeningSynthesis {
protected:
    // The base SetUp comes first because it checks the folder that the clip is written to. The
    // clip needs a real file, as a path without one gets no place in the timeline; the QFile
    // closes it on leaving this function.
    void SetUp() override {
        ListeningSynthesis::SetUp();
        m_clip = m_root.filePath(QStringLiteral("apple.mp3"));
        QFile clip(m_clip);
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write("mp3");
        // The second function makes the writer available; without it the run would end before its
        // first call.
        AppleAvAssetWriterBridge::setChannel(
            [this](QString method, QVariant arguments) -> QCoro::Task<QVariant> {
                calls.append({method, arguments});
                if (method == QLatin1String("getAudioDurations"))
                    co_return QVariantList{1.2};
                if (method == QLatin1String("finishSession"))
                    co_return QVariantMap{{"success", true},
                                          {"filePath", m_root.filePath("v.mp4")},
                                          {"fileSizeBytes", 2048},
                                          {"durationSeconds", 15.5}};
                co_return true;
            },
            []() -> QCoro::Task<bool> { co_return true; });
        m_words = {givenWord("apple"), givenWord("pear")};
        m_environment.mounted = [] { return true; };
        m_environment.audioRepeatCount = 1;
        m_environment.repeatIntervalSeconds = 5;
        // The preload fakes are handed the cancel question but never ask it, so just the
        // synthesizer's own questions count in the cancel test.
        m_environment.preloadAudio = [this](std::function<bool()>, auto onProgress,
                                            QList<WordData> words) -> QCoro::Task<bool> {
            m_steps << "audio";
            onProgress(words.size(), words.size());
            co_return true;
        };
        m_environment.preloadImages = [this](std::function<bool()>, auto,
                                             QList<WordData>) -> QCoro::Task<bool> {
            m_steps << "images";
            co_return true;
        };
        // Only the first word has a cached file.
        m_environment.cachedAudioPath = [this](WordData word) -> QCoro::Task<QString> {
            co_return word.word == QLatin1String("apple") ? m_clip : QString();
        };
        m_environment.setUpView = [this](QSize size, QList<WordData>) -> QCoro::Task<bool> {
            m_steps << QStringLiteral("view %1x%2").arg(size.width()).arg(size.height());
            co_return true;
        };
        // The view reads back the first word only; the second falls back to painting.
        m_environment.captureWord = [this](qint64 index) -> QCoro::Task<QByteArray> {
            m_steps << QStringLiteral("capture %1").arg(index);
            // The frame has 4 bytes per pixel, here 64 × 36 × 4 = 9216, and its fill byte marks it
            // as the view's own. An empty array makes the synthesizer paint the word itself.
            co_return index == 0 ? QByteArray(kSize.width() * kSize.height() * 4, '\x7f')
                                 : QByteArray();
        };
        m_environment.cleanUpView = [this] { m_steps << "clean"; };
    }

    static WordData givenWord(const char* text) {
        WordData word;
        word.word = QString::fromUtf8(text);
        return word;
    }

    QList<QVariantMap> framesAppended() const {
        QList<QVariantMap> frames;
        for (const auto& [method, arguments] : calls)
            if (method == QLatin1String("appendRawFrame"))
                frames.append(arguments.toMap());
        return frames;
    }

    // A small frame in the 16:9 shape of 3840 × 2160. The file name still says 1080P for it, so
    // the label is not the true height.
    static constexpr QSize kSize{64, 36};
    QString m_clip;
    QList<WordData> m_words;
    ListeningSynthesisEnvironment m_environment;
    QStringList m_steps;
    QList<QPair<QString, QVariant>> calls;
};

// Both preloads come before the view is set up, then each segment captures its word, and the
// clean-up is last. The trailing segment shows word 1 once more, which is why that index is
// captured twice.
TEST_F(ListeningSynthesisLoop, PreparesLaysOutTheTimelineAndWritesOneFramePerSegment) {
    QList<QPair<double, QString>> progress;
    const SectionVideoRecordingResult result = awaitValue(Synth::synthesizeListening(
        "Unit 1", "Chapter", "Book", m_words, [] { return false; },
        [&](double value, QString status) { progress.append({value, status}); }, m_environment,
        kSize));

    // THEN the finish reply is the result
    ASSERT_TRUE(result.hasVideo());
    EXPECT_EQ(result.fileSizeBytes, 2048);
    EXPECT_EQ(result.durationSeconds, 15);
    EXPECT_EQ(result.fileName, "Unit 1_随身听录制_2词_离屏1080P.mp4");
    EXPECT_EQ(m_steps, (QStringList{"audio", "images", "view 64x36", "capture 0", "capture 1",
                                    "capture 1", "clean"}));
    // AND only the cached file was measured and placed, 350 ms into its segment
    ASSERT_GE(calls.size(), 2);
    // Measuring is the first call and starting the session the second, because the session is
    // given the clip positions and these depend on the lengths.
    EXPECT_EQ(calls.at(0).second.toMap().value("paths").toStringList(), QStringList{m_clip});
    const QVariantMap start = calls.at(1).second.toMap();
    EXPECT_EQ(start.value("width").toInt(), 64);
    EXPECT_EQ(start.value("fps").toInt(), 10);
    const QVariantList clips = start.value("audioClips").toList();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips.at(0).toMap().value("startTimeMs").toLongLong(), 350);
    // AND 1.2 + 0.35 + 5 s = 66 frames, then 1.5 s unknown: 69, then the 20 trailing frames
    const QList<QVariantMap> frames = framesAppended();
    ASSERT_EQ(frames.size(), 3);
    const QList<QPair<qint64, qint64>> expected{{0, 66}, {66, 69}, {135, 20}};
    for (int i = 0; i < 3; ++i) {
        // Each frame index is the sum of the lengths before it: 0, 66, then 66 + 69 = 135. The
        // last segment ends at 155, the total that the progress text names.
        EXPECT_EQ(frames.at(i).value("frameIndex").toLongLong(), expected.at(i).first);
        EXPECT_EQ(frames.at(i).value("durationFrames").toLongLong(), expected.at(i).second);
        EXPECT_EQ(frames.at(i).value("rawRgba").toByteArray().size(), 64 * 36 * 4);
    }
    // The view's own frame, then a painted one.
    EXPECT_EQ(frames.at(0).value("rawRgba").toByteArray().at(0), '\x7f');
    EXPECT_NE(frames.at(1).value("rawRgba").toByteArray(), frames.at(0).value("rawRgba").toByteArray());
    // AND the progress walks from the preparation to the end
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first().first, 0.04);
    EXPECT_EQ(progress.at(1).second, QStringLiteral("现有音频管线加载中 (2/2)..."));
    EXPECT_EQ(progress.last(), (QPair<double, QString>{1.0, "随身听 1080P 原生视频已极速生成！"}));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](const auto& p) {
        return p.second == QStringLiteral("启动 1080P 随身听视频硬件加速通道 (共 155 帧)...");
    }));
}

// The question is answered no the first time and yes from then on. One frame reaches the writer,
// so it is first asked just ahead of the segments; one more question earlier in the run would
// leave no frame. The session is cancelled instead of finished, and the view is still cleaned up.
TEST_F(ListeningSynthesisLoop, ACancelBetweenSegmentsCancelsTheWriterAndCleansUp) {
    int asked = 0;
    // The first segment is written, then the learner stops.
    const SectionVideoRecordingResult result = awaitValue(Synth::synthesizeListening(
        "Unit 1", "", "", m_words, [&] { return ++asked > 1; }, {}, m_environment, kSize));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorMessage, QStringLiteral("用户已取消随身听合成"));
    EXPECT_EQ(framesAppended().size(), 1);
    EXPECT_EQ(calls.last().first, "cancelSession");
    EXPECT_EQ(m_steps.last(), "clean");
}

// The cancel and progress functions may be empty, as {} is passed for both. In the second half the
// writer is available but answers false to each call. A false in place of the lengths does not end
// the run; the refused session start does, with its own text.
TEST_F(ListeningSynthesisLoop, AClosedPageBeforeThePicturesEndsItAndAWriterRefusalToo) {
    m_environment.mounted = [] { return false; };
    EXPECT_EQ(awaitValue(Synth::synthesizeListening("U", "", "", m_words, {}, {}, m_environment,
                                                    kSize))
                  .errorMessage,
              QStringLiteral("界面上下文已失效"));
    m_environment.mounted = [] { return true; };
    AppleAvAssetWriterBridge::setChannel(
        [](QString, QVariant) -> QCoro::Task<QVariant> { co_return false; },
        []() -> QCoro::Task<bool> { co_return true; });
    EXPECT_EQ(awaitValue(Synth::synthesizeListening("U", "", "", m_words, {}, {}, m_environment,
                                                    kSize))
                  .errorMessage,
              QStringLiteral("未能初始化 Apple AVAssetWriter 硬件编码器"));
}

// Rows are packed without padding, 4 bytes a pixel: (4, 4) in a frame 768 wide is at (4 × 768 + 4)
// × 4 = 12304. Alpha is dropped, so results compare directly with qRgb values. The point must lie
// inside the frame.
QRgb pixel(const QByteArray& rgba, QSize size, int x, int y) {
    const qsizetype at = (qsizetype(y) * size.width() + x) * 4;
    return qRgb(uchar(rgba[at]), uchar(rgba[at + 1]), uchar(rgba[at + 2]));
}

TEST(ListeningFallbackFrame, PaintsTheDiscOrTheWordsPicturesAtTheFramesSize) {
    const QSize size(768, 432);  // f = 0.2
    WordData apple;
    apple.word = QStringLiteral("apple");
    apple.transStr = QStringLiteral("苹果");
    const QList<WordData> words{apple, apple, apple};
    // Without pictures: a dark disc in the left column on a light background
    const QByteArray disc = Synth::renderFallbackListeningFrameImage(size, words, 1, "Unit 1",
                                                                      "Chapter", "Book", {});
    ASSERT_EQ(disc.size(), 768 * 432 * 4);
    EXPECT_GT(qGray(pixel(disc, size, 4, 4)), 230);
    // The disc's centre is at x = 16 + 0.23 × 768, y = 32 + (432 − 68) / 2; its grooves are faint.
    const int cx = 16 + int(0.23 * 768), cy = 32 + (432 - 68) / 2;
    // With 0.23 × 768 cut to 176 the centre is (192, 214), so the probe at x = 252 is still on the
    // disc. The bound of 60 on the grey value leaves room for the grooves.
    EXPECT_LT(qGray(pixel(disc, size, cx + 60, cy)), 60);
    // With a picture: the picture fills the middle of the column instead
    QImage red(40, 40, QImage::Format_RGB32);
    // One flat colour keeps its value when scaled, so the probe can ask for exact red.
    red.fill(Qt::red);
    const QByteArray picture = Synth::renderFallbackListeningFrameImage(size, words, 1, "Unit 1",
                                                                         "", "", {red});
    // The column is 0.46 × 768 − 12 = 341.28 wide, which puts its middle at x = 16 + 170 = 186.
    EXPECT_EQ(pixel(picture, size, 16 + int((0.46 * 768 - 12) / 2), cy), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace corvanta
