/*
 * Keeps an ordered list of menu callbacks and forwards open and close calls to them; the calls run
 * synchronously and may change the list.
 */
#include "app_anchored_popup_menu_controller.h"

#include <algorithm>

namespace tessera {

AppAnchoredPopupMenuController::AppAnchoredPopupMenuController(QObject* parent) : QObject(parent) {}

void AppAnchoredPopupMenuController::open() {
    if (m_bindings.empty()) {
        return;
    }
    const Binding last = m_bindings.back();
    last->open();
}

void AppAnchoredPopupMenuController::openNonModal() {
    if (m_bindings.empty()) {
        return;
    }
    close();
    // Closing may have detached the menus, and back() on an empty vector is undefined.
    if (m_bindings.empty()) {
        return;
    }
    const Binding last = m_bindings.back();
    last->openNonModal();
}

void AppAnchoredPopupMenuController::close() {
    // A copy: a close callback may detach its menu.
    const std::vector<Binding> bindings = m_bindings;
    for (const Binding& binding : bindings) {
        binding->close();
    }
}

void AppAnchoredPopupMenuController::attach(const Binding& binding) {
    if (!binding) {
        return;
    }
    // Attaching again moves a menu to the end, making it the target without a duplicate.
    std::erase(m_bindings, binding);
    m_bindings.push_back(binding);
    Q_EMIT attachedChanged();
}

void AppAnchoredPopupMenuController::detach(const Binding& binding) {
    if (std::erase(m_bindings, binding) > 0) {
        Q_EMIT attachedChanged();
    }
}

}  // namespace tessera
