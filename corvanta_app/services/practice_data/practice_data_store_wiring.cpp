/*
 * Binds lambdas into the storage and the scheduler, so that each reaches the draft store or the
 * flush through a callback set here at run time.
 */
#include "services/practice_data/practice_data_store_wiring.h"

#include "services/practice_data/corpus_practice_data_removal.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_flush.h"
#include "services/practice_data/practice_data_flush_scheduler.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_storage.h"

namespace corvanta {

void installPracticeDataStoreWiring() {
    PracticeDataStorageHooks hooks;
    hooks.pendingDrafts = [](QStringList onlyKeys) {
        return PracticeDataDraftStore::snapshot(std::move(onlyKeys));
    };
    hooks.cancelScheduledFlush = [] {
        PracticeDataFlushScheduler::instance().cancelScheduledPendingPracticeDataFlush();
    };
    hooks.accountDataDeleted = [](const QString& normalizedEmail) {
        PracticeDataDraftStore::forgetAccount(normalizedEmail);
    };
    // The hooks object is moved away here, so each hook has to be assigned before this call.
    PracticeDataStorage::installHooks(std::move(hooks));

    // The lambda captures nothing and fetches the flush singleton on each run, so wiring does not
    // itself create it.
    PracticeDataFlushScheduler::instance().setFlush([](bool notifyCloudSync) {
        return PracticeDataFlush::instance().flushPendingPracticeData(notifyCloudSync);
    });

    setCorpusCalendarDataWriter(learningStatisticsCalendarWriter());
}

}  // namespace corvanta
