#pragma once

#include <QMetaObject>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

#include "next_frame.h"

namespace corvanta {

// Runs the step once the window has drawn its next frame, or on the next event-loop turn when
// there is no window; never after the owner is gone.
inline void afterNextFrame(QObject* owner, QQuickWindow* window, std::function<void()> step) {
    if (!window) {
        QTimer::singleShot(0, owner, std::move(step));
        return;
    }
    velo::onNextFrameSwapped(window, owner, std::move(step));
    window->update();
}

}  // namespace corvanta
