/*
 * Defers the wake-up of a waiting coroutine to the event loop, so the resumed code does not run
 * inside the notify call.
 */
#include "services/network/network_timeout.h"

namespace corvanta {

void ChangeNotifier::notify() {
    if (!m_waiting || m_posted) {
        return;
    }
    m_posted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_posted = false;
            // The handle is cleared before the resume because the coroutine may wait again and
            // store a new one during it.
            if (auto handle = std::exchange(m_waiting, {})) {
                handle.resume();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace corvanta
