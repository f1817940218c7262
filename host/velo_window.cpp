#include "velo_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QResizeEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include "font_config_preload.h"
#include "plugin_registrant.h"

namespace corvanta::host {

namespace {

// Flushed at once: the reader timestamps the line when it arrives.
constexpr std::chrono::milliseconds kSplashPaintWait{500};

void printStartUpMark(const char* mark) {
    std::fputs(mark, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

// A font change is announced to the application object, not to windows: pass it on to the main
// window's handler as the other top-level events are.
class VeloWindow::FontChangeForwarder : public QObject {
public:
    explicit FontChangeForwarder(VeloWindow* owner) : m_owner(owner) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() &&
            event->type() == QEvent::ApplicationFontChange && m_owner->GetHandle() != nullptr) {
            m_owner->MessageHandler(m_owner->GetHandle(), event);
        }
        return false;
    }

private:
    VeloWindow* m_owner;
};

VeloWindow::VeloWindow(HostPlatform& platform, const velo::Project& project)
    : Win32Window(platform), m_project(project) {}

VeloWindow::~VeloWindow() {
    releaseSplashAndEngine();
}

bool VeloWindow::OnCreate() {
    if (!Win32Window::OnCreate()) {
        return false;
    }
    showSplash();
    if (GetHandle() == nullptr) {
        return false;  // closed while the splash was waiting for its first paint
    }

    // The splash draws no font; the module's first page does, well after this.
    startFontConfigPreload();
    const QRect frame = GetClientArea();
    m_controller = std::make_unique<velo::ViewController>(frame.width(), frame.height(), m_project);
    if (m_controller->engine() == nullptr || m_controller->view() == nullptr) {
        qWarning().noquote() << "Corvanta: the engine did not start:"
                             << m_controller->errorString();
        return false;
    }
    RegisterPlugins(m_controller->engine());
    m_fontChangeForwarder = std::make_unique<FontChangeForwarder>(this);
    SetChildContent(m_controller->view()->nativeWindow());
    if (m_splash) {
        // The view came after it: put the splash back on top.
        const QRect client = GetClientArea();
        m_splash->Resize(client.width(), client.height());
    }

    m_controller->engine()->setNextFrameCallback([this] {
        m_splash.reset();
        if (m_printStartUpMarks) {
            printStartUpMark("first frame");
        }
        if (m_quitAfterFirstFrame) {
            QTimer::singleShot(0, GetHandle(), [window = GetHandle()] { window->close(); });
        }
    });
    m_controller->forceRedraw();
    return true;
}

void VeloWindow::showSplash() {
    const QRect client = GetClientArea();
    m_splash = std::make_unique<NativeSplashOverlay>();
    if (!m_splash->Create(GetHandle(), client.width(), client.height())) {
        m_splash.reset();
        return;
    }
    // Loading the module and building the root view take most of a start: the logo is on
    // screen before they begin. The wait is bounded, so that a platform that never exposes the
    // window still starts, and it runs before anything of the module exists.
    bool painted = false;
    QEventLoop waitForPaint;
    m_splash->setFirstPaintCallback([this, &painted, &waitForPaint] {
        painted = true;
        if (m_printStartUpMarks) {
            printStartUpMark("splash painted");
        }
        waitForPaint.quit();
    });
    Show();
    if (!painted) {
        QTimer::singleShot(kSplashPaintWait, &waitForPaint, &QEventLoop::quit);
        waitForPaint.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!painted && m_splash) {
        // The wait is over: a late first paint only reports itself.
        std::function<void()> late;
        if (m_printStartUpMarks) {
            late = [] { printStartUpMark("splash painted"); };
        }
        m_splash->setFirstPaintCallback(std::move(late));
    }
}

bool VeloWindow::MessageHandler(QWindow* window, QEvent* event) {
    if (event->type() == QEvent::Resize && m_splash) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        m_splash->Resize(resize->size().width(), resize->size().height());
    }
    if (m_controller && m_controller->engine() != nullptr) {
        if (auto handled = m_controller->engine()->handleTopLevelWindowEvent(window, event)) {
            return *handled;
        }
    }
    if (event->type() == QEvent::ApplicationFontChange && m_controller &&
        m_controller->engine() != nullptr) {
        m_controller->engine()->reloadSystemFonts();
    }
    return Win32Window::MessageHandler(window, event);
}

void VeloWindow::OnDestroy() {
    releaseSplashAndEngine();
    Win32Window::OnDestroy();
}

void VeloWindow::releaseSplashAndEngine() {
    m_fontChangeForwarder.reset();
    m_splash.reset();
    m_controller.reset();
    finishFontConfigPreload();
}

}  // namespace corvanta::host
