#include "app_processing_frame_scheduler.h"

namespace corvanta {

WindowFrameScheduler::WindowFrameScheduler(QObject* parent) : QObject(parent) {}

void WindowFrameScheduler::setWindow(QQuickWindow* window) {
    if (m_window == window) {
        return;
    }
    for (const auto& connection : m_connections) {
        disconnect(connection);
    }
    m_connections.clear();
    m_window = window;
    m_inFrame = false;
    if (!window) {
        return;
    }
    m_connections.push_back(
        connect(window, &QQuickWindow::afterAnimating, this, [this] { m_inFrame = true; }));
    // Queued: with the threaded render loop the swap is reported from the render thread.
    m_connections.push_back(connect(window, &QQuickWindow::frameSwapped, this,
                                    &WindowFrameScheduler::frameDone, Qt::QueuedConnection));
    if (!m_pending.empty()) {
        window->update();
    }
}

bool WindowFrameScheduler::addPostFrameCallback(std::function<void()> callback) {
    if (!m_window) {
        return false;
    }
    m_pending.push_back(std::move(callback));
    m_window->update();
    return true;
}

void WindowFrameScheduler::frameDone() {
    m_inFrame = false;
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& callback : pending) {
        callback();
    }
}

}  // namespace corvanta
