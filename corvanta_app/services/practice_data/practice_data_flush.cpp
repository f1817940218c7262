/*
 * Moves pending practice state into the stored books. `runFlush` first empties the earlier stores,
 * then takes one draft snapshot, merges it on a worker thread, saves the touched books one by one
 * and last acknowledges the drafts that landed. Acknowledging comes after the saves, so a failed
 * save leaves the drafts pending. Each wait can let the bound account change, so the run compares
 * the account scope again before it goes on to read or save. Full flushes share one running task;
 * those without the registered flushers run on their own.
 */
#include "services/practice_data/practice_data_flush.h"

#include <QSet>

#include <exception>
#include <memory>
#include <utility>

#include "models/json_value_utils.h"
#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_drafts_apply.h"
#include "services/practice_data/practice_data_flush_scheduler.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/utils/background_task.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// The stored data travels shared: the merge's own copy of a heavy learner's data is made on the
// worker, where copying it takes no frame.
struct MergeInput {
    // Null stands for no stored data; the merge then starts from an empty object.
    std::shared_ptr<const Json> stored;
    Json drafts;
    QStringList fields;
};

PracticeDraftMerge mergeWork(MergeInput input) {
    Json corpus = input.stored ? *input.stored : Json::object();
    // The copy is made by now, so this drops the worker's hold on the shared data before the merge
    // starts.
    input.stored.reset();
    return mergePracticeDraftFields(std::move(corpus), std::move(input.drafts),
                                    std::move(input.fields));
}

// The books the drafts touch: their corpus names, trimmed, each once, in draft order.
QStringList draftBookKeys(const Json& drafts) {
    QStringList fields;
    for (const auto& [key, draft] : drafts.items()) {
        // The name is trimmed here and again when the applied keys are picked, so both sides
        // compare the same form. With drafts for "A", " A " and "", the list is just "A".
        const QString book = jsTrim(jsonString(jsonValueAt(draft, "corpus_name")));
        if (!book.isEmpty() && !fields.contains(book)) {
            fields.append(book);
        }
    }
    return fields;
}

// The flush's scope: bound to the same account as when it began.
class FlushScope {
public:
    // The revision is taken at construction, so the object has to be made before the first wait of
    // the run it guards.
    FlushScope() : m_revision(PracticeDataAccountScope::revision()) {}
    bool isCurrent() const {
        return PracticeDataAccountScope::revision() == m_revision &&
               !PracticeDataAccountScope::isBoundWithoutAccount();
    }

private:
    int m_revision;
};

}  // namespace

// Runs in three passes: apply the drafts, encode each listed book that is present, then keep the
// draft keys that pass both tests. A draft for a book left out of `fields` changes `merged` but is
// not reported, since that book is not saved.
PracticeDraftMerge mergePracticeDraftFields(Json corpus, Json drafts, QStringList fields) {
    PracticeDraftMerge merge;
    // The empty result carries no applied keys, which `runFlush` takes as a reason to persist the
    // drafts rather than acknowledge them.
    if (!corpus.is_object() || !drafts.is_object()) {
        return merge;
    }
    const PracticeDataDraftSnapshot snapshot(drafts);
    QSet<QString> applied;
    Json merged = applyPracticeDataDrafts(std::move(corpus), snapshot, applied);

    QSet<QString> saved;
    for (const QString& field : fields) {
        const std::string key = field.toStdString();
        // A metadata key is no book; the store refuses to save one as a field.
        if (practice_layout::isMetadataKey(key) || !merged.contains(key) ||
            merge.encodedFields.contains(key)) {
            continue;
        }
        // Text and value both come from this one sanitised result, so what is written and what is
        // handed along as the decoded book agree.
        Json value = sanitizePracticeCorpusValue(merged[key], field);
        // The text has to be made before the next line moves the value away.
        merge.encodedFields[key] = jsonDump(value);
        merge.decodedFields[key] = std::move(value);
        saved.insert(field);
    }
    // Two conditions must hold: the draft found its section, and its book was encoded above. If
    // drafts d1 and d2 both applied but only d1's book is in `saved`, just d1 is listed and d2
    // stays pending.
    for (const auto& [key, draft] : snapshot.drafts().items()) {
        const QString draftKey = QString::fromStdString(key);
        if (applied.contains(draftKey) &&
            saved.contains(jsTrim(jsonString(jsonValueAt(draft, "corpus_name"))))) {
            merge.appliedKeys.append(draftKey);
        }
    }
    return merge;
}

