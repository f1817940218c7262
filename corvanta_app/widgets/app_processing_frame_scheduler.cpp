/*
 * Lets a coroutine wait until a Qt Quick window has drawn its next frame. WindowFrameScheduler
 * stores callbacks and runs them when the window reports a buffer swap. waitForNextFrame registers
 * such a callback beside a timeout, suspends, and is resumed by whichever comes first; when no
 * frame can be awaited, a zero-delay timer ends the wait.
 */
#include "app_processing_frame_scheduler.h"

#include <QTimer>

#include <coroutine>
#include <utility>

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
    // Callbacks registered with the former window are kept, so the new one is asked for a frame to
    // run them.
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
    // Taken out first: a callback that registers another one adds it to the emptied list for a
    // later frame and does not disturb this loop.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& callback : pending) {
        callback();
    }
}

namespace {

struct FrameWaitState {
    bool done = false;
    std::coroutine_handle<> waiter;
    std::unique_ptr<Timer> timer;

    void finish() {
        if (done) {
            return;
        }
        // The frame and the timeout can both arrive; just the first resumes the coroutine.
        done = true;
        if (timer) {
            timer->stop();
        }
        if (const std::coroutine_handle<> handle = std::exchange(waiter, {})) {
            // Resumed from the event loop, so the coroutine does not continue inside the frame
            // loop or the callback of the timer it owns.
            QTimer::singleShot(0, [handle] { handle.resume(); });
        }
    }
};

struct FrameWait {
    FrameWaitState* state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
    void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<> waitForNextFrame(std::shared_ptr<AppFrameScheduler> frames, TimerFactory timers,
                               int boundMs) {
    auto state = std::make_shared<FrameWaitState>();
    // The coroutine owns the state. Callbacks hold it weakly, so one that fires after the wait has
    // ended does nothing.
    std::weak_ptr<FrameWaitState> weak = state;
    const bool registered = frames && frames->addPostFrameCallback([weak] {
        if (const auto locked = weak.lock()) {
            locked->finish();
        }
    });
    if (!registered) {
        QTimer::singleShot(0, [weak] {
            if (const auto locked = weak.lock()) {
                locked->finish();
            }
        });
    } else {
        state->timer = timers ? timers() : qtTimerFactory()();
        state->timer->start(boundMs, false, [weak] {
            if (const auto locked = weak.lock()) {
                locked->finish();
            }
        });
    }
    // Awaited by name: this compiler destroys a braced temporary operand of co_await twice.
    FrameWait wait{state.get()};
    co_await wait;
}

}  // namespace corvanta
