// The download path of CloudPracticeDataSyncService: one cloud file fetched and made the
// account's local practice data.
#include "services/sync/cloud_practice_data_sync_service.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_api_exception.h"
#include "services/backend/backend_interface_text.h"
#include "services/network/network_errors.h"
#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_flush.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_storage.h"
#include "services/sync/automatic_practice_data_sync_coordinator.h"
#include "services/sync/practice_data_merge.h"
#include "services/sync/practice_data_sync_messages.h"
#include "services/sync/practice_data_sync_rules.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "uii18n.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

using namespace sync_rules;

// Key under which a reply can carry details of the file that was served. fetchCloudFile reads it
// and then erases it, so that it is not stored as practice data.
constexpr const char* kServedFileMarker = "__corvanta_downloaded_file";

// The download's own progress: the ratio reported on change, then parsing once the body is in.
class DownloadProgress {
public:
    // The callback must be callable, since the events below call it without a test. fetchCloudFile
    // builds this object only when it was given one.
    explicit DownloadProgress(SyncProgressCallback onProgress)
        : m_onProgress(std::move(onProgress)) {}

    // Turns raw transfer events into a few reports. An event without a ratio gives one report
    // without a number, and repeats stay silent until a ratio has come in between.
    void operator()(const BackendTransferProgress& event) {
        if (event.direction != BackendTransferDirection::download) {
            return;
        }
        const std::optional<double> ratio = event.ratio();
        if (!ratio) {
            if (m_reportedWithout) {
                return;
            }
            m_reportedWithout = true;
            m_onProgress(std::nullopt, PracticeDataSyncMessages::syncCloudData());
            return;
        }
        // A known ratio arms the report without a number again, so a transfer that loses its ratio
        // later shows that once more.
        m_reportedWithout = false;
        // Steps under half a percent are dropped, measured from the last reported ratio and not
        // the last received one, so small steps add up: after 0.500, 0.503 is dropped and 0.506 is
        // reported. A ratio of 1.0 passes however small the step.
        if (!m_last || *ratio >= 1.0 || std::abs(*ratio - *m_last) >= 0.005) {
            m_last = *ratio;
            m_onProgress(*ratio, PracticeDataSyncMessages::syncCloudData());
        }
        // Each event at 1.0 gets past the test above, so the flag is what keeps the parsing step
        // to a single report.
        if (*ratio >= 1.0 && !*m_parsingReported) {
            *m_parsingReported = true;
            m_onProgress(std::nullopt, PracticeDataSyncMessages::parseData());
        }
    }

    // Hands out the flag itself and not its value: fetchCloudFile takes it before the transfer and
    // reads it afterwards.
    std::shared_ptr<bool> parsingReported() const { return m_parsingReported; }

private:
    SyncProgressCallback m_onProgress;
    std::optional<double> m_last;
    bool m_reportedWithout = false;
    std::shared_ptr<bool> m_parsingReported = std::make_shared<bool>(false);
};

void report(const SyncProgressCallback& onProgress, std::optional<double> progress,
            const QString& message) {
    if (onProgress) {
        onProgress(progress, message);
    }
}

// Saves data that takes the local data's place, its time stamp and cloud file name as given and
// without a local-change signal, and lets the readers load it again. When the save fails the
// local data stays as it was: the baseline, the dirty keys and the file name must not claim a
// change that never landed. Gives the dirty-key marks right after the save.
QCoro::Task<QHash<QString, quint64>> saveInPlaceOfLocalData(Json data) {
    PracticeDataStorage storage;
    PracticeDataSaveOptions options;
    options.persistSyncMetadata = true;
    options.notifyCloudSync = false;
    if (!co_await storage.saveCorpusData(data, options)) {
        throw PracticeDataStorageException(
            BackendInterfaceText::tr(QStringLiteral("practiceData.save.failed")));
    }
    // Read with no wait after the save has come back, so the marks belong to the data just
    // written. The merge passes them on to its upload.
    const QHash<QString, quint64> marks = PracticeDataStorage::dirtyShardMarks();
    PracticeDataStorage::notifyCorpusDataReplaced();
    LearningPlanProgressStorage::revision().bump();
    QCoro::Task<> rebuild = LearningStatisticsStorage::invalidateCorpusDataSnapshot();
    // Started and left to run: the caller goes on without waiting for the statistics to be thrown
    // away.
    startDetached(std::move(rebuild));
    co_return marks;
}

}  // namespace

