// The module's entry against the stand-in backend on the offscreen platform: the demo account
// answers a word by voice through the desktop voice popup, with the microphone served by a host
// recorder service that plays a WAV fixture; without an input device it is told there is no
// microphone; on a narrow window the voice button opens the compact audio panel.
#include "app_end_to_end.h"

#include "capture_source_service.h"
#include "fake_capture_source.h"
#include "qt_capture_source_service.h"

#include "audio_bytes.h"
#include "toast_texts.h"

#include "pages/dictation/main_controller/state/dictation_state_parts.h"

namespace corvanta {

// The host's recorder service as the module meets it: each source plays the script.
class ScriptedRecorderService : public QObject {
    Q_OBJECT
public:
    ScriptedRecorderService(std::shared_ptr<FakeAudioCaptureSource::Script> script,
                            QObject* parent)
        : QObject(parent), m_script(std::move(script)) {}

    Q_INVOKABLE QObject* createCaptureSource() {
        return new QtCaptureSourceObject(std::make_unique<FakeAudioCaptureSource>(m_script));
    }

private:
    std::shared_ptr<FakeAudioCaptureSource::Script> m_script;
};

namespace {

constexpr const char* kBook = "everyday-english-words";

class VoiceInputEndToEnd : public AppEndToEnd {
protected:
    void openSection(int width) {
        ASSERT_NO_FATAL_FAILURE(openFirstSection(QString::fromLatin1(kBook),
                                                 QStringLiteral("Everyday English Words"), width));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
    }

    QQuickItem* inside(const QString& host, const QString& name) const {
        QQuickItem* container = item(host);
        return container ? testing::findItem(container, name) : nullptr;
    }

    void clickInside(const QString& host, const QString& name) {
        QQuickItem* target = inside(host, name);
        ASSERT_TRUE(target) << name.toStdString();
        ASSERT_TRUE(waitFor([&] { return target->isVisible() && target->isEnabled(); }))
            << name.toStdString();
        testing::clickCentre(window.get(), target);
        QCoreApplication::processEvents();
    }

    QString answerText() const { return state()->inputState->answerController->text(); }

    std::shared_ptr<FakeAudioCaptureSource::Script> script =
        std::make_shared<FakeAudioCaptureSource::Script>();
};

// GIVEN the demo account on a section at 1280 wide and a microphone that speaks a WAV fixture
// WHEN it opens the voice popup on the voice button, records and stops THEN the stand-in's
// transcript is the lower-cased answer in the field, not submitted; AND with no input device
// the record button tells it no microphone is available.
TEST_F(VoiceInputEndToEnd, aSpokenAnswerThroughTheVoicePopupAndNoMicrophoneWithoutADevice) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    script->pcm = FakeAudioCaptureSource::pcmOfWav(testing::sineWav(600, 44100));
    script->intervalMs = 0;
    engine->publishService(QLatin1String(kRecorderPluginName),
                           new ScriptedRecorderService(script, engine->qmlEngine()));
    ASSERT_NO_FATAL_FAILURE(openSection(1280));
    const QString popup = QStringLiteral("dictation-focus-voice-input-module");

    click(QStringLiteral("dictation-audio-button"));
    ASSERT_TRUE(waitFor([&] { return shown(popup); }));
    EXPECT_TRUE(state()->audioState->voicePopupOpen);
    EXPECT_TRUE(state()->audioState->voicePanelOpen);
    ASSERT_NO_FATAL_FAILURE(clickInside(popup, QStringLiteral("voice-record-button")));
    ASSERT_TRUE(waitFor([&] { return state()->audioState->voiceRecording; }, 10000));
    ASSERT_TRUE(waitFor([&] { return script->deliveredBytes >= script->pcm.size(); }, 10000));
    screenshot(QStringLiteral("voice_input_e2e_recording_1280.png"));
    ASSERT_NO_FATAL_FAILURE(clickInside(popup, QStringLiteral("voice-record-button")));
    ASSERT_TRUE(waitFor([&] { return answerText() == QStringLiteral("hello world"); }, 30000))
        << answerText().toStdString() << " | " << testing::toastTexts().toStdString();
    EXPECT_TRUE(waitFor([&] { return !state()->audioState->voiceRecognizing; }));
    EXPECT_EQ(state()->currentIndex, 0);
    EXPECT_TRUE(state()->currentWordData()->inputValue.isEmpty());
    bool uploaded = false;
    for (const QString& line : server.outputLines()) {
        uploaded = uploaded || line.startsWith(QStringLiteral("speech-to-text "));
    }
    EXPECT_TRUE(uploaded);
    screenshot(QStringLiteral("voice_input_e2e_transcript_1280.png"));

    // Closing the popup ends its panel; reopened without a device, a start says so.
    click(QStringLiteral("dictation-audio-button"));
    ASSERT_TRUE(waitFor([&] { return !item(popup); }));
    EXPECT_FALSE(state()->audioState->voicePopupOpen);
    script->hasDevice = false;
    testing::clearToasts();
    click(QStringLiteral("dictation-audio-button"));
    ASSERT_TRUE(waitFor([&] { return shown(popup); }));
    ASSERT_NO_FATAL_FAILURE(clickInside(popup, QStringLiteral("voice-record-button")));
    const QString expected =
        UiI18n::tr(QStringLiteral("common.recording.failed.value"),
                   {UiI18n::tr(QStringLiteral("common.permission.microphone"))});
    EXPECT_TRUE(waitFor([&] { return testing::toastTexts().contains(expected); }, 10000))
        << testing::toastTexts().toStdString();
    EXPECT_FALSE(state()->audioState->voiceRecording);
    screenshot(QStringLiteral("voice_input_e2e_no_microphone_1280.png"));
}

// GIVEN the demo account on a section at 500 wide WHEN it presses the voice button THEN the
// compact audio panel unfolds above the controls with the voice panel, and a second press
// folds it away.
TEST_F(VoiceInputEndToEnd, theVoiceButtonOfANarrowWindowOpensTheCompactAudioPanel) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openSection(500));
    const QString panel = QStringLiteral("dictation-compact-audio-panel");
    screenshot(QStringLiteral("voice_input_e2e_compact_closed_500.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("dictation-audio-button")));
    ASSERT_TRUE(waitFor([&] { return state()->audioState->mobileAudioPanelOpen; }));
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* open = item(panel);
        return open && open->isEnabled() && open->height() > 68 &&
               inside(panel, QStringLiteral("voice-record-button"));
    }));
    screenshot(QStringLiteral("voice_input_e2e_compact_500.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("dictation-audio-button")));
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* closed = item(panel);
        return !state()->audioState->mobileAudioPanelOpen && closed && closed->height() == 0;
    }));
}

}  // namespace
}  // namespace corvanta

#include "voice_input_e2e_test.moc"
