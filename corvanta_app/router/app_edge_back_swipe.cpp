/*
 * Recognises a swipe from the left edge of the scene and emits back() when it is long or fast
 * enough. AppEdgeBackSwipe passes pointer events, its own and those of its children, through
 * observe() to the tracker. The tracker follows one pointer: a press inside the edge strip starts
 * it, the first clear movement accepts or rejects it, and release or cancel resets it.
 */
#include "app_edge_back_swipe.h"

#include <QEventPoint>
#include <QMouseEvent>
#include <QPointerEvent>
#include <QTouchEvent>

#include <cmath>

namespace corvanta {

void AppEdgeBackSwipeTracker::pointerDown(int pointerId, QPointF position, qint64 timestampUs) {
    // A second finger is ignored while one is followed, and so is a press outside the edge strip.
    if (m_pointer || position.x() < 0 || position.x() > m_edgeWidth) {
        return;
    }
    m_pointer = pointerId;
    m_start = position;
    m_lastTimestamp = timestampUs;
}

void AppEdgeBackSwipeTracker::pointerMove(int pointerId, QPointF position, qint64 timestampUs) {
    if (m_pointer != pointerId || !m_start) {
        return;
    }
    const QPointF offset = position - *m_start;
    // Decided once per press: a rejected pointer stays rejected until it is lifted or cancelled.
    if (!m_accepted && !m_rejected) {
        if (std::hypot(offset.x(), offset.y()) < kDecisionDistance) {
            return;
        }
        // Sideways must win outright: past the decision distance, (30, 30) or any offset to the
        // left is rejected and (30, -20) is accepted.
        if (offset.x() <= 0 || std::abs(offset.x()) <= std::abs(offset.y())) {
            m_rejected = true;
            return;
        }
        m_accepted = true;
    }
    if (m_accepted) {
        m_previousDx = m_dx;
        m_dx = offset.x();
        m_lastTimestamp = timestampUs;
    }
}

bool AppEdgeBackSwipeTracker::pointerUp(int pointerId, qint64 timestampUs) {
    if (m_pointer != pointerId) {
        return false;
    }
    const qint64 elapsed = m_lastTimestamp ? timestampUs - *m_lastTimestamp : 0;
    // The last step in x over the time since the last move: from 40 to 60, released 10,000 µs
    // later, is 2000 per second. With no time passed the speed counts as 0 and the distance alone
    // decides.
    const double velocity = elapsed < 1 ? 0 : (m_dx - m_previousDx) * 1'000'000.0 / elapsed;
    const bool fires = m_accepted && (m_dx >= kFireDistance || velocity >= kFireVelocity);
    // Clears the values fires was worked out from, so it has to come after.
    reset();
    return fires;
}

void AppEdgeBackSwipeTracker::pointerCancel(int pointerId) {
    if (m_pointer == pointerId) {
        reset();
    }
}

// The edge width is a setting and stays as it is.
void AppEdgeBackSwipeTracker::reset() {
    m_pointer.reset();
    m_start.reset();
    m_accepted = false;
    m_rejected = false;
    m_dx = 0;
    m_previousDx = 0;
    m_lastTimestamp.reset();
}

AppEdgeBackSwipe::AppEdgeBackSwipe(QQuickItem* parent) : QQuickItem(parent) {
    // Needed for childMouseEventFilter() to be called at all.
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void AppEdgeBackSwipe::mousePressEvent(QMouseEvent* event) {
    observe(event);
    // Accepting the press keeps the moves and the release coming to this item.
    event->accept();
}

void AppEdgeBackSwipe::mouseMoveEvent(QMouseEvent* event) {
    observe(event);
}

void AppEdgeBackSwipe::mouseReleaseEvent(QMouseEvent* event) {
    observe(event);
}

void AppEdgeBackSwipe::touchEvent(QTouchEvent* event) {
    observe(event);
    event->accept();
}

void AppEdgeBackSwipe::setEdgeWidth(double width) {
    if (m_tracker.edgeWidth() == width) {
        return;
    }
    m_tracker.setEdgeWidth(width);
    emit edgeWidthChanged();
}

void AppEdgeBackSwipe::setActive(bool active) {
    if (m_active == active) {
        return;
    }
    m_active = active;
    emit activeChanged();
}

bool AppEdgeBackSwipe::childMouseEventFilter(QQuickItem*, QEvent* event) {
    observe(event);
    return false;  // the children keep the event
}

void AppEdgeBackSwipe::observe(QEvent* event) {
    if (!m_active || !event->isPointerEvent()) {
        return;
    }
    auto* pointerEvent = static_cast<QPointerEvent*>(event);
    if (pointerEvent->pointCount() == 0) {
        return;
    }
    const QEventPoint& point = pointerEvent->point(0);
    // Event time stamps are ms; the decision works in µs.
    const qint64 timestampUs = static_cast<qint64>(point.timestamp()) * 1000;
    const int id = point.id();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // Scene coordinates are the same whether the event was meant for this item or a child,
            // whose local positions would differ.
            m_tracker.pointerDown(id, point.scenePosition(), timestampUs);
            break;
        case QEvent::MouseMove:
        case QEvent::TouchUpdate:
            m_tracker.pointerMove(id, point.scenePosition(), timestampUs);
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
            if (m_tracker.pointerUp(id, timestampUs)) {
                emit back();
            }
            break;
        case QEvent::TouchCancel:
        case QEvent::UngrabMouse:
            m_tracker.pointerCancel(id);
            break;
        default:
            break;
    }
}

}  // namespace corvanta
