#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <chrono>
#include <functional>

class QTimer;

namespace tessera {

// The one-shot timers of the toast stack, behind an interface so that tests
// drive them on a fake clock.
class ToastTimers {
public:
    using Handle = int;

    virtual ~ToastTimers() = default;
    // Calls fire once after the delay; a delay of zero or less means right after
    // the next frame.
    virtual Handle start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    // Unknown or fired handles are ignored.
    virtual void cancel(Handle handle) = 0;
};

// QTimer based; "after the next frame" waits for the window's next swap when
// one is known.
class QtToastTimers : public ToastTimers {
public:
    QtToastTimers();
    ~QtToastTimers() override;

    void setWindow(QQuickWindow* window) { m_window = window; }
    Handle start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel(Handle handle) override;

private:
    QObject m_context;
    QPointer<QQuickWindow> m_window;
    QHash<Handle, QObject*> m_pending;
    Handle m_next = 1;
};

}  // namespace tessera
