#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "services/utils/timers.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/json.h"

namespace corvanta {

// Section key → local time, in the order the sections were first seen.
using LearningPlanSectionTimes = std::vector<std::pair<QString, QDateTime>>;

// One book's stored plan progress: the last recorded position and the sections entered and
// completed, each with the time it first happened. Stored times are milliseconds.
class LearningPlanBookProgress {
public:
    LearningPlanBookProgress() = default;
    LearningPlanBookProgress(int chapterIndex, int testIndex, int wordIndex,
                             QDateTime lastPracticedAt, LearningPlanSectionTimes enteredSections,
                             LearningPlanSectionTimes completedSections);

    int chapterIndex() const { return m_chapterIndex; }
    int testIndex() const { return m_testIndex; }
    int wordIndex() const { return m_wordIndex; }
    const QDateTime& lastPracticedAt() const { return m_lastPracticedAt; }
    const LearningPlanSectionTimes& enteredSections() const { return m_enteredSections; }
    const LearningPlanSectionTimes& completedSections() const { return m_completedSections; }

    // "<chapter>:<section>".
    static QString sectionKey(int chapterIndex, int testIndex);

    Json toJson() const;
    // None when `last_practiced_at` does not read as a time.
    static std::optional<LearningPlanBookProgress> fromJson(const Json& value);

    bool operator==(const LearningPlanBookProgress& other) const = default;

private:
    int m_chapterIndex = 0;
    int m_testIndex = 0;
    int m_wordIndex = 0;
    QDateTime m_lastPracticedAt;
    LearningPlanSectionTimes m_enteredSections;
    LearningPlanSectionTimes m_completedSections;
};

// Rises by one after every successful write of the plan progress.
class LearningPlanProgressRevision : public RevisionCounter {
public:
    static LearningPlanProgressRevision& instance();

private:
    LearningPlanProgressRevision() = default;
};

// Where the learner stands in each book, in the practice-data field `learning_plan_progress`.
// Positions collect in memory and are written together, 2 s after the last one or at once at
// the eighth; nothing is scheduled while a dictation is open. All state is process-wide, on the
// UI thread, and belongs to the current account.
class LearningPlanProgressStorage {
public:
    static constexpr int kFlushDelayMs = 2000;
    static constexpr int kFlushAtPendingCount = 8;
    static constexpr const char* kFieldKey = "learning_plan_progress";
    static constexpr const char* kLegacyPreferenceKey = "corvanta_learning_plan_progress_v1";

    // Completes at once; a blank corpus name or nobody signed in records nothing.
    static QCoro::Task<> recordPosition(QString corpusName, int chapterIndex, int testIndex,
                                        int wordIndex, bool completed);
    // Writes what is pending. Held back while a dictation is open unless allowed; a failed write
    // puts its entries back under newer ones and raises.
    static QCoro::Task<> flushPending(bool notifyCloudSync = false,
                                      bool allowDuringInteractiveSession = false);
    // The stored progress with the pending positions merged over it.
    static QCoro::Task<std::map<QString, LearningPlanBookProgress>> loadAll();
    static QCoro::Task<> deleteCorpus(QString corpusName);
    // Forgets the pending positions (before a downloaded copy replaces the data).
    static void discardPending();

    static LearningPlanProgressRevision& revision() {
        return LearningPlanProgressRevision::instance();
    }

    // Tests: the timer behind the delayed write (nullptr: Qt timers) and the clock of records.
    static void setTimerFactory(TimerFactory timers);
    static void setClock(std::function<QDateTime()> now);
    static bool hasScheduledFlush();
    static int pendingCount();
};

}  // namespace corvanta
