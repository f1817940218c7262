/*
 * Records a take through the capture, saves and transcribes it, and plays either that take or the
 * reference audio while a cursor moves over the strip. startRecording and stopRecording carry a
 * take from the live accumulator to a stored asset and then to text for the host; the two play
 * methods load the shared player and hand over to playRange. Coroutines copy m_alive and the
 * generation before they suspend and compare them afterwards, so work that was overtaken does not
 * touch newer state. Resets go through one shared task, and a start or a play waits for it first.
 * Playback has a stop counter of its own, so it can end without making a running recording stale.
 */
#include "voice_waveform_state_logic.h"

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "services/audio/audio_playback_completion.h"
#include "services/utils/detached_task.h"
#include "services/voice/audio_capture.h"
#include "services/voice/speech_recognition.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace corvanta {

using std::chrono::microseconds;

namespace {

// The strip shows 1.5 s of silence before the reference audio.
constexpr microseconds kLeadingSilence{1'500'000};
// Leading and trailing silence together, which leaves 2 s after the audio. A reference of 4 s
// therefore has a timeline of 7.5 s.
constexpr microseconds kSilences{3'500'000};
constexpr qint64 kRedrawMs = 80;
constexpr int kCursorTickMs = 40;

// Rounds to the nearest microsecond, where a plain conversion would cut the fraction off.
microseconds nearestUs(double us) {
    return microseconds(std::llround(us));
}

QString errorText(const std::exception_ptr& error) {
    return recognitionErrorText(error);
}

}  // namespace

// Maps a fraction of the strip to a place in the audio. With 4 s of audio the timeline is 7.5 s: a
// tap at 0.1 lands at 0.75 s, so 0.75 s of silence remain and the audio starts at 0, and at half
// speed that wait takes 1.5 s of wall time. A tap at 0.5 lands at 3.75 s and starts the audio at
// 2.25 s.
ReferenceTapPlan planReferenceTap(double fraction, microseconds audioDuration, double speed) {
    // Keeps the division below away from zero and negative speeds.
    const double rate = speed > 0 ? speed : 1.0;
    const microseconds timeline = audioDuration + kSilences;
    ReferenceTapPlan plan;
    plan.tapped = microseconds(
        std::llround(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(timeline.count())));
    plan.startDelay = plan.tapped < kLeadingSilence ? kLeadingSilence - plan.tapped : microseconds(0);
    // Both bounds matter: a tap in the leading silence would give a negative start, and one in the
    // trailing silence a start past the audio. The latter becomes the audio's end, which playRange
    // takes as having nothing left to play.
    plan.audioStart = std::clamp(plan.tapped - kLeadingSilence, microseconds(0), audioDuration);
    plan.wallDelay = microseconds(std::llround(plan.startDelay.count() / rate));
    return plan;
}

