#include "pages/dictation/voice/voice_panel_logic.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/voice/dictation_voice_controller.h"
#include "services/audio/voice_file_folder.h"
#include "services/voice/audio_capture.h"
#include "services/voice/speech_recognition.h"

#include "audio_recorder.h"

#include <QPointer>

namespace corvanta {

std::unique_ptr<VoiceWaveformStateLogic> makeVoicePanelLogic(
    DictationVoiceController& voice, DictationState& state,
    std::shared_ptr<RemoteSpeechRecognitionService> speech) {
    VoiceWaveformStateLogic::Host host;
    DictationVoiceController* v = &voice;
    host.recordingChanged = [v](bool on) { v->handleRecordingChanged(on); };
    host.recognitionChanged = [v](bool on) { v->handleRecognitionChanged(on); };
    host.recordingReady = [v](const QString& uri) { v->handleRecordingReady(uri); };
    host.recordingError = [v](const QString& text) { v->handleRecordingError(text); };
    host.recognitionError = [v](const std::exception_ptr& e) { v->handleRecognitionError(e); };
    host.applyTranscript = [v](const QString& text) { v->applyTranscript(text); };
    host.recordingTimeLimit = [v] { return v->recordingTimeLimit(); };
    // The state outlives its panels, but a panel may outlast a closing session by a frame.
    QPointer<DictationAudioState> audio = state.audioState;
    host.recognitionLanguage = [audio] {
        return audio ? audio->voiceRecognitionLanguage : QStringLiteral("en-US");
    };

    VoiceWaveformStateLogic::Parts parts;
    const QString folder = makeVoiceFileSubfolder();
    parts.capture = std::make_unique<AudioCaptureService>([folder] {
        return std::make_unique<WindowsAudioCapture>(makeAudioRecorder(), folder);
    });
    parts.store = std::make_unique<RecordingAudioStore>(folder);
    parts.transcribe = [speech = std::move(speech)](QString language, QByteArray wav) {
        return speech->transcribe(std::move(language), std::move(wav));
    };
    return std::make_unique<VoiceWaveformStateLogic>(std::move(host), std::move(parts));
}

}  // namespace corvanta
