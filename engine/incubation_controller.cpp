#include "incubation_controller.h"

#include <QTimerEvent>

namespace velo {

SlicedIncubationController::SlicedIncubationController(std::chrono::milliseconds slice,
                                                       QObject* parent)
    : QObject(parent), m_slice(slice) {}

void SlicedIncubationController::incubatingObjectCountChanged(int count) {
    if (count > 0 && !m_turns.isActive()) {
        // A zero timer: the next turn of the loop, after what is already waiting in it.
        m_turns.start(0, Qt::CoarseTimer, this);
    } else if (count == 0) {
        m_turns.stop();
    }
    if (m_countObserver) {
        m_countObserver(count);
    }
}

void SlicedIncubationController::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_turns.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (incubatingObjectCount() == 0) {
        m_turns.stop();
        return;
    }
    incubateFor(static_cast<int>(m_slice.count()));
}

}  // namespace velo
