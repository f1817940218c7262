#include "dictation_recorder_typing_target.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"

namespace corvanta {

DictationRecorderTypingTarget::DictationRecorderTypingTarget(DictationSessionController* session,
                                                             QObject* parent)
    : RecorderTypingTarget(parent), m_session(session) {
    // The run holds this target guarded: it goes with the session.
    if (session && !parent) {
        setParent(session);
    }
}

bool DictationRecorderTypingTarget::isMounted() const {
    return m_session && m_session->mounted();
}

QList<WordData> DictationRecorderTypingTarget::wordList() const {
    return isMounted() ? m_session->state().wordList() : QList<WordData>();
}

qsizetype DictationRecorderTypingTarget::currentWordIndex() const {
    return isMounted() ? m_session->state().currentIndex : 0;
}

QString DictationRecorderTypingTarget::targetWord() const {
    if (!isMounted() || !m_session->state().hasCurrentWord()) {
        return QString();
    }
    return m_session->state().targetWord();
}

void DictationRecorderTypingTarget::jumpToWord(qsizetype position) {
    if (isMounted()) {
        m_session->navigation().jumpToWord(static_cast<int>(position));
    }
}

void DictationRecorderTypingTarget::setAnswerText(const QString& text) {
    if (!isMounted()) {
        return;
    }
    if (DictationAnswerField* field = m_session->state().inputState->answerController) {
        field->setValue(text, static_cast<int>(text.size()), false);
    }
}

void DictationRecorderTypingTarget::submit() {
    if (isMounted()) {
        m_session->input().handleSubmit();
    }
}

bool DictationRecorderTypingTarget::isReviewInProgress() const {
    return isMounted() && m_session->state().reviewState.reviewActive;
}

void DictationRecorderTypingTarget::stopReview() {
    if (isMounted()) {
        m_session->review().stopReview();
    }
}

QObject* DictationRecorderTypingTarget::answerField() const {
    return m_session ? m_session->state().inputState->answerController : nullptr;
}

}  // namespace corvanta
