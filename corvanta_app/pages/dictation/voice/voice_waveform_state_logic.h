#pragma once

#include "services/utils/shared_task.h"
#include "services/utils/timers.h"
#include "services/voice/recording_audio_store.h"
#include "services/voice/speech_recognition.h"
#include "services/voice/waveform_levels.h"
#include "services/voice/waveform_selection.h"

#include "audio_player.h"
#include "services/utils/completion_latch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AudioCaptureService;
class AudioPlayer;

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
        // The current word's audio sources and the panel's reference key: a new key is a new
        // reference, and playback of an older one stops counting.
        std::function<QStringList()> referenceSources;
        std::function<QString()> referenceKey;
        // The session's reference length (from the waveform), and the report of one measured here.
        std::function<std::optional<std::chrono::microseconds>()> referenceAudioDuration;
        std::function<void(std::chrono::microseconds)> referenceDurationMeasured;
        std::function<double()> playbackSpeed;
    };
    struct Parts {
        std::unique_ptr<AudioCaptureService> capture;
        std::unique_ptr<RecordingAudioStore> store;
        std::function<QCoro::Task<QString>(QString language, QByteArray wav)> transcribe;
        TimerFactory timers;
        MonotonicClock clock;
        // The session's second player, which plays the reference and the recording.
        QPointer<AudioPlayer> player;
        // Loads a source into the player; yields its length when known.
        std::function<QCoro::Task<std::optional<std::chrono::milliseconds>>(AudioPlayer*, QString)>
            loadPlayer;
    };

    VoiceWaveformStateLogic(Host host, Parts parts, QObject* parent = nullptr);
    ~VoiceWaveformStateLogic() override;

    QCoro::Task<> startRecording();
    QCoro::Task<> stopRecording();
    void togglePause();
    QCoro::Task<> requestReset();
    void setTrackWidth(double width);
    void dispose();

    // A tap at `fraction` of the strip plays from there to the end (for the reference, with
    // its silences walked by the cursor). A reference tap during a recording does nothing.
    QCoro::Task<> playRecordingFromFraction(double fraction);
    QCoro::Task<> playReferenceFromFraction(double fraction);
    void stopPlayback();
    // A drag on a strip: playback stops and the strip shows its selection.
    void selectionChanged(bool reference);
    // A new reference: its loaded audio, length and selection are forgotten. Another word
    // resets the voice session; the same word with new audio or data keeps the learner's
    // recording (a running one included) and only ends a reference play.
    void referenceKeyChanged(bool sameWord);

    VoiceWaveState waveState() const { return m_waveState; }
    bool startRequested() const { return m_startRequested; }
    bool isStarting() const { return m_isStarting; }
    bool isStopping() const { return m_isStopping; }
    bool isActive() const { return m_active; }
    bool isCapturing() const;
    // A recording is asked for, running, paused or being saved.
    bool isRecordingBusy() const;
    quint64 generation() const { return m_generation; }
    const std::optional<RecordingAudioAsset>& recordingAsset() const { return m_asset; }
    std::chrono::microseconds recordedDuration() const { return m_recordedDuration; }
    WaveformLevels recordingLevels() const;
    // The recording clock's value 0..1.
    double recordingProgress() const;
    std::chrono::microseconds safeTimelineDuration() const;
    std::chrono::microseconds recordingTimelineDuration() const;
    WaveformSelectionController& recordingSelection() { return m_recordingSelection; }
    WaveformSelectionController& referenceSelection() { return m_referenceSelection; }
    std::chrono::microseconds referenceTimelineDuration() const;
    const std::optional<std::chrono::microseconds>& playbackCursor() const { return m_cursor; }
    bool playbackCompleted() const { return m_playbackCompleted; }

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
    QCoro::Task<> waitForReset();
    double speed() const;
    QString currentReferenceKey() const;
    // A playback is current while the logic is active and neither its generation, its
    // reference key nor a stop has moved on.
    std::function<bool()> playbackCurrent(quint64 generation, const QString& key) const;
    QCoro::Task<bool> ensureReferenceLoaded(QString key, QStringList sources);
    QCoro::Task<> playRange(std::chrono::microseconds from, std::chrono::microseconds end,
                            bool reference, quint64 generation, std::chrono::microseconds timeline,
                            std::chrono::microseconds visualStart, QString key,
                            std::chrono::microseconds startDelay);
    QCoro::Task<bool> waitThroughSilence(std::function<bool()> current,
                                         std::chrono::microseconds length,
                                         std::chrono::microseconds visualStart);
    void completePlayback(const std::function<bool()>& current);
    void haltPlayer();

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
    WaveformSelectionController m_referenceSelection;
    // Playback: the key the player holds, the measured reference length, the cursor and marks.
    std::optional<QString> m_loadedReferenceKey;
    std::optional<std::chrono::microseconds> m_referenceDuration;
    QString m_referenceDurationKey;
    std::optional<std::chrono::microseconds> m_cursor;
    bool m_playbackCompleted = false;
    bool m_playbackFinishing = false;
    quint64 m_playbackStops = 0;
    CompletionLatch m_playbackEnd;
    std::unique_ptr<Timer> m_cursorTimer;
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