// Fetches one chosen file and puts it in place of the local data, whatever the time stamps say;
// comparing them is syncLatest's work. A blank email gives a skipped result, while an account that
// changed on the way ends in StalePracticeDataSync.
QCoro::Task<PracticeDataSyncResult> CloudPracticeDataSyncService::downloadCloudFile(
    LoginUser user, PracticeDataFile file, SyncProgressCallback onProgress) {
    if (jsIsBlank(user.email)) {
        co_return PracticeDataSyncResult{PracticeDataSyncStatus::skipped};
    }
    // Taken before the first wait, so the later checks compare with the account as it was when the
    // download was asked for.
    const Guard guard{PracticeDataAccountScope::revision(), user.email};
    guard.check();
    // The file, callback and guard are captured by value because the action is handed to
    // runExclusive and runs from there. The service is captured by pointer and has to outlive it.
    std::function<QCoro::Task<Downloaded>()> action = [this, file, onProgress, guard]() {
        return downloadLatestSnapshot(file, onProgress, guard);
    };
    const Downloaded downloaded =
        co_await CloudDataUploadService::runExclusive<Downloaded>(std::move(action), user);
    co_return PracticeDataSyncResult{PracticeDataSyncStatus::downloaded,
                                     downloaded.file.name,
                                     downloaded.data,
                                     {downloaded.file}};
}

// Downloads and reads one file without touching the local data, so a failure in here leaves
// nothing to undo. The result pairs the snapshot with the description of the file that was really
// served.
QCoro::Task<CloudPracticeDataSyncService::Fetched> CloudPracticeDataSyncService::fetchCloudFile(
    PracticeDataFile file, SyncProgressCallback onProgress, Guard guard) {
    guard.check();
    report(onProgress, std::nullopt, PracticeDataSyncMessages::syncCloudData());
    BackendProgressCallback transfer;
    // Stands in for the flag of DownloadProgress when there is no callback, so that the test after
    // the transfer can read it without a null check.
    std::shared_ptr<bool> parsingReported = std::make_shared<bool>(false);
    if (onProgress) {
        // Shared because a std::function copies what it captures: with the object held by value,
        // each copy would keep its own last ratio and repeat reports.
        auto progress = std::make_shared<DownloadProgress>(onProgress);
        parsingReported = progress->parsingReported();
        transfer = [progress](const BackendTransferProgress& event) { (*progress)(event); };
    }
    Json reply;
    // A reply that cannot be read is noted here and thrown after the guard check, so a change of
    // account wins over a bad file. Syncs skip an UnreadableCloudFile and go on, but a stale
    // account has to end them. Other errors, such as those of the network, pass through unchanged.
    std::optional<QString> unreadable;
    try {
        reply = co_await cloud().downloadPracticeDataFile(guard.email, file, transfer);
    } catch (const FormatException& error) {
        unreadable = error.userMessage();
    } catch (const Json::exception& error) {
        unreadable = QString::fromUtf8(error.what());
    }
    guard.check();
    if (unreadable) {
        throw UnreadableCloudFile(*unreadable);
    }
    // A transfer that never reached a ratio of 1.0 has not shown the parsing step, so it is shown
    // here.
    if (!*parsingReported) {
        report(onProgress, std::nullopt, PracticeDataSyncMessages::parseData());
    }
    PracticeDataFile applied = file;
    // The marker counts only with a name that is not blank. Its name then replaces the requested
    // one, and source and url follow where they are present; otherwise the description passed in
    // stands.
    const Json* marker = jsonFind(reply, kServedFileMarker);
    if (marker && marker->is_object() && !trimmedText(*marker, "name").isEmpty()) {
        applied.name = trimmedText(*marker, "name");
        if (const Json* source = jsonFind(*marker, "source"); source && !source->is_null()) {
            applied.source = jsonString(*source);
        }
        if (const Json* url = jsonFind(*marker, "url"); url && !url->is_null()) {
            applied.url = jsonString(*url);
        }
        // A size that is not a JSON number gets a second try through jsonIntOrNull. When that
        // gives nothing too, the requested file's size stays.
        const Json& size = jsonValueAt(*marker, "size");
        if (size.is_number()) {
            applied.size = jsonInt(size);
        } else if (const std::optional<qint64> parsed = jsonIntOrNull(size)) {
            applied.size = *parsed;
        }
    }
    // A reply that is no object becomes an empty one, which both the merge and the plain download
    // reject as unreadable before they replace anything.
    Json snapshot = reply.is_object() ? reply : Json::object();
    snapshot.erase(kServedFileMarker);
    co_return Fetched{applied, std::move(snapshot)};
}

