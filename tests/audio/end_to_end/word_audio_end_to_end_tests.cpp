/*
 * Drives ReliableAudioService over the network against a local DevServer, down to cached MP3 files
 * and a real player. Hooks set on the server before a request shape its answers, and its counters
 * and output lines show afterwards what was asked. The speech tests post to the server as a
 * signed-in client, take the audio source from the reply and hand it to the service, which
 * downloads it. The last test leaves the service out and compares the order in which two plain
 * requests finish.
 */
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_cache_layout.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/audio_payload.h"
#include "services/audio/reliable_audio_service.h"
#include "services/audio/shared_audio_session.h"
#include "services/network/wire_network_client.h"
#include "services/storage/app_directories.h"
#include "services/utils/json_parse.h"

#include "audio_service_options.h"
#include "devserver_fixture.h"
#include "process_ffmpeg_runner.h"
#include "qt_audio_player.h"
#include "service_call_headers.h"
#include "missing_dependency.h"
#include "task_outcome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

class WordAudioEndToEndTest : public ::testing::Test {
protected:
    // Needed programs are checked before the server, so a machine without them reports that cause
    // and not a failed start. The root override precedes the service, so that its cache lands in
    // the temporary folder.
    void SetUp() override {
        if (const QString missing = testing::missingSpeechProgram(); !missing.isEmpty()) {
            CORVANTA_MISSING_DEPENDENCY(missing.toStdString() << " is not installed");
        }
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        // The options receive the address of m_session, so the session has to live as long as the
        // service does.
        ReliableAudioServiceOptions options = testing::standInAudioServiceOptions(m_server, &m_session);
        m_service = std::make_unique<ReliableAudioService>(std::move(options));
    }
    // The service goes first, while the root override, the session and the server are still in
    // place for whatever its destructor does.
    void TearDown() override {
        m_service.reset();
        AppDirectories::setRootOverride(std::nullopt);
    }

    // The keys have the form "host path", for example "localhost /brimwell/...", so requests to
    // the two host names are counted apart.
    Json counters() { return jsonParse(m_server.audioCounters().toStdString()); }

    // A speech request as the vocabulary client sends it, signed in; the reply's JSON.
    Json postSpeech(const QString& path, NetworkBody body, const QString& type) {
        // Each call gets its own client, which is given the certificates from the server's CA file
        // so that it can accept the server.
        WireNetworkClient client(QSslCertificate::fromPath(m_server.caFile()), nullptr);
        // Signs in on the first speech request and keeps the result for later ones; a test that
        // posts nothing does no login.
        if (m_authorization.isEmpty()) {
            m_authorization = m_server.loginAuthorization();
        }
        const HeaderMap headers = testing::serviceCallHeaders(m_authorization, type);
        auto reply = awaitOutcome(client.post(QUrl(m_server.baseUrl() + path), std::move(body), headers));
        // A failed call becomes a default Json instead of an assertion here, so it shows in what
        // the caller reads from the reply.
        return reply.value ? jsonParse(reply.value->bodyText().toStdString()) : Json();
    }
    // Sends the JSON as text through postSpeech, and so with the same sign-in and headers as the
    // form requests.
    Json postJson(const QString& path, const Json& body) {
        return postSpeech(path, QString::fromStdString(body.dump()),
                          QStringLiteral("application/json"));
    }

    // With the generated books, whose long example sentences the app names by digest.
    testing::DevServer m_server{testing::DevServer::Books::WithGenerated};
    QString m_authorization;
    QTemporaryDir m_root;
    SharedAudioSession m_session;
    // Declared after m_session and m_server, so even without the reset in TearDown it would be
    // destroyed before them.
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
    // The wait is long because it spans two requests, a conversion and the loading of the player.
    const auto loaded = awaitOutcome(m_service->loadPlayer(&player, key), std::chrono::seconds(40));
    ASSERT_TRUE(loaded.value) << "load failed";

    // THEN both hosts were asked once, and the entry holds MP3 made from the WAV
    const Json asked = counters();
    // The default of 0 turns a host that was not asked into a failed comparison.
    EXPECT_EQ(asked.value("localhost " + path.toStdString(), 0), 1);
    EXPECT_EQ(asked.value("127.0.0.1 " + path.toStdString(), 0), 1);
    const QString entry = QDir(audioCacheDirectory()).filePath(audioCacheEntryName(key));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Neither host sent MP3, so finding it here shows that the WAV was converted before it was
    // stored.
    EXPECT_EQ(audioPayloadFormat(file.readAll()), AudioPayloadFormat::mp3);
    // The player must read the local entry, not the remote address.
    EXPECT_EQ(player.currentUriSource(), QUrl::fromLocalFile(entry));
    ASSERT_TRUE(loaded.value->duration);
    EXPECT_GT(loaded.value->duration->count(), 100);

