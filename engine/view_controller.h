#pragma once

#include <memory>

#include "engine.h"
#include "velo_export.h"

class QQuickWindow;

namespace velo {

// The engine's view: the window the module draws into. The host adopts its native window as the
// content of the main window.
class VELO_EXPORT View {
public:
    explicit View(QQuickWindow* window) : m_window(window) {}
    QQuickWindow* nativeWindow() const { return m_window; }

private:
    QQuickWindow* m_window;
};

// Owns a view of the given size and the engine that runs the module in it. When the module cannot
// be started, engine() and view() are null.
class VELO_EXPORT ViewController {
public:
    ViewController(int width, int height, const Project& project);
    ~ViewController();

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine* engine() const { return m_engine.get(); }
    View* view() const { return m_view.get(); }
    QString errorString() const { return m_errorString; }

    // Schedules a frame even when nothing changed, so a next-frame callback set late still fires.
    void forceRedraw();

private:
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<View> m_view;
    QString m_errorString;
};

}  // namespace velo
