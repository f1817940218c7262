/*
 * Decides how an account's local practice data and its cloud files are brought together, and
 * carries out the uploads. syncLatest compares time stamps, file names and the last common copy,
 * then downloads, merges, uploads or leaves things alone; the entries for startup, resume and
 * background wrap it with their own display and cleanup. Uploads meet in uploadLocalSnapshot,
 * which can end in a download when the cloud has moved on. A Guard taken at the start ties each
 * operation to its account and is checked again after waits. Replacing or merging local data runs
 * under the account's lock.
 */
#include "services/sync/cloud_practice_data_sync_service.h"

#include "app_processing_controller.h"
#include "models/json_value_utils.h"
#include "services/auth/app_startup_progress.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_api_exception.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_sanitizer.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/sync/practice_data_merge.h"
#include "services/sync/practice_data_sync_messages.h"
#include "services/sync/practice_data_sync_rules.h"
#include "services/utils/background_release.h"
#include "services/utils/text_semantics.h"
#include "uii18n.h"

#include <QtDebug>

namespace corvanta {

namespace {

using namespace sync_rules;

// A processing task shows a sync step, unless it was cancelled.
void showOnTask(const AppProcessingTaskPtr& task, std::optional<double> progress,
                const QString& message) {
    if (task && !task->isCancelled()) {
        AppProcessingUpdate change;
        change.progress = progress;
        // A step without a ratio clears the earlier one, so the bar does not stand still at an old
        // value.
        change.clearProgress = !progress;
        change.message = message;
        task->update(change);
    }
}

void report(const SyncProgressCallback& onProgress, std::optional<double> progress,
            const QString& message) {
    if (onProgress) {
        // Keeps ratios within 0 to 1, so 1.2 is shown as 1.0; a missing ratio stays missing and
        // does not become zero.
        onProgress(progress ? std::optional(std::clamp(*progress, 0.0, 1.0)) : std::nullopt,
                   message);
    }
}

// Runs an action on a cloud file under the account's lock. A file whose reply cannot be read
// fails before anything was replaced: it gives none, the local data stays and the start goes on.
template <typename T>
QCoro::Task<std::optional<T>> exclusiveUnlessUnreadable(std::function<QCoro::Task<T>()> action,
                                                        LoginUser user, QString fileName) {
    try {
        // Only UnreadableCloudFile is turned into an empty result. Network, storage and
        // stale-account errors go on to the caller and end the sync.
        co_return co_await CloudDataUploadService::runExclusive<T>(std::move(action), user);
    } catch (const UnreadableCloudFile& error) {
        qWarning().noquote() << "Practice data sync: the cloud file" << fileName
                             << "could not be read and was skipped:" << error.rawMessage();
    }
    co_return std::nullopt;
}

// The status says up to date because nothing was changed; the file name filled in is what sets
// this apart from a real match.
PracticeDataSyncResult skippedResult(const QString& fileName) {
    PracticeDataSyncResult skipped{PracticeDataSyncStatus::upToDate};
    skipped.skippedCloudFile = fileName;
    return skipped;
}

// The local data changed since the baseline, and the cloud's newest file is another than the
// baseline's. A baseline without a name tells nothing.
bool movedOnBoth(const Json& baseline, const Json& local, const PracticeDataFile& newest) {
    // The tests run from cheap to costly: name, then time stamp, and only then are both sides
    // sanitized and their records compared.
    const Json& inner = innerData(baseline);
    const QString baselineName = trimmedText(inner, "cloud_file_name");
    if (baselineName.isEmpty() || jsTrim(newest.name) == baselineName) {
        return false;
    }
    // Every change of the learner's writes a newer time stamp; what the store keeps for itself
    // (the statistics' bookkeeping) does not, and is no change to merge.
    if (localTimestamp(local).value_or(0) <= localTimestamp(inner).value_or(0)) {
        return false;
    }
    // Both as the store keeps them: the baseline holds the cloud's text as it came.
    return practiceRecordsOf(sanitizePracticeDataForPersistence(inner)) !=
           practiceRecordsOf(sanitizePracticeDataForPersistence(local));
}

}  // namespace

// Both have to match, the scope revision noted at the start and the active account, for results of
// a wait to be used.
bool CloudPracticeDataSyncService::Guard::holds() const {
    return PracticeDataAccountScope::revision() == revision &&
           PracticeDataStorage::isActiveAccount(email);
}

// Meant to be called after each wait, before anything read or fetched is used. The exception
// unwinds the whole operation.
void CloudPracticeDataSyncService::Guard::check() const {
    if (!holds()) {
        throw StalePracticeDataSync();
    }
}

CloudPracticeDataSyncService::CloudPracticeDataSyncService()
    : CloudPracticeDataSyncService(Options()) {}

// A cloud given in the options is used as it is, otherwise one is built on the given API, and
// failing that on an API made here. Only the last is kept in m_ownedApi, so an API passed in is
// left for its owner to dispose of.
CloudPracticeDataSyncService::CloudPracticeDataSyncService(Options options)
    : m_options(std::move(options)) {
    m_cloud = m_options.cloud;
    if (!m_cloud) {
        if (!m_options.api) {
            m_ownedApi = new BackendApi();
            m_options.api = m_ownedApi;
        }
        m_cloud = std::make_shared<BackendPracticeDataCloud>(m_options.api);
    }
}

CloudPracticeDataSyncService::~CloudPracticeDataSyncService() {
    dispose();
}

// Can be called more than once: the background entries call it themselves and the destructor calls
// it again. With an API of its own, the service must make no cloud calls after this, since m_cloud
// was built on that API.
void CloudPracticeDataSyncService::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    if (m_ownedApi) {
        m_ownedApi->dispose();
        // deleteLater leaves the destruction to the event loop, so the object is not destroyed in
        // the middle of this call.
        m_ownedApi->deleteLater();
        m_ownedApi = nullptr;
    }
}

