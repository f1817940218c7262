/*
 * Keeps one top-level Qt window and routes its events through an overridable handler. The inner
 * window class passes what it receives to its owner's MessageHandler, which acts on some events
 * and hands all but the close event back to Qt's default. Create places the window before it calls
 * OnCreate, where a subclass adds its content. Destroy runs on close, in the destructor and at the
 * start of Create, so OnDestroy must also cope with there being no window.
 */
#include "win32_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScreen>

namespace corvanta::host {

class Win32Window::TopLevelWindow : public QWindow {
public:
    explicit TopLevelWindow(Win32Window* owner) : m_owner(owner) {}

    void detach() { m_owner = nullptr; }
    // The qualified call skips the override below; a virtual call would lead back to
    // MessageHandler without end.
    bool defaultEvent(QEvent* event) { return QWindow::event(event); }

protected:
    bool event(QEvent* event) override {
        if (m_owner != nullptr) {
            return m_owner->MessageHandler(this, event);
        }
        return QWindow::event(event);
    }

private:
    Win32Window* m_owner;
};

QRect ScaledWindowRect(QPoint origin, QSize size, int dpi) {
    const double scale = dpi / 96.0;
    return QRect(static_cast<int>(origin.x() * scale), static_cast<int>(origin.y() * scale),
                 static_cast<int>(size.width() * scale), static_cast<int>(size.height() * scale));
}

Win32Window::Win32Window(HostPlatform& platform) : m_platform(platform) {}

// The subclass part is already gone here, so Destroy reaches the empty OnDestroy of this class; a
// subclass releases its own things in its own destructor.
Win32Window::~Win32Window() {
    Destroy();
}

bool Win32Window::Create(const QString& title, const Point& origin, const Size& size) {
    Destroy();

    const int dpi = m_platform.monitorDpiNear(QPoint(origin.x, origin.y));
    m_outerDeviceGeometry =
        ScaledWindowRect(QPoint(origin.x, origin.y), QSize(size.width, size.height), dpi);

    // Any event sent during create() already reaches MessageHandler, while GetHandle() is still
    // null.
    auto* window = new TopLevelWindow(this);
    window->setTitle(title);
    window->create();
    if (window->handle() == nullptr) {
        window->detach();
        delete window;
        return false;
    }
    m_window = window;

    // Qt places windows in device-independent pixels: undo the screen's own scale once.
    const double ratio = window->screen() != nullptr ? window->screen()->devicePixelRatio() : 1.0;
    const QRect logical(qRound(m_outerDeviceGeometry.x() / ratio),
                        qRound(m_outerDeviceGeometry.y() / ratio),
                        qRound(m_outerDeviceGeometry.width() / ratio),
                        qRound(m_outerDeviceGeometry.height() / ratio));
    // The rectangle includes the frame but resize() sets the client area: 800 wide with margins of
    // 8 on both sides gives 784. The margins are read after create(), once there is a platform
    // window to have them.
    const QMargins frame = window->frameMargins();
    window->setFramePosition(logical.topLeft());
    window->resize(logical.width() - frame.left() - frame.right(),
                   logical.height() - frame.top() - frame.bottom());

    UpdateTheme(m_platform, window);
    return OnCreate();
}

bool Win32Window::Show() {
    if (!m_window) {
        return false;
    }
    m_window->showNormal();
    return true;
}

void Win32Window::Destroy() {
    // Runs while the window and its content still exist, so a subclass can take its content away
    // before the parent window is deleted.
    OnDestroy();
    if (m_window) {
        auto* window = static_cast<TopLevelWindow*>(m_window.data());
        // Cleared and detached before hide(), so events caused by hiding no longer reach the
        // owner.
        m_window.clear();
        window->detach();
        window->hide();
        // The window may be inside its own event handler.
        window->deleteLater();
    }
    m_childContent.clear();
}

// Call this after Create, for instance from OnCreate: without a window the content is only
// remembered, and Create's own Destroy forgets it again.
void Win32Window::SetChildContent(QWindow* content) {
    m_childContent = content;
    if (!m_window || content == nullptr) {
        return;
    }
    content->setParent(m_window.data());
    content->setGeometry(GetClientArea());
    content->setVisible(true);
    content->requestActivate();
}

QRect Win32Window::GetClientArea() const {
    if (!m_window) {
        return {};
    }
    return QRect(0, 0, m_window->width(), m_window->height());
}

void Win32Window::UpdateTheme(HostPlatform& platform, QWindow* window) {
    const auto lightTheme = platform.readAppsUseLightTheme();
    // Without a stored preference the title bar stays as it is; 0 means dark.
    if (lightTheme.has_value()) {
        platform.setDarkTitleBar(window, *lightTheme == 0);
    }
}

bool Win32Window::MessageHandler(QWindow* window, QEvent* event) {
    auto* topLevel = static_cast<TopLevelWindow*>(window);
    switch (event->type()) {
        case QEvent::Close: {
            // Read before Destroy, which runs subclass code through OnDestroy.
            const bool quit = m_quitOnClose;
            Destroy();
            if (quit) {
                QCoreApplication::quit();
            }
            return true;
        }
        case QEvent::Resize:
            if (m_childContent) {
                const auto* resize = static_cast<QResizeEvent*>(event);
                m_childContent->setGeometry(QRect(QPoint(0, 0), resize->size()));
            }
            return topLevel->defaultEvent(event);
        case QEvent::FocusIn:
            if (m_childContent) {
                m_childContent->requestActivate();
            }
            return topLevel->defaultEvent(event);
        case QEvent::ThemeChange:
            UpdateTheme(m_platform, window);
            return topLevel->defaultEvent(event);
        default:
            return topLevel->defaultEvent(event);
    }
}

}  // namespace corvanta::host
