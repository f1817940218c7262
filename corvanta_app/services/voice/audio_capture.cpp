/*
 * Records a take to a WAV file while a repeating timer turns the recorder's level into PCM chunks.
 * Each chunk goes through the shared state's buffer, statistics and gain before it reaches the
 * caller. Start, stop and disposal run as jobs of one queue, while pause and resume act at once.
 * The jobs hold the state, not the service, and a start checks the released flag again after each
 * wait. A take's file lasts until the next start or the disposal deletes it, so it must be read
 * before then.
 */
#include "audio_capture.h"

#include "audio_recorder.h"
#include "l10n/uii18n.h"
#include "services/audio/shared_audio_session.h"
#include "services/utils/serial_queue.h"

#include <QDir>
#include <QFile>

#include <chrono>

namespace corvanta {

namespace {

// Microseconds since the epoch, never the same twice in this process.
qint64 uniqueMicroseconds() {
    static qint64 last = 0;
    const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // When the clock stands still or is set back, the count goes on by one: after 1000, a reading
    // of 1000 or 900 gives 1001.
    last = std::max(now, last + 1);
    return last;
}

}  // namespace

VoiceStateError::VoiceStateError(const QString& key) : AppException(UiI18n::tr(key)), m_key(key) {}

WindowsAudioCapture::WindowsAudioCapture(std::unique_ptr<AudioRecorder> recorder, QString folder,
                                         TimerFactory timers)
    : m_recorder(std::move(recorder)), m_folder(std::move(folder)), m_timers(std::move(timers)) {}

WindowsAudioCapture::~WindowsAudioCapture() {
    dispose();
}

bool WindowsAudioCapture::hasPermission() {
    return m_recorder && m_recorder->hasPermission();
}

// Ends the earlier take and deletes its file before making a new one. It needs a recorder, so
// hasPermission(), which is false without one, is to be asked first.
void WindowsAudioCapture::start(PcmCallback onPcm) {
    if (m_disposed) {
        throw VoiceStateError(QStringLiteral("common.recording.service.released"));
    }
    stop();
    deleteRecordedFile();
    if (!m_recorder->isEncoderSupported(QStringLiteral("wav"))) {
        throw VoiceUnsupportedError(QStringLiteral("current.devices.support.pcm16Recording"));
    }
    if (m_folder.isEmpty()) {
        throw AppException(QStringLiteral("recording folder unavailable"));
    }
    const QString path = QDir(m_folder).filePath(
        QStringLiteral("dictation_rec_%1.wav").arg(uniqueMicroseconds()));
    // The path is kept even when the recorder fails to start, so that the next start or the
    // disposal can delete a partly written file.
    m_recordedFilePath = path;
    m_recorderStarted = true;
    try {
        m_recorder->start(path, RecorderConfig());
    } catch (const std::exception& error) {
        m_recorderStarted = false;
        throw AppException(QString::fromUtf8(error.what()));
    }
    m_onPcm = std::move(onPcm);
    m_capturing = true;
    m_paused = false;
    m_amplitudeTimer = m_timers();
    m_amplitudeTimer->start(60, true, [this] { emitAmplitudeChunk(); });
}

void WindowsAudioCapture::emitAmplitudeChunk() {
    if (!m_capturing || m_paused || m_disposed || m_pollInFlight) {
        return;
    }
    // Prevents nesting: a tick that comes while the callback is still running returns above.
    m_pollInFlight = true;
    try {
        const QByteArray chunk = amplitudeChunk(m_recorder->amplitudeDb());
        if (m_onPcm) {
            m_onPcm(chunk);
        }
    } catch (...) {
        // This 60 ms are skipped; the capture goes on.
    }
    m_pollInFlight = false;
}

void WindowsAudioCapture::stop() {
    if (m_amplitudeTimer) {
        m_amplitudeTimer->stop();
        m_amplitudeTimer.reset();
    }
    m_capturing = false;
    m_paused = false;
    if (!m_recorderStarted) {
        return;
    }
    // Cleared before the recorder is asked to stop, so that after a failure a second stop() does
    // not ask it again.
    m_recorderStarted = false;
    try {
        if (const auto path = m_recorder->stop(); path && !path->isEmpty()) {
            m_recordedFilePath = *path;
        }
    } catch (const std::exception& error) {
        throw AppException(QString::fromUtf8(error.what()));
    }
}

void WindowsAudioCapture::pause() {
    if (m_capturing && !m_paused) {
        m_recorder->pause();
        m_paused = true;
    }
}

void WindowsAudioCapture::resume() {
    if (m_capturing && m_paused) {
        m_recorder->resume();
        m_paused = false;
    }
}

// The flag goes up first, so the destructor's call does nothing after an explicit one. A failing
// stop must neither keep the recorder from being disposed nor let an exception out of the
// destructor. The file goes last, once the recorder is done with it.
void WindowsAudioCapture::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    try {
        stop();
    } catch (...) {
    }
    if (m_recorder) {
        m_recorder->dispose();
    }
    deleteRecordedFile();
}

void WindowsAudioCapture::deleteRecordedFile() {
    const std::optional<QString> path = std::exchange(m_recordedFilePath, std::nullopt);
    if (path && !path->isEmpty() && QFile::exists(*path)) {
        QFile::remove(*path);
    }
}