PracticeDataCloud& CloudPracticeDataSyncService::cloud() {
    return *m_cloud;
}

// Made at the first upload and then kept; a sync that only downloads does not create one.
CloudDataUploadService& CloudPracticeDataSyncService::uploader() {
    if (!m_uploader) {
        m_uploader = std::make_unique<CloudDataUploadService>(*m_cloud);
    }
    return *m_uploader;
}

// A blank email gives an empty list without asking the cloud. The check after the wait keeps one
// account's list from reaching another.
QCoro::Task<std::vector<PracticeDataFile>> CloudPracticeDataSyncService::listCloudHistory(
    LoginUser user) {
    if (jsIsBlank(user.email)) {
        co_return {};
    }
    const Guard guard{PracticeDataAccountScope::revision(), user.email};
    guard.check();
    std::vector<PracticeDataFile> files = co_await cloud().getPracticeDataHistoryFiles(user.email);
    guard.check();
    co_return files;
}

// Gathers the local stamp, the cloud's newest file with its time, and the name of the cloud file
// the local data came from, then takes the first branch that fits. The order of the branches
// matters, since several can be true at once. Nothing local is replaced before that choice, so a
// failed listing leaves the data as it was.
QCoro::Task<PracticeDataSyncResult> CloudPracticeDataSyncService::syncLatest(
    LoginUser user, SyncProgressCallback onProgress) {
    const Guard guard{PracticeDataAccountScope::revision(), user.email};
    const QString checking = PracticeDataSyncMessages::validateFileTime();
    // An account that is no longer active at the start gives a skipped result here; one that
    // changes later throws.
    if (jsIsBlank(user.email) || !guard.holds()) {
        report(onProgress, std::nullopt, checking);
        co_return PracticeDataSyncResult{PracticeDataSyncStatus::skipped};
    }
    report(onProgress, std::nullopt, checking);
    const std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    // Read with no wait after the data arrived, so the marks fit exactly this data. A change made
    // during the listing is not covered by them.
    const QHash<QString, quint64> marks = PracticeDataStorage::dirtyShardMarks();
    guard.check();
    // Read where it is: a copy of a heavy learner's data takes longer than a frame.
    static const Json none;
    const Json& data = stored ? *stored : none;
    const qint64 lt = localTimestamp(data).value_or(0);
    // Records decide, not the mere presence of data: a local store without any is treated like a
    // new computer and takes the cloud's file.
    const bool rec = hasLocalRecords(stored.get());

    QString k;
    bool kb = false;
    bool km = false;
    std::optional<PracticeDataFile> n;
    // Freed off the UI thread however the sync ends: it is a whole account's data.
    std::shared_ptr<const Json> baseline;
    if (rec) {
        std::optional<Json> read = co_await PracticeDataStorage::readCloudData();
        if (read) {
            baseline = makeSharedReleasedOffUiThread(std::move(*read));
        }
        guard.check();
        // The known cloud file name is looked for in the data, then in the baseline, then in the
        // name saved separately. It stays empty when none of them has one.
        k = trimmedText(data, "cloud_file_name");
        if (k.isEmpty() && baseline) {
            k = trimmedText(innerData(*baseline), "cloud_file_name");
        }
        if (k.isEmpty()) {
            const std::optional<QString> latest =
                co_await PracticeDataStorage::readLatestCloudFileName();
            guard.check();
            k = latest ? jsTrim(*latest) : QString();
        }
        const std::vector<PracticeDataFile> history = co_await listCloudHistory(user);
        guard.check();
        // The sister product's files are left out when the newest file is chosen, so they cannot
        // replace existing records. The full list is still needed below to recognise the known
        // name among them.
        std::vector<PracticeDataFile> usable;
        for (const PracticeDataFile& file : history) {
            if (!file.isBrimwellData()) {
                usable.push_back(file);
            }
        }
        n = newestFile(usable, false);
        const std::optional<PracticeDataFile> named = fileNamed(history, k);
        // Set when the known name belongs to a sister product's file, which forces an upload
        // further down.
        kb = named && named->isBrimwellData();
        // Set when there is no known name or it is missing from the usable files: with "a" known
        // and only "b" listed, the upload sends the whole data.
        km = k.isEmpty() || !fileNamed(usable, k);
    } else {
        report(onProgress, std::nullopt, checking);
        const std::vector<PracticeDataFile> history = co_await listCloudHistory(user);
        guard.check();
        n = newestFile(history, true);
    }
    // Zero stands for no cloud file, so any positive local stamp is newer and leads to an upload.
    const qint64 ct = n ? fileSeconds(*n) : 0;
    report(onProgress, std::nullopt, checking);

    // These coroutine lambdas hold references to the locals here and keep them in the lambda
    // object, not in a frame of their own. They must be awaited inside syncLatest and not be
    // detached.
    const auto download = [&]() -> QCoro::Task<PracticeDataSyncResult> {
        const PracticeDataFile file = *n;
        std::function<QCoro::Task<Downloaded>()> action = [this, file, onProgress, guard]() {
            return downloadLatestSnapshot(file, onProgress, guard);
        };
        const std::optional<Downloaded> downloaded =
            co_await exclusiveUnlessUnreadable(std::move(action), user, file.name);
        guard.check();
        if (!downloaded) {
            co_return skippedResult(file.name);
        }
        co_return PracticeDataSyncResult{PracticeDataSyncStatus::downloaded, downloaded->file.name,
                                         downloaded->data};
    };
    // Both computers moved on from the last common copy: neither side may replace the other.
    const auto merge = [&]() -> QCoro::Task<PracticeDataSyncResult> {
        const PracticeDataFile file = *n;
        std::function<QCoro::Task<Merged>()> action = [this, file, onProgress, guard]() {
            return mergeWithCloudFile(file, onProgress, guard);
        };
        const std::optional<Merged> merged =
            co_await exclusiveUnlessUnreadable(std::move(action), user, file.name);
        guard.check();
        if (!merged) {
            co_return skippedResult(file.name);
        }
        const QString stage = PracticeDataSyncMessages::syncDataToCloud();
        // Runs after the lock of the merge was released. The merged data is sent whole, with the
        // stamp the merge gave it. When this fails, the merged data is still saved locally and
        // counts as newer than the baseline.
        const CloudDataUploadResult result = co_await uploadLocalSnapshot(
            true, std::make_shared<const Json>(merged->data), onProgress, stage, guard, user, false, false,
            trimmedText(merged->data, "timestamp"), QString(), merged->dirtyMarks);
        PracticeDataSyncResult uploaded{PracticeDataSyncStatus::uploaded, result.cloudFileName,
                                        merged->data};
        uploaded.answersMergedIn = merged->answersMergedIn;
        co_return uploaded;
    };
    // Sends the data read at the start together with its marks. The cloud's list was compared just
    // before, so both preflight checks are off, unlike in uploadCurrentData.
    const auto upload = [&]() -> QCoro::Task<PracticeDataSyncResult> {
        const QString stage = PracticeDataSyncMessages::syncDataToCloud();
        const QString none;
        const CloudDataUploadResult result = co_await uploadLocalSnapshot(
            km, stored, onProgress, stage, guard, user, false, false, none, none, marks);
        if (result.uploaded) {
            QCoro::Task<Json> copying = copyInBackground(stored);
            Json sent = co_await std::move(copying);
            co_return PracticeDataSyncResult{PracticeDataSyncStatus::uploaded, result.cloudFileName,
                                             std::move(sent)};
        }
        // The upload met a newer cloud file and applied it, so the data read at the start is out
        // of date and is read again for the result.
        if (result.downloadedInstead) {
            const std::shared_ptr<const Json> now = co_await PracticeDataStorage::readCorpusData();
            guard.check();
            co_return PracticeDataSyncResult{PracticeDataSyncStatus::downloaded,
                                             result.cloudFileName,
                                             now ? std::optional<Json>(*now) : std::nullopt};
        }
        co_return PracticeDataSyncResult{PracticeDataSyncStatus::upToDate};
    };

    if (n && !rec) {
        co_return co_await download();
    }
    // Stands ahead of the time comparisons: data at 100 still goes up although the newest usable
    // file is at 300.
    if (rec && kb) {
        co_return co_await upload();
    }
    // Has to come before the plain comparisons, where the later stamp would win alone. With the
    // baseline at 100, local data at 150 and another file at 200, the records of both are merged
    // instead of the local ones being replaced.
    if (rec && n && baseline && movedOnBoth(*baseline, data, *n)) {
        co_return co_await merge();
    }
    if (rec && n && ct > lt) {
        co_return co_await download();
    }
    // Equal stamps under another name mean a different file, and the cloud's is taken. Two unknown
    // times, 0 and 0, do not count as equal.
    if (rec && n && ct == lt && lt > 0 && !k.isEmpty() && jsTrim(n->name) != k) {
        co_return co_await download();
    }
    // Holds without any cloud file too, as its time is then 0; this is how a first upload comes
    // about.
    if (rec && lt > ct) {
        co_return co_await upload();
    }
    report(onProgress, std::nullopt, checking);
    // Equal, known times that got past the branches above mean that both sides match. With a time
    // missing on either side, there was nothing to compare.
    if (lt > 0 && ct > 0) {
        co_return PracticeDataSyncResult{PracticeDataSyncStatus::upToDate};
    }
    co_return PracticeDataSyncResult{PracticeDataSyncStatus::noCloudData};
}

