#pragma once

#include <functional>

#include "widgets/app_processing_frame_scheduler.h"

namespace corvanta::testing {

// No window: the processing overlay counts as drawn on the next event-loop turn.
class NoFrames final : public AppFrameScheduler {
public:
    bool isInFramePhase() const override { return false; }
    bool addPostFrameCallback(std::function<void()>) override { return false; }
};

}  // namespace corvanta::testing
