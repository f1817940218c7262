#include <gtest/gtest.h>

#include <QDir>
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

template <typename T>
T awaitValue(QCoro::Task<T> task) {
    test::Outcome<T> outcome = awaitOutcome(std::move(task));
    EXPECT_FALSE(outcome.error);
    return outcome.value.value_or(T{});
}

ListeningWordAudio givenCachedAudio(double seconds) {
    return {QStringLiteral("/cache/a.mp3"), true, seconds};
}

TEST(ListeningTimeline, WordLengthsRepeatsAndTheTrailingFrames) {
    // GIVEN one 1.2 s clip, one repeat, a 5 s gap: 1.2 + 0.35 + 5 = 6.55 s
    ListeningTimeline one = Synth::buildListeningTimeline({givenCachedAudio(1.2)}, 1, 5);
    // THEN 66 frames, the last word shown 20 frames more, its clip 350 ms in
    ASSERT_EQ(one.segments.size(), 2);
    EXPECT_EQ(one.segments.at(0), (ListeningSegment{0, 66}));
    EXPECT_EQ(one.segments.at(1), (ListeningSegment{0, 20}));
    EXPECT_EQ(one.totalFrames, 86);
    EXPECT_EQ(one.audioClips, (QList<AssetWriterAudioClip>{{"/cache/a.mp3", 350}}));

    // GIVEN two repeats: 2.4 + 1.5 + 0.35 + 5 = 9.25 s, clips at 350 and 3050 ms
    ListeningTimeline two =
        Synth::buildListeningTimeline({givenCachedAudio(1.2), givenCachedAudio(1.2)}, 2, 5);
    ASSERT_EQ(two.segments.size(), 3);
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
    EXPECT_EQ(Synth::listeningFileName("\\/:*?\"<>|", 1), "__________随身听录制_1词_离屏4K.mp4");
    EXPECT_EQ(Synth::listeningFileName("x", 1, 1920), "x_随身听录制_1词_离屏1080P.mp4");
    EXPECT_EQ(Synth::listeningOutputPath("/home/me/Documents", "v.mp4"),
              "/home/me/Documents/v.mp4");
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
            EXPECT_EQ(result.errorMessage, QStringLiteral("AVAssetWriter 会话结束失败")) << c.name;
        }
    }
}

class AssetWriterChannel : public ::testing::Test {
protected:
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
    EXPECT_FALSE(awaitValue(AppleAvAssetWriterBridge::appendRawFrame(66, 93, QByteArray(4, 'x'))));
    EXPECT_TRUE(awaitValue(AppleAvAssetWriterBridge::getAudioDurations({"/a.mp3"})).isEmpty());

    // The availability answer does not ask the channel, whatever it would say.
    givenWriterAnswering(true);
    calls.clear();
    EXPECT_FALSE(awaitValue(AppleAvAssetWriterBridge::isAvailable()));
    EXPECT_TRUE(calls.isEmpty());
}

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

TEST_F(ListeningSynthesis, EndsWithTheNotSupportedTextAndWritesNoFile) {
    // GIVEN a writer that would accept everything
    int writerCalls = 0;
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

}  // namespace
}  // namespace corvanta
