/*
 * Tracks one toast's vertical drag and its expanded flag, and asks for dismissal or expansion
 * through signals.
 */
#include "p_toast_entry_state.h"

#include <algorithm>

namespace tessera {

void PToastEntryState::setHasDetail(bool hasDetail) {
    if (hasDetail != m_hasDetail) {
        m_hasDetail = hasDetail;
        Q_EMIT hasDetailChanged();
    }
}

void PToastEntryState::dragStart() {
    setDragOffset(0);
}

void PToastEntryState::dragUpdate(double deltaY) {
    setDragOffset(std::clamp(m_dragOffset + deltaY, kMinDragOffset, kMaxDragOffset));
}

// The toast springs back only if it was moved less than 10 up and is slower than 100 upwards. An
// offset of -4 with velocity -150 still dismisses it.
void PToastEntryState::dragEnd(double velocityY) {
    if (m_dragOffset > kDismissOffset && velocityY > kDismissVelocity) {
        setDragOffset(0);
        return;
    }
    setDragOffset(kDismissedOffset);
    Q_EMIT dismissRequested();
}

void PToastEntryState::dragCancel() {
    setDragOffset(0);
}

void PToastEntryState::expand() {
    if (m_expanded || !m_hasDetail) {
        return;
    }
    // Sent while expanded is still false, so listeners act before the property changes.
    Q_EMIT expandRequested();
    m_expanded = true;
    Q_EMIT expandedChanged();
}

void PToastEntryState::setDragOffset(double offset) {
    if (offset != m_dragOffset) {
        m_dragOffset = offset;
        Q_EMIT dragOffsetChanged();
    }
}

}  // namespace tessera
