/*
 * Keeps a field's text, caret and composition flag consistent, and picks between a page's
 * controller and an owned one. All caret moves pass through setCursorPosition, which holds the
 * caret between 0 and the text length.
 */
#include "p_text_controller.h"

#include <algorithm>

namespace tessera {

PTextController::PTextController(QObject* parent) : QObject(parent) {}

PTextController::PTextController(const QString& text, QObject* parent)
    : QObject(parent), m_text(text), m_cursorPosition(static_cast<int>(text.size())) {}

void PTextController::setText(const QString& text) {
    if (m_text == text) {
        return;
    }
    m_text = text;
    emit textChanged();
    // Shorter text pulls the caret back: "hello" with the caret at 5 becoming "hi" leaves it at 2.
    setCursorPosition(std::min(m_cursorPosition, static_cast<int>(m_text.size())));
}

void PTextController::setCursorPosition(int position) {
    position = std::clamp(position, 0, static_cast<int>(m_text.size()));
    if (m_cursorPosition == position) {
        return;
    }
    m_cursorPosition = position;
    emit cursorPositionChanged();
}

void PTextController::setComposing(bool composing) {
    if (m_composing == composing) {
        return;
    }
    m_composing = composing;
    emit composingChanged();
}

void PTextController::replaceText(const QString& text) {
    // Comes first so that the field is asked to end its composition before the text is replaced.
    endComposition();
    setText(text);
    setCursorPosition(static_cast<int>(text.size()));
}

void PTextController::edit(const QString& text, int cursorPosition) {
    // Text before caret: going from "ab" to "abc", a caret of 3 would otherwise be cut to 2.
    setText(text);
    setCursorPosition(cursorPosition);
}

void PTextController::endComposition() {
    if (!m_composing) {
        return;
    }
    emit compositionEndRequested();
    setComposing(false);
}

bool PTextControllerSlot::setExternal(PTextController* external, const QString& initialText) {
    // Null on the first call, so that call always reports a change.
    PTextController* before = m_started ? effective() : nullptr;
    m_started = true;
    m_external = external;
    if (external) {
        // The QPointer turns null here, so a later call without a page's controller creates a
        // fresh one from initialText.
        delete m_own;
    } else if (!m_own) {
        m_own = new PTextController(initialText, m_owner);
    }
    return effective() != before;
}

}  // namespace tessera
