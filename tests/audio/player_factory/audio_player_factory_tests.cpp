#include "audio_player.h"
#include "audio_player_plugin.h"
#include "qt_audio_player.h"

#include "recording_audio_player.h"

#include <QObject>
#include <QPointer>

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

}  // namespace
}  // namespace corvanta
