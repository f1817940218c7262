/*
 * Checks how spoken text and recorder events change the state of the dictation page, without a
 * microphone or a real page. The controller tests pass transcripts, flags and errors in and read
 * the shared DictationState, while callbacks note what the page was asked to do. The presenter
 * tests reuse that setup and add two waveform controllers on one fake clock, so opening and
 * closing panels can be checked together with the recordings they schedule or cancel. A last test
 * covers the widths at which recording moves to the compact panel.
 */
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/voice/dictation_voice_controller.h"
#include "pages/dictation/voice/dictation_voice_waveform_controller.h"
#include "services/utils/app_exception.h"
#include "services/voice/speech_recognition.h"
#include "l10n/uii18n.h"

#include "fake_timers.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using namespace std::chrono_literals;

class VoiceControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        WordData word;
        word.word = QStringLiteral("apple");
        // Two entries give list mode a second row to select; they can be the same word because the
        // row number tells them apart.
        state.setWordList({word, word});
        DictationVoiceController::Inputs in;
        in.state = &state;
        // Reads the flag at each call, so a test can close the page halfway by setting active to
        // false.
        in.isActive = [this] { return active; };
        // Runs the change at once and counts it, which lets a test tell a change that was skipped
        // from one that had no visible effect.
        in.applyPageChange = [this](std::function<void()> change) {
            change();
            ++pageChanges;
        };
        in.longSentenceEnabled = [] { return true; };
        in.rememberListInput = [this](int row, const QString& text) {
            remembered << QStringLiteral("%1:%2").arg(row).arg(text);
        };
        in.buildTokenizedShowWords = [this](const QString& text, const WordData& word) {
            tokenized << text + QLatin1Char('/') + word.word;
            return QList<Json>{Json{{"text", text.toStdString()}}};
        };
        in.dismissKeyboard = [this] { ++keyboardDismissals; };
        in.showError = [this](const QString& message) { shown << message; };
        controller = std::make_unique<DictationVoiceController>(std::move(in));
        // The answer field starts with the focus, so that losing it can be observed.
        state.inputState->answerFocusNode->requestFocus();
    }

    QString answer() const { return state.inputState->answerController->text(); }

    DictationState state;
    bool active = true;
    int pageChanges = 0;
    int keyboardDismissals = 0;
    QStringList remembered;
    QStringList tokenized;
    QStringList shown;
    // Declared after the state it points to, so it is destroyed first and never holds a dead
    // pointer.
    std::unique_ptr<DictationVoiceController> controller;
};

TEST_F(VoiceControllerTest, focusModeTakesTheTrimmedLowerCasedTextAndDropsTheKeyboard) {
    const int revision = state.audioState->voiceUiRevision();
    controller->applyTranscript(QStringLiteral("  Hello, World 2  "));
    EXPECT_EQ(answer(), QStringLiteral("hello, world 2"));
    EXPECT_EQ(state.audioState->lastVoiceTranscript, QStringLiteral("hello, world 2"));
    EXPECT_FALSE(state.inputState->answerFocusNode->hasFocus());
    EXPECT_EQ(keyboardDismissals, 1);
    // Only growth is required; how many steps one transcript takes is left open.
    EXPECT_GT(state.audioState->voiceUiRevision(), revision);
    EXPECT_TRUE(remembered.isEmpty());
    EXPECT_TRUE(tokenized.isEmpty());
    // The same text again changes nothing.
    controller->applyTranscript(QStringLiteral("HELLO, WORLD 2"));
    // The comparison is made on the normalised text, so a difference in case alone causes no
    // second page change.
    EXPECT_EQ(pageChanges, 1);
    // A closed page takes nothing.
    active = false;
    controller->applyTranscript(QStringLiteral("other"));
    EXPECT_EQ(answer(), QStringLiteral("hello, world 2"));
}

TEST_F(VoiceControllerTest, listModeStoresTheTextAsTheActiveRowsTypedAnswer) {
    state.modeState->activeMode = QStringLiteral("list");
    state.modeState->listModePlaybackIndex = 1;
    // The transcript goes to this row, not to the first one: " Apple " is remembered as "1:apple",
    // and the row marked for playback is cleared along the way.
    state.inputState->activeListIndex = 1;
    controller->applyTranscript(QStringLiteral(" Apple "));
    EXPECT_EQ(remembered, QStringList{"1:apple"});
    EXPECT_FALSE(state.modeState->listModePlaybackIndex);
    EXPECT_EQ(answer(), QStringLiteral("apple"));
}

