/*
 * Runs a callback once after a delay; calling start() again while waiting replaces the callback
 * and restarts the countdown.
 */
#include "popup_timer.h"

namespace tessera {

QtPopupTimer::QtPopupTimer() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_fire) {
            m_fire();
        }
    });
}

void QtPopupTimer::start(int milliseconds, std::function<void()> fire) {
    m_fire = std::move(fire);
    m_timer.start(milliseconds);
}

}  // namespace tessera