    // AND it plays to its end with no sound card
    EXPECT_TRUE(awaitOutcome(player.play(), std::chrono::seconds(20)).value);
    // The state is read straight after the await, so play() has to finish at the end of the audio
    // and not at its start.
    EXPECT_EQ(player.processingState(), AudioProcessingState::completed);
}

TEST_F(WordAudioEndToEndTest, aSpeechSourceOfTheStandInDownloads) {
    // The single-word speech path hands out a source on the audio route.
    const Json body = postSpeech(
        QStringLiteral("/brimwell/speech/v2"),
        FormFields{{"word", "How are you?"}, {"language_code", "en-GB"},
                   {"speaker", "en-GB-Standard-C"}, {"user_email", ""}, {"model_type", "studio"},
                   {"tts_mode", "studio"}, {"sync", "true"}},
        QStringLiteral("application/x-www-form-urlencoded"));
    ASSERT_EQ(body.value("code", 0), 200);
    const QString source = QString::fromStdString(body["data"]["audio_src"].get<std::string>());
    // The space becomes %20 and the question mark %3F. A bare "?" would begin the query part of
    // the URL and cut ".mp3" off the path.
    EXPECT_TRUE(source.endsWith(QLatin1String("/How%20are%20you%3F.mp3"))) << source.toStdString();

    const auto uri = awaitOutcome(m_service->preload(source), std::chrono::seconds(40));
    ASSERT_TRUE(uri.value && *uri.value);
    // Reads the same source again after the preload and checks the format of the bytes the service
    // hands out.
    const auto bytes = awaitOutcome(m_service->readBytes(source));
    ASSERT_TRUE(*bytes.value);
    EXPECT_EQ(audioPayloadFormat(**bytes.value), AudioPayloadFormat::mp3);
}

// A generated book's example sentence over 50 letters is asked for by the MD5 of its speech
// text; the stand-in has it, as it has the demo corpus's sentences.
TEST_F(WordAudioEndToEndTest, aBookSentenceNamedByItsDigestHasItsAudio) {
    // The digest covers the exact text, so another letter case or a final full stop would name
    // another file.
    const QByteArray digest =
        QCryptographicHash::hash("The sole object of her trip was to see her children",
                                 QCryptographicHash::Md5)
            .toHex();
    const QString source = m_server.audioFileHostBaseUrl() +
                           QStringLiteral("/audios/en-US/en-US-Standard-C/") +
                           QString::fromLatin1(digest) + QStringLiteral(".mp3");
    const auto uri = awaitOutcome(m_service->preload(source), std::chrono::seconds(40));
    ASSERT_TRUE(uri.value && *uri.value) << source.toStdString();
    // A successful preload is not proof enough, since a fallback could cover for a refusal by the
    // first host. The server's output must hold no 404 at all.
    EXPECT_TRUE(m_server.outputLines().filter(QStringLiteral("-> 404")).isEmpty());
}

