/*
 * Drives a hint's visibility from one tracked pointer and two timers: the press timer turns the
 * hint on, and the hint timer turns it off through dismiss(). A press records the pointer's id and
 * position, and moves or releases with another id are ignored. Both timers are created on first
 * need and then reused for later presses.
 */
#include "pages/personal_vocabulary/shared/long_press_hint_state.h"

#include <QLineF>

namespace corvanta {

LongPressHintState::LongPressHintState(QObject* parent) : QObject(parent) {}

// The flag is set first, so that a timer callback or dismiss() reached during the teardown emits
// nothing.
LongPressHintState::~LongPressHintState() {
    m_disposed = true;
    m_pressTimer.reset();
    m_hintTimer.reset();
    m_hintVisible = false;
}

// The Qt factory is the fallback when none was set by the first press. A factory set later does
// not replace a timer that already exists.
std::unique_ptr<Timer> LongPressHintState::makeTimer() {
    if (!m_timers) {
        m_timers = qtTimerFactory();
    }
    return m_timers();
}

void LongPressHintState::pointerDown(int pointer, double x, double y) {
    dismiss();
    if (!m_pressTimer) {
        m_pressTimer = makeTimer();
    }
    m_pressTimer->stop();
    m_pointer = pointer;
    m_pressPosition = QPointF(x, y);
    m_pressTimer->start(kPressDelayMs, false, [this] {
        // A release clears m_pointer, so a press callback that still arrives shows nothing.
        if (m_disposed || !m_pointer) {
            return;
        }
        m_hintVisible = true;
        Q_EMIT hintVisibleChanged();
        if (!m_hintTimer) {
            m_hintTimer = makeTimer();
        }
        m_hintTimer->stop();
        m_hintTimer->start(kHintDurationMs, false, [this] { dismiss(); });
    });
}

void LongPressHintState::pointerMove(int pointer, double x, double y) {
    if (!m_pointer || pointer != *m_pointer || !m_pressPosition) {
        return;
    }
    // Measured in a straight line from the press, not from the last move: from (0, 0), a move to
    // (12, 12) is about 17 and keeps the press, while (13, 13) is about 18.4 and ends it.
    if (QLineF(*m_pressPosition, QPointF(x, y)).length() > kMoveTolerance) {
        m_pressTimer->stop();
        dismiss();
    }
}

void LongPressHintState::pointerFinished(int pointer) {
    if (!m_pointer || pointer != *m_pointer) {
        return;
    }
    // A hint already showing stays until its own timer ends.
    if (m_pressTimer) {
        m_pressTimer->stop();
    }
    m_pointer.reset();
    m_pressPosition.reset();
}

void LongPressHintState::dismiss() {
    // Stopped, not freed: the hint timer's own callback ends here.
    if (m_hintTimer) {
        m_hintTimer->stop();
    }
    if (m_hintVisible) {
        m_hintVisible = false;
        if (!m_disposed) {
            Q_EMIT hintVisibleChanged();
        }
    }
}

}  // namespace corvanta
