/*
 * Binds one voice panel in QML to a dictation session: it builds the panel's waveform logic,
 * attaches it to the docked or popup recorder while the panel is shown, and turns the logic's
 * state into plain values. A new session or popup role disposes of the logic and builds another.
 * Changes of the logic and of the session's voice revision end in changed(), on which QML reads
 * the getters again; actions travel the other way, into the logic or the session's controllers.
 * Without a logic or a live session, getters return neutral values and actions do nothing.
 */
#include "pages/dictation/voice/view/dictation_voice_panel_model.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/voice/dictation_voice_controller.h"
#include "pages/dictation/voice/dictation_voice_waveform_controller.h"
#include "pages/dictation/voice/voice_panel_logic.h"
#include "services/utils/detached_task.h"
#include "services/voice/speech_recognition.h"
#include "services/voice/waveform_levels.h"

#include <cmath>

namespace corvanta {

namespace {

// Microseconds become fractional milliseconds, so 1500 gives 1.5. QML receives -1 for an absent
// time, which keeps it distinct from a position of 0.
double msOf(const std::optional<std::chrono::microseconds>& time) {
    return time ? double(time->count()) / 1000.0 : -1.0;
}

}  // namespace

DictationVoicePanelModel::DictationVoicePanelModel(QObject* parent) : QObject(parent) {}

DictationVoicePanelModel::~DictationVoicePanelModel() {
    release();
}

QObject* DictationVoicePanelModel::session() const {
    return m_session.data();
}

void DictationVoicePanelModel::setSession(QObject* session) {
    auto* next = qobject_cast<DictationSessionController*>(session);
    // Setting the same session again must not reach release(), which would delete the panel's
    // recording.
    if (next == m_session) {
        return;
    }
    // Has to run before m_session changes, because release() finds the recorder to detach from
    // through the old session.
    release();
    m_session = next;
    rebuild();
    Q_EMIT sessionChanged();
    Q_EMIT changed();
}

void DictationVoicePanelModel::setPopup(bool popup) {
    if (m_popup == popup) {
        return;
    }
    // Comes before m_popup changes, since recorder() chooses by that flag and the logic must leave
    // the recorder it was attached to.
    release();
    m_popup = popup;
    rebuild();
    Q_EMIT sessionChanged();
    Q_EMIT changed();
}

void DictationVoicePanelModel::setShown(bool shown) {
    if (m_shown == shown) {
        return;
    }
    m_shown = shown;
    followShown();
    Q_EMIT shownChanged();
}

// A hidden panel hands the recorder back to the one shown before it.
void DictationVoicePanelModel::followShown() {
    // Without a logic there is nothing to attach; rebuild() calls this again once it has made one,
    // so a panel shown earlier is still attached.
    DictationVoiceWaveformController* r = m_logic ? recorder() : nullptr;
    if (!r) {
        return;
    }
    if (m_shown) {
        r->attach(m_logic.get());
    } else {
        r->detach(m_logic.get());
    }
}

// Looked up on every call instead of being kept, so a disposed session gives null at once. The
// cast is needed because the session exposes the voice controller by its interface.
DictationVoiceController* DictationVoicePanelModel::voice() const {
    if (!m_session || m_session->isDisposed()) {
        return nullptr;
    }
    return dynamic_cast<DictationVoiceController*>(&m_session->dependencies().voice());
}

DictationVoiceWaveformController* DictationVoicePanelModel::recorder() const {
    if (!m_session || m_session->isDisposed()) {
        return nullptr;
    }
    DictationAudioState* audio = m_session->state().audioState;
    // Docked panel and popup have separate recorders, so attaching to one doesn't displace a panel
    // on the other.
    QObject* owner = m_popup ? audio->popupRecorder.get() : audio->dockedRecorder.get();
    return qobject_cast<DictationVoiceWaveformController*>(owner);
}

void DictationVoicePanelModel::componentComplete() {
    // While this flag is set, rebuild() does nothing, so property changes made until now only
    // store their values and a single logic is built from the final ones.
    m_building = false;
    rebuild();
    Q_EMIT changed();
}

void DictationVoicePanelModel::rebuild() {
    DictationVoiceController* controller = m_building ? nullptr : voice();
    if (!controller) {
        return;
    }
    // Kept across rebuilds; release() drops the logic but not this service.
    if (!m_speech) {
        m_speech = std::make_shared<RemoteSpeechRecognitionService>();
    }
    // Both callbacks look up the present state when called, so the logic sees the current word's
    // key and gets no voice controller once the session is disposed.
    m_logic = makeVoicePanelLogic([this] { return voice(); }, m_session->state(), m_speech,
                                  [this] { return referenceKey(); });
    connect(m_logic.get(), &VoiceWaveformStateLogic::changed, this,
            &DictationVoicePanelModel::changed);
    // A voice revision may also have changed the audio source, so the reference is compared before
    // QML is told to read again.
    m_revision = connect(m_session->state().audioState, &DictationAudioState::voiceUiRevisionChanged,
                         this, [this] {
                             refreshReference();
                             Q_EMIT changed();
                         });
    m_currentWord = connect(&m_session->state(), &DictationState::currentWordRevisionChanged, this,
                            &DictationVoicePanelModel::refreshReference);
    followShown();
    // An empty key marks the next refresh as the first one: the word's audio is requested, but the
    // new logic isn't told of a change of reference.
    m_referenceKey.clear();
    m_referenceWord.clear();
    refreshReference();
}

// The word's position and identity.
QString DictationVoicePanelModel::referenceWord() const {
    if (!voice()) {
        return {};
    }
    const DictationState& state = m_session->state();
    const std::optional<WordData> word = state.currentWordData();
    // The id is preferred and the word's text stands in when the id is empty. Index 4 with id w7
    // gives "4:w7", and no current word gives "4:", which isn't empty.
    const QString identity = !word ? QString() : !word->id.isEmpty() ? word->id : word->word;
    return QStringLiteral("%1:%2").arg(state.currentIndex).arg(identity);
}

// The word, its audio source and revision: any change is a new reference.
QString DictationVoicePanelModel::referenceKey() const {
    const QString word = referenceWord();
    // Empty only when there is no voice controller; an absent word still yields a key, so moving
    // to it counts as a change.
    if (word.isEmpty()) {
        return {};
    }
    const DictationState& state = m_session->state();
    return QStringLiteral("%1:%2:revision=%3")
        .arg(word, voice()->referenceSourceFor(state.currentWordData()))
        .arg(state.currentWordRevision());
}

void DictationVoicePanelModel::refreshReference() {
    const QString key = referenceKey();
    // An unchanged key ends here, which keeps the frequent voice revisions from requesting the
    // same audio again.
    if (key.isEmpty() || key == m_referenceKey) {
        return;
    }
    const bool renewed = !m_referenceKey.isEmpty();
    const QString word = referenceWord();
    // True when position and identity stayed and only the source or the word revision differs. It
    // must be taken before the stored word is overwritten.
    const bool sameWord = word == m_referenceWord;
    m_referenceKey = key;
    m_referenceWord = word;
    if (renewed && m_logic) {
        m_logic->referenceKeyChanged(sameWord);
    }
    m_session->referenceWaveform().updateCurrentWordAudio(true);
}

void DictationVoicePanelModel::release() {
    // The session outlives this logic, so its signals are cut by handle; otherwise a rebuild on
    // the same session would leave the old connections beside the new ones.
    disconnect(m_revision);
    disconnect(m_currentWord);
    if (!m_logic) {
        return;
    }
    // Detached before disposal, so the recorder can't hand a start to a logic that is shutting
    // down.
    if (DictationVoiceWaveformController* r = recorder()) {
        r->detach(m_logic.get());
    }
    // Stops recording and playback and deletes the panel's recording.
    m_logic->dispose();
    m_logic.reset();
}

QString DictationVoicePanelModel::waveState() const {
    if (!m_logic) {
        return QStringLiteral("idle");
    }
    switch (m_logic->waveState()) {
    case VoiceWaveState::idle: return QStringLiteral("idle");
    case VoiceWaveState::recording: return QStringLiteral("recording");
    case VoiceWaveState::recordingPaused: return QStringLiteral("recordingPaused");
    case VoiceWaveState::recorded: return QStringLiteral("recorded");
    case VoiceWaveState::playingRecording: return QStringLiteral("playingRecording");
    case VoiceWaveState::playingReference: return QStringLiteral("playingReference");
    case VoiceWaveState::recordingSelecting: return QStringLiteral("recordingSelecting");
    case VoiceWaveState::referenceSelecting: return QStringLiteral("referenceSelecting");
    case VoiceWaveState::error: return QStringLiteral("error");
    }
    return QStringLiteral("idle");
}

bool DictationVoicePanelModel::recording() const {
    // A paused recording still counts as one, so the button reads stop and pressing it ends the
    // recording.
    return m_logic && (m_logic->waveState() == VoiceWaveState::recording ||
                       m_logic->waveState() == VoiceWaveState::recordingPaused);
}

bool DictationVoicePanelModel::paused() const {
    return m_logic && m_logic->waveState() == VoiceWaveState::recordingPaused;
}

bool DictationVoicePanelModel::hasRecording() const {
    return recording() || (m_logic && m_logic->recordingAsset().has_value());
}

QString DictationVoicePanelModel::recordLabelKey() const {
    // The transitional states come before recording(), so a start or stop under way shows its own
    // label whatever the wave state says.
    if (m_logic && (m_logic->startRequested() || m_logic->isStarting())) {
        return QStringLiteral("common.activated");
    }
    if (m_logic && m_logic->isStopping()) {
        return QStringLiteral("common.stoping");
    }
    return recording() ? QStringLiteral("common.stop") : QStringLiteral("voice.recording.button.label");
}

bool DictationVoicePanelModel::recordEnabled() const {
    // Disabled for the same three transitions that recordLabelKey() names; toggleRecording()
    // checks this again, so a second press during a transition has no effect.
    return m_logic && !m_logic->startRequested() && !m_logic->isStarting() && !m_logic->isStopping();
}

QVariantList DictationVoicePanelModel::recordingLevels() const {
    QVariantList out;
    if (m_logic) {
        for (double level : m_logic->recordingLevels()) {
            out.append(level);
        }
    }
    return out;
}

double DictationVoicePanelModel::recordingProgress() const {
    // recording() is true only with a logic, so m_logic needs no check of its own here. The value
    // -1 means that nothing is being recorded.
    return recording() ? m_logic->recordingProgress() : -1.0;
}

double DictationVoicePanelModel::recordingTimelineMs() const {
    return m_logic ? double(m_logic->recordingTimelineDuration().count()) / 1000.0 : 0.0;
}

double DictationVoicePanelModel::recordingSelectionStartMs() const {
    return m_logic && !recording() ? msOf(m_logic->recordingSelection().start()) : -1.0;
}

double DictationVoicePanelModel::recordingSelectionEndMs() const {
    return m_logic && !recording() ? msOf(m_logic->recordingSelection().end()) : -1.0;
}

QString DictationVoicePanelModel::recordingPhase() const {
    // The order decides: recording, then playback, then a selection. A selection that is being
    // played therefore reads as playing, and one without an end doesn't count as selecting.
    if (recording()) {
        return QStringLiteral("recording");
    }
    if (m_logic && m_logic->waveState() == VoiceWaveState::playingRecording) {
        return QStringLiteral("playing");
    }
    if (m_logic && m_logic->recordingSelection().end()) {
        return QStringLiteral("selecting");
    }
    return QStringLiteral("recorded");
}

bool DictationVoicePanelModel::recognizing() const {
    return m_session && !m_session->isDisposed() && m_session->state().audioState->voiceRecognizing;
}

QString DictationVoicePanelModel::recognitionLanguage() const {
    if (!m_session || m_session->isDisposed()) {
        return QStringLiteral("en-US");
    }
    return m_session->state().audioState->voiceRecognitionLanguage;
}

bool DictationVoicePanelModel::referenceAvailable() const {
    DictationVoiceController* controller = voice();
    return controller && !controller->audioSourcesFor(m_session->state().currentWordData()).isEmpty();
}

double DictationVoicePanelModel::referenceTimelineMs() const {
    if (m_logic) {
        return double(m_logic->referenceTimelineDuration().count()) / 1000.0;
    }
    // Before a logic exists the timeline is the fixed silences plus the known audio length, or the
    // silences alone. With audio of 2,000,000 the sum is 5,500,000 microseconds, returned as 5500.
    qint64 us = DictationVoiceController::kReferenceSilences.count();
    if (m_session && !m_session->isDisposed()) {
        us += m_session->state().audioState->referenceAudioDurationUs.value_or(0);
    }
    return double(us) / 1000.0;
}

bool DictationVoicePanelModel::playing(bool reference) const {
    return m_logic && m_logic->waveState() == (reference ? VoiceWaveState::playingReference
                                                         : VoiceWaveState::playingRecording);
}

QString DictationVoicePanelModel::referencePhase() const {
    if (playing(true)) {
        return QStringLiteral("playing");
    }
    return m_logic && m_logic->referenceSelection().end() ? QStringLiteral("selecting")
                                                          : QStringLiteral("idle");
}

double DictationVoicePanelModel::referenceSelectionStartMs() const {
    return m_logic ? msOf(m_logic->referenceSelection().start()) : -1.0;
}

double DictationVoicePanelModel::referenceSelectionEndMs() const {
    return m_logic ? msOf(m_logic->referenceSelection().end()) : -1.0;
}

double DictationVoicePanelModel::referenceCursorMs() const {
    // One playback cursor serves both strips, so each getter first asks whether its own side is
    // playing; the other strip gets -1.
    return playing(true) ? msOf(m_logic->playbackCursor()) : -1.0;
}

bool DictationVoicePanelModel::referenceCompleted() const {
    return playing(true) && m_logic->playbackCompleted();
}

double DictationVoicePanelModel::recordingCursorMs() const {
    return playing(false) ? msOf(m_logic->playbackCursor()) : -1.0;
}

bool DictationVoicePanelModel::recordingCompleted() const {
    return playing(false) && m_logic->playbackCompleted();
}

QVariantList DictationVoicePanelModel::referenceLevels() const {
    QVariantList out;
    if (m_session && !m_session->isDisposed()) {
        for (double level : m_session->state().audioState->idleWaveformLevels) {
            out.append(level);
        }
    }
    // Without measured levels the strip gets a full row of equal idle bars instead of an empty
    // list.
    if (out.isEmpty()) {
        for (int i = 0; i < kReferenceWaveformBars; ++i) {
            out.append(kIdleWaveformLevel);
        }
    }
    return out;
}

void DictationVoicePanelModel::toggleRecording() {
    if (!m_logic || !recordEnabled()) {
        return;
    }
    // A press replaces the delayed start. If one is due after 2000 ms and the learner presses at
    // 500 ms, it must not fire again later.
    if (DictationVoiceWaveformController* r = recorder()) {
        r->cancelScheduledStart();
    }
    if (recording()) {
        startDetached(m_logic->stopRecording());
    } else {
        startDetached(m_logic->startRecording());
    }
}

void DictationVoicePanelModel::togglePause() {
    if (m_logic) {
        m_logic->togglePause();
    }
}

void DictationVoicePanelModel::nextWord() {
    if (!m_session || m_session->isDisposed()) {
        return;
    }
    // A start scheduled for this word must not fire after the page has moved to the next one.
    if (DictationVoiceWaveformController* r = recorder()) {
        r->cancelScheduledStart();
    }
    m_session->navigation().nextWord(true, true);
}

void DictationVoicePanelModel::setTrackWidth(double width) {
    // NaN and infinite widths are dropped, so the logic keeps the last finite width it was given.
    if (m_logic && std::isfinite(width)) {
        m_logic->setTrackWidth(width);
    }
}

void DictationVoicePanelModel::beginRecordingSelection(double x, double width) {
    dragSelection(false, true, x, width);
}

void DictationVoicePanelModel::updateRecordingSelection(double x, double width) {
    dragSelection(false, false, x, width);
}

void DictationVoicePanelModel::beginReferenceSelection(double x, double width) {
    dragSelection(true, true, x, width);
}

void DictationVoicePanelModel::updateReferenceSelection(double x, double width) {
    dragSelection(true, false, x, width);
}

// A drag moves a handle, then stops playback and shows the strip's selection.
void DictationVoicePanelModel::dragSelection(bool reference, bool begin, double x, double width) {
    // Selections stay fixed while the logic is busy recording, and a reference without an audio
    // source can't be selected.
    if (!m_logic || m_logic->isRecordingBusy() || (reference && !referenceAvailable())) {
        return;
    }
    // Must be a reference: begin() and update() have to change the logic's own selection, not a
    // copy.
    WaveformSelectionController& selection =
        reference ? m_logic->referenceSelection() : m_logic->recordingSelection();
    const auto timeline =
        reference ? m_logic->referenceTimelineDuration() : m_logic->recordingTimelineDuration();
    if (begin) {
        selection.begin(timeline, x, width);
    } else {
        selection.update(timeline, x, width);
    }
    m_logic->selectionChanged(reference);
}

void DictationVoicePanelModel::playReference(double fraction) {
    if (m_logic && referenceAvailable()) {
        startDetached(m_logic->playReferenceFromFraction(fraction));
    }
}

void DictationVoicePanelModel::playRecording(double fraction) {
    // A paused recording blocks playback too, as recording() covers both states.
    if (m_logic && !recording()) {
        startDetached(m_logic->playRecordingFromFraction(fraction));
    }
}

void DictationVoicePanelModel::selectRecognitionLanguage(const QString& code) {
    if (DictationVoiceController* controller = voice()) {
        // QML passes a plain string, so an empty code stands for no explicit choice and becomes an
        // empty optional.
        controller->selectRecognitionLanguage(code.isEmpty() ? std::nullopt
                                                             : std::optional<QString>(code));
    }
}

}  // namespace corvanta
