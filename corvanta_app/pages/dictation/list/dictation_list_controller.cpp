/*
 * Keeps list mode's saved answers, shared answer text and window of revealed rows by writing
 * straight into the DictationState it is given. Typed text comes in through handleInputChanged,
 * which drops stale events and those of other rows before rememberInput stores the text in
 * listAnswers. The window is a start and a count: resetWindow begins it with one row and
 * revealIndex widens it. The callbacks in Inputs are optional, so each is tested before it is
 * called.
 */
#include "dictation_list_controller.h"

#include "pages/dictation/main_controller/state/dictation_state.h"

#include <algorithm>

namespace corvanta {

DictationListController::DictationListController(DictationState& state, Inputs inputs)
    : m_state(state), m_in(std::move(inputs)) {}

bool DictationListController::hasWords() const {
    return !m_state.wordList().isEmpty();
}

void DictationListController::rememberInput(int row, const QString& text) {
    if (row < 0) {
        return;
    }
    QStringList& answers = m_state.inputState->listAnswers;
    // Pads with empty strings so that a row can be saved before the rows above it: with two
    // answers stored, saving row 4 first appends rows 2, 3 and 4.
    while (answers.size() < row + 1) {
        answers.append(QString());
    }
    answers[row] = text;
}

void DictationListController::rememberCurrentInput() {
    if (!m_state.modeState->isListMode() || !hasWords()) {
        return;
    }
    rememberInput(m_state.inputState->activeListIndex, m_state.inputState->answerController->text());
}

void DictationListController::setInputText(const QString& text) {
    DictationAnswerField* field = m_state.inputState->answerController;
    if (field->text() == text) {
        field->setValue(text, static_cast<int>(text.size()), false);
        return;
    }
    m_state.inputState->setSharedInputText(text);
}

void DictationListController::clearCurrentInput() {
    if (!m_state.modeState->isListMode() || !hasWords()) {
        return;
    }
    rememberInput(m_state.currentIndex, QString());
    m_state.inputState->setSharedInputText(QString());
}

void DictationListController::revealIndex(int index) {
    const int n = static_cast<int>(m_state.wordList().size());
    if (n == 0 || index < 0 || index >= n) {
        return;
    }
    DictationModeState& mode = *m_state.modeState;
    // An empty window, or a row above it, restarts the window at that single row instead of
    // stretching it upwards: start 5 and index 2 give start 2, count 1. A later row only widens
    // it: start 5, count 2 and index 9 give count 5, while index 5 leaves count 2.
    if (mode.listWindowCount < 1 || index < mode.listWindowStart) {
        mode.listWindowStart = index;
        mode.listWindowCount = 1;
        return;
    }
    mode.listWindowCount = std::max(mode.listWindowCount, index - mode.listWindowStart + 1);
}

void DictationListController::resetWindow(int start) {
    DictationModeState& mode = *m_state.modeState;
    const int n = static_cast<int>(m_state.wordList().size());
    if (n == 0) {
        mode.listWindowStart = 0;
        mode.listWindowCount = 0;
        return;
    }
    // A start past the end picks the last word, and the active row moves along with it. With no
    // words the active row is left as it was.
    mode.listWindowStart = std::clamp(start, 0, n - 1);
    mode.listWindowCount = 1;
    m_state.inputState->activeListIndex = mode.listWindowStart;
}

std::optional<int> DictationListController::lastVisibleInputIndex() const {
    const DictationModeState& mode = *m_state.modeState;
    const int n = static_cast<int>(m_state.wordList().size());
    if (n == 0 || mode.listWindowCount <= 0) {
        return std::nullopt;
    }
    // Clamped again because the word list can be shorter than when the window was set: start 3 and
    // count 4 in a list of 5 words give 6, cut to 4.
    return std::clamp(std::clamp(mode.listWindowStart, 0, n - 1) + mode.listWindowCount - 1, 0,
                      n - 1);
}

void DictationListController::handleInputChanged(int row, const QString& text) {
    // absorbStaleSharedInput is asked before the row check, so it also sees text that arrives for
    // another row, but not while the article input is syncing.
    if (m_articleSyncing || m_state.inputState->absorbStaleSharedInput(text) ||
        row != m_state.inputState->activeListIndex) {
        return;
    }
    if (m_in.reportUserInteraction) {
        m_in.reportUserInteraction();
    }
    m_latestTypedText = text;
    m_state.modeState->listModePlaybackIndex.reset();
    rememberInput(row, text);
}

void DictationListController::handleVoicePopupChanged(bool open) {
    DictationModeState& mode = *m_state.modeState;
    m_state.audioState->voicePopupOpen = open && !mode.isListMode();
    if (mode.isListMode()) {
        return;
    }
    if (open) {
        if (m_in.startRecordingAfter) {
            m_in.startRecordingAfter(kVoicePopupRecordingDelayMs);
        }
        return;
    }
    if (m_in.stopAndResetRecording) {
        m_in.stopAndResetRecording();
    }
    DictationAudioState& audio = *m_state.audioState;
    // A missing alive callback counts as alive. The flags are cleared only if one is still set
    // after the stop, so closing an idle popup causes no page change.
    if ((!m_in.alive || m_in.alive()) && (audio.voiceRecording || audio.voiceRecognizing)) {
        auto clear = [&audio] {
            audio.voiceRecording = false;
            audio.voiceRecognizing = false;
        };
        if (m_in.applyPageChange) {
            m_in.applyPageChange(clear);
        } else {
            clear();
        }
    }
}

}  // namespace corvanta
