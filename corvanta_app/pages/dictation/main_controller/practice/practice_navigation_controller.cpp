/*
 * Carries the practice position from one word to another and decides what sounds after the move.
 * Steps, jumps and picked article sentences first stop the review countdown, playback and voice
 * input, then change the state inside m_links.update and start audio if the mode allows it. Steps
 * and jumps share transitionToWord, while a sentence pick does the same work in a shorter form.
 * Finishing the last word is handed to the save controller. The throttle covers nextWord and
 * previousWord; moves started by timers or by the end of audio go through advanceToNextWord and
 * bypass it.
 */
#include "practice_navigation_controller.h"

#include <QPointer>

#include <algorithm>

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "practice_save_controller.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {
constexpr int kRecordingStartDelayMs = 1000;
}  // namespace

// The throttle reads the clock from m_links because links has already been moved from. This relies
// on m_links being declared before m_throttle.
PracticeNavigationController::PracticeNavigationController(PracticeLinks links)
    : m_links(std::move(links)), m_throttle(m_links.monotonic) {}

bool PracticeNavigationController::voiceInputOn() const {
    return m_links.state->voiceInputActive || m_links.state->audioState->voicePanelOpen;
}

// List mode and an open voice popup share the popup recorder; otherwise the docked one is used.
QObject* PracticeNavigationController::activeRecorder() const {
    const DictationState& state = *m_links.state;
    if (state.modeState->isListMode() || state.audioState->voicePopupOpen) {
        return state.audioState->popupRecorder.get();
    }
    return state.audioState->dockedRecorder.get();
}

// Returns null when voice input is off, which transitionToWord tests for. Calling it also has an
// effect: a recording start still scheduled for this recorder is cancelled, so the previous word's
// schedule cannot fire during the new word.
std::function<void()> PracticeNavigationController::afterPlaybackCallback() {
    if (!voiceInputOn()) {
        return nullptr;
    }
    QObject* recorder = activeRecorder();
    m_links.voice().cancelScheduledRecordingStart(recorder);
    return [this, recorder] {
        // Asked again when the audio ends, since voice input may have been closed while the word
        // played.
        if (voiceInputOn()) {
            m_links.voice().startRecordingAfter(recorder, kRecordingStartDelayMs);
        }
    };
}

// Listen-only wins over recitation: with both set the word plays, with recitation alone it stays
// silent.
bool PracticeNavigationController::playsOnItsOwn() const {
    const DictationModeState& mode = *m_links.state->modeState;
    return mode.listenOnlyActive || !mode.recitationModeEnabled;
}

void PracticeNavigationController::stopActiveTasksForNavigation() {
    m_links.review().stopReview();
    m_links.playback().cancelCurrentPlayback();
    m_links.voice().stopForNavigation(true);
    // A pending completion belongs to the word being left. If it stayed set, the end of a later
    // countdown could open the completion dialog on the wrong word.
    m_links.state->modeState->completionPendingAfterReview = false;
}

void PracticeNavigationController::nextWord(bool recordCurrentAttempt,
                                            bool forcePlaybackNavigation) {
    // The completed check comes first, so a press on a finished section does not reach the
    // throttle.
    if (m_links.state->modeState->sectionCompleted || !m_throttle.tryAccept()) {
        return;
    }
    stepToNextWord(recordCurrentAttempt, forcePlaybackNavigation);
}

// Entry for moves the program makes itself. The attempt is not recorded here because the submit
// has already done so; listen-only words are still recorded, as that branch ignores the flag.
void PracticeNavigationController::advanceToNextWord() {
    stepToNextWord(false, false);
}

