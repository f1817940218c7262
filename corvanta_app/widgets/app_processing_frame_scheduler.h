#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

#include "services/utils/timers.h"

namespace corvanta {

// Where the processing controller learns about frames: whether a frame is being prepared and a
// way to run code once the next frame has been drawn.
class AppFrameScheduler {
public:
    virtual ~AppFrameScheduler() = default;
    virtual bool isInFramePhase() const = 0;
    // Requests a frame. False when no frame can be awaited (no window yet).
    virtual bool addPostFrameCallback(std::function<void()> callback) = 0;
};

// Frames of one Qt Quick window: the phase runs from the window's animation step to the
// buffer swap.
class WindowFrameScheduler : public QObject, public AppFrameScheduler {
    Q_OBJECT

public:
    explicit WindowFrameScheduler(QObject* parent = nullptr);

    void setWindow(QQuickWindow* window);
    QQuickWindow* window() const { return m_window; }

    bool isInFramePhase() const override { return m_inFrame; }
    bool addPostFrameCallback(std::function<void()> callback) override;

private:
    void frameDone();

    QPointer<QQuickWindow> m_window;
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<std::function<void()>> m_pending;
    bool m_inFrame = false;
};

// Completes once the next frame has been drawn; after `boundMs` when none comes (an offscreen
// window may draw nothing), and on the next event-loop turn when no frame can be awaited.
QCoro::Task<> waitForNextFrame(std::shared_ptr<AppFrameScheduler> frames, TimerFactory timers,
                               int boundMs);

}  // namespace corvanta
