#pragma once

#include "pages/dictation/voice/voice_waveform_state_logic.h"

#include <functional>
#include <memory>

namespace corvanta {

class DictationState;
class DictationVoiceController;
class RemoteSpeechRecognitionService;

// One voice panel's logic wired to the session: its reports go to the voice controller, it
// records through the process's capture source into a folder of its own and recognises with
// `speech`. Without an installed capture source it has no microphone. It plays through the
// session's second player; `referenceKey` is the panel's. `voice` answers the session's voice
// controller while the session lives and null once it has closed.
std::unique_ptr<VoiceWaveformStateLogic> makeVoicePanelLogic(
    std::function<DictationVoiceController*()> voice, DictationState& state,
    std::shared_ptr<RemoteSpeechRecognitionService> speech,
    std::function<QString()> referenceKey = {});

}  // namespace corvanta
