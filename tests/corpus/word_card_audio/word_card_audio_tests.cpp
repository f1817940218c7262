#include "l10n/uii18n.h"
#include "services/audio/audio_cache_layout.h"
#include "services/audio/reliable_audio_service.h"
#include "services/audio/shared_audio_session.h"
#include "services/storage/app_directories.h"
#include "services/word_card/word_card_audio_service.h"
#include "word_card_popup.h"

#include "audio_bytes.h"
#include "audio_service_options.h"
#include "fake_audio_network.h"
#include "fake_ffmpeg_runner.h"
#include "fake_timers.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// Records what it is asked to open; every load succeeds.
class LoadRecordingPlayer : public WordAudioPlayer {
public:
    bool isPlaying() const override { return m_playing; }
    QCoro::Task<> load(QUrl url) override {
        loads << url.toString();
        co_return;
    }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    void stop() override { setPlaying(false); }

    QStringList loads;

private:
    void setPlaying(bool playing) {
        m_playing = playing;
        Q_EMIT playingChanged(playing);
    }
    bool m_playing = false;
};

const QString kKey = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3");

// The word card's play button over the real word-audio service on a fake network.
class WordCardAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_outside.isValid());
        AppDirectories::setRootOverride(m_root.path());
        testing::FakeAudioNetwork::Reply mp3;
        mp3.chunks = {testing::id3Bytes(400)};
        m_network->answer(testing::kFakeAudioFileHost + "/" + kKey, mp3);
        m_audio = std::make_unique<ReliableAudioService>(
            testing::fakeAudioServiceOptions(m_network, m_runner, &m_session, m_timers.timers()));
    }
    void TearDown() override {
        m_audio.reset();
        AppDirectories::setRootOverride(std::nullopt);
    }

    static QString fileIn(const QString& folder, const QString& name) {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(testing::id3Bytes(200));
        return path;
    }

    // Presses play on a card with that pronunciation; what the player was asked to open, and
    // the error line the card shows.
    std::pair<QStringList, QString> play(const QString& audioSource) {
        auto player = std::make_shared<LoadRecordingPlayer>();
        WordCardPopupState card(player, std::make_shared<ReliableWordAudioService>(m_audio.get()));
        card.setWord(QStringLiteral("apple"));
        card.setAudioSrc(audioSource);
        EXPECT_TRUE(test::awaitOutcome(card.toggleAudioTask()).value);
        EXPECT_EQ(card.playing(), card.audioError().isEmpty());
        return {player->loads, card.audioError()};
    }

    QTemporaryDir m_root;
    QTemporaryDir m_outside;
    std::shared_ptr<testing::FakeAudioNetwork> m_network =
        std::make_shared<testing::FakeAudioNetwork>();
    std::shared_ptr<FakeFfmpegRunner> m_runner = std::make_shared<FakeFfmpegRunner>();
    testing::FakeTimers m_timers;
    SharedAudioSession m_session;
    std::unique_ptr<ReliableAudioService> m_audio;
};

TEST_F(WordCardAudioTest, anObjectKeyPlaysFromTheCacheAndLocalFilesOnlyFromTheAppsFolders) {
    // An object key is fetched from the audio host and played from its cache entry.
    const auto [keyLoads, keyError] = play(kKey);
    const QString entry =
        QUrl::fromLocalFile(QDir(audioCacheDirectory()).filePath(audioCacheEntryName(kKey)))
            .toString();
    EXPECT_EQ(keyLoads, QStringList{entry});
    EXPECT_EQ(keyError, QString());

    // A file of the app's own plays where it is.
    const QString own = fileIn(AppDirectories::applicationSupport() + "/voice", "own.mp3");
    const auto [ownLoads, ownError] = play(QUrl::fromLocalFile(own).toString());
    EXPECT_EQ(ownLoads, QStringList{QUrl::fromLocalFile(own).toString()});
    EXPECT_EQ(ownError, QString());

    // A file elsewhere on the disk is never handed to the player.
    const QString foreign = fileIn(m_outside.path(), "foreign.mp3");
    for (const QString& source : {foreign, QUrl::fromLocalFile(foreign).toString()}) {
        const auto [loads, error] = play(source);
        EXPECT_TRUE(loads.isEmpty()) << source.toStdString();
        EXPECT_EQ(error, UiI18n::tr(QStringLiteral("wordCard.audio.failed")));
    }
}

}  // namespace
}  // namespace corvanta
