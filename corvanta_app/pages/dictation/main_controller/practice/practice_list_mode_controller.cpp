/*
 * Runs practice over a list of rows with two positions: currentIndex is the word being practised
 * and played, activeListIndex the row that holds the editor. A submit or the end of a row's audio
 * stores the typed text, records the attempt, moves one or both positions, commits the place
 * reached, and then plays the next word or opens the completion dialog. Taps and next/previous
 * steps move only the editor, and outside editable list mode the steps go to the input or
 * navigation controller instead. The status cell's preview runs as a coroutine that
 * m_previewGeneration can make obsolete at any time.
 */
#include "practice_list_mode_controller.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "practice_save_controller.h"

namespace corvanta {

namespace {

// An index past the end is a normal case: a submit on the last row in listen-only mode asks for
// the row after it and gets empty text.
QString storedAnswer(const DictationState& state, int index) {
    const QStringList& answers = state.inputState->listAnswers;
    return index >= 0 && index < answers.size() ? answers[index] : QString();
}

}  // namespace

PracticeListModeController::PracticeListModeController(PracticeLinks links)
    : m_links(std::move(links)) {}

// A preview still waiting for its audio holds the counter too. It then finds a different number
// and leaves the mark, the links and the state alone.
PracticeListModeController::~PracticeListModeController() {
    ++*m_previewGeneration;
}

// Listen-only playback and an active review both lock the rows, even though list mode itself is
// on.
bool PracticeListModeController::editableListMode() const {
    const DictationState& state = *m_links.state;
    return state.modeState->isListMode() && !state.modeState->listenOnlyActive &&
           !state.reviewState.reviewActive;
}

bool PracticeListModeController::insideList(int index) const {
    return index >= 0 && index < m_links.state->wordList().size();
}

void PracticeListModeController::recordListModeWord(int index, bool notify) {
    m_links.review().recordWordAttempt(index, storedAnswer(*m_links.state, index), notify);
}

// Works out the whole move first, then stores and records the answer, and only then changes the
// positions. Only the active row may submit, so a late event from a row the editor has left is
// ignored.
void PracticeListModeController::submitListModeEditor(int index) {
    DictationState& state = *m_links.state;
    if (state.modeState->sectionCompleted || index != state.inputState->activeListIndex ||
        !insideList(index)) {
        return;
    }
    const bool isCurrent = index == state.currentIndex;
    bool repeatDue = false;
    if (isCurrent) {
        // With practiceRepeatCount 3, attemptCount 0 and 1 give 1 < 3 and 2 < 3, so the row
        // repeats; at 2, 3 < 3 fails and the row advances. A count of 0 or less is treated as 1.
        repeatDue = state.reviewState.attemptCount + 1 < std::max(1, state.practiceRepeatCount);
        ++state.reviewState.attemptCount;
    }
    // With 10 rows and current word 5: submitting row 2 gives next 3 and moves only the editor,
    // row 5 gives 6 and moves both, and row 7 gives 8, so the current word jumps forward to 8. Row
    // 9 gives 10, which is the end of the list.
    const int next = repeatDue ? index : index + 1;
    const bool last = !repeatDue && next >= state.wordList().size();
    // An earlier row's submit moves only the editor, never the current word.
    const bool moveCurrent = repeatDue || (!last && next > state.currentIndex);
    // The next row starts empty in practice, also when it was typed into before.
    const QString nextText =
        !repeatDue && state.modeState->listenOnlyActive ? storedAnswer(state, next) : QString();
    if (moveCurrent) {
        m_links.playback().cancelCurrentPlayback();
        m_links.voice().stopForNavigation(false);
    }
    // Must come before the record, which reads the answer from listAnswers and not from the
    // editor.
    m_links.list().rememberCurrentInput();
    recordListModeWord(index, false);
    // Recording goes through the review controller. If the active row has changed by the time it
    // returns, the move worked out above no longer applies and is dropped.
    if (state.inputState->activeListIndex != index) {
        return;
    }
    if (!last) {
        m_links.update([&] {
            // The active row is switched before its text is set and remembered, so that the text
            // belongs to the new row. On a repeat, next equals index and the same row is emptied.
            state.inputState->activeListIndex = next;
            m_links.list().revealIndex(next);
            m_links.list().setInputText(nextText);
            m_links.list().rememberCurrentInput();
            if (state.usesTokenizedInput(m_links.settings().longSentenceEnabled())) {
                state.modeState->setArticleShowWords({});
            }
            if (moveCurrent) {
                state.currentIndex = next;
                if (!repeatDue) {
                    // Attempts are counted per word, so the count starts again only on a real
                    // advance; a repeat keeps it.
                    state.reviewState.wrongLoopActive = false;
                    state.reviewState.attemptCount = 0;
                }
                state.modeState->listEditIndex.reset();
            }
        });
    }
    if (moveCurrent) {
        state.notifyCurrentWordChanged();
    }
    // The last row has no successor, so it commits itself as completed; any other submit commits
    // the row the editor moved to. In a list of 10, row 9 commits 9 with true, row 4 commits 5
    // with false.
    const int committed = last ? index : next;
    m_links.commitPositionDetached(state.wordList()[committed].originalIndex, last);
    if (last) {
        if (PracticeSaveController* save = m_links.save()) {
            save->showDictationCompletionDialog();
        }
    } else if (moveCurrent) {
        m_links.playback().playAudio(!repeatDue, false, std::nullopt, nullptr);
        m_links.playback().prioritizeCurrentWordAudioPreload();
    }
}

// List submits skip the shared throttle; in the other modes handleSubmit applies it.
void PracticeListModeController::handleListModeEditorSubmitted(int index) {
    if (m_links.state->modeState->isListMode()) {
        submitListModeEditor(index);
    } else {
        m_links.input().handleSubmit();
    }
}

// The index must still be the current word, so audio that ends after the learner has moved on does
// not advance the list a second time. Unlike a submit, this never repeats a row: attemptCount is
// reset whatever practiceRepeatCount says.
void PracticeListModeController::advanceListModeAfterAudio(int index) {
    DictationState& state = *m_links.state;
    if (!m_links.isMounted() || state.modeState->sectionCompleted ||
        !state.modeState->isListMode() || !insideList(index) || index != state.currentIndex) {
        return;
    }
    const bool last = state.currentIndex == state.wordList().size() - 1;
    // Without a focus node the row counts as not being typed in, so the editor follows.
    const DictationFocusNode* focus = state.inputState->answerFocusNode;
    // A learner typing in a row keeps it; otherwise the active row follows the audio.
    const bool follow = !(focus && focus->hasFocus());
    m_links.voice().stopForNavigation(false);
    m_links.list().rememberCurrentInput();
    recordListModeWord(index);
    const int committed = last ? index : index + 1;
    m_links.commitPositionDetached(state.wordList()[committed].originalIndex, last);
    m_links.update([&] {
        if (last) {
            // On the last row only the playing flags are cleared; currentIndex stays where it is,
            // so it never points past the list.
            state.modeState->playbackRequestActive = false;
            state.setIsPlaying(false);
            return;
        }
        state.modeState->listEditIndex.reset();
        // Must happen before clearInputForNewWord, which looks up the stored answer by
        // currentIndex.
        ++state.currentIndex;
        state.reviewState.wrongLoopActive = false;
        state.reviewState.attemptCount = 0;
        m_links.list().revealIndex(state.currentIndex);
        if (follow) {
            state.inputState->activeListIndex = state.currentIndex;
            // In listen-only mode the argument is false and the new row shows its stored answer;
            // in practice it is true and the row is emptied.
            m_links.input().clearInputForNewWord(!state.modeState->listenOnlyActive);
        }
    });
    if (!last) {
        state.notifyCurrentWordChanged();
    }
    if (last) {
        if (PracticeSaveController* save = m_links.save()) {
            save->showDictationCompletionDialog();
        }
    } else if (insideList(state.currentIndex)) {
        m_links.playback().playAudio(true, false, std::nullopt, nullptr);
        m_links.playback().prioritizeCurrentWordAudioPreload();
    }
}

void PracticeListModeController::handleListModeInputTap(int index) {
    const DictationState& state = *m_links.state;
    if (state.modeState->isListMode() && !state.modeState->listenOnlyActive &&
        insideList(index) && index != state.inputState->activeListIndex) {
        selectVisibleListModeInput(index);
    }
}

// Moves the editor without touching currentIndex, so the word being practised stays the same.
// Choosing the row that is already active returns early and leaves its text alone.
void PracticeListModeController::selectVisibleListModeInput(int index) {
    DictationState& state = *m_links.state;
    if (!state.modeState->isListMode() || state.modeState->listenOnlyActive ||
        !insideList(index) || index == state.inputState->activeListIndex) {
        return;
    }
    m_links.review().stopReview();
    const QString text = storedAnswer(state, index);
    m_links.update([&] {
        // Needs the old activeListIndex, so it runs before the switch; otherwise the text typed in
        // the old row would be remembered for the new one.
        m_links.list().rememberCurrentInput();
        state.inputState->activeListIndex = index;
        m_links.list().revealIndex(index);
        m_links.list().setInputText(text);
    });
}

// The fallback goes through the input controller and its throttle, where "next" means submitting
// the current word. nextListModeEditor instead falls back to plain navigation.
void PracticeListModeController::nextListModeEditorFromKeyboard() {
    if (editableListMode()) {
        nextListModeEditor();
    } else {
        m_links.input().nextWordFromKeyboard();
    }
}

void PracticeListModeController::previousListModeEditorFromKeyboard() {
    if (editableListMode()) {
        previousListModeEditor();
    } else {
        m_links.input().previousSubmitFromKeyboard();
    }
}

void PracticeListModeController::nextListModeEditor() {
    if (editableListMode()) {
        moveListModeEditor(1);
    } else {
        m_links.navigation().nextWord(true, false);
    }
}

void PracticeListModeController::previousListModeEditor() {
    if (editableListMode()) {
        moveListModeEditor(-1);
    } else {
        m_links.navigation().previousWord();
    }
}

// Stops at both ends without wrapping: from row 0, a delta of -1 gives -1 and nothing happens.
void PracticeListModeController::moveListModeEditor(int delta) {
    const int target = m_links.state->inputState->activeListIndex + delta;
    if (insideList(target)) {
        selectVisibleListModeInput(target);
    }
}

// The counter moves even when no mark is set, but transient audio is stopped only if a preview was
// marked.
void PracticeListModeController::stopListModePreview() {
    ++*m_previewGeneration;
    DictationModeState& mode = *m_links.state->modeState;
    if (mode.listPreviewIndex) {
        mode.listPreviewIndex.reset();
        m_links.playback().stopTransientAudio();
    }
}

QCoro::Task<> PracticeListModeController::playListModeStatusAudio(int index) {
    DictationState* state = m_links.state;
    if (!state->modeState->isListMode() || !insideList(index)) {
        co_return;
    }
    DictationModeState* mode = state->modeState;
    // A second request for the marked row works as a stop. The counter moves first, so the play
    // being stopped won't clear a mark that is set later.
    if (mode->listPreviewIndex == index) {
        ++*m_previewGeneration;
        m_links.update([mode] { mode->listPreviewIndex.reset(); });
        m_links.playback().stopTransientAudio();
        co_return;
    }
    // If play 4 is running and another row is chosen, the counter becomes 5. When play 4 ends it
    // sees 5, not 4, and leaves the new mark in place.
    const int generation = ++*m_previewGeneration;
    m_links.update([mode, index] { mode->listPreviewIndex = index; });
    // The generation is checked first: it moves when this controller goes, and then nothing
    // else of the session is touched.
    const PracticeLinks links = m_links;
    // From here on the coroutine uses its own copies, because the controller may be gone when the
    // audio ends; reading m_links or m_previewGeneration after the await would then be invalid.
    const std::shared_ptr<int> current = m_previewGeneration;
    const auto clearMark = [links, current, generation, index] {
        if (*current != generation || !links.isMounted()) {
            return;
        }
        DictationModeState* mode = links.state->modeState;
        if (mode->listPreviewIndex == index) {
            links.update([mode] { mode->listPreviewIndex.reset(); });
        }
    };
    // Copied, so a change to the word list during playback can't leave the player with a dangling
    // reference.
    const WordData word = state->wordList()[index];
    try {
        auto playing = links.playback().playTemporaryAudio(word);
        co_await std::move(playing);
    } catch (...) {
        // Failed audio must clear the mark as well, or the row would go on showing as playing. The
        // exception still reaches whoever awaits the task.
        clearMark();
        throw;
    }
    clearMark();
}

void PracticeListModeController::focusLastVisibleListModeInputForPlayback() {
    if (!editableListMode()) {
        return;
    }
    const std::optional<int> last = m_links.list().lastVisibleInputIndex();
    if (!last || !insideList(*last)) {
        return;
    }
    selectVisibleListModeInput(*last);
    // Asked for even when that row was already active, in which case the select above did nothing.
    m_links.state->inputState->answerFocusNode->requestFocus();
}

}  // namespace corvanta
