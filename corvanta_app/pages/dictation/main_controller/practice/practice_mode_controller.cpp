/*
 * Changes how a section is practised: dictation mode, listen-only, word order and what follows a
 * finished section. Mode and listen-only changes pass through switchMode, which stops all running
 * activity, clears the answer state, applies the change and saves. Order flags are saved at once,
 * but the section restarts only after the next frame and only if the flag still has the requested
 * value. The two continuation flags exclude each other and leave playback alone.
 */
#include "practice_mode_controller.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "practice_save_controller.h"
#include "services/utils/detached_task.h"

namespace corvanta {

PracticeModeController::PracticeModeController(PracticeLinks links) : m_links(std::move(links)) {}

// Runs detached: callers go on before the save has finished.
void PracticeModeController::saveSettings() { startDetached(m_links.settings().save()); }

// Playback, preview, voice and the review timer are stopped before the state changes, so none of
// them goes on working for the old mode. The mutation comes last in the same update, so it starts
// from cleared input and its own values aren't overwritten by the reset.
void PracticeModeController::switchMode(const std::function<void()>& mutation) {
    DictationState& state = *m_links.state;
    m_links.playback().deactivatePortableListeningSession();
    m_links.playback().cancelCurrentPlayback();
    m_links.listMode().stopListModePreview();
    m_links.voice().stopForNavigation(false);
    DictationReviewState& review = state.reviewState;
    if (review.reviewTimer) {
        review.reviewTimer->stop();
    }
    m_links.update([this, &state, &review, &mutation] {
        review.attemptCount = 0;
        state.inputState->setSharedInputText(QString());
        state.modeState->setArticleShowWords({});
        // The review fields are touched only if a review was running; attemptCount is reset either
        // way.
        if (review.reviewActive) {
            review.reviewActive = false;
            review.reviewSecondsLeft = 0;
            review.reviewedAnswerCorrect = false;
        }
        mutation();
    });
    // Comes after the update so that the new mode is what gets saved.
    saveSettings();
}

void PracticeModeController::setDictationMode(const QString& mode) {
    DictationState& state = *m_links.state;
    // Choosing the active mode again must return here, since switchMode would wipe the text typed
    // so far.
    if (mode == state.modeState->activeMode) {
        return;
    }
    const bool list = mode == QStringLiteral("list");
    switchMode([this, &state, &mode, list] {
        state.modeState->activeMode = mode;
        state.modeState->modeStr = mode;
        state.voiceInputActive = false;
        state.audioState->voicePanelOpen = false;
        // activeMode is already set at this point, so the list inputs are prepared under the new
        // mode, and the window then opens around the current word.
        if (list) {
            state.initializeListModeInputs();
            m_links.list().resetWindow(state.currentIndex);
        }
    });
    if (list && state.hasCurrentWord()) {
        m_links.referenceWaveform().updateCurrentWordAudio(true);
    }
    startDetached(m_links.settings().applyDictationModeDefault(mode));
}

// Applies in every mode, but only list mode needs its inputs prepared again. Turning it on also
// brings the current row into view; turning it off refreshes the current word's waveform audio
// instead.
void PracticeModeController::setListenOnlyMode(bool enabled) {
    DictationState& state = *m_links.state;
    if (enabled == state.modeState->listenOnlyActive) {
        return;
    }
    switchMode([this, &state, enabled] {
        DictationModeState& mode = *state.modeState;
        mode.listenOnlyActive = enabled;
        mode.listenOnlyMode = enabled;
        if (mode.isListMode()) {
            state.initializeListModeInputs();
            if (enabled) {
                m_links.list().resetWindow(state.currentIndex);
                m_links.list().revealIndex(state.currentIndex);
            }
        }
    });
    if (!enabled && state.modeState->isListMode() && state.hasCurrentWord()) {
        m_links.referenceWaveform().updateCurrentWordAudio(true);
    }
}

// Shared by shuffle and wrong-word mode; the member pointer selects which flag is compared, set
// and checked again after the wait.
QCoro::Task<> PracticeModeController::setOrderFlag(bool DictationModeState::*flag, bool value) {
    // Taken before the first suspension. After the wait it is tested first, and the short-circuit
    // keeps m_links and mode from being read once the token has expired.
    std::weak_ptr<bool> token = m_token;
    DictationModeState& mode = *m_links.state->modeState;
    if (mode.*flag == value) {
        co_return;
    }
    m_links.update([&mode, flag, value] { mode.*flag = value; });
    // Saved before the wait, so the choice is kept even if the restart is then dropped.
    saveSettings();
    // Without this hook there is no wait, and the restart follows directly.
    if (m_links.endOfFrame) {
        QCoro::Task<> frame = m_links.endOfFrame();
        co_await std::move(frame);
    }
    // A later call may have set the flag back meanwhile; it runs its own restart.
    if (token.expired() || !m_links.isMounted() || mode.*flag != value) {
        co_return;
    }
    if (PracticeSaveController* save = m_links.save()) {
        QCoro::Task<> restart = save->restartCurrentSectionForPracticeOrder(false);
        co_await std::move(restart);
    }
}

QCoro::Task<> PracticeModeController::setShufflePlaybackEnabled(bool value) {
    return setOrderFlag(&DictationModeState::shufflePlaybackEnabled, value);
}

QCoro::Task<> PracticeModeController::setWrongWordMode(bool value) {
    return setOrderFlag(&DictationModeState::wrongWordMode, value);
}

// With value true and current true, the call still applies if other is also true, because the
// setter then has a conflict to resolve; if other is false, it returns. Value false applies only
// when current is true.
void PracticeModeController::setContinuation(bool value, bool current, bool other,
                                             void (DictationModeState::*setter)(bool)) {
    // A true value also applies when the other continuation is on, which it then switches off.
    if (value == current && !(value && other)) {
        return;
    }
    DictationModeState& mode = *m_links.state->modeState;
    m_links.update([&mode, setter, value] {
        (mode.*setter)(value);
        // Turning a continuation on reopens a finished section; while sectionCompleted is set, the
        // list controller ignores submits and audio ends. Turning one off leaves the flag as it
        // is.
        if (value) {
            mode.sectionCompleted = false;
        }
    });
    saveSettings();
}

void PracticeModeController::setListenOnlySectionLoopEnabled(bool value) {
    const DictationModeState& mode = *m_links.state->modeState;
    setContinuation(value, mode.listenOnlySectionLoopEnabled, mode.listenOnlyAutoAdvanceEnabled,
                    &DictationModeState::setListenOnlySectionLoopEnabled);
}

// Mirror of the loop setter, with current and other swapped; mixing them up would make the early
// return test the wrong flag.
void PracticeModeController::setListenOnlyAutoAdvanceEnabled(bool value) {
    const DictationModeState& mode = *m_links.state->modeState;
    setContinuation(value, mode.listenOnlyAutoAdvanceEnabled, mode.listenOnlySectionLoopEnabled,
                    &DictationModeState::setListenOnlyAutoAdvanceEnabled);
}

}  // namespace corvanta
