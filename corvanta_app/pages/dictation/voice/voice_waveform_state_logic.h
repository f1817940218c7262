#pragma once

#include "services/utils/shared_task.h"
#include "services/utils/timers.h"
#include "services/voice/recording_audio_store.h"
#include "services/voice/speech_recognition.h"
#include "services/voice/waveform_levels.h"
#include "services/voice/waveform_selection.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AudioCaptureService;

enum class VoiceWaveState {
    idle,
    recording,
    recordingPaused,
    recorded,
    playingRecording,
    playingReference,
    recordingSelecting,
    referenceSelecting,
    error,
};

// Where a tap on the reference strip lands: the cursor first walks the rest of the leading
// silence (startDelay), then the audio plays from audioStart.
struct ReferenceTapPlan {
    std::chrono::microseconds tapped{0};
    std::chrono::microseconds startDelay{0};
    std::chrono::microseconds audioStart{0};
    // The wall time of the delay at the playback speed.
    std::chrono::microseconds wallDelay{0};
};

ReferenceTapPlan planReferenceTap(double fraction, std::chrono::microseconds audioDuration,
                                  double speed);

// The voice panel's engine for one panel: records through the capture, grows the live
// waveform, saves the recording in the panel's own folder and sends it to recognition. Every
// start, reset and disposal moves the generation, and every continuation checks it.
class VoiceWaveformStateLogic : public QObject {
    Q_OBJECT

public:
    struct Host {
        std::function<void(bool)> recordingChanged;
        std::function<void(bool)> recognitionChanged;
        std::function<void(const QString& uri)> recordingReady;
        std::function<void(const QString& message)> recordingError;
        std::function<void(const std::exception_ptr& error)> recognitionError;
        std::function<void(const QString& text)> applyTranscript;
        std::function<void()> dismissKeyboard;
        std::function<std::chrono::microseconds()> recordingTimeLimit;
        std::function<QString()> recognitionLanguage;
    };
    struct Parts {
        std::unique_ptr<AudioCaptureService> capture;
        std::unique_ptr<RecordingAudioStore> store;
        std::function<QCoro::Task<QString>(QString language, QByteArray wav)> transcribe;
        TimerFactory timers;
        MonotonicClock clock;
    };

    VoiceWaveformStateLogic(Host host, Parts parts, QObject* parent = nullptr);
    ~VoiceWaveformStateLogic() override;

    QCoro::Task<> startRecording();
    QCoro::Task<> stopRecording();
    void togglePause();
    QCoro::Task<> requestReset();
    void setTrackWidth(double width);
    void dispose();

    VoiceWaveState waveState() const { return m_waveState; }
    bool startRequested() const { return m_startRequested; }
    bool isStarting() const { return m_isStarting; }
    bool isStopping() const { return m_isStopping; }
    bool isActive() const { return m_active; }
    bool isCapturing() const;
    quint64 generation() const { return m_generation; }
    const std::optional<RecordingAudioAsset>& recordingAsset() const { return m_asset; }
    std::chrono::microseconds recordedDuration() const { return m_recordedDuration; }
    WaveformLevels recordingLevels() const;
    // The recording clock's value 0..1.
    double recordingProgress() const;
    std::chrono::microseconds safeTimelineDuration() const;
    std::chrono::microseconds recordingTimelineDuration() const;
    WaveformSelectionController& recordingSelection() { return m_recordingSelection; }

Q_SIGNALS:
    void changed();

private:
    void notify();
    void startClock();
    void pauseClock();
    void stopClock();
    qint64 clockElapsedMs() const;
    void deleteCaptureFile();
    QCoro::Task<> runReset();

    Host m_host;
    Parts m_parts;
    bool m_active = true;
    quint64 m_generation = 0;
    VoiceWaveState m_waveState = VoiceWaveState::idle;
    bool m_startRequested = false;
    bool m_isStarting = false;
    bool m_isStopping = false;
    double m_trackWidth = 580;
    std::optional<RecordingAudioAsset> m_asset;
    std::chrono::microseconds m_recordedDuration{0};
    std::optional<WaveformLevels> m_recordedPeaks;
    std::shared_ptr<WaveformPeakAccumulator> m_accumulator;
    WaveformSelectionController m_recordingSelection;
    SpeechTranscriptDeliveryPolicy m_policy;
    std::optional<SharedTask<bool>> m_pendingReset;
    // The recording clock: a limit timer, a redraw ticker and the elapsed time kept over pauses.
    std::unique_ptr<Timer> m_limitTimer;
    std::unique_ptr<Timer> m_ticker;
    qint64 m_clockStartedAt = 0;
    qint64 m_clockElapsedBefore = 0;
    bool m_clockRunning = false;
    qint64 m_lastClockNotify = -1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace corvanta
