#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWindow>

#include <memory>

#include "platform/host_platform.h"

namespace corvanta::host {

// The device-pixel rectangle of a window whose logical origin and outer size are scaled by
// dpi / 96, each value truncated toward zero.
QRect ScaledWindowRect(QPoint origin, QSize size, int dpi);

// The top-level window: a title, an outer geometry scaled by the monitor's DPI, one child content
// window kept filling the client area, the keyboard focus handed to it on activation, and the
// title bar following the system's light or dark preference.
class Win32Window {
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    explicit Win32Window(HostPlatform& platform);
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool Create(const QString& title, const Point& origin, const Size& size);
    bool Show();
    void Destroy();
    void SetChildContent(QWindow* content);
    QWindow* GetHandle() const { return m_window.data(); }
    void SetQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }
    QRect GetClientArea() const;
    static void UpdateTheme(HostPlatform& platform, QWindow* window);

    // Where the window was created, in device pixels, frame included.
    QRect outerGeometryInDevicePixels() const { return m_outerDeviceGeometry; }

protected:
    // Every event of the top-level window passes here first; the base handles destruction,
    // resizing, activation and theme changes, and gives the rest to the window's default.
    virtual bool MessageHandler(QWindow* window, QEvent* event);
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}

    HostPlatform& platform() const { return m_platform; }

private:
    class TopLevelWindow;

    HostPlatform& m_platform;
    bool m_quitOnClose = false;
    QPointer<QWindow> m_window;  // a TopLevelWindow
    QPointer<QWindow> m_childContent;
    QRect m_outerDeviceGeometry;
};

}  // namespace corvanta::host
