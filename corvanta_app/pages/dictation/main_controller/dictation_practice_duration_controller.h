#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/utils/timers.h"

namespace corvanta {

class DictationState;

// Measures the practice time of one session: the section's elapsed label without paused time,
// and intervals credited to the learning statistics. Time counts while the flow runs and the
// application is active, and in the background too while listen-only playback runs.
class DictationPracticeDurationController final : public QObject,
                                                   public DictationPracticeDurationApi {
    Q_OBJECT
    Q_PROPERTY(int elapsedRevision READ elapsedRevision NOTIFY elapsedRevisionChanged)
    Q_PROPERTY(QString elapsedLabel READ elapsedLabel NOTIFY elapsedRevisionChanged)

public:
    using PracticeIntervalSink =
        std::function<QCoro::Task<>(QDateTime start, QDateTime end, QString corpusId)>;

    struct Options {
        Clock clock;
        TimerFactory timers;
        // LearningStatisticsStorage::addPracticeInterval when none is given.
        PracticeIntervalSink addPracticeInterval;
    };

    static constexpr int kCheckpointEverySeconds = 30;
    static constexpr int kTickCheckpointMinimumSeconds = 20;

    DictationPracticeDurationController(std::function<bool()> mounted, DictationState& state,
                                        Options options = {});
    ~DictationPracticeDurationController() override;

    void start() override;
    void handleLifecycleState(DictationLifecycleState lifecycleState) override;
    QCoro::Task<> saveCheckpoint(bool includePracticePauseBoundary = false,
                                 int minimumSeconds = 1) override;
    QString elapsedLabel() const;
    int elapsedRevision() const { return m_elapsedRevision; }
    void dispose() override;

    static QString formatElapsed(qint64 seconds);

Q_SIGNALS:
    void elapsedRevisionChanged();

private:
    void tick();
    void syncPracticeStartTime() const;
    void onPracticeFlowPausedChanged();
    void pauseElapsedClock() const;
    void resumeElapsedClock() const;
    void raiseRevision();
    QDateTime now() const;

    std::function<bool()> m_mounted;
    DictationState& m_state;
    Options m_options;
    std::unique_ptr<Timer> m_ticker;
    QMetaObject::Connection m_pausedSubscription;
    bool m_appActive = true;
    bool m_flowPaused;
    int m_elapsedRevision = 0;
    bool m_disposed = false;
    // Synchronising with a new section also happens inside the label's getter.
    mutable std::optional<QDateTime> m_checkpointStart;
    mutable std::optional<QString> m_checkpointCorpus;
    mutable std::optional<QDateTime> m_pausedSince;
    mutable qint64 m_pausedTotalMs = 0;
    mutable QDateTime m_sectionStartSeen;
    mutable int m_countedSeconds = 0;
};

}  // namespace corvanta
