#pragma once

#include "audio_service_options.h"

#include "services/audio/reliable_audio_service.h"

#include <memory>

namespace corvanta::testing {

// A word-audio service of its own against the stand-in (see standInAudioServiceOptions).
inline std::unique_ptr<ReliableAudioService> makeDevServerAudioService(
    const DevServer& server, SharedAudioSession* session) {
    return std::make_unique<ReliableAudioService>(standInAudioServiceOptions(server, session));
}

}  // namespace corvanta::testing
