#pragma once

#include "services/utils/shared_task.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace corvanta {

// Configures the platform's shared audio session for speech once per process, before word
// audio touches a player or the microphone starts. The mobile settings (a play-and-record
// category, speech attributes, audio focus) have no desktop counterpart: on Linux the run
// applies nothing and completes.
class SharedAudioSession {
public:
    using Apply = std::function<QCoro::Task<>()>;

    // `apply` is the configuration run; tests pass one that fails or waits.
    explicit SharedAudioSession(Apply apply = {});

    static SharedAudioSession& shared();

    // Single flight: concurrent callers share one run. A failed run is forgotten and passed on,
    // so the next call tries again; a successful one stands for the life of the object.
    QCoro::Task<> configure();

private:
    Apply m_apply;
    SharedTask<bool> m_run;
};

}  // namespace corvanta
