#pragma once

#include "services/utils/app_exception.h"
#include "services/utils/timers.h"
#include "services/voice/pcm16.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AudioRecorder;
class SerialQueue;

// A capture that cannot run in this state; the message is the interface text of `key`.
class VoiceStateError : public AppException {
public:
    explicit VoiceStateError(const QString& key);
    const QString& key() const { return m_key; }

private:
    QString m_key;
};

// A capture the recorder cannot make (it cannot write WAV).
class VoiceUnsupportedError : public VoiceStateError {
public:
    using VoiceStateError::VoiceStateError;
};

// Records a WAV file through the recorder and turns its level meter into a stream of
// synthetic 16-bit PCM chunks, one every 60 ms. The file goes into the panel's own folder.
class WindowsAudioCapture {
public:
    using PcmCallback = std::function<void(const QByteArray& bytes)>;

    WindowsAudioCapture(std::unique_ptr<AudioRecorder> recorder, QString folder,
                        TimerFactory timers = qtTimerFactory());
    ~WindowsAudioCapture();

    bool hasPermission();
    void start(PcmCallback onPcm);
    void stop();
    void pause();
    void resume();
    void dispose();

    const std::optional<QString>& recordedFilePath() const { return m_recordedFilePath; }

private:
    void emitAmplitudeChunk();
    void deleteRecordedFile();

    std::unique_ptr<AudioRecorder> m_recorder;
    QString m_folder;
    TimerFactory m_timers;
    std::unique_ptr<Timer> m_amplitudeTimer;
    PcmCallback m_onPcm;
    bool m_pollInFlight = false;
    bool m_capturing = false;
    bool m_paused = false;
    bool m_recorderStarted = false;
    bool m_disposed = false;
    std::optional<QString> m_recordedFilePath;
};

// One capture at a time for one voice panel: start, stop and disposal run in order; the live
// chunks pass a gain that keeps quiet speech visible.
class AudioCaptureService {
public:
    using ChunkCallback = std::function<void(const Pcm16Samples& samples)>;
    using BackendFactory = std::function<std::unique_ptr<WindowsAudioCapture>()>;

    explicit AudioCaptureService(BackendFactory makeBackend);
    ~AudioCaptureService();

    QCoro::Task<> start(ChunkCallback onChunk);
    QCoro::Task<> stop();
    void pause();
    void resume();
    QCoro::Task<> dispose();

    std::optional<QString> recordedFilePath() const;
    bool isRecording() const { return m_state->isRecording; }
    bool isPaused() const { return m_state->isPaused; }
    bool isReleased() const { return m_state->isReleased; }

private:
    struct State {
        BackendFactory makeBackend;
        std::unique_ptr<WindowsAudioCapture> backend;
        bool isRecording = false;
        bool isPaused = false;
        bool isReleased = false;
        bool captureActive = false;
        Pcm16Buffer pcmBuffer;
        Pcm16SignalStatsAccumulator rawStats;
        Pcm16SignalStatsAccumulator processedStats;
        Pcm16RealtimeGainProcessor gainProcessor;
        Pcm16Samples processedSamples;

        WindowsAudioCapture& capture();
        void stopRoutine();
    };

    static QCoro::Task<> runStart(std::shared_ptr<State> state, ChunkCallback onChunk);
    static QCoro::Task<> runDispose(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::shared_ptr<SerialQueue> m_queue;
    bool m_disposeQueued = false;
};

}  // namespace corvanta