VoiceWaveformStateLogic::VoiceWaveformStateLogic(Host host, Parts parts, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_parts(std::move(parts)) {
    // Timers and clock fall back to the real ones, so later code calls them without a check.
    if (!m_parts.timers) {
        m_parts.timers = qtTimerFactory();
    }
    if (!m_parts.clock) {
        m_parts.clock = systemMonotonicClock();
    }
}

// dispose ends the running work first, then the flag turns false. Suspended coroutines hold their
// own pointer to the flag, so they can still read it after this object is gone and must do so
// before they touch a member.
VoiceWaveformStateLogic::~VoiceWaveformStateLogic() {
    dispose();
    *m_alive = false;
}

// Silent after dispose, so late callers need no check of their own.
void VoiceWaveformStateLogic::notify() {
    if (m_active) {
        Q_EMIT changed();
    }
}

// togglePause relies on this staying true while the capture is paused.
bool VoiceWaveformStateLogic::isCapturing() const {
    return m_parts.capture && m_parts.capture->isRecording();
}

// Never returns less than 1 microsecond, so it can be used as a divisor. Without a host limit it
// is 11.5 s; a zero or negative limit becomes 2 s.
microseconds VoiceWaveformStateLogic::safeTimelineDuration() const {
    const microseconds limit =
        m_host.recordingTimeLimit ? m_host.recordingTimeLimit() : microseconds(11'500'000);
    return limit.count() < 1 ? microseconds(2'000'000) : limit;
}

// While a take runs or is paused the strip spans the whole time limit, so the waveform grows into
// a fixed scale. Afterwards it spans the take itself, or the limit again when nothing has been
// recorded.
microseconds VoiceWaveformStateLogic::recordingTimelineDuration() const {
    const bool recording =
        m_waveState == VoiceWaveState::recording || m_waveState == VoiceWaveState::recordingPaused;
    if (!recording && m_recordedDuration.count() > 0) {
        return m_recordedDuration;
    }
    return safeTimelineDuration();
}

// Saved peaks win over live ones. startRecording clears them, or the previous take's waveform
// would cover the new one.
WaveformLevels VoiceWaveformStateLogic::recordingLevels() const {
    if (m_recordedPeaks) {
        return *m_recordedPeaks;
    }
    return m_accumulator ? m_accumulator->peaks() : WaveformLevels();
}

// Changes under half a unit are ignored. The width is read when a take starts and again when it
// stops, to work out the number of bars.
void VoiceWaveformStateLogic::setTrackWidth(double width) {
    if (std::abs(width - m_trackWidth) >= 0.5) {
        m_trackWidth = width;
    }
}

// Adds the stretches before earlier pauses to the running one: 3000 ms before a pause and 500 ms
// since resuming give 3500 ms.
qint64 VoiceWaveformStateLogic::clockElapsedMs() const {
    return m_clockElapsedBefore + (m_clockRunning ? m_parts.clock() - m_clockStartedAt : 0);
}

// The clock counts milliseconds and the limit is in microseconds, hence the division. With a limit
// of 11.5 s, 2300 ms give 0.2.
double VoiceWaveformStateLogic::recordingProgress() const {
    const double total = safeTimelineDuration().count() / 1000.0;
    return total <= 0 ? 0 : std::clamp(clockElapsedMs() / total, 0.0, 1.0);
}

// Serves a new take and a resumed one alike, since the limit timer gets just the time that is
// left: with 11500 ms allowed and 3000 ms used it fires after 8500 ms. A take already over the
// limit gets 0 and stops at once.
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
        // The smaller-than test covers a clock that has fallen behind the last redraw, which would
        // otherwise hold back redraws until it caught up.
        if (m_lastClockNotify < 0 || elapsed < m_lastClockNotify ||
            elapsed >= m_lastClockNotify + kRedrawMs) {
            m_lastClockNotify = elapsed;
            notify();
        }
    });
}

void VoiceWaveformStateLogic::pauseClock() {
    // The elapsed time must be stored before the running flag drops, or the current stretch would
    // be lost. A second call changes nothing, because the stored value is then read back.
    m_clockElapsedBefore = clockElapsedMs();
    m_clockRunning = false;
    m_limitTimer.reset();
    m_ticker.reset();
}

// Keeps the elapsed time, so recordingProgress holds its value until the next start sets it to
// zero.
void VoiceWaveformStateLogic::stopClock() {
    pauseClock();
}