// The way up shared by all uploads here. It works on a copy, so the shared local data is not
// altered by the new stamp. When the uploader finds that the cloud's baseline has changed, the
// cloud's newer data is applied locally and the result reports a download instead.
QCoro::Task<CloudDataUploadResult> CloudPracticeDataSyncService::uploadLocalSnapshot(
    bool forceWhole, std::shared_ptr<const Json> data, SyncProgressCallback onProgress, QString stageMessage, Guard guard,
    LoginUser user, bool preflightCloudBaseline, bool preflightCloudTimestamp, QString timestamp,
    QString uploadSavingProgressMessage, std::optional<QHash<QString, quint64>> dirtyMarks) {
    guard.check();
    report(onProgress, std::nullopt, stageMessage);
    CloudDataUploadService::UploadRequest request;
    QCoro::Task<Json> copying = copyInBackground(std::move(data));
    Json taken = co_await std::move(copying);
    request.snapshot = sync_rules::wrapCorpusData(std::move(taken));
    guard.check();
    request.forceWhole = forceWhole;
    request.preflightCloudBaseline = preflightCloudBaseline;
    request.preflightCloudTimestamp = preflightCloudTimestamp;
    if (onProgress) {
        request.onProgress = [onProgress, stageMessage](std::optional<double> progress,
                                                        QString message) {
            // Steps without a text of their own keep showing the stage's message.
            report(onProgress, progress, jsIsBlank(message) ? stageMessage : message);
        };
    }
    request.uploadMessage = stageMessage;
    request.uploadSavingProgressMessage = uploadSavingProgressMessage;
    request.user = user;
    request.dirtyMarks = std::move(dirtyMarks);
    // Captures by value because the uploader calls it later, during the upload. It gives the data
    // its final stamp.
    request.prepareSnapshot = [timestamp, guard](Json snapshot) -> QCoro::Task<Json> {
        if (!snapshot.contains("corpus_data") || !snapshot["corpus_data"].is_object()) {
            throw BackendApiException(
                UiI18n::tr(QStringLiteral("common.there.practice.uploadData")));
        }
        Json copy = std::move(snapshot["corpus_data"]);
        const QString own = trimmedText(copy, "timestamp");
        // A given stamp wins over the data's own, and the clock fills in when both are blank:
        // given "1700" and own "1600", 1700 goes up.
        const QString given = jsTrim(timestamp);
        copy["timestamp"] =
            (!given.isEmpty() ? given : (!own.isEmpty() ? own : nowText())).toStdString();
        guard.check();
        co_return sync_rules::wrapCorpusData(std::move(copy));
    };
    // Applied after the handler: a coroutine cannot wait inside one.
    std::optional<std::pair<Json, PracticeDataFile>> newerCloud;
    try {
        CloudDataUploadResult result = co_await uploader().uploadSnapshot(std::move(request));
        guard.check();
        co_return result;
    } catch (const CloudDataBaselineChanged& changed) {
        // Checked before the newer data is kept, so one account's cloud file is not applied to
        // another.
        guard.check();
        // Without a name the data could not be recorded as the file it came from, so the error
        // goes on to the caller.
        if (changed.cloudFileName().isEmpty()) {
            throw;
        }
        // Only the name is known at this point; source and url stay empty and the size is zero.
        newerCloud.emplace(changed.snapshot(),
                           PracticeDataFile{changed.cloudFileName(), QString(), QString(), 0});
    }
    const Json snapshot = newerCloud->first;
    const PracticeDataFile file = newerCloud->second;
    std::function<QCoro::Task<Json>()> apply = [this, snapshot, file, onProgress, guard]() {
        return applyDownloadedSnapshot(snapshot, file, onProgress, guard, true);
    };
    co_await CloudDataUploadService::runExclusive<Json>(std::move(apply), user);
    // The two flags say not uploaded and downloaded instead; syncLatest reads them to choose its
    // own result.
    co_return CloudDataUploadResult{UiI18n::tr(QStringLiteral("common.sync.cloud.data")), file.name,
                                    false, true};
}

