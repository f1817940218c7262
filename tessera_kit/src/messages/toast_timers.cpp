/*
 * Runs one-shot callbacks on the Qt event loop, each tied to a guard object kept in m_pending
 * under its handle. Firing and cancel() both take the guard out of that map, so whichever comes
 * first decides whether the callback runs.
 */
#include "toast_timers.h"

#include <QQuickWindow>
#include <QTimer>

#include <utility>

namespace tessera {

QtToastTimers::QtToastTimers() = default;

QtToastTimers::~QtToastTimers() {
    qDeleteAll(m_pending);
}

ToastTimers::Handle QtToastTimers::start(std::chrono::milliseconds delay,
                                         std::function<void()> fire) {
    const Handle handle = m_next++;
    // Each pending call owns a context object: deleting it is the cancellation.
    auto* guard = new QObject(&m_context);
    m_pending.insert(handle, guard);
    auto run = [this, handle, fire = std::move(fire)] {
        QObject* own = m_pending.take(handle);
        if (!own) {
            return;
        }
        // The running lambda belongs to a connection on this guard, so the deletion waits for the
        // event loop.
        own->deleteLater();
        fire();
    };
    if (delay.count() > 0) {
        auto* timer = new QTimer(guard);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, guard, run);
        timer->start(delay);
    } else if (m_window) {
        // The swap may be signalled from the render thread; queuing brings the call to the guard's
        // thread.
        QObject::connect(m_window, &QQuickWindow::frameSwapped, guard, run, Qt::QueuedConnection);
        m_window->update();
    } else {
        QTimer::singleShot(0, guard, run);
    }
    return handle;
}

void QtToastTimers::cancel(Handle handle) {
    delete m_pending.take(handle);
}

}  // namespace tessera
