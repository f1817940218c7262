#include "dictation_keyboard_controller.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "pages/dictation/main_controller/state/dictation_state_parts.h"

namespace corvanta {

DictationKeyboardController::DictationKeyboardController(HideKeyboard hide)
    : m_hide(std::move(hide)) {
    if (!m_hide) {
        m_hide = [] {
            if (QInputMethod* inputMethod = QGuiApplication::inputMethod()) {
                inputMethod->hide();
            }
        };
    }
}

void DictationKeyboardController::requestKeyboard(DictationFocusNode* focusNode) {
    if (m_disposed || !focusNode) {
        return;
    }
    focusNode->requestFocus();
}

void DictationKeyboardController::dismissKeyboard() {
    if (m_disposed) {
        return;
    }
    if (DictationFocusNode* focused = DictationFocusNode::primaryFocus()) {
        focused->unfocus();
    }
    m_hide();
}

}  // namespace corvanta
