/*
 * Takes one demo section through its whole audio path against the test server. The backend client
 * reads the words, the preparer gives each a source and reports it back, and a second read shows
 * that the section kept it. The resolver then turns the first source into a local MP3, which the
 * playback controller plays through real players in list mode. The fixture owns the server, the
 * temporary root and the services. The objects built inside the test borrow from these through
 * pointers and callbacks, so each step relies on what the one before it left behind.
 */
#include "pages/dictation/playback/dictation_audio_source_resolver.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/playback/dictation_missing_audio_preparer.h"
#include "pages/dictation/playback/dictation_playback_controller.h"
#include "audio_player.h"
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/audio_payload.h"
#include "services/audio/reliable_audio_service.h"
#include "services/audio/shared_audio_session.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_http_client.h"
#include "services/network/wire_network_client.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/storage/app_directories.h"

#include "audio_service_options.h"
#include "devserver_fixture.h"
#include "missing_dependency.h"
#include "process_ffmpeg_runner.h"
#include "qt_audio_player.h"
#include "task_outcome.h"
#include "vocabulary_api_options.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// The words are read by this id, and the preparer gets it both as corpus id and as the tail of its
// section key, so all three name one section.
const QString kSection = QStringLiteral("everyday-english-words-c1-s1");

class SectionAudioEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = testing::missingSpeechProgram(); !missing.isEmpty()) {
            CORVANTA_MISSING_DEPENDENCY(missing.toStdString() << " is not installed");
        }
        // The server is a fixture member and was constructed before SetUp runs, so only its state
        // is checked here. A failed ASSERT leaves SetUp at once and the test body is not run.
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        ASSERT_TRUE(m_root.isValid());
        // Set before the services are built, and undone in TearDown, because the override is
        // static while the directory it names is deleted with the fixture.
        AppDirectories::setRootOverride(m_root.path());
        // The real players, as the host's plug-in makes them.
        installPlatformAudioPlayerFactory([] { return std::make_unique<QtAudioPlayer>(); });
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(m_server.caFile());
        ReliableAudioServiceOptions audio = testing::standInAudioServiceOptions(m_server, &m_session);
        m_audio = std::make_unique<ReliableAudioService>(std::move(audio));
        PersonalVocabularyApiOptions speech =
            testing::standInVocabularyApiOptions(m_server, m_server.loginAuthorization());
        // The lambda captures nothing, so its coroutine does not depend on how long the lambda
        // object lives.
        speech.readAccountEmail = []() -> QCoro::Task<QString> { co_return QString(); };
        m_speech = std::make_unique<PersonalVocabularyApi>(std::move(speech));
        m_backend = std::make_unique<BackendApi>(new BackendHttpClient(
            new WireNetworkClient(ca, nullptr), BackendCrypto(), m_server.baseUrl()));
    }
    void TearDown() override {
        // googletest runs TearDown even when SetUp stopped early, and then the backend is still
        // null.
        if (m_backend) {
            m_backend->dispose();
        }
        installPlatformAudioPlayerFactory(nullptr);
        AppDirectories::setRootOverride(std::nullopt);
    }

    // Uses EXPECT because ASSERT needs a void function. A failed read gives an empty list, which
    // the callers' own checks on emptiness and size then catch.
    QList<WordData> sectionWords() {
        const auto read = awaitOutcome(m_backend->getCorpusWordsById(kSection, Json::array()));
        EXPECT_TRUE(read.value);
        QList<WordData> words;
        for (const Json& item : read.value.value_or(Json::array())) {
            words.append(WordData::fromJson(item));
        }
        return words;
    }

    // Members are destroyed in reverse order, so the three services go before the session,
    // directory and server they were set up with.
    testing::DevServer m_server;
    QTemporaryDir m_root;
    SharedAudioSession m_session;
    std::unique_ptr<ReliableAudioService> m_audio;
    std::unique_ptr<PersonalVocabularyApi> m_speech;
    std::unique_ptr<BackendApi> m_backend;
};