WindowsAudioCapture& AudioCaptureService::State::capture() {
    if (!backend) {
        backend = makeBackend();
    }
    return *backend;
}

void AudioCaptureService::State::stopRoutine() {
    // With neither flag set there is nothing to stop, and returning here avoids capture(), which
    // would make a backend only to stop it.
    if (!isRecording && !captureActive) {
        return;
    }
    isRecording = false;
    isPaused = false;
    try {
        capture().stop();
    } catch (...) {
        // The flags are cleared all the same.
    }
    captureActive = false;
}

AudioCaptureService::AudioCaptureService(BackendFactory makeBackend)
    : m_queue(std::make_shared<SerialQueue>()) {
    m_state->makeBackend = std::move(makeBackend);
}

AudioCaptureService::~AudioCaptureService() {
    m_state->isReleased = true;
    if (m_state->backend) {
        m_state->backend->dispose();
    }
}

QCoro::Task<> AudioCaptureService::start(ChunkCallback onChunk) {
    if (m_state->isReleased) {
        throw VoiceStateError(QStringLiteral("common.recording.service.released"));
    }
    auto state = m_state;
    // The lambda only calls runStart, which takes the state and the callback by value, so the
    // coroutine's own frame keeps both for as long as it runs.
    SerialQueue::Job job = [state, onChunk]() { return runStart(state, onChunk); };
    auto queued = m_queue->enqueue(std::move(job));
    co_await std::move(queued);
}

QCoro::Task<> AudioCaptureService::runStart(std::shared_ptr<State> state, ChunkCallback onChunk) {
    // start() refuses a released service with an error; a release that came while this job was
    // queued ends it quietly.
    if (state->isReleased) {
        co_return;
    }
    state->stopRoutine();
    if (state->isReleased) {
        co_return;
    }
    auto configured = SharedAudioSession::shared().configure();
    co_await std::move(configured);
    if (state->isReleased) {
        co_return;
    }
    WindowsAudioCapture& capture = state->capture();
    if (!capture.hasPermission()) {
        throw VoiceStateError(QStringLiteral("common.permission.microphone"));
    }
    state->pcmBuffer.clear();
    state->rawStats.reset();
    state->processedStats.reset();
    state->gainProcessor.reset();
    state->processedSamples.clear();
    // Raised before the recorder starts, while isRecording follows only after success;
    // stopRoutine() acts on either flag.
    state->captureActive = true;
    // The state owns the backend, and the backend keeps this callback. A shared pointer in it
    // would close a cycle, and the state would never be freed.
    std::weak_ptr<State> weak = state;
    try {
        capture.start([weak, onChunk](const QByteArray& bytes) {
            const auto live = weak.lock();
            if (!live) {
                return;
            }
            const Pcm16Samples samples = live->pcmBuffer.add(bytes);
            live->rawStats.add(samples);
            const Pcm16Samples processed = live->gainProcessor.process(samples);
            live->processedSamples.append(processed);
            live->processedStats.add(processed);
            if (!processed.isEmpty() && onChunk) {
                onChunk(processed);
            }
        });
    } catch (...) {
        // A failure of this stop is dropped inside its own handler, so the `throw;` below still
        // raises the error of the start.
        try {
            capture.stop();
        } catch (...) {
        }
        state->captureActive = false;
        throw;
    }
    if (state->isReleased) {
        try {
            capture.stop();
        } catch (...) {
        }
        state->captureActive = false;
        co_return;
    }
    state->isRecording = true;
    state->isPaused = false;
}

QCoro::Task<> AudioCaptureService::stop() {
    auto state = m_state;
    SerialQueue::Job job = [state]() -> QCoro::Task<> {
        state->stopRoutine();
        co_return;
    };
    auto queued = m_queue->enqueue(std::move(job));
    co_await std::move(queued);
}

void AudioCaptureService::pause() {
    // Does nothing while a start is still queued, since isRecording is not yet set. The flag
    // follows the backend's call, so it stays unchanged if that throws.
    if (m_state->isRecording && !m_state->isPaused && m_state->backend) {
        m_state->backend->pause();
        m_state->isPaused = true;
    }
}

void AudioCaptureService::resume() {
    if (m_state->isRecording && m_state->isPaused && m_state->backend) {
        m_state->backend->resume();
        m_state->isPaused = false;
    }
}

QCoro::Task<> AudioCaptureService::dispose() {
    // Set ahead of the queued job, so that a start already waiting or suspended gives up instead
    // of recording first.
    m_state->isReleased = true;
    if (!m_disposeQueued) {
        m_disposeQueued = true;
        auto state = m_state;
        SerialQueue::Job job = [state]() { return runDispose(state); };
        // Later calls wait for the same disposal: the queue's idle point after it.
        auto queued = m_queue->enqueue(std::move(job));
        co_await std::move(queued);
        co_return;
    }
    auto idle = m_queue->whenIdle();
    co_await std::move(idle);
}

QCoro::Task<> AudioCaptureService::runDispose(std::shared_ptr<State> state) {
    state->stopRoutine();
    if (state->backend) {
        state->backend->dispose();
    }
    co_return;
}

std::optional<QString> AudioCaptureService::recordedFilePath() const {
    // There is no path before a start has made the backend, nor after disposal, which clears it
    // with the file.
    if (!m_state->backend) {
        return std::nullopt;
    }
    return m_state->backend->recordedFilePath();
}

}  // namespace corvanta
