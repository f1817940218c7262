/*
 * Reports and hides the on-screen keyboard through Qt's input method, and does nothing where there
 * is none.
 */
#include "dictation_soft_keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

namespace corvanta {

DictationSoftKeyboard::DictationSoftKeyboard(QObject* parent) : QObject(parent) {
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::visibleChanged, this, &DictationSoftKeyboard::visibleChanged);
        // A new rectangle also raises visibleChanged, because visible() depends on the height: a
        // keyboard shown at height 0 counts as hidden until it grows.
        connect(input, &QInputMethod::keyboardRectangleChanged, this,
                &DictationSoftKeyboard::visibleChanged);
    }
}

bool DictationSoftKeyboard::visible() const {
    const QInputMethod* input = QGuiApplication::inputMethod();
    // The bottom inset is what counts: a keyboard that covers nothing is not "up".
    return input && input->isVisible() && input->keyboardRectangle().height() > 0;
}

void DictationSoftKeyboard::hide() {
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        input->hide();
    }
}

}  // namespace corvanta
