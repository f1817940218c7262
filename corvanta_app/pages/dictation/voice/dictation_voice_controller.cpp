/*
 * Turns recorder and recogniser events into changes of the shared dictation state, and opens or
 * closes the voice panels around them. DictationVoiceController handles transcripts, errors,
 * languages, time limits and stopping; DictationVoiceInputPresenter handles the panels and asks
 * the controller to start a recording after a delay. State changes mostly run inside the page's
 * change callback, and the voice UI revision is raised afterwards so that views see the finished
 * state. Event handlers do nothing while the page is inactive.
 */
#include "dictation_voice_controller.h"

#include "dictation_voice_waveform_controller.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/audio/audio_url_candidates.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "services/voice/speech_recognition.h"

#include <QUrl>

namespace corvanta {

DictationVoiceController::DictationVoiceController(Inputs inputs) : m_in(std::move(inputs)) {}

// The callers' lambdas capture locals by reference, so applyPageChange must run the function
// before it returns, not store it for later.
void DictationVoiceController::change(const std::function<void()>& apply) {
    if (m_in.applyPageChange) {
        m_in.applyPageChange(apply);
    } else {
        apply();
    }
}

void DictationVoiceController::notifyUi() {
    m_in.state->audioState->bumpVoiceUiRevision();
}

void DictationVoiceController::applyTranscript(const QString& text) {
    if (!active()) {
        return;
    }
    DictationState& state = *m_in.state;
    const QString normalised = text.trimmed().toLower();
    const bool tokenized =
        state.usesTokenizedInput(m_in.longSentenceEnabled && m_in.longSentenceEnabled());
    // A repeat is dropped only while the answer still shows it. After "Cat", a second "cat" is
    // ignored, but if the learner has since changed the answer to "ca", it is written again.
    // Tokenized input skips this test and is applied each time.
    if (!tokenized && normalised == state.audioState->lastVoiceTranscript &&
        normalised == state.inputState->answerController->text()) {
        return;
    }
    change([&] {
        state.audioState->lastVoiceTranscript = normalised;
        state.inputState->setSharedInputText(normalised);
        if (tokenized && m_in.buildTokenizedShowWords) {
            if (const auto word = state.currentWordData()) {
                state.modeState->setArticleShowWords(m_in.buildTokenizedShowWords(normalised, *word));
            }
        }
        // In list mode the text is also remembered under the active row.
        if (state.modeState->isListMode() && !state.wordList().isEmpty()) {
            state.modeState->listModePlaybackIndex.reset();
            if (m_in.rememberListInput) {
                m_in.rememberListInput(state.inputState->activeListIndex, normalised);
            }
        }
    });
    // Focus and keyboard are released only after the text is in place.
    if (state.inputState->answerFocusNode) {
        state.inputState->answerFocusNode->unfocus();
    }
    if (m_in.dismissKeyboard) {
        m_in.dismissKeyboard();
    }
    notifyUi();
}

void DictationVoiceController::handleRecordingChanged(bool recording) {
    if (!active()) {
        return;
    }
    change([&] {
        m_in.state->audioState->voiceRecording = recording;
        // Forgets the last transcript, so the same word spoken in a new recording is not taken for
        // a repeat.
        if (recording) {
            m_in.state->audioState->lastVoiceTranscript.clear();
        }
    });
    notifyUi();
}

void DictationVoiceController::handleRecognitionChanged(bool recognizing) {
    // An unchanged flag returns early, which saves a page change and a redraw.
    if (!active() || m_in.state->audioState->voiceRecognizing == recognizing) {
        return;
    }
    change([&] { m_in.state->audioState->voiceRecognizing = recognizing; });
    notifyUi();
}

void DictationVoiceController::handleRecordingReady(const QString& recordingUri) {
    // The recording itself is not used here; the event only ends both the recording and the
    // recognising state.
    Q_UNUSED(recordingUri);
    if (!active()) {
        return;
    }
    change([&] {
        m_in.state->audioState->voiceRecording = false;
        m_in.state->audioState->voiceRecognizing = false;
    });
    notifyUi();
}

void DictationVoiceController::handleRecordingError(const QString& message) {
    if (!active()) {
        return;
    }
    // The raw message is sanitized before it becomes part of the text shown to the learner.
    const QString detail = UserFacingErrorMessage::sanitize(message);
    change([&] {
        m_in.state->audioState->voiceRecording = false;
        m_in.state->audioState->voiceRecognizing = false;
    });
    notifyUi();
    if (m_in.showError) {
        m_in.showError(UiI18n::tr(QStringLiteral("common.recording.failed.value"), {detail}));
    }
}

void DictationVoiceController::handleRecognitionError(const std::exception_ptr& error) {
    if (!active()) {
        return;
    }
    // Only the recognising flag is cleared; a recording error clears the recording flag as well.
    change([&] { m_in.state->audioState->voiceRecognizing = false; });
    notifyUi();
    if (m_in.showError) {
        m_in.showError(speechRecognitionErrorMessage(error));
    }
}

void DictationVoiceController::handleReferenceDuration(std::chrono::microseconds duration,
                                                       int revision, const QString& source) {
    // A length measured for an earlier word carries an old revision and is dropped, as is a zero
    // or negative one.
    if (!active() || duration.count() <= 0 ||
        revision != m_in.state->currentWordRevision()) {
        return;
    }
    const auto word = m_in.state->currentWordData();
    // With no current word this stays empty, so a report with a real source does not match and is
    // ignored.
    const QString current = word && m_in.sourceForWord ? m_in.sourceForWord(*word) : QString();
    if (source != current || m_in.state->audioState->referenceAudioDurationUs == duration.count()) {
        return;
    }
    m_in.state->audioState->referenceAudioDurationUs = duration.count();
    notifyUi();
}

void DictationVoiceController::selectRecognitionLanguage(const std::optional<QString>& code) {
    // No code means nothing was picked, and the present language stays.
    if (!code || !active() || *code == m_in.state->audioState->voiceRecognitionLanguage) {
        return;
    }
    change([&] { m_in.state->audioState->voiceRecognitionLanguage = *code; });
    notifyUi();
}

// Lists the sources to try, in candidate order: each trimmed candidate first, then its web
// variants. Duplicates keep their first place, so " a.mp3" and "a.mp3" give one entry.
QStringList DictationVoiceController::audioSourcesFor(const std::optional<WordData>& word) const {
    if (!word || !m_in.candidatesForWord) {
        return {};
    }
    QStringList sources;
    for (const QString& candidate : m_in.candidatesForWord(*word)) {
        const QString source = candidate.trimmed();
        if (source.isEmpty() || sources.contains(source)) {
            continue;
        }
        sources.append(source);
        for (const QUrl& url : audioUrlCandidates(source)) {
            const QString text = url.toString();
            // Only http and https variants are added; a local source stays in the list just as it
            // was given.
            if ((url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
                !sources.contains(text)) {
                sources.append(text);
            }
        }
    }
    return sources;
}

QString DictationVoiceController::referenceSourceFor(const std::optional<WordData>& word) const {
    return word && m_in.sourceForWord ? m_in.sourceForWord(*word) : QString();
}

std::chrono::microseconds DictationVoiceController::recordingTimeLimit() const {
    const auto known = m_in.state->audioState->referenceAudioDurationUs;
    // The limit follows the reference audio: a known length of 2,000,000 µs gives two seconds plus
    // kReferenceSilences. An unset or non-positive length gives the default.
    if (known && *known > 0) {
        return std::chrono::microseconds(*known) + kReferenceSilences;
    }
    return kDefaultRecordingLimit;
}

// Stops recording and recognition, and closes the panels unless they are to be preserved. All
// state is written before the only wait, so callers see the idle state at once and nothing of the
// controller is used after the recorders finish. It runs on an inactive page too, as leaving a
// page needs it.
QCoro::Task<> DictationVoiceController::stopVoice(bool preserveInputPanel) {
    std::optional<QCoro::Task<>> reset;
    if (m_in.resetRecorders) {
        // Errors from the reset are ignored, so a recorder that fails to stop cannot make the
        // navigation fail.
        reset.emplace(ignoringErrors(m_in.resetRecorders()));
    }
    DictationState& state = *m_in.state;
    state.audioState->voiceRecording = false;
    state.audioState->voiceRecognizing = false;
    if (!preserveInputPanel) {
        state.voiceInputActive = false;
        state.audioState->voicePanelOpen = false;
        state.audioState->mobileAudioPanelOpen = false;
        state.audioState->voicePopupOpen = false;
    }
    // Cleared even when the panel is preserved, so the next word can accept the same transcript.
    state.audioState->lastVoiceTranscript.clear();
    notifyUi();
    if (reset) {
        co_await std::move(*reset);
    }
}

void DictationVoiceController::stopForNavigation(bool preserveInputPanel) {
    // Not waited for, but the flags are already cleared when this returns, since a QCoro task runs
    // at once up to its first wait.
    startDetached(stopVoice(preserveInputPanel));
}

QCoro::Task<> DictationVoiceController::stopForNavigationAndWait() {
    return stopForNavigationAndWait(false);
}

QCoro::Task<> DictationVoiceController::stopForNavigationAndWait(bool preserveInputPanel) {
    auto stopped = stopVoice(preserveInputPanel);
    co_await std::move(stopped);
}

void DictationVoiceController::startRecordingAfter(QObject* recorder, int delayMs) {
    // Null or an object of another type gives a null cast, and the call does nothing.
    if (auto* controller = qobject_cast<DictationVoiceWaveformController*>(recorder)) {
        controller->startRecordingAfter(std::chrono::milliseconds(delayMs));
    }
}

void DictationVoiceController::cancelScheduledRecordingStart(QObject* recorder) {
    if (auto* controller = qobject_cast<DictationVoiceWaveformController*>(recorder)) {
        controller->cancelScheduledStart();
    }
}

DictationVoiceInputPresenter::DictationVoiceInputPresenter(Inputs inputs) : m_in(std::move(inputs)) {}

void DictationVoiceInputPresenter::setVoiceInputPanelVisible(bool visible) {
    if (!active()) {
        return;
    }
    DictationAudioState& audio = *m_in.state->audioState;
    // The keyboard is dismissed even if the panel is already open, because it may have come up
    // since.
    if (visible && m_in.dismissKeyboard) {
        m_in.dismissKeyboard();
    }
    if (!visible) {
        audio.voicePopupOpen = false;
    }
    if (audio.voicePanelOpen != visible) {
        // Called without a fallback, unlike in DictationVoiceController, so the presenter needs
        // applyPageChange to be set.
        m_in.applyPageChange([&audio, visible] { audio.voicePanelOpen = visible; });
        audio.bumpVoiceUiRevision();
    }
}

void DictationVoiceInputPresenter::openMobileAudioPanel() {
    if (!active() || m_in.state->modeState->isListMode()) {
        return;
    }
    DictationAudioState& audio = *m_in.state->audioState;
    // Already open: only the voice panel is made visible again, and the reference audio is not
    // refreshed.
    if (audio.mobileAudioPanelOpen) {
        setVoiceInputPanelVisible(true);
        return;
    }
    m_in.applyPageChange([&audio] {
        audio.mobileAudioPanelOpen = true;
        audio.voicePanelOpen = true;
    });
    if (m_in.dismissKeyboard) {
        m_in.dismissKeyboard();
    }
    audio.bumpVoiceUiRevision();
    // Comes after the flag is set: on windows under 600 the reference waveform refuses an unforced
    // load until mobileAudioPanelOpen is true.
    if (m_in.refreshReferenceAudio) {
        m_in.refreshReferenceAudio();
    }
}

void DictationVoiceInputPresenter::openRecordingPanel() {
    if (!active() || m_in.state->modeState->isListMode()) {
        return;
    }
    const double width = m_in.pageWidth ? m_in.pageWidth() : 1280;
    if (opensCompactRecordingPanel(width, m_in.studyPanelShown && m_in.studyPanelShown(),
                                   m_in.studyPanelWidth ? m_in.studyPanelWidth() : 0)) {
        openMobileAudioPanel();
    } else {
        setVoiceInputPanelVisible(true);
        // setVoiceInputPanelVisible() does not refresh the reference audio, while
        // openMobileAudioPanel() does so itself.
        if (m_in.refreshReferenceAudio) {
            m_in.refreshReferenceAudio();
        }
    }
    scheduleRecording();
}

void DictationVoiceInputPresenter::scheduleRecording() {
    if (m_in.voice && m_in.recorder) {
        // The recorder is asked for now, not when the delay ends, so the panel's change has to
        // come first.
        m_in.voice->startRecordingAfter(m_in.recorder(), kRecordingStartDelayMs);
    }
}

void DictationVoiceInputPresenter::reset(QObject* recorder) {
    if (auto* controller = qobject_cast<DictationVoiceWaveformController*>(recorder)) {
        startDetached(controller->stopAndReset());
    }
}

void DictationVoiceInputPresenter::toggleVoiceInputPanel() {
    if (!active() || m_in.state->modeState->isListMode()) {
        return;
    }
    DictationAudioState& audio = *m_in.state->audioState;
    // voicePanelOpen alone decides the direction, and both flags then take the same value, so a
    // state where they differed is brought back in line.
    const bool open = !audio.voicePanelOpen;
    if (open && m_in.dismissKeyboard) {
        m_in.dismissKeyboard();
    }
    m_in.applyPageChange([&audio, open] {
        audio.mobileAudioPanelOpen = open;
        audio.voicePanelOpen = open;
    });
    audio.bumpVoiceUiRevision();
    if (open) {
        if (m_in.refreshReferenceAudio) {
            m_in.refreshReferenceAudio();
        }
        scheduleRecording();
    } else if (m_in.recorder) {
        // Closing also resets the recorder, so no recording goes on behind a closed panel.
        reset(m_in.recorder());
    }
}

void DictationVoiceInputPresenter::closeVoiceInputPanelForKeyboard() {
    if (!active()) {
        return;
    }
    DictationAudioState& audio = *m_in.state->audioState;
    // Returns when nothing is open or running, so a keyboard that appears during plain typing
    // causes no page change.
    if (!audio.voicePanelOpen && !audio.mobileAudioPanelOpen && !audio.voicePopupOpen &&
        !audio.voiceRecording && !audio.voiceRecognizing) {
        return;
    }
    m_in.applyPageChange([&audio] {
        audio.voicePanelOpen = false;
        audio.mobileAudioPanelOpen = false;
        audio.voicePopupOpen = false;
        audio.voiceRecording = false;
        audio.voiceRecognizing = false;
    });
    // The panel and the popup have separate recorders, and either may be the one running, so both
    // are reset.
    for (const auto& recorder : {m_in.recorder, m_in.popupRecorder}) {
        if (recorder) {
            reset(recorder());
        }
    }
    audio.bumpVoiceUiRevision();
}

bool opensCompactRecordingPanel(double pageWidth, bool studyPanelShown, double studyPanelWidth) {
    // Compact below 600, or when the study panel leaves under 500 for the page: 1000 wide with a
    // 520 panel leaves 480 and is compact, while a 500 panel leaves exactly 500 and is not.
    return pageWidth < 600 || (studyPanelShown && pageWidth - studyPanelWidth < 500);
}

}  // namespace corvanta
