/*
 * Drives a spoken answer from a fake microphone through recording, upload and recognition into the
 * dictation state, and checks what the learner would see. SetUp wires three objects: the voice
 * controller that edits m_state, the speech service that talks to the local development server,
 * and the waveform logic that runs capture and reaches the other two through callbacks. A test
 * starts a recording, lets the scripted PCM arrive and then stops it, which sets off the
 * transcription. The second test takes the input device away and expects one error message
 * instead.
 */
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/voice/dictation_voice_controller.h"
#include "pages/dictation/voice/voice_waveform_state_logic.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/voice_file_folder.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/network/wire_network_client.h"
#include "services/voice/audio_capture.h"
#include "services/voice/speech_recognition.h"
#include "l10n/uii18n.h"

#include "fake_capture_source.h"
#include "recorder_plugin.h"

#include "audio_bytes.h"
#include "devserver_fixture.h"
#include "task_outcome.h"

#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// No MP3 here: the recording goes up as WAV.
class NoConverter : public AudioMp3Converter {
public:
    QCoro::Task<std::optional<QByteArray>> convertBytesToMp3(QByteArray, QString) override {
        co_return std::nullopt;
    }
};

// A WAV fixture spoken into the fake microphone of one voice panel, recognised by the stand-in
// and applied by the session's voice controller to the focus-mode answer.
class VoiceAnswerEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        ASSERT_TRUE(m_root.isValid());
        // The override outlives this fixture unless it is undone, hence the reset in TearDown. It
        // has to be set before makeVoiceFileSubfolder() is called further down, so that the
        // recordings land in the temporary directory.
        setVoiceFileFolderOverride(m_root.filePath(QStringLiteral("voice")));
        WordData word;
        word.word = QStringLiteral("hello world");
        m_state.setWordList({word});
        // 600 ms at 44100 Hz is 26460 sample frames; pcmOfWav supplies the PCM whose size the
        // first test waits for.
        m_script->pcm = FakeAudioCaptureSource::pcmOfWav(testing::sineWav(600, 44100));
        m_script->intervalMs = 0;

        DictationVoiceController::Inputs in;
        in.state = &m_state;
        in.isActive = [] { return true; };
        // Runs the change at once, so a test can read the state right after the call that caused
        // it.
        in.applyPageChange = [](std::function<void()> change) { change(); };
        in.showError = [this](const QString& message) { m_shown << message; };
        m_voice = std::make_unique<DictationVoiceController>(std::move(in));

        RemoteSpeechRecognitionService::Collaborators speech;
        speech.client = std::make_shared<BackendHttpClient>(
            new WireNetworkClient(QSslCertificate::fromPath(m_server.caFile()), nullptr),
            BackendCrypto(), m_server.baseUrl());
        speech.converter = std::make_shared<NoConverter>();
        m_speech = std::make_shared<RemoteSpeechRecognitionService>(std::move(speech));

        VoiceWaveformStateLogic::Host host;
        // The callbacks hold this raw pointer, so m_voice must outlive m_logic.
        DictationVoiceController* voice = m_voice.get();
        host.recordingChanged = [voice](bool on) { voice->handleRecordingChanged(on); };
        host.recognitionChanged = [voice](bool on) { voice->handleRecognitionChanged(on); };
        host.recordingReady = [voice](const QString& uri) { voice->handleRecordingReady(uri); };
        host.recordingError = [voice](const QString& text) { voice->handleRecordingError(text); };
        host.recognitionError = [voice](const std::exception_ptr& e) {
            voice->handleRecognitionError(e);
        };
        host.applyTranscript = [voice](const QString& text) { voice->applyTranscript(text); };
        host.recordingTimeLimit = [voice] { return voice->recordingTimeLimit(); };
        host.recognitionLanguage = [this] { return m_state.audioState->voiceRecognitionLanguage; };
        VoiceWaveformStateLogic::Parts parts;
        // Capture and store are given the same folder, so the store can find what the capture
        // wrote.
        const QString folder = makeVoiceFileSubfolder();
        // A factory, so each capture gets its own recorder and fake source, while the script stays
        // shared with the test. That sharing lets a test read deliveredBytes or change hasDevice
        // after SetUp.
        parts.capture = std::make_unique<AudioCaptureService>([folder, script = m_script] {
            return std::make_unique<WindowsAudioCapture>(
                std::make_unique<CorvantaRecorderPlugin>(
                    std::make_unique<FakeAudioCaptureSource>(script)),
                folder);
        });
        parts.store = std::make_unique<RecordingAudioStore>(folder);
        // The copied shared pointer keeps the speech service alive for as long as the logic holds
        // this callback.
        parts.transcribe = [speech = m_speech](QString language, QByteArray wav) {
            return speech->transcribe(std::move(language), std::move(wav));
        };
        m_logic = std::make_unique<VoiceWaveformStateLogic>(std::move(host), std::move(parts));
    }
    // The logic goes first, while the controller, the state and the temporary folder that its
    // parts refer to still exist.
    void TearDown() override {
        m_logic.reset();
        setVoiceFileFolderOverride(std::nullopt);
    }

    // Members are destroyed in reverse order, so m_state, whose address the controller holds, has
    // to stay declared above m_voice.
    testing::DevServer m_server;
    QTemporaryDir m_root;
    DictationState m_state;
    std::shared_ptr<FakeAudioCaptureSource::Script> m_script =
        std::make_shared<FakeAudioCaptureSource::Script>();
    QStringList m_shown;
    std::unique_ptr<DictationVoiceController> m_voice;
    std::shared_ptr<RemoteSpeechRecognitionService> m_speech;
    std::unique_ptr<VoiceWaveformStateLogic> m_logic;
};

