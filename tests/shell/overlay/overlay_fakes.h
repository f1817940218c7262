/*
 * Queues post-frame callbacks and runs them only when the test draws a frame by hand; the frame
 * phase and the refusal to queue are plain switches that the test sets.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app_processing_frame_scheduler.h"
#include "fake_timers.h"
#include "services/utils/timers.h"

namespace corvanta::testing {

// Frames drawn on request of the test.
class FakeFrames : public AppFrameScheduler {
public:
    bool inFrame = false;
    bool available = true;

    bool isInFramePhase() const override { return inFrame; }
    bool addPostFrameCallback(std::function<void()> callback) override {
        if (!available) {
            return false;
        }
        m_pending.push_back(std::move(callback));
        return true;
    }
    void drawFrame() {
        inFrame = false;
        // The queue is emptied before the first callback runs, so one that schedules again waits
        // for the next frame and doesn't disturb this loop.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& callback : pending) {
            callback();
        }
    }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    std::vector<std::function<void()>> m_pending;
};

}  // namespace corvanta::testing
