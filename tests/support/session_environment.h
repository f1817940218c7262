#pragma once

#include "fake_timers.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"

#include <memory>

namespace corvanta::testing {

// A session environment on fake timers and the given overlay and frames, with warnings dropped.
inline DictationSessionEnvironment fakeSessionEnvironment(
    std::shared_ptr<DictationCollaboratorFactory> factory, AppProcessingController* overlay,
    std::shared_ptr<AppFrameScheduler> frames, FakeTimers& timers) {
    DictationSessionEnvironment environment;
    environment.factory = std::move(factory);
    environment.processing = overlay;
    environment.frames = std::move(frames);
    environment.timers = timers.timers();
    environment.monotonicMs = timers.monotonic();
    environment.showWarning = [](const QString&) {};
    return environment;
}

}  // namespace corvanta::testing
