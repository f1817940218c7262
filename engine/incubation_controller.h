#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QQmlIncubationController>

#include <chrono>
#include <functional>
#include <utility>

#include "velo_export.h"

namespace velo {

// Incubates the engine's asynchronous objects in short slices, one a turn of the event loop, for
// as long as any are incubating. The window's own controller incubates for two thirds of a frame
// in the frame's turn on the basic render loops, so a frame and its slice together came near a
// frame's time; here frames, input and timers run between slices. An incubation stops only
// between objects: an object that takes long still makes its slice longer.
class VELO_EXPORT SlicedIncubationController : public QObject, public QQmlIncubationController {
public:
    explicit SlicedIncubationController(std::chrono::milliseconds slice,
                                        QObject* parent = nullptr);

    std::chrono::milliseconds slice() const { return m_slice; }

    // Told each change of the number of objects incubating.
    void setCountObserver(std::function<void(int)> observer) {
        m_countObserver = std::move(observer);
    }

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent* event) override;

private:
    std::chrono::milliseconds m_slice;
    QBasicTimer m_turns;
    std::function<void(int)> m_countObserver;
};

}  // namespace velo