PracticeDataFlushSteps PracticeDataFlushSteps::standard() {
    PracticeDataFlushSteps steps;
    steps.flushPracticeIntervals = [](bool force) {
        return LearningStatisticsStorage::flushPendingPracticeIntervals(force);
    };
    steps.flushStatisticsUpdates = [](bool notifyPracticeData, bool allow) {
        return LearningStatisticsStorage::flushPendingUpdates(notifyPracticeData, allow);
    };
    steps.flushPlanProgress = [](bool notifyCloudSync, bool allow) {
        return LearningPlanProgressStorage::flushPending(notifyCloudSync, allow);
    };
    steps.draftSnapshot = [] { return PracticeDataDraftStore::snapshot(); };
    steps.readCorpusData = [] { return PracticeDataStorage::readCorpusData(); };
    steps.saveEncodedField = [](QString key, QString text, Json value, bool notify, bool touch) {
        return PracticeDataStorage().saveEncodedField(std::move(key), std::move(text),
                                                      std::move(value), notify, touch);
    };
    steps.acknowledgeDrafts = [](PracticeDataDraftSnapshot applied) {
        return PracticeDataDraftStore::acknowledge(std::move(applied));
    };
    steps.persistDraftsNow = [] { return PracticeDataDraftStore::persistPendingNow(); };
    return steps;
}

// The object is allocated once and not destroyed, so no static destructor runs for it at exit.
PracticeDataFlush& PracticeDataFlush::instance() {
    static auto* flush = new PracticeDataFlush(PracticeDataFlushSteps::standard(),
                                               PracticeDataFlushScheduler::instance());
    return *flush;
}

PracticeDataFlush::PracticeDataFlush(PracticeDataFlushSteps steps,
                                     PracticeDataFlushScheduler& scheduler)
    : m_steps(std::move(steps)), m_scheduler(scheduler) {}

// A known owner has its flusher replaced in place, which leaves the order alone; a new owner goes
// to the end. The pointer is only compared, not followed.
void PracticeDataFlush::registerPendingPersistenceFlusher(const void* owner, Flusher flusher) {
    for (auto& [registered, existing] : m_flushers) {
        if (registered == owner) {
            existing = std::move(flusher);
            return;
        }
    }
    m_flushers.emplace_back(owner, std::move(flusher));
}

void PracticeDataFlush::unregisterPendingPersistenceFlusher(const void* owner) {
    std::erase_if(m_flushers, [owner](const auto& entry) { return entry.first == owner; });
}

// Gives `runFlush` a result value, as the shared task is typed on bool. The value says nothing
// about success, since failures travel as exceptions.
QCoro::Task<bool> PracticeDataFlush::sharedFlush(bool allowDuringInteractiveSession,
                                                 bool notifyCloudSync) {
    co_await runFlush(allowDuringInteractiveSession, true, notifyCloudSync);
    co_return true;
}

QCoro::Task<> PracticeDataFlush::flushPendingPracticeData(bool notifyCloudSync,
                                                          bool allowDuringInteractiveSession,
                                                          bool includeRegisteredFlushers) {
    // Turned away without an error, so a caller cannot tell this from a completed flush; the
    // pending data is left as it was.
    if (m_scheduler.interactiveSessionCount() > 0 && !allowDuringInteractiveSession) {
        co_return;
    }
    // This path neither joins the shared flush nor becomes it, so it can overlap with one. A
    // registered flusher that waited for the shared flush would be waiting for itself.
    if (!includeRegisteredFlushers) {
        co_await runFlush(allowDuringInteractiveSession, false, notifyCloudSync);
        co_return;
    }
    if (!m_activeFlush.isValid()) {
        m_activeFlush =
            SharedTask<bool>::start(sharedFlush(allowDuringInteractiveSession, notifyCloudSync));
    }
    // The wait goes through a local copy, because the member can be cleared or replaced by another
    // caller in the meantime.
    const SharedTask<bool> flush = m_activeFlush;
    std::exception_ptr error;
    try {
        co_await flush.result();
    } catch (...) {
        error = std::current_exception();
    }
    // Several joined callers resume one after another. The first clears the member, and a new
    // flush may already be in it when the next gets here; the comparison keeps that one from being
    // dropped.
    if (m_activeFlush.isSameAs(flush)) {
        m_activeFlush = {};
    }
    // Rethrown only after the member is cleared; otherwise later callers would keep joining the
    // failed flush.
    if (error) {
        std::rethrow_exception(error);
    }
}