// Expects the account's lock to be held by the caller. The last argument is false because
// fetchCloudFile has reported the parsing step by then.
QCoro::Task<CloudPracticeDataSyncService::Downloaded>
CloudPracticeDataSyncService::downloadLatestSnapshot(PracticeDataFile file,
                                                     SyncProgressCallback onProgress, Guard guard) {
    const Fetched fetched = co_await fetchCloudFile(file, onProgress, guard);
    Json data =
        co_await applyDownloadedSnapshot(fetched.snapshot, fetched.file, onProgress, guard, false);
    co_return Downloaded{fetched.file, std::move(data)};
}

// Joins the cloud file with the local data, using the last common copy as the baseline, and saves
// the outcome locally. It sends nothing: syncLatest uploads the merged data once this has returned
// and the lock is free. The caller holds the lock.
QCoro::Task<CloudPracticeDataSyncService::Merged> CloudPracticeDataSyncService::mergeWithCloudFile(
    PracticeDataFile file, SyncProgressCallback onProgress, Guard guard) {
    const Fetched fetched = co_await fetchCloudFile(file, onProgress, guard);
    Json cloudData = innerData(fetched.snapshot);
    if (!cloudData.is_object() || cloudData.empty()) {
        throw UnreadableCloudFile(UiI18n::tr(QStringLiteral("data.returned.cloud.empty")));
    }
    cloudData.erase(kServedFileMarker);
    // The journal's answers are part of this computer's side.
    co_await PracticeDataFlush::instance().flushPendingPracticeData(false, true, false);
    // Checked after each wait, because the account can change while the coroutine is suspended,
    // and the next read would then be another account's.
    guard.check();
    const std::shared_ptr<const Json> current = co_await PracticeDataStorage::readCorpusData();
    guard.check();
    const std::optional<Json> baseline = co_await PracticeDataStorage::readCloudData();
    guard.check();
    const Json local = current && current->is_object() ? *current : Json::object();
    const qint64 localSeconds = localTimestamp(local).value_or(0);
    // The file's own time goes first, then the stamp inside its data. Zero means that neither is
    // known and makes the local side count as newer as soon as it has a stamp.
    const qint64 cloudSeconds = fileSeconds(fetched.file) >= 1
                                    ? fileSeconds(fetched.file)
                                    : localTimestamp(cloudData).value_or(0);
    // A missing baseline goes in as a null value. The last argument tells whether the local side
    // is newer; equal times count as not newer.
    const PracticeDataMerge merge = mergePracticeData(
        baseline ? sanitizePracticeDataForPersistence(innerData(*baseline)) : Json(), local,
        sanitizePracticeDataForPersistence(cloudData), localSeconds > cloudSeconds);

    // Settings the cloud side won are the only thing the merge gives up; the data as it was
    // stays in a backup.
    if (!local.empty() && m_options.dailyBackups) {
        const Json replaced = local;
        co_await m_options.dailyBackups->createBeforeCloudRestore(
            replaced, jsonString(jsonValueAt(local, "timestamp")));
        guard.check();
    }
    // Newer than either side, so that the merged file is the cloud's newest.
    const qint64 stamp = std::max(nowText().toLongLong(), std::max(localSeconds, cloudSeconds) + 1);
    // With the clock at 1000, local data at 1200 and the cloud at 1100, the stamp is 1201: a clock
    // that runs behind cannot make the merged data look old.
    Json merged = merge.data;
    merged["timestamp"] = QString::number(stamp).toStdString();
    // The baseline is the cloud's side alone, not the merged data, since that is what the cloud
    // holds until the upload is through.
    Json cloudBaseline = cloudData;
    cloudBaseline["cloud_file_name"] = fetched.file.name.toStdString();
    // Without a known cloud time the baseline is put one below the merged stamp, so the local data
    // still counts as changed since then.
    cloudBaseline["timestamp"] = QString::number(cloudSeconds >= 1 ? cloudSeconds : stamp - 1)
                                     .toStdString();

    // The merged data is saved before the cloud's copy becomes the baseline: a stop in between
    // merges again at the next sync, which gives the same data, since every answer is kept once.
    const QHash<QString, quint64> marks = co_await saveInPlaceOfLocalData(merged);
    if (merge.answersMergedIn) {
        Q_EMIT PracticeDataSyncNotices::instance().answersMergedIn();
    }

    guard.check();
    Json wrapped = wrapCorpusData(std::move(cloudBaseline));
    co_await PracticeDataStorage::saveCloudData(std::move(wrapped));
    guard.check();
    co_await PracticeDataStorage::saveLatestCloudFileName(fetched.file.name);
    co_return Merged{std::move(merged), marks, merge.answersMergedIn};
}

