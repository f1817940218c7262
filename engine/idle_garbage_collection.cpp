#include "idle_garbage_collection.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimerEvent>

#include <algorithm>

namespace velo {

IdleCollectionSchedule::IdleCollectionSchedule(std::chrono::milliseconds stillness,
                                               std::chrono::milliseconds longestWait)
    : m_stillnessMs(stillness.count()), m_longestWaitMs(longestWait.count()) {}

void IdleCollectionSchedule::incubationsStarted() {
    m_endedAt.reset();
}

void IdleCollectionSchedule::incubationsEnded(std::int64_t nowMs) {
    m_endedAt = nowMs;
}

void IdleCollectionSchedule::frameDrawn(std::int64_t nowMs) {
    m_lastFrameAt = nowMs;
}

void IdleCollectionSchedule::collected() {
    m_endedAt.reset();
}

std::optional<std::int64_t> IdleCollectionSchedule::dueInMs(std::int64_t nowMs) const {
    if (!m_endedAt) {
        return std::nullopt;
    }
    const std::int64_t still = std::max(*m_endedAt, m_lastFrameAt) + m_stillnessMs;
    const std::int64_t due = std::min(still, *m_endedAt + m_longestWaitMs);
    return std::max<std::int64_t>(0, due - nowMs);
}


IdleGarbageCollector::IdleGarbageCollector(QQmlEngine* engine, QQuickWindow* window,
                                           std::chrono::milliseconds stillness,
                                           std::chrono::milliseconds longestWait,
                                           QObject* parent)
    : QObject(parent), m_engine(engine), m_schedule(stillness, longestWait) {
    m_clock.start();
    if (window != nullptr) {
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            m_schedule.frameDrawn(nowMs());
        });
    }
}

void IdleGarbageCollector::incubatingObjectCountChanged(int count) {
    if (count > 0) {
        m_schedule.incubationsStarted();
        m_timer.stop();
        return;
    }
    m_schedule.incubationsEnded(nowMs());
    schedule();
}

void IdleGarbageCollector::schedule() {
    const auto due = m_schedule.dueInMs(nowMs());
    if (!due) {
        m_timer.stop();
        return;
    }
    m_timer.start(static_cast<int>(*due), Qt::CoarseTimer, this);
}

void IdleGarbageCollector::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_timer.stop();
    const auto due = m_schedule.dueInMs(nowMs());
    if (!due) {
        return;
    }
    if (*due > 0) {
        // Frames came since: the window is not still yet.
        m_timer.start(static_cast<int>(*due), Qt::CoarseTimer, this);
        return;
    }
    m_schedule.collected();
    if (m_engine) {
        // The engine also collects once the strings it holds pass a limit, which it sets to twice
        // what they hold when a collection finds them near it. A page's documents link their
        // strings when its first object is made, and a first dictation's asked for a collection
        // there. A short-lived string of 2 MB asks for that collection now, while the window is
        // still, and leaves the limit well above what is held; the collection after it frees it.
        m_engine->evaluate(QStringLiteral("'x'.repeat(1048576).length"));
        m_engine->collectGarbage();
    }
}

std::int64_t IdleGarbageCollector::nowMs() const {
    return m_clock.elapsed();
}

}  // namespace velo
