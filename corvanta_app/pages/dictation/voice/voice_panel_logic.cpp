/*
 * Connects a voice panel's logic to its dictation session. The host callbacks carry reports to the
 * voice controller and answer the logic's questions, while the parts supply player, capture,
 * storage and transcription. Controller and state are looked up again on each callback, so one
 * that runs after they are gone does nothing or gives a neutral answer.
 */
#include "pages/dictation/voice/voice_panel_logic.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/audio/reliable_audio_service.h"
#include "pages/dictation/voice/dictation_voice_controller.h"
#include "services/audio/voice_file_folder.h"
#include "services/voice/audio_capture.h"
#include "services/voice/speech_recognition.h"

#include "audio_recorder.h"

#include <QPointer>

namespace corvanta {

// The state must be alive during this call, though not afterwards. The voice function may return
// null at any time, and its result is not kept between calls.
std::unique_ptr<VoiceWaveformStateLogic> makeVoicePanelLogic(
    std::function<DictationVoiceController*()> voice, DictationState& state,
    std::shared_ptr<RemoteSpeechRecognitionService> speech,
    std::function<QString()> referenceKey) {
    VoiceWaveformStateLogic::Host host;
    // A recording or recognition can end after the session has closed: its report is dropped.
    const auto report = [voice](auto method) {
        // Wraps a controller method as a callback. The method's result is dropped, so this suits
        // reports and not questions such as the time limit.
        return [voice, method](const auto&... arguments) {
            if (DictationVoiceController* v = voice()) {
                (v->*method)(arguments...);
            }
        };
    };
    host.recordingChanged = report(&DictationVoiceController::handleRecordingChanged);
    host.recordingReady = report(&DictationVoiceController::handleRecordingReady);
    host.recordingError = report(&DictationVoiceController::handleRecordingError);
    // None once closed: the logic's own shortest timeline.
    host.recordingTimeLimit = [voice] {
        const DictationVoiceController* v = voice();
        return v ? v->recordingTimeLimit() : std::chrono::microseconds(0);
    };
    host.recognitionChanged = report(&DictationVoiceController::handleRecognitionChanged);
    host.recognitionError = report(&DictationVoiceController::handleRecognitionError);
    host.applyTranscript = report(&DictationVoiceController::applyTranscript);
    // The state outlives its panels, but a panel may outlast a closing session by a frame.
    QPointer<DictationAudioState> audio = state.audioState;
    host.recognitionLanguage = [audio] {
        return audio ? audio->voiceRecognitionLanguage : QStringLiteral("en-US");
    };

    QPointer<DictationState> session = &state;
    host.referenceSources = [voice, session] {
        const DictationVoiceController* v = voice();
        // The word is read at the time of the call, so after moving on the logic gets the new
        // word's sources.
        return v && session ? v->audioSourcesFor(session->currentWordData()) : QStringList();
    };
    host.referenceKey = std::move(referenceKey);
    host.referenceAudioDuration = [audio]() -> std::optional<std::chrono::microseconds> {
        if (!audio || !audio->referenceAudioDurationUs) {
            return std::nullopt;
        }
        return std::chrono::microseconds(*audio->referenceAudioDurationUs);
    };
    host.referenceDurationMeasured = [voice, session](std::chrono::microseconds duration) {
        if (DictationVoiceController* v = voice(); v && session) {
            // Revision and source are both read as the report arrives, so they describe the same
            // word.
            v->handleReferenceDuration(duration, session->currentWordRevision(),
                                       v->referenceSourceFor(session->currentWordData()));
        }
    };
    host.playbackSpeed = [session] { return session ? session->playbackSpeed : 1.0; };

    VoiceWaveformStateLogic::Parts parts;
    // Belongs to the session's audio state and is not created here; null without one.
    parts.player = audio ? audio->unlockPlayer : nullptr;
    // Captures nothing on purpose of lifetime: a coroutine's parameters live in its frame, while a
    // lambda's captures would be lost if the lambda went away during the wait.
    parts.loadPlayer = [](AudioPlayer* player,
                          QString source) -> QCoro::Task<std::optional<std::chrono::milliseconds>> {
        auto loading = ReliableAudioService::shared().loadPlayer(player, std::move(source));
        const ReliableAudioLoadResult result = co_await std::move(loading);
        co_return result.duration;
    };
    // Worked out once and copied, so the store and any capture made later use the same folder.
    const QString folder = makeVoiceFileSubfolder();
    parts.capture = std::make_unique<AudioCaptureService>([folder] {
        return std::make_unique<WindowsAudioCapture>(makeAudioRecorder(), folder);
    });
    parts.store = std::make_unique<RecordingAudioStore>(folder);
    // Sharing ownership keeps the service alive as long as this callable. It is used without a
    // null check, so the caller must pass a real service.
    parts.transcribe = [speech = std::move(speech)](QString language, QByteArray wav) {
        return speech->transcribe(std::move(language), std::move(wav));
    };
    return std::make_unique<VoiceWaveformStateLogic>(std::move(host), std::move(parts));
}

}  // namespace corvanta
