/*
 * Decides whether a search field can be edited and when its clear button shows, from its
 * controller, its autofocus flag and the handlers connected to its signals. Everything meets in
 * refresh, which recomputes both answers and signals only real changes. It is reached from attach,
 * from text changes, from autofocus and from handlers coming or going. Controller changes pass
 * through attach, which moves the text connection to the controller now in use.
 */
#include "p_search_field_state.h"

#include <QMetaMethod>

#include "kit_qml_helpers.h"

namespace tessera {

PSearchFieldState::PSearchFieldState(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemIsFocusScope);
}

bool PSearchFieldState::isEditable(bool hasController, bool hasOnChanged, bool hasOnSubmitted,
                                   bool hasOnClear, bool autofocus) {
    return hasController || hasOnChanged || hasOnSubmitted || hasOnClear || autofocus;
}

void PSearchFieldState::componentComplete() {
    QQuickItem::componentComplete();
    m_started = true;
    attach();
}

void PSearchFieldState::attach() {
    // The text is empty because this field has no value property to start from.
    const bool changedController = m_slot.setExternal(m_external, QString());
    if (changedController) {
        // The old link must go first, or a page's controller that was swapped out would keep
        // triggering refresh.
        disconnect(m_textConnection);
        if (PTextController* controller = m_slot.effective()) {
            m_textConnection = connect(controller, &PTextController::textChanged, this,
                                       &PSearchFieldState::refresh);
        }
        emit effectiveControllerChanged();
    }
    // Needed even when the controller stayed the same, as the first computation of both flags
    // happens through here.
    refresh();
}

void PSearchFieldState::setController(PTextController* controller) {
    if (m_external == controller) {
        return;
    }
    m_external = controller;
    emit controllerChanged();
    if (m_started) {
        attach();
    }
}

void PSearchFieldState::refresh() {
    // Tests the page's controller, not the effective one: the slot creates its own when none is
    // passed, so the effective one would make each field editable.
    const bool editable =
        isEditable(m_external != nullptr, hasHandler(this, &PSearchFieldState::changed),
                   hasHandler(this, &PSearchFieldState::submitted),
                   hasHandler(this, &PSearchFieldState::clear), m_autofocus);
    if (editable != m_editable) {
        m_editable = editable;
        emit editableChanged();
    }
    const PTextController* controller = m_slot.effective();
    // With a clear handler, going from "a" to "ab" leaves this true and emits nothing, while going
    // from "a" to "" flips it and emits once.
    const bool clearVisible =
        hasHandler(this, &PSearchFieldState::clear) && controller && !controller->text().isEmpty();
    if (clearVisible != m_clearVisible) {
        m_clearVisible = clearVisible;
        emit clearVisibleChanged();
    }
}

// Limits the refreshes to the signals that refresh looks at; a binding that connects to
// editableChanged, for instance, causes none.
bool PSearchFieldState::isHandlerSignal(const QMetaMethod& signal) {
    return signal == QMetaMethod::fromSignal(&PSearchFieldState::changed) ||
           signal == QMetaMethod::fromSignal(&PSearchFieldState::submitted) ||
           signal == QMetaMethod::fromSignal(&PSearchFieldState::clear);
}

void PSearchFieldState::connectNotify(const QMetaMethod& signal) {
    QQuickItem::connectNotify(signal);
    // Handlers connected during creation are skipped here and counted together by
    // componentComplete.
    if (m_started && isHandlerSignal(signal)) {
        refresh();
    }
}

// A receiver's destructor calls this with the field's connection lock held, and `refresh` asks
// the field for its connections, which takes that lock again: it runs on the next turn.
void PSearchFieldState::disconnectNotify(const QMetaMethod& signal) {
    QQuickItem::disconnectNotify(signal);
    if (m_started && isHandlerSignal(signal)) {
        QMetaObject::invokeMethod(this, &PSearchFieldState::refresh, Qt::QueuedConnection);
    }
}

void PSearchFieldState::setAutofocus(bool autofocus) {
    if (m_autofocus == autofocus) {
        return;
    }
    m_autofocus = autofocus;
    emit autofocusChanged();
    // Autofocus alone can make the field editable, so the flag has to be computed again.
    refresh();
}

void PSearchFieldState::setShowShadow(bool show) {
    if (m_showShadow == show) {
        return;
    }
    m_showShadow = show;
    emit appearanceChanged();
}

void PSearchFieldState::setHighlightOnFocus(bool highlight) {
    if (m_highlightOnFocus == highlight) {
        return;
    }
    m_highlightOnFocus = highlight;
    emit appearanceChanged();
}

void PSearchFieldState::setInGroup(bool inGroup) {
    if (m_inGroup == inGroup) {
        return;
    }
    m_inGroup = inGroup;
    emit appearanceChanged();
}

void PSearchFieldState::setFocused(bool focused) {
    if (m_focused == focused) {
        return;
    }
    m_focused = focused;
    emit appearanceChanged();
}

void PSearchFieldState::pressClear() {
    // Clearing emits textChanged when there was text, so clearVisible is already false when the
    // clear handler runs.
    if (PTextController* controller = m_slot.effective()) {
        controller->clear();
    }
    // Emitted even when the text was empty already.
    emit clear();
}

}  // namespace tessera