TEST_F(WordAudioEndToEndTest, pendingSpeechAnswersAfterItsPollsAndIsFoundByQuery) {
    // GIVEN the next single request and batch stay pending for one poll each
    ASSERT_TRUE(m_server.setAudioHook({}, "/api/brimwell/speech/v2", R"({"pending_polls":1,"count":1})"));
    // Hook paths are written with "/api", while postSpeech takes paths without it and puts
    // baseUrl() in front.
    ASSERT_TRUE(
        m_server.setAudioHook({}, "/api/brimwell/speech/v2/batch", R"({"pending_polls":1,"count":1})"));

    const Json single = postSpeech(QStringLiteral("/brimwell/speech/v2"),
                                   FormFields{{"word", "pear"}, {"language_code", "en-US"},
                                              {"speaker", "en-US-Standard-C"}},
                                   QStringLiteral("application/x-www-form-urlencoded"));
    // With one pending poll the source goes from "PENDING" in this reply to "PROCESSING" on the
    // first status request and to a real address on the second.
    ASSERT_EQ(single["data"].value("audio_src", ""), "PENDING");
    const FormFields status{{"task_id", QString::fromStdString(single["data"]["task_id"].get<std::string>())},
                            {"word", "pear"}};
    const auto type = QStringLiteral("application/x-www-form-urlencoded");
    EXPECT_EQ(postSpeech("/brimwell/get-task-status", status, type)["data"].value("audio_src", ""),
              "PROCESSING");
    // Searches for the path within the source, because the scheme, host and port come before it
    // and the port belongs to the running server.
    EXPECT_NE(postSpeech("/brimwell/get-task-status", status, type)["data"].value("audio_src", "")
                  .find("/brimwell/audios/en-US/en-US-Standard-C/pear.mp3"),
              std::string::npos);

    const Json entries = Json::array({Json{{"w", "plum"}, {"ti", 0}, {"i", 7},
                                           {"s", Json{{"lc", "en-US"}, {"n", "en-US-Standard-D"}}}}});
    // "words_list" is a string that itself holds JSON, hence the inner dump(); the query further
    // down passes its words as a plain array.
    const Json batch = postJson(QStringLiteral("/brimwell/speech/v2/batch"),
                                Json{{"words_list", entries.dump()}, {"model_type", "studio"}});
    // The default of true makes a reply without the field fail.
    ASSERT_EQ(batch["data"].value("is_completed", true), false);
    const Json poll{{"task_id", batch["data"]["task_id"]}, {"offset", 0}};
    EXPECT_TRUE(postJson("/brimwell/speech/v2/batch/status", poll)["data"]["items"].empty());
    // The same poll with the same offset is sent twice: the first answer was empty, and this one
    // holds the finished item.
    const Json done = postJson("/brimwell/speech/v2/batch/status", poll);
    ASSERT_EQ(done["data"]["items"].size(), 1u);
    EXPECT_EQ(done["data"]["items"][0].value("i", 0), 7);

    // THEN the query finds the sources made so far, and only those
    const Json query = postJson(
        QStringLiteral("/brimwell/speech/v2/query-batch"),
        Json{{"model_type", "studio"},
             {"words", Json::array({Json{{"word", "plum"}, {"language_code", "en-US"}, {"i", 1}},
                                    Json{{"word", "fig"}, {"language_code", "en-US"}, {"i", 2}}})}});
    // Two words are asked about and one comes back: "plum" was made by the batch above, while
    // "fig" was not requested before.
    ASSERT_EQ(query["data"]["items"].size(), 1u);
    EXPECT_EQ(query["data"]["items"][0].value("i", 0), 1);
    const QString source =
        QString::fromStdString(query["data"]["items"][0]["audio_src"].get<std::string>());
    // The address from the query has to be downloadable too, not just listed.
    EXPECT_TRUE(*awaitOutcome(m_service->preload(source), std::chrono::seconds(40)).value);
}


// GIVEN a word whose audio the stand-in has not made yet WHEN its audio is asked for and, before
// it is made, a picture THEN the picture comes first: the audio is made off the server's thread,
// so a section's new words do not hold its pictures and data behind them.
TEST_F(WordAudioEndToEndTest, theStandInAnswersAPictureWhileItMakesAWordsAudio) {
    QNetworkAccessManager network;
    const auto get = [&](const QString& url) {
        QNetworkRequest request{QUrl(url)};
        // Plain requests need the server's TLS settings, or the handshake would fail on a
        // certificate that the system does not know.
        request.setSslConfiguration(m_server.sslConfiguration());
        return network.get(request);
    };
    QStringList finished;
    const auto track = [&finished](QNetworkReply* reply, const QString& name) {
        // The reply is also the context object, so the connection ends with it. The name is
        // captured by value because the parameter is gone when the signal fires.
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [&finished, name] { finished << name; });
    };
    QNetworkReply* audio = get(QStringLiteral("https://localhost:%1/brimwell/audios/en-US/"
                                              "en-US-Standard-D/lighthouse.mp3")
                                   .arg(m_server.port()));
    track(audio, QStringLiteral("audio"));
    QNetworkReply* picture = nullptr;
    // The picture is requested once the audio request has been sent. Its earlier finish then
    // cannot come from having been sent first.
    QObject::connect(audio, &QNetworkReply::requestSent, audio, [&] {
        picture = get(m_server.fileHostBaseUrl() + QStringLiteral("/word-apple.png"));
        track(picture, QStringLiteral("picture"));
    });
    // Runs the event loop that both replies depend on. If they do not both finish, the assertion
    // leaves the test before "picture" is dereferenced, which may still be null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 40000)) << finished.size();
    EXPECT_EQ(finished.join(QLatin1Char(',')).toStdString(), "picture,audio");
    // "finished" is also emitted for failed replies, so the order alone does not show that either
    // one succeeded.
    EXPECT_EQ(audio->error(), QNetworkReply::NoError) << audio->errorString().toStdString();
    EXPECT_EQ(picture->error(), QNetworkReply::NoError) << picture->errorString().toStdString();
    EXPECT_TRUE(audio->readAll().size() > 0);
}

}  // namespace
}  // namespace corvanta
