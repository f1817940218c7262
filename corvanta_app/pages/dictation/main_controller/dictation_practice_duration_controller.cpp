/*
 * Turns a once-a-second ticker, the state's pause flag and the application's lifecycle into an
 * elapsed label and intervals credited to the statistics. The two are kept apart: the label
 * subtracts paused time from the wall time since the section began, while saveCheckpoint() credits
 * the stretch since m_checkpointStart and moves that mark. start() begins in the paused state, and
 * the pause signal sets both going. A new section is noticed by comparing its start time with the
 * one last seen. dispose() credits what is still open before it stops the ticker.
 */
#include "dictation_practice_duration_controller.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/statistics/learning_statistics_storage.h"

namespace corvanta {

DictationPracticeDurationController::DictationPracticeDurationController(
    std::function<bool()> mounted, DictationState& state, Options options)
    : m_mounted(std::move(mounted)),
      m_state(state),
      m_options(std::move(options)),
      m_flowPaused(state.isPracticeFlowPaused()) {
    if (!m_options.clock) {
        m_options.clock = systemClock();
    }
    if (!m_options.timers) {
        m_options.timers = qtTimerFactory();
    }
    if (!m_options.addPracticeInterval) {
        m_options.addPracticeInterval = &LearningStatisticsStorage::addPracticeInterval;
    }
    m_pausedSubscription = connect(&m_state, &DictationState::isPracticeFlowPausedChanged, this,
                                   &DictationPracticeDurationController::onPracticeFlowPausedChanged);
}

DictationPracticeDurationController::~DictationPracticeDurationController() {
    disconnect(m_pausedSubscription);
}

QDateTime DictationPracticeDurationController::now() const { return m_options.clock(); }

void DictationPracticeDurationController::start() {
    const QDateTime at = now();
    m_state.sectionState.practiceStartedAt = at;
    m_sectionStartSeen = at;
    m_pausedTotalMs = 0;
    m_pausedSince = at;
    // Set before the state changes: if the setter emits, onPracticeFlowPausedChanged() finds no
    // difference and returns, so starting credits no interval.
    m_flowPaused = true;
    m_state.setIsPracticeFlowPaused(true);
    m_checkpointStart = at;
    m_checkpointCorpus = m_state.corpusName;
    m_ticker = m_options.timers();
    m_ticker->start(1000, true, [this] { tick(); });
}

void DictationPracticeDurationController::tick() {
    const bool mounted = m_mounted && m_mounted();
    if (mounted) {
        syncPracticeStartTime();
    }
    if (!mounted || !m_appActive || m_flowPaused) {
        return;
    }
    ++m_countedSeconds;
    raiseRevision();
    // Counts running ticks, not wall time. If a pause at tick 25 already saved a checkpoint, tick
    // 30 finds about 5 seconds, below the minimum of 20, and skips; tick 60 then credits about 35
    // in one piece.
    if (m_countedSeconds % kCheckpointEverySeconds == 0) {
        saveCheckpoint(false, kTickCheckpointMinimumSeconds);
    }
}

void DictationPracticeDurationController::syncPracticeStartTime() const {
    const QDateTime& started = m_state.sectionState.practiceStartedAt;
    if (started == m_sectionStartSeen) {
        return;
    }
    m_sectionStartSeen = started;
    m_pausedTotalMs = 0;
    m_pausedSince = m_flowPaused || !m_appActive ? std::optional<QDateTime>(now()) : std::nullopt;
    m_checkpointStart = started;
    m_checkpointCorpus = m_state.corpusName;
    m_countedSeconds = 0;
}

QCoro::Task<> DictationPracticeDurationController::saveCheckpoint(bool includePracticePauseBoundary,
                                                                  int minimumSeconds) {
    if (m_flowPaused && !includePracticePauseBoundary) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    if (!m_checkpointStart) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    const QDateTime at = now();
    const qint64 seconds = m_checkpointStart->msecsTo(at) / 1000;
    // A stretch that is too short leaves m_checkpointStart alone, so its time goes into the next
    // checkpoint. Whole seconds are compared: 900 ms counts as 0 and fails even a minimum of 1.
    if (seconds < minimumSeconds) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    // Moved before anything is awaited, so overlapping checkpoints never credit one interval twice.
    const QDateTime intervalStart = *std::exchange(m_checkpointStart, at);
    // The interval goes to the corpus that was open when it began, even if the state has moved to
    // another since.
    const QString corpus = m_checkpointCorpus.value_or(m_state.corpusName);
    m_checkpointCorpus = m_state.corpusName;
    return m_options.addPracticeInterval(intervalStart, at, corpus);
}

void DictationPracticeDurationController::onPracticeFlowPausedChanged() {
    const bool paused = m_state.isPracticeFlowPaused();
    if (m_disposed || paused == m_flowPaused) {
        return;
    }
    m_flowPaused = paused;
    if (paused) {
        pauseElapsedClock();
        if (m_appActive) {
            // m_flowPaused is already true here, so the boundary flag is needed to let the last
            // running stretch through.
            saveCheckpoint(true);
        }
    } else if (m_appActive) {
        resumeElapsedClock();
        m_checkpointStart = now();
        m_checkpointCorpus = m_state.corpusName;
    }
    raiseRevision();
}

void DictationPracticeDurationController::handleLifecycleState(
    DictationLifecycleState lifecycleState) {
    if (m_disposed) {
        return;
    }
    if (m_state.modeState->listenOnlyActive && !m_flowPaused) {
        // Listen-only playback goes on in the background, and so does its time.
        saveCheckpoint();
        m_appActive = true;
    } else if (lifecycleState == DictationLifecycleState::resumed) {
        // The interval starts afresh, so time spent in the background is not credited.
        m_checkpointStart = now();
        m_checkpointCorpus = m_state.corpusName;
        m_appActive = true;
        if (!m_flowPaused) {
            resumeElapsedClock();
        }
    } else {
        // Several inactive states can follow one another; the first closes the interval and the
        // rest change nothing.
        if (!m_appActive) {
            return;
        }
        m_appActive = false;
        pauseElapsedClock();
        if (!m_flowPaused) {
            saveCheckpoint();
        }
    }
    raiseRevision();
}

void DictationPracticeDurationController::pauseElapsedClock() const {
    // Overlapping pauses, such as a paused flow and then an inactive application, keep the first
    // moment and so count once.
    if (!m_pausedSince) {
        m_pausedSince = now();
    }
}

void DictationPracticeDurationController::resumeElapsedClock() const {
    if (m_pausedSince) {
        m_pausedTotalMs += m_pausedSince->msecsTo(now());
        m_pausedSince.reset();
    }
}

void DictationPracticeDurationController::raiseRevision() {
    ++m_elapsedRevision;
    Q_EMIT elapsedRevisionChanged();
}

QString DictationPracticeDurationController::elapsedLabel() const {
    syncPracticeStartTime();
    // Started at 10:00:00, paused from 10:01:00 to 10:01:30 and read at 10:03:00, this gives 180 -
    // 30 = 150 seconds, "02:30". During a pause the end stays at the pause's start, so the label
    // stands still.
    const QDateTime end = m_pausedSince.value_or(now());
    const qint64 elapsedMs =
        std::max<qint64>(0, m_state.sectionState.practiceStartedAt.msecsTo(end) - m_pausedTotalMs);
    return formatElapsed(elapsedMs / 1000);
}

QString DictationPracticeDurationController::formatElapsed(qint64 seconds) {
    // 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds, "01:02:05"; 59
    // gives "00:59".
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    const qint64 rest = seconds - (seconds / 60) * 60;
    auto two = [](qint64 value) { return QString::number(value).rightJustified(2, u'0'); };
    return hours > 0 ? two(hours) + u':' + two(minutes) + u':' + two(rest)
                     : two(minutes) + u':' + two(rest);
}

void DictationPracticeDurationController::dispose() {
    if (m_disposed) {
        return;
    }
    disconnect(m_pausedSubscription);
    if (m_appActive && !m_flowPaused) {
        saveCheckpoint();
    }
    pauseElapsedClock();
    m_appActive = false;
    if (m_ticker) {
        m_ticker->stop();
        m_ticker.reset();
    }
    m_disposed = true;
}

}  // namespace corvanta
