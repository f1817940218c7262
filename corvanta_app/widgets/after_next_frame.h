#pragma once

#include <QMetaObject>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <memory>

namespace corvanta {

// Runs the step once the window has drawn its next frame, or on the next event-loop turn when
// there is no window; never after the owner is gone.
inline void afterNextFrame(QObject* owner, QQuickWindow* window, std::function<void()> step) {
    if (!window) {
        QTimer::singleShot(0, owner, std::move(step));
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, owner,
        [connection, step = std::move(step)] {
            QObject::disconnect(*connection);
            step();
        },
        Qt::QueuedConnection);
    window->update();
}

}  // namespace corvanta
