/*
 * Starts and resets a recording on whichever attached panel logic was attached last, holding
 * panels only through QPointer. A start waits either in the timer or as m_pendingStart, which
 * attach() takes up when a panel arrives too early for its own logic to exist. Cancelling raises
 * the generation, drops the timer and clears the pending flag together, so neither kind of wait
 * outlives it.
 */
#include "dictation_voice_waveform_controller.h"

#include "services/utils/detached_task.h"
#include "voice_waveform_state_logic.h"

#include <QTimer>

namespace corvanta {

DictationVoiceWaveformController::DictationVoiceWaveformController(TimerFactory timers,
                                                                   QObject* parent)
    : QObject(parent), m_timers(std::move(timers)) {}

VoiceWaveformStateLogic* DictationVoiceWaveformController::logic() const {
    // Searched from the back because the newest panel records; entries whose panel was destroyed
    // are skipped, and null means none is left.
    for (auto it = m_attached.rbegin(); it != m_attached.rend(); ++it) {
        if (*it) {
            return qobject_cast<VoiceWaveformStateLogic*>(it->data());
        }
    }
    return nullptr;
}

void DictationVoiceWaveformController::cancelScheduledStart() {
    ++m_generation;
    m_startTimer.reset();
    m_pendingStart = false;
}

void DictationVoiceWaveformController::startRecordingAfter(std::chrono::milliseconds delay) {
    cancelScheduledStart();
    const quint64 generation = m_generation;
    m_startTimer = m_timers();
    QPointer<DictationVoiceWaveformController> self(this);
    m_startTimer->start(static_cast<int>(delay.count()), false, [self, generation] {
        // A callback from an earlier schedule finds a newer generation here and does nothing.
        if (self && self->m_generation == generation) {
            // Released later: this callback runs inside the timer.
            QTimer::singleShot(0, self, [self] { self->m_startTimer.reset(); });
            self->startRecordingWhenReady();
        }
    });
}

void DictationVoiceWaveformController::startRecordingWhenReady() {
    const quint64 generation = ++m_generation;
    m_pendingStart = false;
    VoiceWaveformStateLogic* attached = logic();
    if (!attached || !attached->isActive()) {
        // An attached but inactive panel also leaves the start pending; only a later attach()
        // takes it up.
        m_pendingStart = true;
        return;
    }
    Q_UNUSED(generation);
    startFor(attached);
}

void DictationVoiceWaveformController::attach(VoiceWaveformStateLogic* logic) {
    // Removing the logic first makes a repeated attach move it to the end instead of listing it
    // twice.
    std::erase_if(m_attached, [logic](const QPointer<QObject>& p) { return !p || p == logic; });
    m_attached.emplace_back(logic);
    if (!m_pendingStart) {
        return;
    }
    m_pendingStart = false;
    QPointer<DictationVoiceWaveformController> self(this);
    QPointer<QObject> attached(logic);
    // After the next frame: the panel that attached has been laid out by then.
    QTimer::singleShot(0, this, [self, attached] {
        // Checked again because another panel may have attached, or this one gone, before the
        // event loop came round.
        if (self && attached && self->logic() == attached) {
            auto* live = qobject_cast<VoiceWaveformStateLogic*>(attached.data());
            if (live->isActive()) {
                self->startFor(live);
            }
        }
    });
}

void DictationVoiceWaveformController::detach(VoiceWaveformStateLogic* logic) {
    // Must be read before the erase. With A then B attached, detaching B cancels the scheduled
    // start, while detaching A leaves it alone.
    const bool wasRecorder = this->logic() == logic;
    std::erase_if(m_attached, [logic](const QPointer<QObject>& p) { return !p || p == logic; });
    if (wasRecorder) {
        // A start scheduled for the closing panel is not carried over to the one beneath.
        cancelScheduledStart();
    }
}

void DictationVoiceWaveformController::startFor(VoiceWaveformStateLogic* logic) {
    // The logic turns repeated starts into no-ops itself.
    startDetached(logic->startRecording());
}

QCoro::Task<> DictationVoiceWaveformController::stopAndReset() {
    // Cancelled first, so that no delayed start can fire while the reset is awaited.
    cancelScheduledStart();
    if (VoiceWaveformStateLogic* attached = logic()) {
        QPointer<QObject> guard(attached);
        auto reset = attached->requestReset();
        co_await std::move(reset);
    }
}

}  // namespace corvanta