void PracticeNavigationController::stepToNextWord(bool recordCurrentAttempt,
                                                  bool forcePlaybackNavigation) {
    DictationState& state = *m_links.state;
    DictationModeState& mode = *state.modeState;
    if (mode.sectionCompleted) {
        return;
    }
    DictationReviewState& review = state.reviewState;
    // In list mode a plain Next means submitting the open row, and the list controller decides
    // where to go. Listen-only, a running countdown or a forced move falls through to the ordinary
    // step.
    if (mode.isListMode() && !mode.listenOnlyActive && !review.reviewActive &&
        !forcePlaybackNavigation) {
        m_links.listMode().submitListModeEditor(state.inputState->activeListIndex);
        return;
    }
    if (!mode.listenOnlyActive) {
        // A step counts as an attempt, but never past the repeat count. With a count of 3,
        // attemptCount 1 becomes 2, while 3 stays 3; a count of 0 or less is treated as 1.
        if (review.attemptCount < std::max(1, state.practiceRepeatCount)) {
            review.attemptCount += 1;
        }
        // While repeats are due the word stays, so just the countdown is stopped and the same word
        // starts again.
        if (state.practiceRepeatPending()) {
            m_links.review().stopReview();
            repeatCurrentFocusWord();
            return;
        }
    }
    // Must be read before the tasks are stopped, because stopReview clears reviewActive. A running
    // countdown means the answer was recorded on submit, and recording it again would add a second
    // history entry.
    const bool countdownWasRunning = review.reviewActive;
    stopActiveTasksForNavigation();
    if (state.wordList().isEmpty()) {
        return;
    }
    const bool recordAttempt = recordCurrentAttempt && !countdownWasRunning;
    if (!state.isAtLastPracticeWord()) {
        // List rows are recorded whatever recordCurrentAttempt says; the flag matters for the
        // single-word view.
        if (mode.isListMode() && !mode.listenOnlyActive) {
            m_links.listMode().recordListModeWord(state.currentIndex);
        } else if (recordAttempt && !mode.listenOnlyActive) {
            const DictationAnswerField* field = state.inputState->answerController;
            m_links.review().recordWordAttempt(state.currentIndex,
                                               field ? jsTrim(field->text()) : QString());
        } else if (mode.listenOnlyActive) {
            if (PracticeSaveController* save = m_links.save()) {
                save->recordListenOnlyWord(state.currentIndex);
            }
        }
        transitionToWord(state.currentIndex + 1, {});
        return;
    }
    // On the last word nothing is recorded here, since both completion methods record the word
    // themselves.
    if (PracticeSaveController* save = m_links.save()) {
        if (mode.listenOnlyActive) {
            save->completeListenOnlySectionAndContinue();
        } else {
            save->completeSectionFromNextAction(recordAttempt);
        }
    }
}

void PracticeNavigationController::transitionToWord(int index, Transition options) {
    DictationState& state = *m_links.state;
    const DictationModeState& mode = *state.modeState;
    m_links.playback().publishPortableListeningWordIndex(index);
    // Must run while activeListIndex still names the old row; the reset below changes the index
    // and clears the input.
    if (mode.isListMode()) {
        m_links.list().rememberCurrentInput();
    }
    if (index >= 0 && index < state.wordList().size()) {
        // What is saved is the word's originalIndex, not its place in the current practice list,
        // which can be filtered or reordered.
        m_links.commitPositionDetached(state.wordList()[index].originalIndex, false);
    }
    // Inside the revealed rows of list mode a word plays without stepping on by itself.
    const bool autoAdvance =
        !voiceInputOn() &&
        (!mode.isListMode() || index >= mode.listWindowStart + mode.listWindowCount);
    // autoAdvance had to be worked out before this update, because the reset reveals the new row
    // and can change the window. With a window start of 0 and a count of 3, index 2 gives false
    // and index 3 gives true.
    m_links.update([this, index, extra = options.extraStateUpdates] {
        resetStateForNewWord(index);
        // Runs after the reset so that its changes win, such as the list window that jumpToWord
        // sets.
        if (extra) {
            extra();
        }
    });
    state.notifyCurrentWordChanged();
    if (!options.startPlayback || (mode.recitationModeEnabled && !mode.listenOnlyActive)) {
        return;
    }
    std::function<void()> onCompleted = afterPlaybackCallback();
    // A jump plays at once only if the section's preload has started. Otherwise the callback runs
    // directly, so that voice recording is still scheduled without any audio to wait for.
    if (!options.conditionalAudio || state.sectionState.practiceAudioPreloadStarted) {
        m_links.playback().playAudio(autoAdvance, false, options.initialSeekPosition, onCompleted);
        m_links.playback().prioritizeCurrentWordAudioPreload();
    } else if (onCompleted) {
        onCompleted();
    }
}

void PracticeNavigationController::resetStateForNewWord(int index) {
    DictationState& state = *m_links.state;
    DictationModeState& mode = *state.modeState;
    if (mode.isArticle) {
        // Must precede the assignment to currentIndex, as the old position counts too. With
        // furthest 4, current 6 and a jump back to 2, the result is 6.
        mode.articleFurthestIndex = std::max({mode.articleFurthestIndex, state.currentIndex, index});
    }
    state.currentIndex = index;
    state.inputState->activeListIndex = index;
    state.reviewState.wrongLoopActive = false;
    state.reviewState.attemptCount = 0;
    mode.listEditIndex = mode.isListMode() ? std::optional<int>(index) : std::nullopt;
    if (mode.isListMode()) {
        m_links.list().revealIndex(index);
    }
    m_links.input().clearInputForNewWord(mode.isListMode() && !mode.listenOnlyActive);
}