TEST_F(SectionAudioEndToEndTest, aDemoSectionGetsAudioThenPlaysAndAdvancesInListMode) {
    // GIVEN a demo section whose words have no audio yet
    QList<WordData> words = sectionWords();
    ASSERT_FALSE(words.isEmpty());
    ASSERT_TRUE(words.constFirst().audioSrc.isEmpty());

    DictationAudioSourceInputs resolving;
    // The resolver and the preparer get the same constant generation, so neither sees the section
    // change during the test.
    resolving.sectionGeneration = [] { return quint64(1); };
    resolving.accent = [] { return QStringLiteral("en-US"); };
    resolving.keepSourceAccent = [] { return false; };
    resolving.speech = m_speech.get();
    resolving.audio = m_audio.get();
    // Declared before the preparer and the controller because both refer to it, and locals are
    // destroyed in reverse order.
    DictationAudioSourceResolver resolver(std::move(resolving));

    DictationMissingAudioInputs preparing;
    preparing.mounted = [] { return true; };
    preparing.isArticle = [] { return false; };
    preparing.sectionKey = [] { return QStringLiteral("everyday-english-words_0_0_") + kSection; };
    preparing.sectionGeneration = [] { return quint64(1); };
    preparing.corpusId = [] { return kSection; };
    preparing.voiceForWord = [&resolver](const WordData& word) {
        return resolver.selectedSpeakerForWord(word);
    };
    preparing.speech = m_speech.get();
    // Keyed by word id: two words with one id would share an entry and fail the size comparison
    // below.
    QHash<QString, QString> applied;
    preparing.applySource = [&applied](const WordData& word, const QString& source) {
        applied.insert(word.id, source);
    };
    // A coroutine lambda reads its captures from the lambda object, so the preparer holding it
    // must outlive the call. The updates come by value and therefore stay alive across the
    // co_await.
    preparing.reportUpdates = [this](Json updates) -> QCoro::Task<> {
        co_await m_backend->updateWordAudioSources(updates);
    };
    DictationMissingAudioPreparer preparer(std::move(preparing));

    // WHEN the missing audio is prepared
    awaitOutcome(preparer.prepare(words), std::chrono::seconds(60));

    // THEN every word got a source of the stand-in's speech service, and the section keeps it
    ASSERT_EQ(applied.size(), words.size());
    const QList<WordData> reread = sectionWords();
    ASSERT_EQ(reread.size(), words.size());
    // Compares what the backend now returns with what the preparer handed out in memory, word by
    // word.
    for (const WordData& word : reread) {
        EXPECT_EQ(word.audioSrc, applied.value(word.id)) << word.word.toStdString();
    }

    // AND the first word resolves to cached MP3 audio made from that source
    const auto source =
        awaitOutcome(resolver.ensureWordAudioSource(reread.constFirst()), std::chrono::seconds(60));
    // Two levels: the outer value says the task produced a result, the inner one that this result
    // holds a source.
    ASSERT_TRUE(source.value && *source.value);
    QFile file(QUrl(**source.value).toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The format is judged from the bytes read, not from the file's name.
    EXPECT_EQ(audioPayloadFormat(file.readAll()), AudioPayloadFormat::mp3);
    EXPECT_EQ(resolver.candidatesForWord(reread.constFirst()), QStringList{**source.value});

    // WHEN the section plays in list mode on the real word player
    DictationState state;
    state.setWordList(reread);
    state.currentIndex = 0;
    state.modeState->activeMode = QStringLiteral("list");
    state.audioRepeatIntervalSeconds = 0;
    DictationPlaybackControllerInputs inputs;
    inputs.state = &state;
    inputs.audioSources = &resolver;
    inputs.mounted = [] { return true; };
    // Runs the change at once, so the state is already updated when the call returns.
    inputs.applyPageChange = [](std::function<void()> change) { change(); };
    QStringList shownErrors;
    inputs.showError = [&shownErrors](const QString& message, std::chrono::milliseconds) {
        shownErrors << message;
    };
    inputs.showInfo = [](const QString&) {};
    inputs.loadPlayer = [this](AudioPlayer* player, QString source) {
        return m_audio->loadPlayer(player, std::move(source));
    };
    DictationPlaybackController controller(std::move(inputs));
    controller.bindAudioPlayerState();
    // The spy has to be connected before playback starts, or an early signal would go uncounted.
    QSignalSpy advances(&controller, &DictationPlaybackControllerApi::autoAdvanceRequested);
    controller.playAudio(true, false, std::nullopt, {});

    // THEN word 1 plays and the flow asks for word 2
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.isPlaying(); }, 20000));
    ASSERT_TRUE(advances.wait(30000)) << shownErrors.join(QLatin1Char(' ')).toStdString();
    // The signal carries 0, the index of the word just played, not the 1 of the next. The test
    // acts as the receiver and moves currentIndex itself.
    EXPECT_EQ(advances.constFirst().constFirst().toInt(), 0);
    EXPECT_TRUE(shownErrors.isEmpty());

    // AND word 2 plays until the learner pauses, which stops it
    state.currentIndex = 1;
    controller.playAudio(true, false, std::nullopt, {});
    // Waiting for the player itself ensures that the pause below stops a sounding word and not one
    // that never started.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state.audioState->wordPlayer->playing(); }, 20000));
    controller.pausePracticeFlow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !state.audioState->wordPlayer->playing() && !state.isPlaying(); }, 5000));
    EXPECT_TRUE(state.isPracticeFlowPaused());
    // Still one: a paused word must not count as finished and ask for the next.
    EXPECT_EQ(advances.size(), 1);

    // AND a tap on word 1 plays it once on a fresh real player, which marks the audio unlocked
    state.audioState->audioUnlocked = false;
    const auto tapped = awaitOutcome(
        controller.playPracticeAudioTask(false, std::nullopt, reread.constFirst()),
        std::chrono::seconds(30));
    EXPECT_TRUE(tapped.value);
    // The flag was cleared just before the tap, so true can only come from this playback.
    EXPECT_TRUE(state.audioState->audioUnlocked);
    EXPECT_FALSE(controller.transientAudio().isPlaying());
    EXPECT_TRUE(shownErrors.isEmpty()) << shownErrors.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(advances.size(), 1);
    // Disposed while the state, the resolver and the audio service it uses still exist.
    controller.dispose();
}

}  // namespace
}  // namespace corvanta