TEST_F(VoiceControllerTest, aTokenizedAnswerGetsItsShowWordsRebuiltEvenForTheSameText) {
    state.modeState->isArticle = true;
    controller->applyTranscript(QStringLiteral("An Apple"));
    // Equal to the first transcript once lower-cased. A plain answer would stop here, but a
    // tokenized one must rebuild its show words.
    controller->applyTranscript(QStringLiteral("an apple"));
    EXPECT_EQ(tokenized, (QStringList{"an apple/apple", "an apple/apple"}));
    // The rebuilt words replace the old ones; appending would leave two entries after two
    // transcripts.
    ASSERT_EQ(state.modeState->articleShowWords.size(), 1);
    EXPECT_EQ(state.modeState->articleShowWords.first()["text"], "an apple");
}

TEST_F(VoiceControllerTest, flagsFollowRecordingAndRecognitionAndErrorsAreShown) {
    controller->handleRecordingChanged(true);
    controller->handleRecognitionChanged(true);
    EXPECT_TRUE(state.audioState->voiceRecording);
    EXPECT_TRUE(state.audioState->voiceRecognizing);
    // The code "no-speech" is turned into a translated message for the user, and the recognition
    // flag is cleared so that the page does not go on waiting.
    controller->handleRecognitionError(
        std::make_exception_ptr(AppException(QStringLiteral("no-speech"))));
    EXPECT_FALSE(state.audioState->voiceRecognizing);
    EXPECT_EQ(shown, QStringList{UiI18n::tr(QStringLiteral("common.browser.voice.noRecording"))});
    controller->handleRecordingError(QStringLiteral("mic gone"));
    EXPECT_FALSE(state.audioState->voiceRecording);
    // A recording error is free text, so it is placed inside the translated message as its value.
    EXPECT_EQ(shown.last(),
              UiI18n::tr(QStringLiteral("common.recording.failed.value"), {QStringLiteral("mic gone")}));
}

TEST_F(VoiceControllerTest, theTimeLimitFollowsTheReferenceAudio) {
    EXPECT_EQ(controller->recordingTimeLimit(), 11500ms);
    // The duration is in microseconds, so this is a reference of 2 s. It shortens the limit from
    // 11.5 s, which applies while no duration is known, to 5.5 s.
    state.audioState->referenceAudioDurationUs = 2'000'000;
    EXPECT_EQ(controller->recordingTimeLimit(), 5500ms);
}

TEST_F(VoiceControllerTest, stoppingForAMoveBetweenWordsKeepsThePanels) {
    state.voiceInputActive = true;
    state.audioState->voicePanelOpen = true;
    state.audioState->mobileAudioPanelOpen = true;
    state.audioState->voiceRecording = true;
    state.audioState->lastVoiceTranscript = QStringLiteral("x");
    // True keeps the panels and voice input for the next word, but the running recording and the
    // last transcript still go, as they belong to the word being left.
    controller->stopForNavigation(true);
    EXPECT_TRUE(state.voiceInputActive);
    EXPECT_FALSE(state.audioState->voiceRecording);
    EXPECT_TRUE(state.audioState->lastVoiceTranscript.isEmpty());
    EXPECT_TRUE(state.audioState->voicePanelOpen);
    EXPECT_TRUE(state.audioState->mobileAudioPanelOpen);
    ASSERT_FALSE(test::awaitOutcome(controller->stopForNavigationAndWait(false)).error);
    // Voice input is off afterwards, whichever of the two flags had it on.
    EXPECT_FALSE(state.voiceInputActive);
    EXPECT_FALSE(state.audioState->voicePanelOpen);
    EXPECT_FALSE(state.audioState->mobileAudioPanelOpen);
}