// Unlike resetStateForNewWord, this keeps attemptCount and wrongLoopActive, so repeats go on
// counting and a retry in the wrong-answer loop is still known as one.
void PracticeNavigationController::repeatCurrentFocusWord() {
    m_links.state->modeState->completionPendingAfterReview = false;
    m_links.update([this] { m_links.input().clearInputForNewWord(true); });
    // Built even when nothing will play, because building it cancels a recording start that is
    // still scheduled.
    std::function<void()> onCompleted = afterPlaybackCallback();
    if (playsOnItsOwn()) {
        m_links.playback().playAudio(false, false, std::nullopt, onCompleted);
        m_links.playback().prioritizeCurrentWordAudioPreload();
    }
}

void PracticeNavigationController::previousWord() {
    if (!m_throttle.tryAccept()) {
        return;
    }
    stopActiveTasksForNavigation();
    DictationState& state = *m_links.state;
    if (state.wordList().isEmpty()) {
        return;
    }
    if (state.currentIndex >= 1) {
        transitionToWord(state.currentIndex - 1, {});
        return;
    }
    // On the first word there is nothing earlier, so the word is reset and replayed in place. No
    // position is saved, and the null callback means no recording follows.
    m_links.update([this] { resetStateForNewWord(0); });
    if (playsOnItsOwn()) {
        m_links.playback().playAudio(false, false, std::nullopt, nullptr);
    }
    m_links.playback().prioritizeCurrentWordAudioPreload();
}

// The index is a place in the current word list, and one outside it is ignored before anything is
// stopped.
void PracticeNavigationController::jumpToWord(int index, std::optional<qint64> initialSeekPosition,
                                              bool preparePracticeRange, bool startPlayback) {
    DictationState& state = *m_links.state;
    if (index < 0 || index >= state.wordList().size()) {
        return;
    }
    stopActiveTasksForNavigation();
    if (preparePracticeRange) {
        m_links.playback().preloadPracticeRangeFrom(index);
    }
    Transition options;
    options.startPlayback = startPlayback;
    options.conditionalAudio = true;
    options.initialSeekPosition = initialSeekPosition;
    options.extraStateUpdates = [this, index] {
        if (m_links.state->modeState->isListMode()) {
            m_links.list().resetWindow(index);
        }
        if (m_links.settings().showOriginalOnJump()) {
            m_links.settings().setShowOriginal(true);
        }
    };
    transitionToWord(index, std::move(options));
}

void PracticeNavigationController::selectArticleSentence(int index) {
    DictationState& state = *m_links.state;
    if (!state.modeState->isArticle || index < 0 || index >= state.wordList().size()) {
        return;
    }
    // Picking the current sentence replays it and leaves the typed answer and counters alone.
    if (index == state.currentIndex) {
        m_links.playback().playPracticeAudio();
        return;
    }
    stopActiveTasksForNavigation();
    m_links.commitPositionDetached(state.wordList()[index].originalIndex, false);
    m_links.update([this, index] { resetStateForNewWord(index); });
    state.notifyCurrentWordChanged();
    std::function<void()> onCompleted = afterPlaybackCallback();
    if (playsOnItsOwn()) {
        m_links.playback().playAudio(false, true, std::nullopt, onCompleted);
    }
    m_links.playback().prioritizeCurrentWordAudioPreload();
}

void PracticeNavigationController::advanceAfterAudio(int index) {
    DictationState& state = *m_links.state;
    // Audio can end after the page has gone or while the flow is paused; neither may move the
    // word.
    if (!m_links.isMounted() || state.wordList().isEmpty() || state.isPracticeFlowPaused()) {
        return;
    }
    const DictationModeState& mode = *state.modeState;
    if (mode.isListMode() && !mode.listenOnlyActive) {
        m_links.listMode().advanceListModeAfterAudio(index);
        return;
    }
    // The index test drops a late signal: if word 4 ends when word 5 is already current, nothing
    // happens. Outside listen-only the word waits for an answer.
    if (mode.listenOnlyActive && index == state.currentIndex) {
        if (!state.isAtLastPracticeWord()) {
            advanceToNextWord();
        } else if (PracticeSaveController* save = m_links.save()) {
            save->completeListenOnlySectionAndContinue();
        }
    }
}

QCoro::Task<> PracticeNavigationController::seekWithinCurrentWord(qint64 positionMs) {
    QCoro::Task<> seek = m_links.playback().seekWordPlayer(positionMs);
    co_await std::move(seek);
}

void PracticeNavigationController::seekPortableListeningPosition(int index, qint64 positionMs) {
    DictationState& state = *m_links.state;
    if (!state.modeState->listenOnlyActive || index < 0 || index >= state.wordList().size()) {
        return;
    }
    // A negative position counts as the start, so -200 becomes 0.
    const qint64 position = std::max<qint64>(0, positionMs);
    if (index == state.currentIndex) {
        // A failing seek is ignored.
        startDetached(seekWithinCurrentWord(position));
        return;
    }
    // Another word needs a full move, and the position travels along as the initial seek of its
    // audio.
    jumpToWord(index, position);
}

}  // namespace corvanta
