/*
 * Routes submits and the emptying of the answer field to the other practice controllers through
 * m_links. The three submit entries draw on one throttle, so an accepted call uses up the slot for
 * the other two, and a rejected call is dropped, not queued. Clearing is not throttled and picks
 * its target by mode: the shared input text or the list's active row.
 */
#include "practice_input_controller.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"

namespace corvanta {

// The throttle takes its clock from m_links because links has already been moved from, so m_links
// must stay declared before m_throttle.
PracticeInputController::PracticeInputController(PracticeLinks links)
    : m_links(std::move(links)), m_throttle(m_links.monotonic) {}

void PracticeInputController::handleSubmit() {
    if (m_throttle.tryAccept()) {
        m_links.review().submitCurrentWord();
    }
}

void PracticeInputController::nextWordFromKeyboard() { handleSubmit(); }

void PracticeInputController::previousSubmitFromKeyboard() {
    if (m_throttle.tryAccept()) {
        m_links.navigation().previousWord();
    }
}

void PracticeInputController::clearInputForNewWord(bool clearListModeInput) {
    DictationState& state = *m_links.state;
    if (!state.modeState->isListMode()) {
        state.inputState->setSharedInputText(QString());
    } else if (clearListModeInput) {
        m_links.list().clearCurrentInput();
    } else {
        // The new row shows its stored answer again. With 3 stored answers, row 3 is out of range
        // and gives empty text.
        const QStringList& answers = state.inputState->listAnswers;
        const int row = state.currentIndex;
        m_links.list().setInputText(row >= 0 && row < answers.size() ? answers[row] : QString());
    }
    if (state.usesTokenizedInput(m_links.settings().longSentenceEnabled())) {
        state.modeState->setArticleShowWords({});
    }
}

void PracticeInputController::clearCurrentInput() {
    // The shared text is emptied in list mode too, in the same update as the row's own input.
    m_links.update([this] {
        DictationState& state = *m_links.state;
        state.inputState->setSharedInputText(QString());
        if (state.usesTokenizedInput(m_links.settings().longSentenceEnabled())) {
            state.modeState->setArticleShowWords({});
        }
        if (state.modeState->isListMode()) {
            m_links.list().clearCurrentInput();
        }
    });
}

}  // namespace corvanta
