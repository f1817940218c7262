/*
 * Turns the editor's events into changed and submitted signals, which stay silent while text is
 * being composed. A text ending in a newline counts as a submit: its newlines are removed and the
 * editor is asked to take the rest. handleEditingComplete() can leave a flag that makes the next
 * handleSubmitted() do nothing, so one key press submits once.
 */
#include "double_layer_input_state.h"

namespace corvanta {

QObject* DoubleLayerInputState::defaultTapRegionGroup() {
    static QObject group;
    return &group;
}

void DoubleLayerInputState::setComposing(bool composing) {
    if (m_composing != composing) {
        m_composing = composing;
        emit composingChanged(composing);
    }
}

void DoubleLayerInputState::handleTextChanged(const QString& text, bool composing) {
    if (m_suppressNextChange) {
        m_suppressNextChange = false;
        return;
    }
    const bool changed = text != m_lastReportedText;
    if (composing) {
        m_lastReportedText = text;
        setComposing(true);
        return;
    }
    setComposing(false);
    if (text.endsWith(QLatin1Char('\n'))) {
        QString submittedText = text;
        submittedText.remove(QLatin1Char('\n'));
        // Set before the signal, because an editor that takes the rewrite at once calls back into
        // this method during the emit. The text "hi" plus a newline is thus submitted and reported
        // once, as "hi".
        m_suppressNextChange = true;
        m_lastReportedText = submittedText;
        emit rewriteRequested(submittedText);
        // The editor may not report a rewrite that leaves its text as it was.
        m_suppressNextChange = false;
        emit submitted(submittedText);
        emit this->changed(submittedText);
        return;
    }
    if (changed) {
        m_lastReportedText = text;
        emit this->changed(text);
    }
}

void DoubleLayerInputState::handleEditingComplete(const QString& text, bool composing) {
    emit editingCompleted();
    if (!m_submitOnEditingComplete || composing) {
        return;
    }
    m_submittedByEditingComplete = true;
    emit submitted(text);
}

void DoubleLayerInputState::handleSubmitted(const QString& text, bool composing) {
    if (m_submittedByEditingComplete) {
        m_submittedByEditingComplete = false;
        return;
    }
    if (composing) {
        setComposing(true);
        return;
    }
    emit submitted(text);
}

}  // namespace corvanta
