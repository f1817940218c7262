/*
 * Builds the window, the engine and the view in that order; if the engine does not run, only the
 * window and the error text remain.
 */
#include "view_controller.h"

#include <QQuickWindow>

namespace velo {

ViewController::ViewController(int width, int height, const Project& project)
    : m_window(std::make_unique<QQuickWindow>()) {
    m_window->resize(width, height);
    m_engine = std::make_unique<Engine>(project, m_window.get());
    if (!m_engine->run()) {
        // Copied before the reset destroys the engine.
        m_errorString = m_engine->errorString();
        m_engine.reset();
        return;
    }
    m_view = std::make_unique<View>(m_window.get());
}

ViewController::~ViewController() {
    // The view and the engine hold the window's raw pointer, so it goes last.
    m_view.reset();
    m_engine.reset();
    m_window.reset();
}

void ViewController::forceRedraw() {
    if (m_window) {
        m_window->update();
    }
}

}  // namespace velo
