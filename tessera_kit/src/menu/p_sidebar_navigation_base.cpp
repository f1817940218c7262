/*
 * Keeps the rail's open state in step with the parent's extended value and the user's toggle. Both
 * write it through setInternalExtended(), which notifies only on a real change.
 */
#include "p_sidebar_navigation_base.h"

#include "kit_qml_helpers.h"

namespace tessera {

PSidebarNavigationBase::PSidebarNavigationBase(QQuickItem* parent) : QQuickItem(parent) {}

void PSidebarNavigationBase::setExtended(bool extended) {
    if (extended == m_extended)
        return;
    m_extended = extended;
    Q_EMIT extendedChanged();
    setInternalExtended(extended);
}

void PSidebarNavigationBase::toggleExtended() {
    const bool next = !m_internalExtended;
    // With a handler the wish is only reported: internalExtended stays as it is until the owner
    // sets extended.
    if (hasHandler(this, &PSidebarNavigationBase::extendedToggleRequested)) {
        Q_EMIT extendedToggleRequested(next);
        return;
    }
    setInternalExtended(next);
}

void PSidebarNavigationBase::setInternalExtended(bool extended) {
    if (extended == m_internalExtended)
        return;
    m_internalExtended = extended;
    Q_EMIT internalExtendedChanged();
}

}  // namespace tessera
