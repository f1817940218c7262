#include "voice_waveform_state_logic.h"

#include "services/utils/detached_task.h"
#include "services/voice/audio_capture.h"
#include "services/voice/speech_recognition.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace corvanta {

using std::chrono::microseconds;

namespace {

constexpr microseconds kLeadingSilence{1'500'000};
constexpr microseconds kSilences{3'500'000};
constexpr qint64 kRedrawMs = 80;

QString errorText(const std::exception_ptr& error) {
    return recognitionErrorText(error);
}

}  // namespace

ReferenceTapPlan planReferenceTap(double fraction, microseconds audioDuration, double speed) {
    const double rate = speed > 0 ? speed : 1.0;
    const microseconds timeline = audioDuration + kSilences;
    ReferenceTapPlan plan;
    plan.tapped = microseconds(
        std::llround(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(timeline.count())));
    plan.startDelay = plan.tapped < kLeadingSilence ? kLeadingSilence - plan.tapped : microseconds(0);
    plan.audioStart = std::clamp(plan.tapped - kLeadingSilence, microseconds(0), audioDuration);
    plan.wallDelay = microseconds(std::llround(plan.startDelay.count() / rate));
    return plan;
}

VoiceWaveformStateLogic::VoiceWaveformStateLogic(Host host, Parts parts, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_parts(std::move(parts)) {
    if (!m_parts.timers) {
        m_parts.timers = qtTimerFactory();
    }
    if (!m_parts.clock) {
        m_parts.clock = systemMonotonicClock();
    }
}

VoiceWaveformStateLogic::~VoiceWaveformStateLogic() {
    dispose();
    *m_alive = false;
}

void VoiceWaveformStateLogic::notify() {
    if (m_active) {
        Q_EMIT changed();
    }
}

bool VoiceWaveformStateLogic::isCapturing() const {
    return m_parts.capture && m_parts.capture->isRecording();
}

microseconds VoiceWaveformStateLogic::safeTimelineDuration() const {
    const microseconds limit =
        m_host.recordingTimeLimit ? m_host.recordingTimeLimit() : microseconds(11'500'000);
    return limit.count() < 1 ? microseconds(2'000'000) : limit;
}

microseconds VoiceWaveformStateLogic::recordingTimelineDuration() const {
    const bool recording =
        m_waveState == VoiceWaveState::recording || m_waveState == VoiceWaveState::recordingPaused;
    if (!recording && m_recordedDuration.count() > 0) {
        return m_recordedDuration;
    }
    return safeTimelineDuration();
}

WaveformLevels VoiceWaveformStateLogic::recordingLevels() const {
    if (m_recordedPeaks) {
        return *m_recordedPeaks;
    }
    return m_accumulator ? m_accumulator->peaks() : WaveformLevels();
}

void VoiceWaveformStateLogic::setTrackWidth(double width) {
    if (std::abs(width - m_trackWidth) >= 0.5) {
        m_trackWidth = width;
    }
}

qint64 VoiceWaveformStateLogic::clockElapsedMs() const {
    return m_clockElapsedBefore + (m_clockRunning ? m_parts.clock() - m_clockStartedAt : 0);
}

double VoiceWaveformStateLogic::recordingProgress() const {
    const double total = safeTimelineDuration().count() / 1000.0;
    return total <= 0 ? 0 : std::clamp(clockElapsedMs() / total, 0.0, 1.0);
}

void VoiceWaveformStateLogic::startClock() {
    const qint64 totalMs = safeTimelineDuration().count() / 1000;
    m_clockStartedAt = m_parts.clock();
    m_clockRunning = true;
    m_limitTimer = m_parts.timers();
    const std::weak_ptr<bool> alive = m_alive;
    m_limitTimer->start(static_cast<int>(std::max<qint64>(totalMs - m_clockElapsedBefore, 0)),
                        false, [this, alive] {
                            if (alive.lock() && *alive.lock()) {
                                startDetached(stopRecording());
                            }
                        });
    m_ticker = m_parts.timers();
    m_ticker->start(static_cast<int>(kRedrawMs), true, [this] {
        const qint64 elapsed = clockElapsedMs();
        if (m_lastClockNotify < 0 || elapsed < m_lastClockNotify ||
            elapsed >= m_lastClockNotify + kRedrawMs) {
            m_lastClockNotify = elapsed;
            notify();
        }
    });
}

void VoiceWaveformStateLogic::pauseClock() {
    m_clockElapsedBefore = clockElapsedMs();
    m_clockRunning = false;
    m_limitTimer.reset();
    m_ticker.reset();
}

void VoiceWaveformStateLogic::stopClock() {
    pauseClock();
}

QCoro::Task<> VoiceWaveformStateLogic::startRecording() {
    if (isCapturing() || m_startRequested || m_isStarting || m_isStopping || !m_active) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    m_startRequested = true;
    notify();
    if (m_pendingReset) {
        auto pending = m_pendingReset->result();
        co_await std::move(pending);
        if (!*alive) {
            co_return;
        }
    }
    if (!m_active || isCapturing() || m_isStarting || m_isStopping) {
        m_startRequested = false;
        notify();
        co_return;
    }
    const quint64 g = ++m_generation;
    m_policy = SpeechTranscriptDeliveryPolicy{true, QString()};
    m_isStarting = true;
    m_startRequested = false;
    notify();
    std::exception_ptr failure;
    try {
        RecordingAudioStore::release(std::exchange(m_asset, std::nullopt));
        m_recordedDuration = microseconds(0);
        m_recordedPeaks.reset();
        m_recordingSelection.reset();
        const auto accumulator = std::make_shared<WaveformPeakAccumulator>(
            WaveformVisualSpec::barCount(m_trackWidth), safeTimelineDuration());
        m_accumulator = accumulator;
        m_lastClockNotify = -1;
        m_clockElapsedBefore = 0;
        m_clockRunning = false;
        if (m_host.dismissKeyboard) {
            m_host.dismissKeyboard();
        }
        if (m_host.applyTranscript) {
            m_host.applyTranscript(QString());
        }
        const std::weak_ptr<bool> weak = alive;
        auto started = m_parts.capture->start([this, weak, g, accumulator](const Pcm16Samples& s) {
            const auto live = weak.lock();
            if (live && *live && m_generation == g) {
                accumulator->add(s);
            }
        });
        co_await std::move(started);
        if (!*alive) {
            co_return;
        }
        if (m_generation != g) {
            auto stopping = m_parts.capture->stop();
            co_await std::move(stopping);
            if (*alive && m_active && m_isStarting) {
                m_isStarting = false;
                notify();
            }
            co_return;
        }
        if (m_active) {
            m_isStarting = false;
            m_waveState = VoiceWaveState::recording;
            notify();
            if (m_host.recordingChanged) {
                m_host.recordingChanged(true);
            }
            startClock();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !*alive || !m_active) {
        co_return;
    }
    m_isStarting = false;
    if (m_generation != g) {
        notify();
        co_return;
    }
    m_waveState = VoiceWaveState::error;
    notify();
    if (m_host.recordingChanged) {
        m_host.recordingChanged(false);
    }
    if (m_host.recordingError) {
        m_host.recordingError(errorText(failure));
    }
}

void VoiceWaveformStateLogic::togglePause() {
    if (!isCapturing() || m_isStopping) {
        return;
    }
    if (m_parts.capture->isPaused()) {
        m_parts.capture->resume();
        startClock();
        if (m_active) {
            m_waveState = VoiceWaveState::recording;
        }
    } else {
        m_parts.capture->pause();
        pauseClock();
        if (m_active) {
            m_waveState = VoiceWaveState::recordingPaused;
        }
    }
    notify();
}

void VoiceWaveformStateLogic::deleteCaptureFile() {
    if (const auto path = m_parts.capture->recordedFilePath(); path && !path->isEmpty()) {
        QFile::remove(*path);
    }
}

QCoro::Task<> VoiceWaveformStateLogic::stopRecording() {
    if (!isCapturing() || m_isStopping) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    m_isStopping = true;
    const quint64 g = m_generation;
    stopClock();
    std::exception_ptr failure;
    try {
        auto stopping = m_parts.capture->stop();
        co_await std::move(stopping);
        if (!*alive) {
            co_return;
        }
        if (!m_active || m_generation != g) {
            // A stale stop keeps nothing of its recording.
            deleteCaptureFile();
        } else {
            if (m_policy.defersDelivery) {
                flushDeferredSpeechTranscript(m_policy, [this](const QString& text) {
                    if (m_host.applyTranscript) {
                        m_host.applyTranscript(text);
                    }
                });
            }
            const QString path = m_parts.capture->recordedFilePath().value_or(QString());
            const int bars = WaveformVisualSpec::barCount(m_trackWidth);
            const auto recording = readWindowsRecording(path, bars);
            if (!recording) {
                deleteCaptureFile();
                throw VoiceStateError(QStringLiteral("record.data.empty"));
            }
            std::optional<RecordingAudioAsset> saved;
            try {
                const WaveformLevels live = m_accumulator ? m_accumulator->peaks() : WaveformLevels();
                m_recordedDuration = recording->duration;
                m_recordedPeaks = live.isEmpty() ? recording->levels
                                                 : resampleWaveformPeaks(live, bars);
                saved = m_parts.store->save(recording->bytes,
                                            QStringLiteral("dictation-%1").arg(g));
            } catch (...) {
                deleteCaptureFile();
                throw;
            }
            deleteCaptureFile();
            if (!m_active || m_generation != g) {
                // A stale stop leaves no file behind.
                RecordingAudioStore::release(saved);
            } else {
                m_asset = saved;
                m_recordingSelection.reset();
                m_waveState = VoiceWaveState::recorded;
                notify();
                if (m_host.recordingReady) {
                    m_host.recordingReady(saved->uri);
                }
                if (m_host.recognitionChanged) {
                    m_host.recognitionChanged(true);
                }
                const QString language =
                    m_host.recognitionLanguage ? m_host.recognitionLanguage() : QStringLiteral("en-US");
                std::exception_ptr heard;
                QString text;
                try {
                    auto transcription = m_parts.transcribe(language, recording->bytes);
                    text = co_await std::move(transcription);
                } catch (...) {
                    heard = std::current_exception();
                }
                if (!*alive) {
                    co_return;
                }
                if (!heard && text.isEmpty()) {
                    heard = std::make_exception_ptr(AppException(QStringLiteral("no-speech")));
                }
                if (!heard && m_active && m_generation == g) {
                    if (m_host.dismissKeyboard) {
                        m_host.dismissKeyboard();
                    }
                    if (m_host.applyTranscript) {
                        m_host.applyTranscript(text);
                    }
                    if (m_host.dismissKeyboard) {
                        m_host.dismissKeyboard();
                    }
                }
                if (m_host.recognitionChanged) {
                    m_host.recognitionChanged(false);
                }
                if (heard && m_active && m_generation == g && m_host.recognitionError) {
                    m_host.recognitionError(heard);
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) {
        co_return;
    }
    if (failure && m_active && m_generation == g) {
        m_waveState = VoiceWaveState::error;
        notify();
        if (m_host.recordingError) {
            m_host.recordingError(errorText(failure));
        }
    }
    m_isStopping = false;
    if (m_host.recordingChanged) {
        m_host.recordingChanged(false);
    }
    if (m_host.recognitionChanged) {
        m_host.recognitionChanged(false);
    }
}

QCoro::Task<> VoiceWaveformStateLogic::requestReset() {
    if (!m_pendingReset || m_pendingReset->isDone()) {
        m_pendingReset = SharedTask<bool>::start([](VoiceWaveformStateLogic* self,
                                                    std::shared_ptr<bool> alive) -> QCoro::Task<bool> {
            auto reset = self->runReset();
            co_await std::move(reset);
            if (*alive) {
                self->m_pendingReset.reset();
            }
            co_return true;
        }(this, m_alive));
    }
    if (!m_pendingReset) {
        co_return;
    }
    auto pending = m_pendingReset->result();
    co_await std::move(pending);
}

QCoro::Task<> VoiceWaveformStateLogic::runReset() {
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 g = ++m_generation;
    stopClock();
    if (m_parts.capture) {
        auto stopping = ignoringErrors(m_parts.capture->stop());
        co_await std::move(stopping);
        if (!*alive) {
            co_return;
        }
    }
    m_policy.reset();
    RecordingAudioStore::release(m_asset);
    if (!m_active || m_generation != g) {
        co_return;
    }
    m_asset.reset();
    m_accumulator.reset();
    m_recordedPeaks.reset();
    m_recordedDuration = microseconds(0);
    m_recordingSelection.reset();
    m_isStarting = false;
    m_isStopping = false;
    m_waveState = VoiceWaveState::idle;
    notify();
    if (m_host.recordingChanged) {
        m_host.recordingChanged(false);
    }
    if (m_host.recognitionChanged) {
        m_host.recognitionChanged(false);
    }
}

void VoiceWaveformStateLogic::dispose() {
    if (!m_active) {
        return;
    }
    m_active = false;
    ++m_generation;
    stopClock();
    if (m_parts.capture) {
        startDetached(m_parts.capture->dispose());
    }
    RecordingAudioStore::release(std::exchange(m_asset, std::nullopt));
}

}  // namespace corvanta
