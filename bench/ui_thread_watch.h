#pragma once
// What the UI thread does while a bench runs something: the time it spends working (from waking
// until it is about to wait again), and the longest stall, the longest gap between the ticks of a
// 1 ms timer, which is how long an input event or a frame could have waited.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

namespace corvanta::bench {

class UiThreadBusyTime {
public:
    UiThreadBusyTime() {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &m_context,
                         [this] { blocked(); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &m_context,
                         [this] { woke(); });
    }

    // Counts from now, the caller's own turn included.
    void start() {
        m_running = true;
        m_totalNs = 0;
        woke();
    }

    // Milliseconds of work since start.
    double stop() {
        blocked();
        m_running = false;
        return static_cast<double>(m_totalNs) / 1e6;
    }

private:
    void woke() {
        if (m_running && !m_busy) {
            m_busy = true;
            m_since.start();
        }
    }
    void blocked() {
        if (m_running && m_busy) {
            m_busy = false;
            m_totalNs += m_since.nsecsElapsed();
        }
    }

    QObject m_context;
    QElapsedTimer m_since;
    qint64 m_totalNs = 0;
    bool m_running = false;
    bool m_busy = false;
};

class UiThreadStallWatch {
public:
    UiThreadStallWatch() {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { tick(); });
    }

    void start() {
        m_longestNs = 0;
        m_since.start();
        m_tick.start();
    }

    // Where the longest gap fell, in seconds of CLOCK_MONOTONIC, to cut a profile
    // (`perf record -k CLOCK_MONOTONIC`, `perf report --time <from>,<to>`) to the stall.
    double longestFromSeconds() const { return m_longestEndSeconds - m_longestNs / 1e9; }
    double longestToSeconds() const { return m_longestEndSeconds; }

    // Runs the event loop until `done` holds, looking every 20 ms; false after `timeoutMs`. QTest's
    // waits sleep between their looks, and a sleep would count as a stall.
    static bool runUntil(const std::function<bool()>& done, int timeoutMs) {
        if (done()) {
            return true;
        }
        QEventLoop loop;
        bool reached = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (done()) {
                reached = true;
                loop.quit();
            }
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        look.start();
        loop.exec();
        return reached;
    }

    // The longest gap since start in milliseconds, the one still open included.
    double stop() {
        m_tick.stop();
        tick();
        return static_cast<double>(m_longestNs) / 1e6;
    }

private:
    void tick() {
        const qint64 gap = m_since.nsecsElapsed();
        if (gap > m_longestNs) {
            m_longestNs = gap;
            m_longestEndSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count();
        }
        m_since.start();
    }

    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longestNs = 0;
    double m_longestEndSeconds = 0;
};

// The longest turn of one piece of work among the others' on the UI thread: from an event that
// starts one of its turns (`begins` picks it) to the last end() before the next. A stall watch's
// gap would also hold what runs beside it before its next tick: the frames and the incubation of
// the page that is showing meanwhile.
class UiThreadWorkTurns : public QObject {
public:
    explicit UiThreadWorkTurns(std::function<bool(QObject*, QEvent*)> begins)
        : m_begins(std::move(begins)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // At each end of a part of the work: the turn lasted until now, so far.
    void end() {
        const qint64 turn = m_since.nsecsElapsed();
        if (m_since.isValid() && turn > m_longestNs) {
            m_longestNs = turn;
            m_longestEndSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count();
        }
    }

    double longestMs() const { return static_cast<double>(m_longestNs) / 1e6; }
    double longestFromSeconds() const { return m_longestEndSeconds - m_longestNs / 1e9; }
    double longestToSeconds() const { return m_longestEndSeconds; }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (m_begins(receiver, event)) {
            m_since.start();
        }
        return false;
    }

private:
    std::function<bool(QObject*, QEvent*)> m_begins;
    QElapsedTimer m_since;
    qint64 m_longestNs = 0;
    double m_longestEndSeconds = 0;
};

}  // namespace corvanta::bench
