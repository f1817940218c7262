/*
 * Turns one pointer's press, moves and release into a choice of previous word, next word or
 * nothing. A press claims the tracker, the first clear movement fixes the gesture as horizontal or
 * discards it, and the release measures the last travel against a width-based threshold.
 */
#include "focus_swipe_tracker.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace corvanta {

void FocusSwipeTracker::pointerDown(int pointerId, QPointF position, double windowWidth) {
    // A second finger is ignored until the first is released or cancelled.
    if (m_pointer) {
        return;
    }
    m_pointer = pointerId;
    m_travel = 0;
    m_horizontal = false;
    m_ignored = false;
    // The page's back-swipe edge belongs to the page.
    if (windowWidth < kBackSwipeWindowWidth && position.x() <= kBackSwipeEdge) {
        m_start.reset();
        // The pointer stays claimed, so no other finger can start a swipe meanwhile.
        m_ignored = true;
        return;
    }
    m_start = position;
}

void FocusSwipeTracker::pointerMove(int pointerId, QPointF position) {
    if (m_pointer != pointerId || !m_start || m_ignored) {
        return;
    }
    const QPointF delta = position - *m_start;
    if (!m_horizontal) {
        if (std::hypot(delta.x(), delta.y()) < kDecisionDistance) {
            return;
        }
        // An exact diagonal counts as vertical and is discarded until release.
        if (std::abs(delta.x()) > std::abs(delta.y())) {
            m_horizontal = true;
        } else {
            m_ignored = true;
            return;
        }
    }
    m_travel = delta.x();
}

FocusSwipeTracker::Outcome FocusSwipeTracker::pointerUp(int pointerId, double layoutWidth) {
    if (m_pointer != pointerId) {
        return Outcome::none;
    }
    // Copied first because reset() clears both.
    const bool horizontal = m_horizontal;
    const double travel = m_travel;
    reset();
    if (!horizontal || std::abs(travel) < thresholdFor(layoutWidth)) {
        return Outcome::none;
    }
    return travel >= 0 ? Outcome::previousWord : Outcome::nextWord;
}

void FocusSwipeTracker::pointerCancel(int pointerId) {
    if (m_pointer == pointerId) {
        reset();
    }
}

void FocusSwipeTracker::reset() {
    m_pointer.reset();
    m_start.reset();
    m_travel = 0;
    m_horizontal = false;
    m_ignored = false;
}

double FocusSwipeTracker::thresholdFor(double layoutWidth) {
    // A width of 300 gives 48, raised to 64; 500 gives 80.
    return std::max(kMinimumThreshold, kThresholdShare * layoutWidth);
}

}  // namespace corvanta
