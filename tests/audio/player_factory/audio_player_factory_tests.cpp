#include "audio_player.h"
#include "audio_player_plugin.h"
#include "qt_audio_player.h"

#include "audio_bytes.h"
#include "recording_audio_player.h"
#include "task_outcome.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// A service that makes no players: its createPlayer does not exist.
class SilentService : public QObject {};

class AudioPlayerFactoryTest : public ::testing::Test {
protected:
    void TearDown() override {
        installAudioPlayerFactory(nullptr);
        installPlatformAudioPlayerFactory(nullptr);
    }
};

TEST_F(AudioPlayerFactoryTest, playersComeFromTheHostServiceAndLeaveIt) {
    // GIVEN the platform factory over the host's player service
    AudioPlayerPluginService service;
    installPlatformAudioPlayerFactory(audioPlayerFactoryFromService([&] { return &service; }));
    // WHEN a player is made
    std::unique_ptr<AudioPlayer> player = createAudioPlayer();
    // THEN it is the service's Qt player, owned by the caller rather than by the service
    ASSERT_TRUE(player);
    EXPECT_TRUE(dynamic_cast<QtAudioPlayer*>(player.get()));
    EXPECT_EQ(player->parent(), nullptr);
    EXPECT_TRUE(service.children().isEmpty());
}

TEST_F(AudioPlayerFactoryTest, noServiceOrOneThatMakesNoPlayersGivesNone) {
    installPlatformAudioPlayerFactory(audioPlayerFactoryFromService([] { return nullptr; }));
    EXPECT_FALSE(createAudioPlayer());
    SilentService silent;
    installPlatformAudioPlayerFactory(audioPlayerFactoryFromService([&] { return &silent; }));
    EXPECT_FALSE(createAudioPlayer());
    installPlatformAudioPlayerFactory(nullptr);
    EXPECT_FALSE(createAudioPlayer());
}

TEST_F(AudioPlayerFactoryTest, anInstalledFactoryWinsOverThePlatforms) {
    AudioPlayerPluginService service;
    installPlatformAudioPlayerFactory(audioPlayerFactoryFromService([&] { return &service; }));
    installAudioPlayerFactory([] { return std::make_unique<testing::RecordingAudioPlayer>(); });
    std::unique_ptr<AudioPlayer> player = createAudioPlayer();
    EXPECT_TRUE(dynamic_cast<testing::RecordingAudioPlayer*>(player.get()));
}

TEST_F(AudioPlayerFactoryTest, aQtPlayerKeepsItsSettingsUntilItsMediaPlayerIsMade) {
    // GIVEN the media back-end starting on the service's worker, and a Qt player set up before
    // it had a source, as a page makes its players on opening
    AudioPlayerPluginService service;
    service.warmUp();
    QtAudioPlayer player;
    player.setSpeed(1.5);
    player.setVolume(0.25);
    player.setLoopOne(true);
    player.seek(std::chrono::milliseconds(100));
    player.pause();
    EXPECT_FALSE(player.findChild<QMediaPlayer*>());
    EXPECT_FALSE(player.hasSources());
    EXPECT_EQ(player.state(), AudioPlayerState{});

    // WHEN a clip is loaded and played
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing::sineWav(200));
    file.close();
    const auto loaded =
        test::awaitOutcome(player.setUriSource(QUrl::fromLocalFile(path)), std::chrono::seconds(20));
    ASSERT_TRUE(loaded.value);
    ASSERT_TRUE(loaded.value->has_value());
    auto* media = player.findChild<QMediaPlayer*>();
    ASSERT_TRUE(media);
    player.setLoopOne(false);
    EXPECT_TRUE(test::awaitOutcome(player.play(), std::chrono::seconds(20)).value);

    // THEN what was set before is what the media player and its output play with
    EXPECT_DOUBLE_EQ(media->playbackRate(), 1.5);
    EXPECT_EQ(media->loops(), 1);
    ASSERT_TRUE(media->audioOutput());
    EXPECT_FLOAT_EQ(media->audioOutput()->volume(), 0.25f);
    EXPECT_EQ(player.processingState(), AudioProcessingState::completed);
}

}  // namespace
}  // namespace corvanta