// The presenter over the two recording controllers on fake timers.
class VoicePresenterTest : public VoiceControllerTest {
protected:
    void SetUp() override {
        // The base setup has to run first, because the presenter is given the controller that it
        // creates.
        VoiceControllerTest::SetUp();
        DictationVoiceInputPresenter::Inputs in;
        in.state = &state;
        in.isActive = [this] { return active; };
        in.applyPageChange = [this](std::function<void()> change) {
            change();
            ++pageChanges;
        };
        in.dismissKeyboard = [this] { ++keyboardDismissals; };
        in.refreshReferenceAudio = [this] { ++referenceRefreshes; };
        in.recorder = [this] { return &docked; };
        in.popupRecorder = [this] { return &popup; };
        in.voice = controller.get();
        presenter = std::make_unique<DictationVoiceInputPresenter>(std::move(in));
    }

    DictationAudioState& audio() { return *state.audioState; }

    testing::FakeTimers timers;
    // Both recorders share one fake clock, so an active count of zero proves that neither has a
    // recording pending.
    DictationVoiceWaveformController docked{timers.timers()};
    DictationVoiceWaveformController popup{timers.timers()};
    int referenceRefreshes = 0;
    // The presenter borrows the two recorders, the state and the controller, so it is declared
    // last and destroyed before them.
    std::unique_ptr<DictationVoiceInputPresenter> presenter;
};

TEST_F(VoicePresenterTest, theVoiceButtonOpensBothPanelsAndSchedulesARecordingThenClosesThem) {
    presenter->toggleVoiceInputPanel();
    EXPECT_TRUE(audio().voicePanelOpen);
    EXPECT_TRUE(audio().mobileAudioPanelOpen);
    EXPECT_EQ(keyboardDismissals, 1);
    EXPECT_EQ(referenceRefreshes, 1);
    // The button only schedules the recording; a single timer with the start delay is pending at
    // this point.
    EXPECT_EQ(timers.activeTimers(DictationVoiceInputPresenter::kRecordingStartDelayMs), 1);

    presenter->toggleVoiceInputPanel();
    EXPECT_FALSE(audio().voicePanelOpen);
    EXPECT_FALSE(audio().mobileAudioPanelOpen);
    // Closing the panels before the delay has run out must cancel the start, or recording would
    // begin with no panel open.
    EXPECT_EQ(timers.activeCount(), 0);

    // List mode has no inline panel.
    state.modeState->activeMode = QStringLiteral("list");
    presenter->toggleVoiceInputPanel();
    EXPECT_FALSE(audio().voicePanelOpen);
}

TEST_F(VoicePresenterTest, takingTheKeyboardClosesEveryPanelAndCancelsBothRecordings) {
    // Nothing open: nothing changes.
    presenter->closeVoiceInputPanelForKeyboard();
    // The early return matters: taking the keyboard with nothing open must not cause a needless
    // page change.
    EXPECT_EQ(pageChanges, 0);

    audio().voicePopupOpen = true;
    audio().voiceRecognizing = true;
    // Both recorders get a pending start although only the popup is open, to show that closing
    // cancels the two of them.
    docked.startRecordingAfter(2s);
    popup.startRecordingAfter(2s);
    const int revision = audio().voiceUiRevision();
    presenter->closeVoiceInputPanelForKeyboard();
    EXPECT_FALSE(audio().voicePopupOpen);
    EXPECT_FALSE(audio().voiceRecognizing);
    EXPECT_FALSE(audio().voicePanelOpen);
    EXPECT_EQ(timers.activeCount(), 0);
    EXPECT_GT(audio().voiceUiRevision(), revision);
}

TEST(RecordingPanelTest, aWideStudyPanelSendsTheRecordingToTheCompactPanel) {
    struct Case {
        double width;
        bool studyShown;
        double studyWidth;
        bool compact;
    };
    // With the study panel shown, 900 - 460 leaves 440 and is compact, while 960 - 460 leaves 500
    // and is not. Without it the change lies between 599 and 600, and a hidden panel's width of
    // 460 does not count.
    for (const Case c : {Case{900, true, 460, true}, Case{900, false, 460, false},
                         Case{960, true, 460, false}, Case{599, false, 0, true},
                         Case{600, false, 0, false}}) {
        EXPECT_EQ(opensCompactRecordingPanel(c.width, c.studyShown, c.studyWidth), c.compact)
            << c.width << " " << c.studyShown;
    }
}

}  // namespace
}  // namespace corvanta
