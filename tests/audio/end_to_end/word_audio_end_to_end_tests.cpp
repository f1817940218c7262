#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_cache_layout.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/audio_payload.h"
#include "services/audio/reliable_audio_service.h"
#include "services/audio/shared_audio_session.h"
#include "services/network/wire_network_client.h"
#include "services/storage/app_directories.h"
#include "services/utils/json_parse.h"

#include "devserver_fixture.h"
#include "process_ffmpeg_runner.h"
#include "qt_audio_player.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

class WordAudioEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"ffmpeg", "espeak-ng"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
                GTEST_SKIP() << program << " is not installed";
            }
        }
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        ReliableAudioServiceOptions options;
        options.http = std::make_shared<WireNetworkClient>(
            QSslCertificate::fromPath(m_server.caFile()), nullptr);
        options.store = createAudioCacheFileStore();
        options.converter =
            std::make_shared<FfmpegAudioMp3Converter>(std::make_shared<ProcessFfmpegRunner>());
        options.session = &m_session;
        options.hosts = [this] {
            return AudioUrlHosts{m_server.audioFileHostBaseUrl(),
                                 m_server.fallbackAssetHostBaseUrl()};
        };
        m_service = std::make_unique<ReliableAudioService>(std::move(options));
    }
    void TearDown() override {
        m_service.reset();
        AppDirectories::setRootOverride(std::nullopt);
    }

    Json counters() { return jsonParse(m_server.audioCounters().toStdString()); }

    testing::DevServer m_server;
    QTemporaryDir m_root;
    SharedAudioSession m_session;
    std::unique_ptr<ReliableAudioService> m_service;
};

TEST_F(WordAudioEndToEndTest, htmlFromOneHostWavFromTheOtherIsCachedAsMp3AndPlayed) {
    // GIVEN the audio file host answers an HTML page and the fallback host sends WAV
    const QString key = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3");
    const QString path = QStringLiteral("/") + key;
    ASSERT_TRUE(m_server.setAudioHook(QStringLiteral("localhost"), path, R"({"html":true})"));
    ASSERT_TRUE(m_server.setAudioHook(QStringLiteral("127.0.0.1"), path, R"({"wav":true})"));

    // WHEN the word is loaded into a real player
    QtAudioPlayer player;
    const auto loaded = awaitOutcome(m_service->loadPlayer(&player, key), std::chrono::seconds(40));
    ASSERT_TRUE(loaded.value) << "load failed";

    // THEN both hosts were asked once, and the entry holds MP3 made from the WAV
    const Json asked = counters();
    EXPECT_EQ(asked.value("localhost " + path.toStdString(), 0), 1);
    EXPECT_EQ(asked.value("127.0.0.1 " + path.toStdString(), 0), 1);
    const QString entry = QDir(audioCacheDirectory()).filePath(audioCacheEntryName(key));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(audioPayloadFormat(file.readAll()), AudioPayloadFormat::mp3);
    EXPECT_EQ(player.currentUriSource(), QUrl::fromLocalFile(entry));
    ASSERT_TRUE(loaded.value->duration);
    EXPECT_GT(loaded.value->duration->count(), 100);

    // AND it plays to its end with no sound card
    EXPECT_TRUE(awaitOutcome(player.play(), std::chrono::seconds(20)).value);
    EXPECT_EQ(player.processingState(), AudioProcessingState::completed);
}

TEST_F(WordAudioEndToEndTest, aSpeechSourceOfTheStandInDownloads) {
    // The single-word speech path hands out a source on the audio route.
    WireNetworkClient client(QSslCertificate::fromPath(m_server.caFile()), nullptr);
    HeaderMap headers;
    headers.set(QStringLiteral("content-type"), QStringLiteral("application/x-www-form-urlencoded"));
    const auto reply = awaitOutcome(client.post(
        QUrl(m_server.baseUrl() + QStringLiteral("/brimwell/speech/v2")),
        FormFields{{"word", "How are you?"}, {"language_code", "en-GB"},
                   {"speaker", "en-GB-Standard-C"}, {"user_email", ""}, {"model_type", "studio"},
                   {"tts_mode", "studio"}, {"sync", "true"}},
        headers));
    ASSERT_TRUE(reply.value);
    const Json body = jsonParse(reply.value->bodyText().toStdString());
    ASSERT_EQ(body.value("code", 0), 200);
    const QString source = QString::fromStdString(body["data"]["audio_src"].get<std::string>());
    EXPECT_TRUE(source.endsWith(QLatin1String("/How%20are%20you%3F.mp3"))) << source.toStdString();

    const auto uri = awaitOutcome(m_service->preload(source), std::chrono::seconds(40));
    ASSERT_TRUE(uri.value && *uri.value);
    const auto bytes = awaitOutcome(m_service->readBytes(source));
    ASSERT_TRUE(*bytes.value);
    EXPECT_EQ(audioPayloadFormat(**bytes.value), AudioPayloadFormat::mp3);
}

}  // namespace
}  // namespace corvanta
