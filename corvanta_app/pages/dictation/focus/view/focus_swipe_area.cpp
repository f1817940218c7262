/*
 * Feeds a window's pointer events to a FocusSwipeTracker and emits a signal when a release
 * completes a swipe. An event filter follows the item from window to window; the tracker decides
 * the outcome and finish() turns it into a signal. The filter returns false throughout, so events
 * travel on.
 */
#include "focus_swipe_area.h"

#include <QEventPoint>
#include <QPointerEvent>
#include <QQuickWindow>

namespace corvanta {

FocusSwipeArea::FocusSwipeArea(QQuickItem* parent) : QQuickItem(parent) {}

FocusSwipeArea::~FocusSwipeArea() {
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

void FocusSwipeArea::setEnabledSwipe(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    // The desktop layout drops a gesture in progress.
    m_tracker.reset();
    Q_EMIT enabledSwipeChanged();
}

void FocusSwipeArea::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        // value.window is null when the item leaves its scene; attach() then removes the filter
        // and installs none.
        attach(value.window);
    }
    QQuickItem::itemChange(change, value);
}

void FocusSwipeArea::attach(QQuickWindow* window) {
    if (m_window == window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    // The release for a gesture begun in the old window would not arrive here.
    m_tracker.reset();
    if (m_window) {
        m_window->installEventFilter(this);
    }
}

bool FocusSwipeArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || !m_enabled || !isVisible() || !event->isPointerEvent()) {
        return false;
    }
    auto* pointerEvent = static_cast<QPointerEvent*>(event);
    for (const QEventPoint& point : pointerEvent->points()) {
        const QPointF local = mapFromScene(point.scenePosition());
        const int id = point.id();
        switch (point.state()) {
        case QEventPoint::Pressed:
            // Only the press must lie inside the item; a drag that leaves it is still followed.
            if (contains(local)) {
                m_tracker.pointerDown(id, local, m_window->width());
            }
            break;
        case QEventPoint::Updated:
            m_tracker.pointerMove(id, local);
            break;
        case QEventPoint::Released:
            if (event->type() == QEvent::TouchCancel) {
                m_tracker.pointerCancel(id);
            } else {
                // The threshold uses the item's width, whereas the press passed the window's.
                finish(m_tracker.pointerUp(id, width()));
            }
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::TouchCancel) {
        // Covers a cancel whose points are not reported as released.
        m_tracker.reset();
    }
    return false;
}

void FocusSwipeArea::finish(FocusSwipeTracker::Outcome outcome) {
    if (outcome == FocusSwipeTracker::Outcome::previousWord) {
        Q_EMIT previousWordRequested();
    } else if (outcome == FocusSwipeTracker::Outcome::nextWord) {
        Q_EMIT nextWordRequested();
    }
}

}  // namespace corvanta