// Puts a fetched snapshot in the local data's place. Both a plain download and an upload that met
// a newer cloud file end here. What can fail early comes first: the snapshot is checked, the
// journal flushed and the backup made before anything is discarded. Gives the data as it was
// saved, and expects the account's lock to be held.
QCoro::Task<Json> CloudPracticeDataSyncService::applyDownloadedSnapshot(
    Json snapshot, PracticeDataFile file, SyncProgressCallback onProgress, Guard guard,
    bool reportParsingProgress) {
    guard.check();
    if (!snapshot.is_object() || snapshot.empty()) {
        throw UnreadableCloudFile(UiI18n::tr(QStringLiteral("data.returned.cloud.empty")));
    }
    Json cloudData = innerData(snapshot);
    if (!cloudData.is_object()) {
        cloudData = Json::object();
    }
    cloudData.erase(kServedFileMarker);
    if (reportParsingProgress) {
        report(onProgress, std::nullopt, PracticeDataSyncMessages::parseData());
    }
    // The file's time wins over the stamp inside the data, and the clock is the last resort: a
    // file at 1700 with data at 1600 gives 1700, a file without a time gives 1600.
    const QString own = trimmedText(cloudData, "timestamp");
    const QString t = file.timestamp() >= 1 ? QString::number(file.timestamp())
                                            : (!own.isEmpty() ? own : nowText());
    Json local = cloudData;
    local["cloud_file_name"] = file.name.toStdString();
    local["timestamp"] = t.toStdString();
    // Local data and baseline start out equal, stamp included, so movedOnBoth finds no local
    // change until a newer stamp is written.
    const Json baseline = local;

    guard.check();
    // The answers still in the draft journal go into the data first, so the backup taken
    // before the restore holds them: the restore discards the journal. When they cannot be
    // applied, nothing is replaced.
    co_await PracticeDataFlush::instance().flushPendingPracticeData(false, true, false);
    guard.check();
    const std::shared_ptr<const Json> current = co_await PracticeDataStorage::readCorpusData();
    guard.check();
    if (current && current->is_object() && !current->empty() && m_options.dailyBackups) {
        const QString stamp = jsonString(jsonValueAt(*current, "timestamp"));
        const Json replaced = *current;
        co_await m_options.dailyBackups->createBeforeCloudRestore(replaced, stamp);
        guard.check();
    }
    // Has to stay behind the flush and the backup: the other way round, the answers in the journal
    // would be in neither.
    co_await PracticeDataDraftStore::discardAll();
    LearningPlanProgressStorage::discardPending();
    guard.check();
    // Uploads still waiting were asked for by the data that is about to go, so they are cancelled
    // before the new data is saved.
    AutomaticPracticeDataSyncCoordinator::cancelAllPendingUploads();

    co_await saveInPlaceOfLocalData(local);

    guard.check();
    // Written after the local save, which throws on failure. A baseline that ran ahead of the
    // local data would make the old data pass for a change to the new file.
    Json wrapped = wrapCorpusData(baseline);
    co_await PracticeDataStorage::saveCloudData(std::move(wrapped));
    guard.check();
    co_await PracticeDataStorage::saveLatestCloudFileName(file.name);
    // Comes last, when data, baseline and file name agree. A failure further up leaves the dirty
    // keys as they were.
    PracticeDataStorage::clearDirtyShardKeys();

    if (m_options.dailyBackups) {
        try {
            // Inside the try block, so an account that changed by now costs only the day's backup
            // and does not turn the finished download into a failure.
            guard.check();
            co_await m_options.dailyBackups->createIfMissing(local, t);
            guard.check();
        } catch (...) {
            // The download counts as done without the day's backup.
        }
    }
    co_return local;
}

}  // namespace corvanta