QCoro::Task<> PracticeDataFlush::runFlush(bool allow, bool includeRegisteredFlushers,
                                          bool notifyCloudSync) {
    if (PracticeDataAccountScope::isBoundWithoutAccount()) {
        co_return;
    }
    // Bound to the account at the start of the run. Whenever the scope is found to have changed,
    // the run ends quietly without acknowledging anything.
    const FlushScope scope;

    // Practice time, statistics and plan progress reach the practice data before the drafts;
    // the first failure skips the rest of them but not the drafts.
    try {
        co_await m_steps.flushPracticeIntervals(allow);
        co_await m_steps.flushStatisticsUpdates(false, allow);
        co_await m_steps.flushPlanProgress(false, allow);
    } catch (...) {
    }
    if (!scope.isCurrent()) {
        co_return;
    }

    if (includeRegisteredFlushers) {
        // Iterates over a copy, since owners may register or unregister during a wait and change
        // the member vector. A flusher removed meanwhile is still called from this copy.
        const auto flushers = m_flushers;
        for (const auto& entry : flushers) {
            try {
                co_await entry.second();
            } catch (...) {
                // One open dictation failing to write its journal must not hold back the rest.
            }
            if (!scope.isCurrent()) {
                co_return;
            }
        }
    }

    // Taken after the flushers, so drafts they put into the store are included. Later steps work
    // on this snapshot, and drafts changed after it are left to a later flush.
    const PracticeDataDraftSnapshot snapshot = co_await m_steps.draftSnapshot();
    if (snapshot.isEmpty() || !scope.isCurrent()) {
        co_return;
    }
    const std::shared_ptr<const Json> stored = co_await m_steps.readCorpusData();
    if (!scope.isCurrent()) {
        co_return;
    }
    co_await yieldToUiIdle();
    if (!scope.isCurrent()) {
        co_return;
    }

    MergeInput input{stored, snapshot.drafts(),
                     draftBookKeys(snapshot.drafts())};
    PracticeDraftMerge merge = co_await runBackgroundTask(&mergeWork, std::move(input));
    if (!scope.isCurrent()) {
        co_return;
    }
    if (merge.appliedKeys.isEmpty()) {
        // Nothing found its book: keep every draft as a full snapshot.
        co_await m_steps.persistDraftsNow();
        co_return;
    }

    std::exception_ptr saveError;
    try {
        // The first save that writes is the local change: it alone moves the timestamp.
        bool touched = false;
        for (const auto& [key, text] : merge.encodedFields.items()) {
            const Json* value = jsonFind(merge.decodedFields, key);
            if (value == nullptr || !text.is_string()) {
                continue;
            }
            // The last argument asks for the timestamp until one save has written. With three
            // books where the first is unchanged, the saves get true, true, false: the second one
            // writes and moves the timestamp.
            const bool wrote = co_await m_steps.saveEncodedField(
                QString::fromStdString(key), QString::fromStdString(text.get<std::string>()),
                *value, notifyCloudSync, !touched);
            touched = touched || wrote;
            // Books saved so far stay saved, but their drafts are not acknowledged.
            if (!scope.isCurrent()) {
                co_return;
            }
        }
    } catch (...) {
        // A coroutine cannot wait inside a catch handler, so the error is kept and dealt with
        // below.
        saveError = std::current_exception();
    }
    if (saveError) {
        // What was applied is not acknowledged: the drafts stay pending for the next flush.
        try {
            // A second failure here is dropped so that the caller gets the save error, which came
            // first.
            co_await m_steps.persistDraftsNow();
        } catch (...) {
        }
        std::rethrow_exception(saveError);
    }

    // Built from the snapshot's drafts, so the store is told the exact content that was merged and
    // not just the keys.
    Json applied = Json::object();
    for (const QString& key : merge.appliedKeys) {
        if (const Json* draft = snapshot.draft(key)) {
            applied[key.toStdString()] = *draft;
        }
    }
    co_await m_steps.acknowledgeDrafts(PracticeDataDraftSnapshot(applied));
}

}  // namespace corvanta
