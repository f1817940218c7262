#pragma once

#include <memory>

#include "native_splash_overlay.h"
#include "project.h"
#include "view_controller.h"
#include "win32_window.h"

namespace corvanta::host {

// The main window that hosts the engine's view. The splash is painted before the module loads
// and stays over the view until its first frame.
class VeloWindow : public Win32Window {
public:
    VeloWindow(HostPlatform& platform, const velo::Project& project);
    ~VeloWindow() override;

    // Closes the window once the first frame is drawn; for tests and benchmarks.
    void setQuitAfterFirstFrame(bool quit) { m_quitAfterFirstFrame = quit; }
    // Reports the splash's first paint and the first frame on standard output; for benchmarks.
    void setPrintStartUpMarks(bool print) { m_printStartUpMarks = print; }

    velo::ViewController* viewController() const { return m_controller.get(); }
    NativeSplashOverlay* splashOverlay() const { return m_splash.get(); }

protected:
    bool MessageHandler(QWindow* window, QEvent* event) override;
    bool OnCreate() override;
    void OnDestroy() override;

private:
    // Shows the window with the splash and waits (bounded) for the splash's first paint.
    void showSplash();
    void releaseSplashAndEngine();

    class FontChangeForwarder;

    velo::Project m_project;
    std::unique_ptr<FontChangeForwarder> m_fontChangeForwarder;
    std::unique_ptr<velo::ViewController> m_controller;
    std::unique_ptr<NativeSplashOverlay> m_splash;
    bool m_quitAfterFirstFrame = false;
    bool m_printStartUpMarks = false;
};

}  // namespace corvanta::host
