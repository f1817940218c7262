#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <functional>
#include <memory>

namespace velo {

// Runs the step once, on the context's thread, after the window's next frame has been swapped;
// never after the context is gone. On a threaded render loop frameSwapped comes from the render
// thread, and two frames can be swapped before the first queued call runs: disconnecting in the
// slot does not take back a call already queued, so the step is guarded to run only once.
inline QMetaObject::Connection onNextFrameSwapped(QQuickWindow* window, QObject* context,
                                                  std::function<void()> step) {
    struct Once {
        QMetaObject::Connection connection;
        bool done = false;
        std::function<void()> step;
    };
    auto once = std::make_shared<Once>();
    once->step = std::move(step);
    once->connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, context,
        [once] {
            if (once->done) {
                return;
            }
            once->done = true;
            QObject::disconnect(once->connection);
            auto run = std::move(once->step);
            once->step = nullptr;
            if (run) {
                run();
            }
        },
        Qt::QueuedConnection);
    return once->connection;
}

}  // namespace velo