// An upload asked for outright, so a blank email or missing data is an error here and not a
// skipped result.
QCoro::Task<CloudDataUploadResult> CloudPracticeDataSyncService::uploadReplacedData(
    LoginUser user) {
    if (jsIsBlank(user.email)) {
        throw BackendApiException(UiI18n::tr(QStringLiteral("login.account.empty.cannotUpload")));
    }
    const Guard guard{PracticeDataAccountScope::revision(), user.email};
    const std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    const QHash<QString, quint64> marks = PracticeDataStorage::dirtyShardMarks();
    guard.check();
    // Missing, malformed and empty data are all refused, so that a whole upload cannot put an
    // empty snapshot in the cloud.
    if (!stored || !stored->is_object() || stored->empty()) {
        throw BackendApiException(UiI18n::tr(QStringLiteral("common.there.practice.uploadData")));
    }
    // Whole: the replaced data shares nothing with the baseline, and the cloud's newer files
    // must not be patched into it.
    const QString stage = PracticeDataSyncMessages::syncDataToCloud();
    co_return co_await uploadLocalSnapshot(true, stored, {}, stage, guard, user, false, false,
                                           QString(), QString(), marks);
}

// The service lives in this coroutine's frame until the upload is over. The exception is held back
// so that the service is disposed of on failure as well, and is then thrown on.
QCoro::Task<> CloudPracticeDataSyncService::uploadReplacedDataInBackground(LoginUser user) {
    CloudPracticeDataSyncService service;
    std::exception_ptr failure;
    try {
        co_await service.uploadReplacedData(std::move(user));
    } catch (...) {
        failure = std::current_exception();
    }
    service.dispose();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Sends only what is needed if the uploader can, and has the cloud's baseline checked first. The
// cloud's time is checked only when no stamp was given; a caller who names the stamp has settled
// which side is newer.
QCoro::Task<CloudDataUploadResult> CloudPracticeDataSyncService::uploadCurrentData(
    LoginUser user, SyncProgressCallback onProgress, QString timestamp, QString progressMessage,
    QString uploadSavingProgressMessage) {
    if (jsIsBlank(user.email)) {
        throw BackendApiException(UiI18n::tr(QStringLiteral("login.account.empty.cannotUpload")));
    }
    const Guard guard{PracticeDataAccountScope::revision(), user.email};
    guard.check();
    const std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    const QHash<QString, quint64> marks = PracticeDataStorage::dirtyShardMarks();
    guard.check();
    if (!stored || !stored->is_object() || stored->empty()) {
        throw BackendApiException(UiI18n::tr(QStringLiteral("common.there.practice.uploadData")));
    }
    // A given stamp is set on the copy that goes up.
    const QString given = jsTrim(timestamp);
    co_return co_await uploadLocalSnapshot(false, stored, onProgress, progressMessage,
                                           guard, user, true, given.isEmpty(), timestamp,
                                           uploadSavingProgressMessage, marks);
}

// Hands the result through unchanged unless it calls for a choice, has candidates and there is a
// selector to ask. Closing the selector without a choice also gives back the first result, so
// nothing is downloaded.
QCoro::Task<PracticeDataSyncResult> CloudPracticeDataSyncService::offerSisterProductFiles(
    PracticeDataSyncResult result, CloudFileSelector selector, std::function<void()> showChoosing,
    std::function<QCoro::Task<PracticeDataSyncResult>(PracticeDataFile)> download) {
    if (result.status != PracticeDataSyncStatus::brimwellOnly || result.candidates.empty() ||
        !selector) {
        co_return result;
    }
    showChoosing();
    QCoro::Task<std::optional<PracticeDataFile>> choosing = selector(result.candidates);
    const std::optional<PracticeDataFile> chosen = co_await std::move(choosing);
    if (!chosen) {
        co_return result;
    }
    QCoro::Task<PracticeDataSyncResult> downloading = download(*chosen);
    co_return co_await std::move(downloading);
}

// Shows the sync on the startup page while that is active and on a blocking task of its own
// otherwise. After the sync it can offer a choice of files, whose download reports through the
// same callback.
QCoro::Task<PracticeDataSyncResult> CloudPracticeDataSyncService::syncBeforeHome(LoginUser user) {
    AppStartupProgress& startup = AppStartupProgress::instance();
    // Null when the startup progress is of another type; only the checking step, which goes by
    // key, can then be shown on it.
    auto* tracker = dynamic_cast<StartupProgressTracker*>(&startup);
    AppProcessingTaskPtr task;
    // With the startup page active no task is made and the pointer stays null, which showOnTask
    // accepts.
    if (!startup.isActive()) {
        AppProcessingOptions options;
        options.dismissible = false;
        options.blocksInteraction = true;
        options.showInStartupLoadingPage = true;
        task = AppProcessingController::instance()->show(
            PracticeDataSyncMessages::validateFileTime(), options);
    }
    const QString checking = PracticeDataSyncMessages::validateFileTime();
    const SyncProgressCallback reporter = [task, tracker, checking](std::optional<double> progress,
                                                                    QString message) {
        const std::optional<double> normalized =
            PracticeDataProgressBridge::normalizeProgress(progress, message);
        // Asked anew at each report, since the startup page can close while the sync is still
        // running.
        if (AppStartupProgress::instance().isActive()) {
            if (message == checking) {
                AppStartupProgress::instance().updateKey(
                    QStringLiteral("startup.loading.syncCheck"));
            } else if (tracker) {
                tracker->updateMessage(message, normalized);
            }
        } else {
            showOnTask(task, normalized, message);
        }
    };
    // Kept and thrown again at the end, so that the retry message is shown and the task closed
    // first. A blocking task left open would lock the user out.
    std::exception_ptr failure;
    PracticeDataSyncResult result;
    try {
        QCoro::Task<PracticeDataSyncResult> syncing = syncLatest(user, reporter);
        PracticeDataSyncResult synced = co_await std::move(syncing);
        const auto showChoosing = [task] {
            if (AppStartupProgress::instance().isActive()) {
                AppStartupProgress::instance().updateKey(
                    QStringLiteral("startup.loading.syncCheck"));
            } else {
                showOnTask(task, std::nullopt,
                           UiI18n::tr(QStringLiteral("select.cloud.data.toSync")));
            }
        };
        const auto download = [this, user, reporter](PracticeDataFile file) {
            return downloadCloudFile(user, std::move(file), reporter);
        };
        QCoro::Task<PracticeDataSyncResult> offering = offerSisterProductFiles(
            std::move(synced), m_options.cloudFileSelector, showChoosing, download);
        result = co_await std::move(offering);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString retry = UiI18n::tr(QStringLiteral("cloudData.sync.failed.retry"));
        if (AppStartupProgress::instance().isActive()) {
            if (tracker) {
                tracker->updateMessage(retry);
            }
        } else {
            showOnTask(task, std::nullopt, retry);
        }
    }
    if (task) {
        task->close();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

// Like the sync before home, but with a full-screen task each time and without an offer to choose
// a file.
QCoro::Task<PracticeDataSyncResult> CloudPracticeDataSyncService::syncAfterResume(LoginUser user) {
    AppProcessingOptions options;
    options.dismissible = false;
    options.blocksInteraction = true;
    options.showInFullScreenLoadingPage = true;
    const AppProcessingTaskPtr task = AppProcessingController::instance()->show(
        PracticeDataSyncMessages::validateFileTime(), options);
    const SyncProgressCallback reporter = [task](std::optional<double> progress, QString message) {
        showOnTask(task, PracticeDataProgressBridge::normalizeProgress(progress, message), message);
    };
    std::exception_ptr failure;
    PracticeDataSyncResult result;
    try {
        result = co_await syncLatest(user, reporter);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and failure alike, because the exception is held back until the task
    // is closed.
    if (task) {
        task->close();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

// Runs with default options, so there are no backups before data is replaced.
QCoro::Task<PracticeDataSyncResult> CloudPracticeDataSyncService::syncLatestInBackground(
    LoginUser user) {
    Options options;
    co_return co_await syncLatestInBackground(std::move(user), std::move(options));
}

// For callers that need only the end of the sync or its error. The result is moved into
// releaseInBackground, so it is not freed where this coroutine ends.
QCoro::Task<> CloudPracticeDataSyncService::syncLatestLettingGo(LoginUser user,
                                                                Options options) {
    QCoro::Task<PracticeDataSyncResult> syncing =
        syncLatestInBackground(std::move(user), std::move(options));
    PracticeDataSyncResult result = co_await std::move(syncing);
    releaseInBackground(std::move(result));
}

QCoro::Task<PracticeDataSyncResult> CloudPracticeDataSyncService::syncLatestInBackground(
    LoginUser user, Options options) {
    // Held in the coroutine's frame, so the service outlives each wait of the sync it runs.
    CloudPracticeDataSyncService service(std::move(options));
    std::exception_ptr failure;
    PracticeDataSyncResult result;
    try {
        // An empty callback, which the report functions test for: the sync then runs without
        // showing anything.
        const SyncProgressCallback silent;
        result = co_await service.syncLatest(user, silent);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the exception is thrown on, so an API made for this run is given up after a
    // failure too.
    service.dispose();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

}  // namespace corvanta
