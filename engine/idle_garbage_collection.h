#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <optional>

#include "velo_export.h"

class QQmlEngine;
class QQuickWindow;

namespace velo {

// When the QML engine's garbage is collected while the window is still. A page made over frames
// leaves its creation's garbage, and the engine's own collection comes once enough has piled up:
// in the making of the next page, where it stalled a frame (a full collection marks every live
// object's wrapper, about 10 ms at a heavy learner's size). Collected once the window has drawn
// no frame for `stillness` after the engine's incubations ended, and at the latest `longestWait`
// after they ended, the next page starts from a collected heap instead.
class VELO_EXPORT IdleCollectionSchedule {
public:
    IdleCollectionSchedule(std::chrono::milliseconds stillness,
                           std::chrono::milliseconds longestWait);

    void incubationsStarted();
    void incubationsEnded(std::int64_t nowMs);
    void frameDrawn(std::int64_t nowMs);
    void collected();

    // Milliseconds until a collection is due, 0 once it is; none while nothing waits for one.
    std::optional<std::int64_t> dueInMs(std::int64_t nowMs) const;

private:
    std::int64_t m_stillnessMs;
    std::int64_t m_longestWaitMs;
    std::optional<std::int64_t> m_endedAt;
    std::int64_t m_lastFrameAt = 0;
};

// Follows the engine's incubations and the window's frames, and collects when the schedule says.
class VELO_EXPORT IdleGarbageCollector : public QObject {
public:
    IdleGarbageCollector(QQmlEngine* engine, QQuickWindow* window,
                         std::chrono::milliseconds stillness = std::chrono::milliseconds(250),
                         std::chrono::milliseconds longestWait = std::chrono::milliseconds(1000),
                         QObject* parent = nullptr);

    void incubatingObjectCountChanged(int count);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void schedule();
    std::int64_t nowMs() const;

    QPointer<QQmlEngine> m_engine;
    QElapsedTimer m_clock;
    IdleCollectionSchedule m_schedule;
    QBasicTimer m_timer;
};

}  // namespace velo
