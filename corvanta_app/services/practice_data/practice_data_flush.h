#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "services/practice_data/practice_data_draft.h"
#include "services/utils/json.h"
#include "services/utils/shared_task.h"

namespace corvanta {

class PracticeDataFlushScheduler;

// What the flush empties and where it writes, in the order it calls them. standard() uses the
// process-wide stores.
struct PracticeDataFlushSteps {
    std::function<QCoro::Task<>(bool force)> flushPracticeIntervals;
    std::function<QCoro::Task<>(bool notifyPracticeData, bool allowDuringInteractiveSession)>
        flushStatisticsUpdates;
    std::function<QCoro::Task<>(bool notifyCloudSync, bool allowDuringInteractiveSession)>
        flushPlanProgress;
    std::function<QCoro::Task<PracticeDataDraftSnapshot>()> draftSnapshot;
    std::function<QCoro::Task<std::shared_ptr<const Json>>()> readCorpusData;
    // True when the book was written; false when its text was unchanged.
    std::function<QCoro::Task<bool>(QString key, QString jsonText, Json value, bool notifyCloudSync,
                                    bool touchTimestamp)>
        saveEncodedField;
    std::function<QCoro::Task<>(PracticeDataDraftSnapshot applied)> acknowledgeDrafts;
    std::function<QCoro::Task<>()> persistDraftsNow;

    static PracticeDataFlushSteps standard();
};

// What the background merge of drafts into their books gives back.
struct PracticeDraftMerge {
    Json decodedFields = Json::object();  // book -> merged, sanitised value
    Json encodedFields = Json::object();  // book -> that value as JSON text
    QStringList appliedKeys;              // draft keys applied to a book that is saved
};

// Applies the drafts to a copy of the practice data and prepares the books they touched for
// saving. Pure; runs on a worker thread. Metadata keys are never saved as books, and a draft
// counts as applied only when its book is among those saved.
PracticeDraftMerge mergePracticeDraftFields(Json corpus, Json drafts, QStringList fields);

// The practice-data flush: empties the write-behind stores in a fixed order (practice time,
// statistics, plan progress, the registered flushers of open dictations), then merges the
// drafts into their books, saves them and acknowledges what was applied. UI thread only.
class PracticeDataFlush {
public:
    using Flusher = std::function<QCoro::Task<>()>;

    // The flush the application uses, over the process-wide stores and scheduler.
    static PracticeDataFlush& instance();

    PracticeDataFlush(PracticeDataFlushSteps steps, PracticeDataFlushScheduler& scheduler);
    PracticeDataFlush(const PracticeDataFlush&) = delete;
    PracticeDataFlush& operator=(const PracticeDataFlush&) = delete;

    // While a dictation is open only a flush that passes the allowance runs. Flushes with the
    // registered flushers are shared: a caller arriving while one runs joins it, and its own
    // arguments are not used. Errors of the draft steps and of book saves reach the caller; the
    // drafts then stay pending.
    QCoro::Task<> flushPendingPracticeData(bool notifyCloudSync,
                                           bool allowDuringInteractiveSession = false,
                                           bool includeRegisteredFlushers = true);

    // Flushers run in registration order; registering the same owner again keeps its place.
    void registerPendingPersistenceFlusher(const void* owner, Flusher flusher);
    void unregisterPendingPersistenceFlusher(const void* owner);

private:
    QCoro::Task<> runFlush(bool allowDuringInteractiveSession, bool includeRegisteredFlushers,
                           bool notifyCloudSync);
    QCoro::Task<bool> sharedFlush(bool allowDuringInteractiveSession, bool notifyCloudSync);

    PracticeDataFlushSteps m_steps;
    PracticeDataFlushScheduler& m_scheduler;
    SharedTask<bool> m_activeFlush;
    std::vector<std::pair<const void*, Flusher>> m_flushers;
};

}  // namespace corvanta
