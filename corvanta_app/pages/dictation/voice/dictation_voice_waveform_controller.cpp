#include "dictation_voice_waveform_controller.h"

#include "services/utils/detached_task.h"
#include "voice_waveform_state_logic.h"

#include <QTimer>

namespace corvanta {

DictationVoiceWaveformController::DictationVoiceWaveformController(TimerFactory timers,
                                                                   QObject* parent)
    : QObject(parent), m_timers(std::move(timers)) {}

VoiceWaveformStateLogic* DictationVoiceWaveformController::logic() const {
    return qobject_cast<VoiceWaveformStateLogic*>(m_logic.data());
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
        m_pendingStart = true;
        return;
    }
    Q_UNUSED(generation);
    startFor(attached);
}

void DictationVoiceWaveformController::attach(VoiceWaveformStateLogic* logic) {
    m_logic = logic;
    if (!m_pendingStart) {
        return;
    }
    m_pendingStart = false;
    QPointer<DictationVoiceWaveformController> self(this);
    QPointer<QObject> attached(logic);
    // After the next frame: the panel that attached has been laid out by then.
    QTimer::singleShot(0, this, [self, attached] {
        if (self && attached && self->m_logic == attached) {
            auto* live = qobject_cast<VoiceWaveformStateLogic*>(attached.data());
            if (live->isActive()) {
                self->startFor(live);
            }
        }
    });
}

void DictationVoiceWaveformController::detach(VoiceWaveformStateLogic* logic) {
    if (m_logic != logic) {
        return;
    }
    cancelScheduledStart();
    m_logic.clear();
}

void DictationVoiceWaveformController::startFor(VoiceWaveformStateLogic* logic) {
    // The logic turns repeated starts into no-ops itself.
    startDetached(logic->startRecording());
}

QCoro::Task<> DictationVoiceWaveformController::stopAndReset() {
    cancelScheduledStart();
    if (VoiceWaveformStateLogic* attached = logic()) {
        QPointer<QObject> guard(attached);
        auto reset = attached->requestReset();
        co_await std::move(reset);
    }
}

}  // namespace corvanta
