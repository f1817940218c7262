#pragma once

#include <functional>

namespace corvanta {

class DictationFocusNode;

// Focuses an answer field and hides the soft keyboard; does nothing once disposed.
class DictationKeyboardController {
public:
    // Hides the platform's soft keyboard; QInputMethod::hide() unless a test gives another.
    using HideKeyboard = std::function<void()>;
    explicit DictationKeyboardController(HideKeyboard hide = {});

    void requestKeyboard(DictationFocusNode* focusNode);
    // Takes the focus from whichever node holds it, then asks the platform to hide the keyboard
    // without waiting for an answer.
    void dismissKeyboard();
    void dispose() { m_disposed = true; }
    bool isDisposed() const { return m_disposed; }

private:
    HideKeyboard m_hide;
    bool m_disposed = false;
};

}  // namespace corvanta