// Starts a take unless one is running or in transition. A pending reset is awaited first, because
// it stops the capture and moves the generation, which would cut the new take short.
QCoro::Task<> VoiceWaveformStateLogic::startRecording() {
    if (isCapturing() || m_startRequested || m_isStarting || m_isStopping || !m_active) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // Set before the first suspension, so a second call made during the wait for the reset is
    // turned away.
    m_startRequested = true;
    notify();
    if (m_pendingReset) {
        auto pending = m_pendingReset->result();
        co_await std::move(pending);
        if (!*alive) {
            co_return;
        }
    }
    // The wait may have let other calls through, so the conditions are tested again.
    if (!m_active || isCapturing() || m_isStarting || m_isStopping) {
        m_startRequested = false;
        notify();
        co_return;
    }
    // Continuations that hold an older generation are stale from here on.
    const quint64 g = ++m_generation;
    m_policy = SpeechTranscriptDeliveryPolicy{true, QString()};
    m_isStarting = true;
    m_startRequested = false;
    notify();
    std::exception_ptr failure;
    try {
        // m_asset is emptied before the release, so it never names an asset that has been let go.
        RecordingAudioStore::release(std::exchange(m_asset, std::nullopt));
        m_recordedDuration = microseconds(0);
        m_recordedPeaks.reset();
        m_recordingSelection.reset();
        // Bars are laid out for the full time limit at the current width. The sample callback
        // shares ownership, so the accumulator stays valid for it even if a reset clears
        // m_accumulator.
        const auto accumulator = std::make_shared<WaveformPeakAccumulator>(
            WaveformVisualSpec::barCount(m_trackWidth), safeTimelineDuration());
        m_accumulator = accumulator;
        m_lastClockNotify = -1;
        m_clockElapsedBefore = 0;
        m_clockRunning = false;
        if (m_host.dismissKeyboard) {
            m_host.dismissKeyboard();
        }
        // Clears the text of the previous take before new speech arrives.
        if (m_host.applyTranscript) {
            m_host.applyTranscript(QString());
        }
        const std::weak_ptr<bool> weak = alive;
        auto started = m_parts.capture->start([this, weak, g, accumulator](const Pcm16Samples& s) {
            const auto live = weak.lock();
            // Samples that arrive after a reset or a newer start belong to an old take and are
            // dropped. The flag is tested first because m_generation may be read only while the
            // object lives.
            if (live && *live && m_generation == g) {
                accumulator->add(s);
            }
        });
        co_await std::move(started);
        if (!*alive) {
            co_return;
        }
        // A reset came while the capture was still opening. The capture now runs for nobody, so it
        // is stopped here.
        if (m_generation != g) {
            auto stopping = m_parts.capture->stop();
            co_await std::move(stopping);
            // The reset may have cleared the flag already; otherwise the stale start clears it, or
            // later starts would be refused.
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
    // Even a stale failure has to clear the starting flag, but the error state and the host's
    // message are kept for a failure of the current generation.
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

// Pause and resume act on the capture and the clock together, so paused time does not count
// towards the limit. Resuming arms the limit timer again with what is left.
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

// Removes the capture's own file; a take that is kept lives on in the store. An absent or empty
// path is skipped.
void VoiceWaveformStateLogic::deleteCaptureFile() {
    if (const auto path = m_parts.capture->recordedFilePath(); path && !path->isEmpty()) {
        QFile::remove(*path);
    }
}

// Ends the take, stores it and has it transcribed. It keeps the take's generation instead of
// moving it, so a reset during any of its waits makes this stop stale. m_isStopping stays set
// until the transcription is over, which holds off new starts.
QCoro::Task<> VoiceWaveformStateLogic::stopRecording() {
    if (!isCapturing() || m_isStopping) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // Set before the first suspension, so the limit timer and a manual stop cannot both run this.
    m_isStopping = true;
    const quint64 g = m_generation;
    // The clock halts before the capture is awaited, so the time it takes to close is not counted.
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
            // Yields nothing when the file holds no usable recording. The error thrown then
            // reaches the outer handler, which shows the error state.
            const auto recording = readWindowsRecording(path, bars);
            if (!recording) {
                deleteCaptureFile();
                throw VoiceStateError(QStringLiteral("record.data.empty"));
            }
            std::optional<RecordingAudioAsset> saved;
            try {
                // The live peaks are preferred, so the waveform the user watched stays the same.
                // They are resampled because the track width may have changed since the start; the
                // levels read from the file serve when there are no live ones.
                const WaveformLevels live = m_accumulator ? m_accumulator->peaks() : WaveformLevels();
                m_recordedDuration = recording->duration;
                m_recordedPeaks = live.isEmpty() ? recording->levels
                                                 : resampleWaveformPeaks(live, bars);
                // The generation is part of the name, so takes of one panel do not share it:
                // generation 7 gives dictation-7.
                saved = m_parts.store->save(recording->bytes,
                                            QStringLiteral("dictation-%1").arg(g));
            } catch (...) {
                deleteCaptureFile();
                throw;
            }
            // The store has the bytes by now, so the capture's file is no longer needed.
            deleteCaptureFile();
            if (!m_active || m_generation != g) {
                // A stale stop leaves no file behind.
                RecordingAudioStore::release(saved);
            } else {
                // The asset and the state are set before the host is told, so its callbacks
                // already see a finished take.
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
                // A failed recognition is held apart from a failed recording: the take stays
                // playable and the error goes to recognitionError.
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
                // An empty transcript counts as a failure, so the host gets an error instead of
                // blank text.
                if (!heard && text.isEmpty()) {
                    heard = std::make_exception_ptr(AppException(QStringLiteral("no-speech")));
                }
                // Text that arrives after the generation has moved is dropped, or it would
                // overwrite the content of a newer session.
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
                // Sent for a stale take too, as the matching end of the earlier true.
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
    // A stale failure stays silent, because the state on show belongs to newer work.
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
    // Repeats the false already sent after a transcription and covers the paths that never got
    // that far, so the host must accept it twice.
    if (m_host.recognitionChanged) {
        m_host.recognitionChanged(false);
    }
}

// Callers that ask while a reset is running share that run and wait for its end.
QCoro::Task<> VoiceWaveformStateLogic::requestReset() {
    // A task that has ended may still be stored, so its completion is tested as well as its
    // presence.
    if (!m_pendingReset || m_pendingReset->isDone()) {
        // The pointer and the flag are passed as parameters because a coroutine copies those into
        // its frame. Captures would live in the temporary lambda, which is gone once this
        // statement ends.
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

// Returns the session to idle. The generation moves before the capture is stopped, so a start or
// stop that wakes up meanwhile already finds itself stale.
QCoro::Task<> VoiceWaveformStateLogic::runReset() {
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 g = ++m_generation;
    stopClock();
    if (m_parts.capture) {
        // A capture that fails to stop must not prevent the rest of the reset.
        auto stopping = ignoringErrors(m_parts.capture->stop());
        co_await std::move(stopping);
        if (!*alive) {
            co_return;
        }
    }
    m_policy.reset();
    RecordingAudioStore::release(m_asset);
    // dispose may have run during the wait, and then the state is left alone.
    if (!m_active || m_generation != g) {
        co_return;
    }
    m_asset.reset();
    m_accumulator.reset();
    m_recordedPeaks.reset();
    m_recordedDuration = microseconds(0);
    m_recordingSelection.reset();
    m_referenceSelection.reset();
    stopPlayback();
    // The starts and stops that set these flags are stale now, so they are cleared here to let the
    // next take begin.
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

// Callers divide by this, so a missing callback and a zero, negative or non-finite value all give
// 1.0.
double VoiceWaveformStateLogic::speed() const {
    const double value = m_host.playbackSpeed ? m_host.playbackSpeed() : 1.0;
    return value > 0 && std::isfinite(value) ? value : 1.0;
}

QString VoiceWaveformStateLogic::currentReferenceKey() const {
    return m_host.referenceKey ? m_host.referenceKey() : QString();
}

// A length measured here counts while its key is still the current one; otherwise the host's is
// used. 4 s of audio give 7.5 s with the silences, and an unknown length gives the recording
// limit.
microseconds VoiceWaveformStateLogic::referenceTimelineDuration() const {
    std::optional<microseconds> duration;
    if (m_referenceDuration && m_referenceDurationKey == currentReferenceKey()) {
        duration = m_referenceDuration;
    } else if (m_host.referenceAudioDuration) {
        duration = m_host.referenceAudioDuration();
    }
    if (duration && duration->count() > 0) {
        return *duration + kSilences;
    }
    return safeTimelineDuration();
}

// Builds the test a playback repeats after each wait. It remembers the stop count at this moment,
// so a later stopPlayback ends the play without moving the generation. A null key, as used for
// recordings, leaves the key out of the test.
std::function<bool()> VoiceWaveformStateLogic::playbackCurrent(quint64 generation,
                                                               const QString& key) const {
    const std::weak_ptr<bool> alive = m_alive;
    const quint64 stops = m_playbackStops;
    return [this, alive, generation, key, stops] {
        const std::shared_ptr<bool> live = alive.lock();
        return live && *live && m_active && m_generation == generation &&
               m_playbackStops == stops && (key.isNull() || key == currentReferenceKey());
    };
}

QCoro::Task<> VoiceWaveformStateLogic::waitForReset() {
    if (m_pendingReset) {
        auto pending = m_pendingReset->result();
        co_await std::move(pending);
    }
}

// Opening the latch wakes a playRange that waits for the end, which would otherwise sit there
// until its time limit.
void VoiceWaveformStateLogic::haltPlayer() {
    m_cursorTimer.reset();
    m_playbackEnd.open();
    if (m_parts.player) {
        m_parts.player->pause();
    }
}

void VoiceWaveformStateLogic::stopPlayback() {
    // Counted before the player halts, so a playback woken by the latch already finds itself out
    // of date.
    ++m_playbackStops;
    haltPlayer();
    m_cursor.reset();
    m_playbackCompleted = false;
    m_playbackFinishing = false;
}

// stopPlayback neither changes the wave state nor notifies, so both happen here.
void VoiceWaveformStateLogic::selectionChanged(bool reference) {
    stopPlayback();
    m_waveState = reference ? VoiceWaveState::referenceSelecting : VoiceWaveState::recordingSelecting;
    notify();
}

// The cached key, length and selection describe the old reference and go in either case. For the
// same word the generation stays put, so a take in progress goes on.
void VoiceWaveformStateLogic::referenceKeyChanged(bool sameWord) {
    m_loadedReferenceKey.reset();
    m_referenceDuration.reset();
    m_referenceDurationKey.clear();
    m_referenceSelection.reset();
    if (!sameWord) {
        startDetached(requestReset());
        return;
    }
    // The word's audio was resolved or its data refreshed while the learner speaks: a reset
    // here would throw the recording away.
    if (m_waveState == VoiceWaveState::playingReference ||
        m_waveState == VoiceWaveState::referenceSelecting) {
        stopPlayback();
        m_waveState = m_asset ? VoiceWaveState::recorded : VoiceWaveState::idle;
    }
    notify();
}

// Tries the sources in order and stops at the first that loads. True means the player is ready,
// false that the request was overtaken, and an exception that no source could be loaded.
QCoro::Task<bool> VoiceWaveformStateLogic::ensureReferenceLoaded(QString key, QStringList sources) {
    AudioPlayer* player = m_parts.player;
    if (!player) {
        throw std::runtime_error(UiI18n::tr(QStringLiteral("audio.address.available")).toStdString());
    }
    // The same reference is not loaded again as long as the player still knows its length.
    if (m_loadedReferenceKey == key && player->duration()) {
        co_return true;
    }
    const std::shared_ptr<bool> alive = m_alive;
    QString lastError;
    for (const QString& source : sources) {
        // Read again for each source, since the player may have been destroyed during the last
        // wait.
        player = m_parts.player;
        if (!player) {
            co_return false;
        }
        try {
            std::optional<std::chrono::milliseconds> duration;
            if (m_parts.loadPlayer) {
                auto loading = m_parts.loadPlayer(player, source);
                duration = co_await std::move(loading);
            } else {
                auto loading = player->setUriSource(QUrl(source));
                duration = co_await std::move(loading);
            }
            // An overtaken request ends here instead of trying the next source, which would
            // replace what the player should now hold.
            if (!*alive || !m_active || !m_parts.player || key != currentReferenceKey()) {
                co_return false;
            }
            // The loader may not know the length, while the player may report it.
            if (!duration) {
                duration = m_parts.player->duration();
            }
            if (duration && duration->count() > 0) {
                m_referenceDuration = microseconds(*duration);
                m_referenceDurationKey = key;
                if (m_host.referenceDurationMeasured) {
                    m_host.referenceDurationMeasured(*m_referenceDuration);
                }
            }
            m_parts.player->setSpeed(speed());
            // Noted after a successful load, so a failed source is never taken for a loaded one.
            m_loadedReferenceKey = key;
            co_return true;
        } catch (...) {
            // Kept while other sources remain; the last error is what the caller gets to see.
            lastError = errorText(std::current_exception());
        }
        // The next round reads members, so the object must still exist.
        if (!*alive) {
            co_return false;
        }
    }
    throw std::runtime_error(
        (lastError.isEmpty() ? UiI18n::tr(QStringLiteral("audio.address.available")) : lastError)
            .toStdString());
}

// Plays the saved take from the tapped place to its end. A take of 4 s tapped at 0.25 starts at 1
// s; no silences are added.
QCoro::Task<> VoiceWaveformStateLogic::playRecordingFromFraction(double fraction) {
    const std::shared_ptr<bool> alive = m_alive;
    auto reset = waitForReset();
    co_await std::move(reset);
    if (!*alive || !m_active || !m_asset || m_recordedDuration.count() <= 0 || !m_parts.player) {
        co_return;
    }
    const quint64 g = ++m_generation;
    // The player is about to get another source, so the next reference play must load its audio
    // again.
    m_loadedReferenceKey.reset();
    const QString path = m_asset->path;
    const QString uri = m_asset->uri;
    try {
        if (m_parts.loadPlayer) {
            auto loading = m_parts.loadPlayer(m_parts.player, uri);
            co_await std::move(loading);
        } else {
            auto loading = m_parts.player->setUriSource(QUrl(uri));
            co_await std::move(loading);
        }
        // The asset may have been replaced or released while loading, which the path comparison
        // catches.
        if (!*alive || !m_active || !m_parts.player || m_generation != g || !m_asset ||
            m_asset->path != path) {
            co_return;
        }
        const microseconds timeline = recordingTimelineDuration();
        const microseconds t =
            nearestUs(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(timeline.count()));
        const microseconds start = std::clamp(t, microseconds(0), m_recordedDuration);
        m_recordingSelection.reset(false);
        m_recordingSelection.setStart(t);
        // A tap at the very end has nothing to play and counts as completed straight away.
        m_playbackCompleted = start >= m_recordedDuration;
        m_playbackFinishing = false;
        m_cursor.reset();
        m_waveState = VoiceWaveState::playingRecording;
        notify();
        if (m_playbackCompleted) {
            co_return;
        }
        auto playing = playRange(start, m_recordedDuration, false, g, timeline, t, QString(),
                                 microseconds(0));
        co_await std::move(playing);
    } catch (...) {
        const QString text = errorText(std::current_exception());
        if (*alive && m_active && m_host.recordingError) {
            m_host.recordingError(
                UiI18n::tr(QStringLiteral("common.recording.failure.value"), {text}));
        }
    }
}

// The flags cover the stretches in which isCapturing is false although a take is under way:
// waiting for a reset, opening the capture, and saving and transcribing.
bool VoiceWaveformStateLogic::isRecordingBusy() const {
    return isCapturing() || m_startRequested || m_isStarting || m_isStopping;
}

// Loads the reference if needed, then plays it with its silences from the tapped place. Without
// sources it does nothing.
QCoro::Task<> VoiceWaveformStateLogic::playReferenceFromFraction(double fraction) {
    const std::shared_ptr<bool> alive = m_alive;
    auto reset = waitForReset();
    co_await std::move(reset);
    // Its new generation would make the running recording's stop stale, which deletes it.
    if (!*alive || !m_active || isRecordingBusy()) {
        co_return;
    }
    const QStringList sources = m_host.referenceSources ? m_host.referenceSources() : QStringList();
    if (sources.isEmpty()) {
        co_return;
    }
    const QString key = currentReferenceKey();
    const quint64 g = ++m_generation;
    try {
        auto loading = ensureReferenceLoaded(key, sources);
        const bool loaded = co_await std::move(loading);
        if (!loaded || !*alive || !m_active || !m_parts.player || m_generation != g ||
            key != currentReferenceKey()) {
            co_return;
        }
        const microseconds safe = safeTimelineDuration();
        const std::optional<std::chrono::milliseconds> reported = m_parts.player->duration();
        // When the player reports no length it is estimated from the recording limit less the
        // silences, so 11.5 s give 8 s. A limit of 3.5 s or less leaves nothing, and the play is
        // dropped below.
        const microseconds audio =
            reported ? microseconds(*reported)
                     : std::clamp(safe - kSilences, microseconds(0), safe);
        if (audio.count() < 1) {
            co_return;
        }
        // Stored before playRange is called, because referenceTimelineDuration builds the timeline
        // from this value.
        m_referenceDuration = audio;
        m_referenceDurationKey = key;
        const ReferenceTapPlan plan = planReferenceTap(fraction, audio, speed());
        m_referenceSelection.reset(false);
        m_referenceSelection.setStart(plan.tapped);
        m_playbackCompleted = false;
        m_playbackFinishing = false;
        m_cursor.reset();
        m_waveState = VoiceWaveState::playingReference;
        notify();
        auto playing = playRange(plan.audioStart, audio, true, g, referenceTimelineDuration(),
                                 plan.tapped, key, plan.startDelay);
        co_await std::move(playing);
    } catch (...) {
        const QString text = errorText(std::current_exception());
        if (*alive && m_active && m_host.recordingError) {
            m_host.recordingError(UiI18n::tr(QStringLiteral("audio.playback.failed.value"), {text}));
        }
    }
}

// Moves the cursor through a stretch without sound. The length is in audio time, so the wait is
// divided by the speed and the cursor's progress multiplied by it: 750 ms at half speed take 1500
// ms. Returns whether the playback is still current.
QCoro::Task<bool> VoiceWaveformStateLogic::waitThroughSilence(std::function<bool()> current,
                                                              microseconds length,
                                                              microseconds visualStart) {
    if (length.count() < 1) {
        co_return current();
    }
    const double rate = speed();
    const qint64 startedAt = m_parts.clock();
    m_cursorTimer = m_parts.timers();
    m_cursorTimer->start(kCursorTickMs, true, [this, current, rate, startedAt, length, visualStart] {
        if (!current()) {
            m_cursorTimer->stop();
            return;
        }
        // Limited to the length, so a late tick cannot push the cursor beyond the silence.
        const microseconds walked = std::clamp(
            nearestUs(double(m_parts.clock() - startedAt) * 1000.0 * rate), microseconds(0), length);
        m_cursor = visualStart + walked;
        notify();
    });
    const std::shared_ptr<bool> alive = m_alive;
    const auto wall = std::chrono::milliseconds(std::llround(length.count() / rate / 1000.0));
    auto waiting = delayFor(wall, m_parts.timers);
    co_await std::move(waiting);
    if (!*alive) {
        co_return false;
    }
    const bool still = current();
    // The timer is dropped just for a playback that is still current, since after a newer one has
    // begun the member may hold that one's timer.
    if (still) {
        m_cursorTimer.reset();
        // The last tick may fall short, so the cursor is put exactly at the end.
        m_cursor = visualStart + length;
    }
    co_return still;
}

// Plays from one audio position to another and keeps the cursor in step. `from` and `end` count
// within the audio, while `visualStart` and `timeline` count on the strip, which for a reference
// lies 1.5 s ahead.
QCoro::Task<> VoiceWaveformStateLogic::playRange(microseconds from, microseconds end, bool reference,
                                                 quint64 generation, microseconds timeline,
                                                 microseconds visualStart, QString key,
                                                 microseconds startDelay) {
    const std::function<bool()> current = playbackCurrent(generation, key);
    const std::shared_ptr<bool> alive = m_alive;
    AudioPlayer* player = m_parts.player;
    m_cursorTimer.reset();
    player->pause();
    player->setSpeed(speed());
    player->seek(std::chrono::duration_cast<std::chrono::milliseconds>(from));
    const microseconds lead = reference ? kLeadingSilence : microseconds(0);
    if (from < end) {
        if (startDelay.count() > 0) {
            m_cursor = visualStart;
            notify();
            auto silence = waitThroughSilence(current, startDelay, visualStart);
            const bool still = co_await std::move(silence);
            if (!*alive || !still) {
                co_return;
            }
        }
        // The player may have gone during the silence, so it is read again.
        player = m_parts.player;
        if (!player) {
            co_return;
        }
        // The player reports no positions: the cursor follows the clock from `from`.
        const double rate = speed();
        const qint64 startedAt = m_parts.clock();
        m_cursorTimer = m_parts.timers();
        m_cursorTimer->start(kCursorTickMs, true,
                             [this, current, rate, startedAt, from, end, lead, timeline,
                              visualStart] {
                                 if (!current() || m_playbackFinishing) {
                                     return;
                                 }
                                 // Elapsed wall time times the speed gives the audio position:
                                 // from 2.25 s at half speed, one second later it is 2.75 s, shown
                                 // at 4.25 s on a reference strip. The end is the upper bound.
                                 const microseconds p = std::min(
                                     end, from + nearestUs(double(m_parts.clock() - startedAt) *
                                                           1000.0 * rate));
                                 // The cursor never falls behind the place that was tapped.
                                 m_cursor = std::clamp(std::max(p + lead, visualStart),
                                                       microseconds(0), timeline);
                                 notify();
                             });
        // Each play needs a fresh latch. haltPlayer may have opened the old one, and an open latch
        // would end the new wait at once.
        m_playbackEnd = CompletionLatch();
        PlaybackEndWait wait{playbackCompletionLimit(
                                 std::chrono::duration_cast<std::chrono::milliseconds>(end),
                                 std::chrono::duration_cast<std::chrono::milliseconds>(from), rate),
                             m_parts.timers, m_playbackEnd, current};
        // The wait for the end is created before play is called and awaited after it, so it is
        // already in place when the sound starts.
        auto ended = awaitPlaybackEnd(player, std::move(wait));
        auto playing = player->play();
        co_await std::move(playing);
        co_await std::move(ended);
        if (!*alive) {
            co_return;
        }
        if (!current()) {
            if (m_parts.player) {
                m_parts.player->pause();
            }
            co_return;
        }
        if (m_playbackCompleted || m_playbackFinishing) {
            co_return;
        }
        // Cut short (a failed or stalled play) counts as the end as well: the cursor may not
        // stay hanging inside the range.
        m_playbackFinishing = true;
        m_cursorTimer.reset();
        if (m_parts.player) {
            m_parts.player->pause();
        }
        if (reference) {
            m_cursor = std::clamp(end + lead, microseconds(0), timeline);
            notify();
            // What remains of the timeline after the audio: 7.5 s less 4 s and the 1.5 s lead
            // leave 2 s for the cursor to walk.
            const microseconds trailing =
                std::clamp(timeline - end - lead, microseconds(0), timeline);
            auto silence = waitThroughSilence(current, trailing, end + lead);
            const bool still = co_await std::move(silence);
            if (!*alive || !still) {
                co_return;
            }
        }
        completePlayback(current);
        co_return;
    }
    // Reached when a reference tap fell into the trailing silence. Nothing sounds; the cursor
    // walks the rest, for example 0.75 s from 6.75 s on a timeline of 7.5 s.
    auto silence = waitThroughSilence(current, std::clamp(timeline - visualStart, microseconds(0),
                                                          timeline),
                                      visualStart);
    const bool still = co_await std::move(silence);
    if (*alive && still) {
        completePlayback(current);
    }
}

// Finishes a playback once and ignores an outdated one. The wave state is left as it is, so
// playbackCompleted is what tells a finished play from a running one.
void VoiceWaveformStateLogic::completePlayback(const std::function<bool()>& current) {
    if (!current() || m_playbackCompleted) {
        return;
    }
    m_playbackCompleted = true;
    m_playbackFinishing = false;
    m_cursor.reset();
    m_cursorTimer.reset();
    if (m_parts.player) {
        m_parts.player->pause();
    }
    notify();
}

// Runs once; a second call, such as the destructor's after an explicit one, returns at once. With
// m_active false and the generation moved, pending continuations give up even though the object
// still exists.
void VoiceWaveformStateLogic::dispose() {
    if (!m_active) {
        return;
    }
    m_active = false;
    ++m_generation;
    stopClock();
    haltPlayer();
    if (m_parts.capture) {
        startDetached(m_parts.capture->dispose());
    }
    // The take belongs to the session, so its stored audio is released with it.
    RecordingAudioStore::release(std::exchange(m_asset, std::nullopt));
}

}  // namespace corvanta
