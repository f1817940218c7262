/*
 * Drives the voice panel through its QML module and its C++ model, with a scripted capture source
 * where a microphone would be. The fixture installs that source before a test hosts a panel; the
 * tests then click items found by object name or call the model, and wait with a timeout because
 * recording and QML updates arrive through the event loop. The session's audio state holds two
 * recorders, docked and popup, and several tests check which panel's logic each of them holds.
 * Delayed starts run on the session's fake clock, which the tests advance by hand.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "audio_bytes.h"
#include "audio_recorder.h"
#include "fake_capture_source.h"
#include "pages/dictation/voice/view/dictation_voice_panel_model.h"
#include "pages/dictation/voice/view/waveform_track.h"
#include "pages/dictation/voice/dictation_voice_waveform_controller.h"
#include "pages/dictation/voice/voice_waveform_state_logic.h"
#include "qml_module_import.h"
#include "services/audio/voice_file_folder.h"
#include "../surface_views/surface_session_fixture.h"
#include "l10n/uii18n.h"
#include "models/translation_language_codes.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/voice/view/dictation_voice_input_host.h"
#include "task_outcome.h"
#include "widgets/app_info_message.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationVoice)

namespace corvanta {
namespace {

// The voice panel over a session, with a fake microphone (or none) for the process.
class VoicePanelTest : public testing::SurfaceSession {
protected:
    // The base session is set up first because state() works on it. The capture factory must be in
    // place before a test hosts a panel, and one word at index 0 gives the panel a current word to
    // record for.
    void SetUp() override {
        testing::SurfaceSession::SetUp();
        // Loading is awaited so that later tr() calls give English text; the tests compare labels
        // and messages with those translations.
        ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}}))
                         .error);
        ASSERT_TRUE(m_root.isValid());
        // Voice files go below a temporary directory, which QTemporaryDir removes when the fixture
        // is destroyed.
        setVoiceFileFolderOverride(m_root.filePath(QStringLiteral("voice")));
        m_script->pcm = FakeAudioCaptureSource::pcmOfWav(testing::sineWav(600, 44100));
        // The lambda holds its own shared pointer to the script, so a source made later reads the
        // same object that the test changes through m_script, for example hasDevice.
        installAudioCaptureSourceFactory([script = m_script] {
            return std::make_unique<FakeAudioCaptureSource>(script);
        });
        state().setWordList({testing::surfaceWord(QStringLiteral("hello"))});
        state().currentIndex = 0;
    }
    // The session goes down while the fake source and the voice folder are still in place. Both
    // overrides are then taken back, as they are set for the process and not for one test.
    void TearDown() override {
        testing::SurfaceSession::TearDown();
        installAudioCaptureSourceFactory({});
        setVoiceFileFolderOverride(std::nullopt);
    }

    QQuickItem* panel(bool inputControls, int width = 640) {
        QQuickItem* module = host("DictationVoiceInputModule", width, 220, "Corvanta.DictationVoice");
        if (module) {
            // The property is set after hosting, so a frame is awaited before the caller asks
            // shown() about sizes and visibility that the change affects.
            module->setProperty("showInputControls", inputControls);
            testing::waitForFrame(*window);
        }
        return module;
    }
    // Needs a non-null module. The model travels as a plain QObject in the QML property "panel",
    // and the result is null when that object has another type, so callers assert it.
    DictationVoicePanelModel* model(QQuickItem* module) {
        return qobject_cast<DictationVoicePanelModel*>(module->property("panel").value<QObject*>());
    }
    // An item counts as shown only when it exists, is visible and has an area. One squeezed to a
    // height of 0 by its layout is therefore not shown, though isVisible() is still true for it.
    bool shown(const QString& name) {
        QQuickItem* item = find(name);
        return item && item->isVisible() && item->width() > 0 && item->height() > 0;
    }

    QTemporaryDir m_root;
    std::shared_ptr<FakeAudioCaptureSource::Script> m_script =
        std::make_shared<FakeAudioCaptureSource::Script>();
};

TEST_F(VoicePanelTest, withoutInputControlsOnlyTheReferenceStripShows) {
    ASSERT_TRUE(panel(false));
    EXPECT_TRUE(shown(QStringLiteral("voice-original-waveform")));
    // A control passes here whether it is hidden, has no size or was not created at all, since
    // shown() is false for a missing item too.
    for (const char* name : {"voice-record-button", "voice-pause-button", "voice-next-word-button",
                             "voice-recognition-language-button", "voice-recording-waveform"}) {
        EXPECT_FALSE(shown(QString::fromLatin1(name))) << name;
    }
    testing::saveScreenshot(*window, QStringLiteral("voice_panel_reference_only.png"), 50);
}

TEST_F(VoicePanelTest, recordingShowsPauseAndStopAndTheStripTakesNoGestures) {
    QQuickItem* module = panel(true);
    ASSERT_TRUE(module);
    DictationVoicePanelModel* state = model(module);
    ASSERT_TRUE(state);
    EXPECT_TRUE(shown(QStringLiteral("voice-record-button")));
    EXPECT_FALSE(shown(QStringLiteral("voice-pause-button")));
    EXPECT_FALSE(shown(QStringLiteral("voice-next-word-button")));
    // The same button starts and stops; only its label key changes, from this one to "common.stop"
    // once recording runs.
    EXPECT_EQ(state->recordLabelKey(), QStringLiteral("voice.recording.button.label"));

    testing::clickCentre(window.get(), find(QStringLiteral("voice-record-button")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->waveState() == QStringLiteral("recording"); }, 5000));
    // The state can turn to recording before the first audio has been measured, so the levels get
    // a wait of their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->recordingLevels().isEmpty(); }, 5000));
    EXPECT_EQ(state->recordLabelKey(), QStringLiteral("common.stop"));
    EXPECT_TRUE(shown(QStringLiteral("voice-pause-button")));
    // The cast makes the phase and the gesture flag readable from C++; it also fails the test if
    // the named item is not a WaveformTrack.
    auto* strip = qobject_cast<WaveformTrack*>(find(QStringLiteral("voice-recording-waveform")));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->phaseName(), QStringLiteral("recording"));
    EXPECT_FALSE(strip->acceptsGestures());
    testing::saveScreenshot(*window, QStringLiteral("voice_panel_recording.png"), 50);

    testing::clickCentre(window.get(), find(QStringLiteral("voice-pause-button")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->paused(); }, 5000));
    // While paused, the pause button stays and offers to resume, so its label is compared with the
    // translated resume text.
    EXPECT_EQ(find(QStringLiteral("voice-pause-button"))->property("label").toString(),
              UiI18n::tr(QStringLiteral("common.resume.practice.timer")));
}

TEST_F(VoicePanelTest, withoutAMicrophoneThePressSaysSo) {
    // Set before the panel is hosted, so the missing device is already in the script when the
    // record button is clicked.
    m_script->hasDevice = false;
    QQuickItem* module = panel(true);
    ASSERT_TRUE(module);
    // The message controller is reached statically and may hold earlier messages, so the wait
    // below is for growth past this count and not for a non-empty list.
    const qsizetype before = AppInfoMessage::controller()->messages().size();
    testing::clickCentre(window.get(), find(QStringLiteral("voice-record-button")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return AppInfoMessage::controller()->messages().size() > before; }, 5000));
    const tessera::PToastItem toast = AppInfoMessage::controller()->messages().last();
    const QString microphone = UiI18n::tr(QStringLiteral("common.permission.microphone"));
    // If the lookup gave back the key itself, the check below would search the message for a key
    // and not for a word the learner can read.
    ASSERT_NE(microphone, QStringLiteral("common.permission.microphone"));
    // The detail is optional; without one, the summary has to name the microphone.
    EXPECT_TRUE(toast.detail().value_or(toast.summary()).contains(microphone))
        << toast.detail().value_or(QString()).toStdString();
    EXPECT_NE(model(module)->waveState(), QStringLiteral("recording"));
}

TEST_F(VoicePanelTest, theNextWordButtonCancelsTheScheduledStartBeforeMovingOn) {
    QQuickItem* module = panel(true);
    ASSERT_TRUE(module);
    module->setProperty("showNextWordButton", true);
    // The button appears only after the property change has reached the layout, and a click needs
    // its final position.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("voice-next-word-button")); }, 5000));
    auto* recorder = qobject_cast<DictationVoiceWaveformController*>(
        state().audioState->dockedRecorder.get());
    ASSERT_TRUE(recorder);
    // The 2-second wait before an automatic start, on the session's fake clock.
    recorder->startRecordingAfter(std::chrono::milliseconds(2000));
    // 1000 of the 2000 ms have passed, so the automatic start is still pending when the button is
    // clicked.
    timers.advance(1000);
    testing::clickCentre(window.get(), find(QStringLiteral("voice-next-word-button")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls->contains(QStringLiteral("nextWord")); }, 5000));
    // The clock now stands at 4000 ms, well past the 2000 ms mark. A start that was still
    // scheduled would fire here, and the events are then processed so that its effect would show
    // in the state.
    timers.advance(3000);
    QCoreApplication::processEvents();
    EXPECT_EQ(model(module)->waveState(), QStringLiteral("idle"));
}

// The picker toggles a working selection that only "confirm" reports; the last chosen language
// stays, and closing the menu any other way reports nothing.
TEST_F(VoicePanelTest, theTranslationPickerReportsItsWorkingSelectionOnlyOnConfirm) {
    QQuickItem* button =
        host("DictationTranslationLanguageButton", 520, 760, "Corvanta.DictationVoice");
    ASSERT_TRUE(button);
    button->setProperty("selectedLanguages", QStringList{QStringLiteral("zh_cn")});
    // The signal is declared in QML and has no C++ member to point to, hence the string form with
    // a QVariant argument.
    QSignalSpy selected(button, SIGNAL(selected(QVariant)));
    auto working = [button] { return button->property("working").toStringList(); };
    // Options are named by recognition code, while the selection holds translation language codes,
    // so the expected values go through the same conversion.
    const QString chinese = recognitionCodeToTranslationLanguage(QStringLiteral("cmn-CN"));
    const QString english = recognitionCodeToTranslationLanguage(QStringLiteral("en-US"));
    // An ASSERT inside a lambda leaves only the lambda. The calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE so that a missing option also ends the test.
    auto tap = [this](const char* code) {
        QQuickItem* option = find(QStringLiteral("translation-language-") + QLatin1String(code));
        ASSERT_TRUE(option) << code;
        testing::clickCentre(window.get(), option);
        QCoreApplication::processEvents();
    };

    testing::clickCentre(window.get(), find(QStringLiteral("translation-language-button")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("translation-language-grid")); }, 5000));
    // Starting from Chinese alone, tapping Chinese changes nothing because it is the last one.
    // Tapping English gives both, and tapping Chinese again then leaves English.
    ASSERT_NO_FATAL_FAILURE(tap("cmn-CN"));
    EXPECT_EQ(working(), QStringList{chinese});
    ASSERT_NO_FATAL_FAILURE(tap("en-US"));
    EXPECT_TRUE(working().contains(english));
    EXPECT_TRUE(working().contains(chinese));
    ASSERT_NO_FATAL_FAILURE(tap("cmn-CN"));
    EXPECT_EQ(working(), QStringList{english});
    testing::saveScreenshot(*window, QStringLiteral("voice_translation_picker.png"), 50);
    QObject* menu = button->findChild<QObject*>(QStringLiteral("translation-language-menu"));
    ASSERT_TRUE(menu);
    // Closing from code stands for a way out other than confirm, so the spy must still count 0
    // afterwards.
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("translation-language-grid")); }, 5000));
    EXPECT_EQ(selected.count(), 0);

    // Reopened, the picker starts again from what it was given.
    testing::clickCentre(window.get(), find(QStringLiteral("translation-language-button")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("translation-language-confirm")); }, 5000));
    // The abandoned selection was English alone; Chinese is back because selectedLanguages was not
    // changed by the unconfirmed visit.
    EXPECT_EQ(working(), QStringList{chinese});
    ASSERT_NO_FATAL_FAILURE(tap("ja-JP"));
    testing::clickCentre(window.get(), find(QStringLiteral("translation-language-confirm")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected.count() == 1; }, 5000));
    const QStringList reported = selected.first().first().toStringList();
    // Given Chinese plus the tapped Japanese makes two. Their order is left open, so membership is
    // checked for each.
    EXPECT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported.contains(chinese));
    EXPECT_TRUE(reported.contains(recognitionCodeToTranslationLanguage(QStringLiteral("ja-JP"))));
}

// The popup's open and close reports show the panel and schedule or discard the popup's
// recording.
TEST_F(VoicePanelTest, thePopupsReportsDriveThePanelFlagsAndItsRecorder) {
    // The host is used directly, without QML, so popupChanged() stands in for the popup's own
    // reports.
    DictationVoiceInputHost voiceHost;
    voiceHost.setSession(session.get());
    auto* popup = qobject_cast<DictationVoiceWaveformController*>(
        state().audioState->popupRecorder.get());
    ASSERT_TRUE(popup);
    EXPECT_FALSE(voiceHost.voiceInputOn());
    voiceHost.popupChanged(true);
    EXPECT_TRUE(state().audioState->voicePanelOpen);
    EXPECT_TRUE(state().audioState->voicePopupOpen);
    EXPECT_TRUE(voiceHost.voiceInputOn());
    // One pending 2000 ms timer on the fake clock is the scheduled start. The clock is not
    // advanced, so no recording begins, and closing must leave no such timer.
    EXPECT_EQ(timers.activeTimers(2000), 1);
    voiceHost.popupChanged(false);
    EXPECT_FALSE(state().audioState->voicePanelOpen);
    EXPECT_FALSE(state().audioState->voicePopupOpen);
    EXPECT_EQ(timers.activeTimers(2000), 0);

}

// GIVEN the desktop voice popup WHEN it opens THEN its panel holds the popup's recorder, and
// once it closes no panel does.
TEST_F(VoicePanelTest, theOpenPopupsPanelHoldsThePopupRecorderAndAClosedOneNothing) {
    // The popup sits in a small item near the bottom edge of the page and takes its session from
    // two levels up: its parent is that item, whose parent is the page root.
    QQuickItem* page = hostSource(
        "import QtQuick\nimport Corvanta.DictationVoice\n"
        "Item { property var session: null; width: 640; height: 480\n"
        "  Item { y: 460; width: 40; height: 20\n"
        "    DictationVoiceInputPopup { objectName: \"voice-popup\"; session: parent.parent.session }"
        "  } }",
        640, 480);
    ASSERT_TRUE(page);
    QObject* popup = page->findChild<QObject*>(QStringLiteral("voice-popup"));
    ASSERT_TRUE(popup);
    auto* recorder = qobject_cast<DictationVoiceWaveformController*>(
        state().audioState->popupRecorder.get());
    auto* docked = qobject_cast<DictationVoiceWaveformController*>(
        state().audioState->dockedRecorder.get());
    ASSERT_TRUE(recorder && docked);
    // Before the popup opens there is no panel for its recorder to hold.
    EXPECT_EQ(recorder->logic(), nullptr);

    QMetaObject::invokeMethod(popup, "open");
    const QString module = QStringLiteral("dictation-focus-voice-input-module");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(module); }, 5000));
    DictationVoicePanelModel* panelModel = model(find(module));
    ASSERT_TRUE(panelModel && panelModel->logic());
    EXPECT_EQ(recorder->logic(), panelModel->logic());
    // The popup's panel claims only the popup recorder; the docked one is not handed to it.
    EXPECT_EQ(docked->logic(), nullptr);
    testing::saveScreenshot(*window, QStringLiteral("voice_panel_popup_open.png"), 50);

    QMetaObject::invokeMethod(popup, "close");
    // Waits until the module item is gone and not merely hidden, as find() has to return null. The
    // recorder must have let go of the logic by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find(module); }, 5000));
    EXPECT_EQ(recorder->logic(), nullptr);
}

// GIVEN a running recording WHEN the same word's data is refreshed (its audio resolved, its
// pictures indexed) THEN the recording goes on and is saved; moving to another word ends it.
TEST_F(VoicePanelTest, aRefreshOfTheSameWordKeepsTheRecordingAndAnotherWordResetsIt) {
    QQuickItem* module = panel(true);
    ASSERT_TRUE(module);
    DictationVoicePanelModel* panelModel = model(module);
    ASSERT_TRUE(panelModel && panelModel->logic());
    VoiceWaveformStateLogic& logic = *panelModel->logic();
    panelModel->toggleRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic.waveState() == VoiceWaveState::recording; }, 5000));
    // Remembered so that a recording stopped and started again by the refresh would show up as a
    // higher count, even if the state read "recording" at both ends.
    const int starts = m_script->starts;

    // Announces a change although the list and the index are the same, which is what a data
    // refresh of the current word looks like to the panel.
    state().notifyCurrentWordChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(logic.waveState(), VoiceWaveState::recording);
    EXPECT_TRUE(logic.isCapturing());
    // The whole scripted audio is delivered before the stop, so the saved recording covers audio
    // from after the refresh too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_script->deliveredBytes >= m_script->pcm.size(); },
                                10000));
    panelModel->toggleRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic.waveState() == VoiceWaveState::recorded; }, 10000));
    EXPECT_TRUE(logic.recordingAsset());
    EXPECT_EQ(m_script->starts, starts);

    state().setWordList(
        {testing::surfaceWord(QStringLiteral("hello")), testing::surfaceWord(QStringLiteral("world"))});
    // Index 1 is "world", a different word from the recorded "hello", so this notification must
    // drop the recording and its asset.
    state().currentIndex = 1;
    state().notifyCurrentWordChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic.waveState() == VoiceWaveState::idle; }, 5000));
    EXPECT_FALSE(logic.recordingAsset());
}

TEST_F(VoicePanelTest, theDockedRecorderFollowsTheShownPanelAndFallsBackWhenOneCloses) {
    auto* docked = qobject_cast<DictationVoiceWaveformController*>(
        state().audioState->dockedRecorder.get());
    ASSERT_TRUE(docked);
    // The focus view's strip, then the compact panel over it.
    DictationVoicePanelModel strip;
    strip.setSession(session.get());
    auto compact = std::make_unique<DictationVoicePanelModel>();
    compact->setSession(session.get());
    ASSERT_TRUE(strip.logic() && compact->logic());
    // Both panels are shown, and the one that came last holds the recorder.
    EXPECT_EQ(docked->logic(), compact->logic());

    compact->setShown(false);
    EXPECT_EQ(docked->logic(), strip.logic());
    compact->setShown(true);
    EXPECT_EQ(docked->logic(), compact->logic());
    // Hiding and showing moves the strip to the front: it now wins over the compact panel, which
    // stayed shown throughout.
    strip.setShown(false);
    strip.setShown(true);
    EXPECT_EQ(docked->logic(), strip.logic());

    // A hidden strip holds nothing; shown, it gets the recorder back when the compact panel
    // closes, and a start asked then reaches it.
    strip.setShown(false);
    compact.reset();
    EXPECT_EQ(docked->logic(), nullptr);
    strip.setShown(true);
    // The new compact panel takes the recorder from the strip on setSession(), and its
    // destruction, without a setShown(false), has to give it back.
    compact = std::make_unique<DictationVoicePanelModel>();
    compact->setSession(session.get());
    compact.reset();
    EXPECT_EQ(docked->logic(), strip.logic());
    docked->startRecordingWhenReady();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return strip.logic()->waveState() == VoiceWaveState::recording; }, 5000));
    // The stop is awaited while the strip, whose logic is recording, still exists.
    ASSERT_FALSE(test::awaitOutcome(docked->stopAndReset()).error);
}

}  // namespace
}  // namespace corvanta
