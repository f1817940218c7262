#pragma once

#include "services/utils/timers.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <vector>

namespace corvanta {

class VoiceWaveformStateLogic;

// The session's handle on a voice panel's recording: starts it later (after a delay, or once
// the panel is there) and stops and resets it, without holding the panel.
class DictationVoiceWaveformController : public QObject {
    Q_OBJECT

public:
    explicit DictationVoiceWaveformController(TimerFactory timers = qtTimerFactory(),
                                              QObject* parent = nullptr);

    void cancelScheduledStart();
    void startRecordingAfter(std::chrono::milliseconds delay);
    void startRecordingWhenReady();
    // The last attached panel records; detaching it hands the recorder back to the panel
    // attached before it, so a closing panel never leaves one that is still shown unattached.
    void attach(VoiceWaveformStateLogic* logic);
    void detach(VoiceWaveformStateLogic* logic);
    QCoro::Task<> stopAndReset();

    VoiceWaveformStateLogic* logic() const;
    bool pendingStart() const { return m_pendingStart; }

private:
    void startFor(VoiceWaveformStateLogic* logic);

    TimerFactory m_timers;
    // Attached panels, the recording one last.
    std::vector<QPointer<QObject>> m_attached;
    bool m_pendingStart = false;
    std::unique_ptr<Timer> m_startTimer;
    quint64 m_generation = 0;
};

}  // namespace corvanta