TEST_F(VoiceAnswerEndToEndTest, aSpokenAnswerBecomesTheLowerCasedUnsubmittedAnswer) {
    ASSERT_FALSE(awaitOutcome(m_logic->startRecording()).error);
    ASSERT_TRUE(m_state.audioState->voiceRecording);
    // Stopping earlier would cut the recording short. qWaitFor keeps the event loop turning while
    // it waits, for at most 10 s.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_script->deliveredBytes >= m_script->pcm.size(); }, 10000));
    // The stop task ends only after the transcript has been applied, which is why the checks below
    // need no further waiting.
    ASSERT_FALSE(awaitOutcome(m_logic->stopRecording()).error);

    // The stand-in's "Hello World", lower-cased into the answer field; nothing was submitted.
    EXPECT_EQ(m_state.inputState->answerController->text(), QStringLiteral("hello world"));
    // The text sits in the answer controller only; the word's own inputValue is still empty
    // because the learner has not submitted.
    EXPECT_EQ(m_state.currentWordData()->inputValue, QString());
    EXPECT_FALSE(m_state.audioState->voiceRecording);
    EXPECT_FALSE(m_state.audioState->voiceRecognizing);
    EXPECT_TRUE(m_shown.isEmpty()) << m_shown.join('|').toStdString();
    EXPECT_EQ(m_logic->waveState(), VoiceWaveState::recorded);
    QStringList requests;
    for (const QString& line : m_server.outputLines()) {
        if (line.startsWith(QStringLiteral("speech-to-text "))) {
            requests << line;
        }
    }
    // An assertion rather than an expectation, since first() below needs a non-empty list.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.first().startsWith(QStringLiteral("speech-to-text dictation.wav ")));
    EXPECT_TRUE(requests.first().endsWith(QStringLiteral("language=en language_code=en-US")));
}

TEST_F(VoiceAnswerEndToEndTest, withoutAnInputDeviceTheLearnerIsToldThereIsNoMicrophone) {
    // Changing the script after SetUp still works because the fake source shares it.
    m_script->hasDevice = false;
    // The missing device does not come out as an exception from the task; it shows up as the error
    // state and a message.
    ASSERT_FALSE(awaitOutcome(m_logic->startRecording()).error);
    EXPECT_EQ(m_logic->waveState(), VoiceWaveState::error);
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_EQ(m_shown.first(),
              UiI18n::tr(QStringLiteral("common.recording.failed.value"),
                         {UiI18n::tr(QStringLiteral("common.permission.microphone"))}));
    EXPECT_FALSE(m_state.audioState->voiceRecording);
}

}  // namespace
}  // namespace corvanta
