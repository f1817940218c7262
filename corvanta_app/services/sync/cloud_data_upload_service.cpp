/*
 * Sends a snapshot of practice data to the cloud and records what was sent as the local baseline
 * that the next upload is compared with. An upload queues on its account's lock, may first check
 * the stored baseline against the cloud's file history, and then goes up as a JSON patch or whole.
 * Copying and comparing run on a worker, while network and storage steps are awaited in turn.
 * Because another account can be bound during such a wait, the account revision taken at the start
 * is checked again around them. Baseline and file name are saved after the cloud has accepted the
 * data, and the dirty marks are cleared last, so a failed upload leaves its keys dirty.
 */
#include "services/sync/cloud_data_upload_service.h"

#include "services/network/network_errors.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_api_exception.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/sync/practice_data_sync_rules.h"
#include "services/utils/background_release.h"
#include "services/utils/background_task.h"
#include "services/utils/json_object_room.h"
#include "services/utils/json_patch_compare.h"
#include "services/utils/text_semantics.h"
#include "uii18n.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace corvanta {

namespace {

// The error code with which the backend turns down a patch but still accepts the full data;
// lockedUpload answers it with wholeUpload.
constexpr int kCodeSendWholeData = 1;

QString tr(const char* key) {
    return UiI18n::tr(QString::fromLatin1(key));
}

// The stamp is rewritten for an upload even when the learner changed nothing, so a patch that
// holds just a replace of /corpus_data/timestamp must not count as a change. Both the wrapped and
// the bare form of each path are covered.
bool isMeaningful(const Json& operation) {
    const std::string path = jsonString(jsonValueAt(operation, "path")).toStdString();
    return path != "/corpus_data/timestamp" && path != "/timestamp" &&
           path != "/corpus_data/cloud_file_name" && path != "/cloud_file_name";
}

// {"corpus_data": inner map without cloud_file_name, with a timestamp}; none when there is no
// usable inner map. Runs on a worker: `now` is the stamp to fall back on.
std::optional<Json> normalizeForDiff(std::optional<Json> value, const QString& now) {
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    Json* inner = value->contains("corpus_data") ? &(*value)["corpus_data"] : nullptr;
    // Without a usable corpus_data object the value itself is taken as the inner map, provided it
    // has a timestamp; anything else ends as none.
    if (!inner || !inner->is_object()) {
        inner = value->contains("timestamp") ? &*value : nullptr;
    }
    if (!inner || inner->empty()) {
        return std::nullopt;
    }
    // The inner map is moved out, which is why the value comes in by value: the caller's object is
    // used up here.
    Json copy = std::move(*inner);
    const QString name = sync_rules::trimmedText(copy, "cloud_file_name");
    copy.erase("cloud_file_name");
    // A missing or null stamp is filled from the number that leads the file name, so a name
    // leading with 250 gives "250"; with no positive number there, the stamp is `now`.
    if (!copy.contains("timestamp") || copy["timestamp"].is_null()) {
        const std::optional<qint64> number = sync_rules::leadingNumber(name);
        copy["timestamp"] =
            (number && *number > 0 ? QString::number(*number) : now).toStdString();
    }
    return sync_rules::wrapCorpusData(std::move(copy));
}

// The baseline as it is saved: {"corpus_data": {..., "cloud_file_name": name}}.
void nameBaseline(Json& snapshot, const std::string& name) {
    // Unusable levels are replaced by empty objects, so the name can be set whatever was passed
    // in; a snapshot that is no object loses its former value.
    if (!snapshot.is_object()) {
        snapshot = Json::object();
    }
    if (!snapshot.contains("corpus_data") || !snapshot["corpus_data"].is_object()) {
        snapshot["corpus_data"] = Json::object();
    }
    Json& inner = snapshot["corpus_data"];
    // Room first, which moves the books: the map growing by the key would copy every one.
    if (!inner.contains("cloud_file_name")) {
        reserveJsonObject(inner.get_ref<Json::object_t&>(), inner.size() + 1);
    }
    inner["cloud_file_name"] = name;
}

// The snapshot is shared with the awaiting wholeUpload, which must leave it alone until the worker
// has returned, since the worker changes it.
struct WholeWork {
    std::shared_ptr<Json> snapshot;
    std::string baselineName;
};

// The copy that goes up, and the snapshot named as the next baseline: both would copy the whole
// data on the UI thread (a key added to a full object copies all its members, whose keys are
// const). Nothing else touches the snapshot while this runs.
Json copyAndNameOnWorker(WholeWork work) {
    // Copied before the naming, so the new baseline name goes into the stored snapshot and not
    // into the data that is sent.
    Json sent = copyJsonSideBySide(*work.snapshot);
    nameBaseline(*work.snapshot, work.baselineName);
    return sent;
}

// What the worker compares: the snapshot is shared, never changed, and copied only there.
struct PatchWork {
    std::shared_ptr<const Json> snapshot;
    std::optional<Json> baseline;
    // The top-level keys the comparison is limited to; none when storage has no list of dirty
    // keys.
    std::optional<ShardKeySet> keys;
    QString now;
    // The name the target is saved under as the next baseline.
    std::string baselineName;
};

struct PatchOutcome {
    // Off when either side has no usable data: the snapshot then goes up whole.
    bool comparable = false;
    Json patch;
    // The compared target, the next baseline once the patch is stored.
    std::shared_ptr<Json> target;
    // The stamp of the old baseline, from which lockedUpload builds the name of the cloud file the
    // patch applies to.
    QString baselineStamp;
};

// Copying, normalising and comparing a heavy learner's data takes seconds: none of it may run
// on the UI thread, nor may freeing the old baseline.
PatchOutcome buildPatchOnWorker(PatchWork work) {
    PatchOutcome outcome;
    std::optional<Json> base = normalizeForDiff(std::move(work.baseline), work.now);
    std::optional<Json> target = normalizeForDiff(copyJsonSideBySide(*work.snapshot), work.now);
    // Gives up the worker's share as soon as the copy exists, so that the caller alone holds the
    // snapshot and may move it into storage later.
    work.snapshot.reset();
    // A first upload with no baseline ends here, as does an empty or malformed one; comparable
    // stays false and the caller sends everything.
    if (!base || !target) {
        return outcome;
    }
    outcome.comparable = true;
    outcome.baselineStamp = sync_rules::trimmedText((*base)["corpus_data"], "timestamp");
    // Compared before the target gets its file name: normalizeForDiff took the name out of both
    // sides, and adding it first would put it into the patch.
    outcome.patch = buildJsonPatch(*base, *target, work.keys);
    // Named here rather than when saved, for the same reason as copyAndNameOnWorker.
    nameBaseline(*target, work.baselineName);
    outcome.target = makeSharedReleasedOffUiThread(std::move(*target));
    // Freed beside the rest of the upload: freeing a whole account's data took as long as the
    // patch and its copy together.
    releaseInBackground(std::move(*base));
    return outcome;
}

QString baselineFileName(const std::optional<Json>& baseline) {
    return baseline ? sync_rules::trimmedText(sync_rules::innerData(*baseline), "cloud_file_name")
                    : QString();
}

// The first entry of that trimmed name that is not sister-product data.
std::optional<PracticeDataFile> usableFileNamed(const std::vector<PracticeDataFile>& history,
                                                const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // The search goes on past an entry that has the name but holds sister-product data, so a later
    // usable entry of the same name is still found.
    for (const PracticeDataFile& file : history) {
        if (jsTrim(file.name) == name && !file.isBrimwellData()) {
            return file;
        }
    }
    return std::nullopt;
}

// The stored baseline; a read failure becomes the learner's message with its details.
QCoro::Task<std::optional<Json>> readBaseline() {
    std::optional<QString> failure;
    std::optional<Json> baseline;
    try {
        baseline = co_await PracticeDataStorage::readCloudData();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        throw BackendApiException(
            UiI18n::tr(QStringLiteral("common.read.local.cloudDataFormat"), {*failure, QString()}));
    }
    co_return baseline;
}

// A stamp in seconds, for comparing with the times of cloud files; text that is no integer, and
// numbers below 1 such as "0", give none.
std::optional<qint64> positiveStamp(const QString& text) {
    const std::optional<qint64> number = parseIntegerText(text);
    if (!number || *number < 1) {
        return std::nullopt;
    }
    return sync_rules::secondsOf(*number);
}

}  // namespace

// The file name is read from m_snapshot after the argument has been moved into it. This relies on
// m_snapshot being declared before m_cloudFileName, as members are initialised in the order of
// declaration.
CloudDataBaselineChanged::CloudDataBaselineChanged(Json snapshot)
    : std::runtime_error("CloudDataBaselineChanged"),
      m_snapshot(std::move(snapshot)),
      m_cloudFileName(
          sync_rules::trimmedText(sync_rules::innerData(m_snapshot), "cloud_file_name")) {}

QString CloudDataBaselineChanged::toString() const {
    return QStringLiteral("CloudDataBaselineChanged(cloudFileName: %1)").arg(m_cloudFileName);
}

// ---- progress ----

CloudTransferProgressMapper::CloudTransferProgressMapper(Settings settings,
                                                         SyncProgressCallback onProgress)
    : m_settings(std::move(settings)), m_onProgress(std::move(onProgress)) {}

// The download range keeps its default of 0 to 0, so the mapper drops the download events of an
// upload's reply. Blank messages are replaced by the general ones.
CloudTransferProgressMapper::Settings CloudTransferProgressMapper::forUpload(
    const QString& uploadMessage, const QString& savingMessage) {
    Settings settings;
    settings.uploadMessage = jsIsBlank(uploadMessage) ? tr("common.upload.file") : uploadMessage;
    settings.downloadMessage = tr("common.download.cloud.file");
    settings.fullySentMessage =
        jsIsBlank(savingMessage) ? tr("common.preservation") : savingMessage;
    return settings;
}

// Here the download is the real work and fills the range from 0 to 1, while the upload range is
// empty, which holds partial upload values at 0.
CloudTransferProgressMapper::Settings CloudTransferProgressMapper::forPreflightFetch() {
    Settings settings;
    settings.uploadEnd = 0;
    settings.downloadEnd = 1;
    settings.uploadMessage = tr("common.upload.file");
    settings.downloadMessage = tr("common.sync.cloud.data");
    return settings;
}

void CloudTransferProgressMapper::operator()(const BackendTransferProgress& event) {
    if (!m_onProgress) {
        return;
    }
    const bool upload = event.direction == BackendTransferDirection::upload;
    const std::optional<double> ratio = event.ratio();
    // Remembers whether the last event had a ratio, before the early returns below. It starts as
    // true, so a transfer whose first event has no ratio is still reported once as indeterminate.
    const bool previousHadRatio = std::exchange(m_previousHadRatio, ratio.has_value());
    const QString& message = upload ? m_settings.uploadMessage : m_settings.downloadMessage;
    // A fully sent upload still waits for the server to store it, so the message changes to the
    // saving one. Repeated events at 1.0 are swallowed.
    if (upload && ratio && *ratio >= 1.0) {
        if (!m_fullySentReported) {
            m_fullySentReported = true;
            m_last = 1.0;
            m_onProgress(1.0, m_settings.fullySentMessage.value_or(m_settings.uploadMessage));
        }
        return;
    }
    const double start = upload ? m_settings.uploadStart : m_settings.downloadStart;
    const double end = upload ? m_settings.uploadEnd : m_settings.downloadEnd;
    if (!upload && end - start < 0.000001) {
        return;
    }
    if (!ratio) {
        // Just the change from known to unknown is reported. Forgetting the last value lets the
        // next known one through, even if it is lower.
        if (previousHadRatio) {
            m_last.reset();
            m_onProgress(std::nullopt, message);
        }
        return;
    }
    // Partial uploads stop at 0.99, leaving 1.0 to the fully-sent report above: a ratio of 0.995
    // over the range 0 to 1 gives 0.99.
    const double r = upload ? std::min(*ratio, 0.99) : *ratio;
    const double value = start + (end - start) * r;
    // After 0.500, a value of 0.503 is dropped as too small a step and 0.400 as a step back. A
    // ratio of 1.0 is exempt from the step limit, so the end is shown even right after 0.998.
    if (m_last && (value < *m_last || (*ratio < 1.0 && std::abs(value - *m_last) < 0.005))) {
        return;
    }
    m_last = value;
    m_onProgress(value, message);
}

BackendProgressCallback CloudTransferProgressMapper::callback() {
    // The callback works on one shared copy of the mapper, so copies of the callback keep a common
    // state and may outlive the mapper they came from.
    auto shared = std::make_shared<CloudTransferProgressMapper>(*this);
    return [shared](const BackendTransferProgress& event) { (*shared)(event); };
}

// ---- the lock ----

QString CloudDataUploadService::accountKey(const QString& email) {
    return jsToLowerCase(jsTrim(email));
}

// The reference stays valid while other accounts are added, since a std::map does not move its
// elements; queued actions depend on that. An address that is blank after trimming throws instead
// of sharing a lock under an empty key.
CloudDataUploadMutex& CloudDataUploadService::lockFor(const QString& email) {
    const QString key = accountKey(email);
    if (key.isEmpty()) {
        throw BackendApiException(tr("login.empty.cannot.operateCloudData"));
    }
    // Process-wide and never shrinks: one entry per account used in this run.
    static std::map<QString, CloudDataUploadMutex> locks;
    return locks[key];
}

// ---- the upload ----

class CloudDataUploadService::Guard {
public:
    // Throws unless the revision is unchanged and the account is still the active one. Call it
    // after a wait and before writing: everything that follows would otherwise land in another
    // learner's storage.
    static void check(int revision, const LoginUser& user) {
        if (PracticeDataAccountScope::revision() != revision ||
            !PracticeDataStorage::isActiveAccount(user.email)) {
            throw StaleCloudDataUpload();
        }
    }
};

// The cloud is held by reference and must outlive the service; the service in turn must outlive
// its uploads, whose queued action captures it.
CloudDataUploadService::CloudDataUploadService(PracticeDataCloud& cloud) : m_cloud(cloud) {}

QCoro::Task<CloudDataUploadResult> CloudDataUploadService::uploadSnapshot(UploadRequest request) {
    if (jsIsBlank(request.user.email)) {
        throw BackendApiException(tr("login.account.empty.cannotUpload"));
    }
    // Revision and marks are taken before queueing for the lock. An account change during the wait
    // is thereby noticed, and the marks cleared at the end are those that belong to this request.
    const int revision = PracticeDataAccountScope::revision();
    QHash<QString, quint64> marks =
        request.dirtyMarks.value_or(PracticeDataStorage::dirtyShardMarks());
    // Copied out first, because the request is moved into the action while runExclusive still
    // needs the user to find the lock.
    const LoginUser user = request.user;
    // Named, not a temporary of the co_await: this compiler destroys such temporaries twice.
    std::function<QCoro::Task<CloudDataUploadResult>()> action =
        [this, request = std::move(request), revision,
         marks = std::move(marks)]() mutable -> QCoro::Task<CloudDataUploadResult> {
        std::optional<Preflight> preflight;
        // The timestamp check is a variant of the baseline check and has no effect unless both
        // flags are set. A forced whole upload needs no comparison and skips the preflight.
        if (!request.forceWhole && request.preflightCloudBaseline) {
            if (request.preflightCloudTimestamp) {
                preflight = co_await timestampPreflight(request, revision);
            } else {
                preflight = co_await baselinePreflight(request.user, revision);
            }
        }
        // The snapshot and the baseline are moved along, never copied: each is a whole
        // account's data.
        if (request.prepareSnapshot) {
            // Prepared after the preflight, which may end the upload by throwing
            // CloudDataBaselineChanged; the work on the snapshot is then not started.
            QCoro::Task<Json> preparing = request.prepareSnapshot(std::move(request.snapshot));
            request.snapshot = co_await std::move(preparing);
        }
        const bool whole = request.forceWhole || (preflight && preflight->requiresWhole);
        std::optional<Json> baseline =
            preflight ? std::move(preflight->baseline) : std::optional<Json>();
        // Tells "the preflight found no baseline" from "no preflight ran"; in the first case
        // lockedUpload does not read the storage again. Moving the baseline out leaves the
        // optional itself filled.
        const bool given = preflight.has_value();
        QCoro::Task<CloudDataUploadResult> uploading = lockedUpload(
            std::move(request), revision, whole, std::move(baseline), given, std::move(marks));
        co_return co_await std::move(uploading);
    };
    co_return co_await runExclusive<CloudDataUploadResult>(std::move(action), user);
}

QCoro::Task<CloudDataUploadResult> CloudDataUploadService::lockedUpload(
    UploadRequest request, int revision, bool whole, std::optional<Json> baseline,
    bool baselineGiven, QHash<QString, quint64> marks) {
    // The wait for the lock may have been long, so the account is checked before anything else.
    Guard::check(revision, request.user);
    Json data = sync_rules::takeInnerData(std::move(request.snapshot));
    if (!data.is_object() || data.empty()) {
        throw BackendApiException(tr("common.there.practice.uploadData"));
    }
    const QString given = sync_rules::trimmedText(data, "timestamp");
    const std::optional<qint64> number = parseIntegerText(given);
    // Kept as it is, milliseconds too: the cloud file is named after it.
    const QString ts = number && *number >= 1 ? given : sync_rules::nowText();
    data["timestamp"] = ts.toStdString();
    // Held here alone once the worker is done, so that it can go up whole without a copy; freed
    // off the UI thread however the upload ends.
    std::shared_ptr<Json> snapshot =
        makeSharedReleasedOffUiThread(sync_rules::wrapCorpusData(std::move(data)));
    if (whole) {
        co_return co_await wholeUpload(request, revision, snapshot, ts, marks);
    }
    if (!baselineGiven) {
        baseline = co_await readBaseline();
        Guard::check(revision, request.user);
    }
    const QString name = ts + QStringLiteral(".json");
    PatchWork work{snapshot, std::move(baseline), std::nullopt, sync_rules::nowText(),
                   name.toStdString()};
    if (const std::optional<QStringList> dirty = PracticeDataStorage::dirtyShardKeys()) {
        work.keys.emplace();
        for (const QString& key : *dirty) {
            work.keys->insert(key.toStdString());
        }
        // The stamp was just set above and need not be among the dirty keys, so it is added to the
        // keys compared.
        work.keys->insert("timestamp");
    }
    QCoro::Task<PatchOutcome> building = runBackgroundTask(&buildPatchOnWorker, std::move(work));
    PatchOutcome built = co_await std::move(building);
    if (!built.comparable) {
        co_return co_await wholeUpload(request, revision, snapshot, ts, marks);
    }
    Guard::check(revision, request.user);
    // The patch is addressed to the file of the old baseline, while the result is saved under the
    // new stamp: with a baseline of 100 and a snapshot of 160, it goes to 100.json and the next
    // baseline is called 160.json.
    const QString targetName =
        (built.baselineStamp.isEmpty() ? ts : built.baselineStamp) + QStringLiteral(".json");
    const Json& patch = built.patch;
    const bool meaningful = std::any_of(patch.begin(), patch.end(), isMeaningful);
    // An empty patch ends here too. Nothing is sent and the stored baseline stays, but the marks
    // are cleared, as their keys turned out equal to the baseline.
    if (!meaningful) {
        PracticeDataStorage::clearDirtyShardKeys(marks);
        co_return CloudDataUploadResult{tr("data.changes.yet.uploadRequired"), targetName, false,
                                        false};
    }
    Guard::check(revision, request.user);
    QString message;
    try {
        CloudTransferProgressMapper mapper(
            CloudTransferProgressMapper::forUpload(request.uploadMessage,
                                                   request.uploadSavingProgressMessage),
            request.onProgress);
        BackendProgressCallback progress = mapper.callback();
        message = co_await m_cloud.uploadPracticeDataPatch(targetName, request.user.email, progress,
                                                           patch, ts);
    } catch (const BackendApiException& error) {
        // Other codes go on to the caller, with baseline and marks untouched. The retry is noted
        // in a flag and run below because C++ does not allow co_await inside a catch block.
        if (error.code() != kCodeSendWholeData) {
            throw;
        }
        message.clear();
        whole = true;
    }
    if (whole) {
        co_return co_await wholeUpload(request, revision, snapshot, ts, marks);
    }
    // The patch is in the cloud by now; if the account changed during the transfer, the local
    // baseline and marks are left as they were.
    Guard::check(revision, request.user);
    // The patch is built: nothing reads the target any more.
    co_await saveBaseline(request.user, revision, std::move(*built.target), name);
    // Cleared after the baseline is stored: if saving throws, the keys stay dirty and are compared
    // again next time.
    PracticeDataStorage::clearDirtyShardKeys(marks);
    const QString reported =
        jsIsBlank(request.uploadMessage) ? tr("common.upload.file") : request.uploadMessage;
    if (request.onProgress) {
        request.onProgress(1.0, reported);
    }
    co_return CloudDataUploadResult{message, name, true, false};
}

// Sends everything, either by choice or because a patch was impossible or refused. The request is
// held by reference, so the caller must keep it alive until this task ends, and the snapshot is
// emptied on success.
QCoro::Task<CloudDataUploadResult> CloudDataUploadService::wholeUpload(
    const UploadRequest& request, int revision, std::shared_ptr<Json> snapshot, QString ts,
    QHash<QString, quint64> marks) {
    const LoginUser user = request.user;
    const SyncProgressCallback onProgress = request.onProgress;
    const QString uploadMessage = request.uploadMessage;
    Guard::check(revision, user);
    CloudTransferProgressMapper mapper(
        CloudTransferProgressMapper::forUpload(uploadMessage, request.uploadSavingProgressMessage),
        onProgress);
    BackendProgressCallback progress = mapper.callback();
    const QString name = ts + QStringLiteral(".json");
    QCoro::Task<Json> copying =
        runBackgroundTask(&copyAndNameOnWorker, WholeWork{snapshot, name.toStdString()});
    Json sent = co_await std::move(copying);
    // Checked after the copy, before the data leaves, and again after the reply, before the
    // baseline is written.
    Guard::check(revision, user);
    const QString message =
        co_await m_cloud.uploadPracticeData(std::move(sent), user.email, progress, ts);
    Guard::check(revision, user);
    // Moved out of the shared pointer to avoid another full copy; nobody may read the snapshot
    // after this.
    co_await saveBaseline(user, revision, std::move(*snapshot), name);
    PracticeDataStorage::clearDirtyShardKeys(marks);
    if (onProgress) {
        onProgress(1.0, jsIsBlank(uploadMessage) ? tr("common.upload.file") : uploadMessage);
    }
    co_return CloudDataUploadResult{message, name, true, false};
}

QCoro::Task<> CloudDataUploadService::saveBaseline(const LoginUser& user, int revision,
                                                   Json snapshot, QString name) {
    Guard::check(revision, user);
    // Both upload paths have already set this name on the worker, so here an existing key is
    // overwritten and the map does not grow on the UI thread.
    nameBaseline(snapshot, name.toStdString());
    co_await PracticeDataStorage::saveCloudData(std::move(snapshot));
    // The two writes are separate waits: an account change between them stops the second, so the
    // file name is not recorded for the wrong learner.
    Guard::check(revision, user);
    co_await PracticeDataStorage::saveLatestCloudFileName(name);
}

QCoro::Task<CloudDataUploadService::BaselineAndHistory>
CloudDataUploadService::readBaselineAndHistory(const LoginUser& user, int revision) {
    std::optional<Json> baseline = co_await readBaseline();
    Guard::check(revision, user);
    std::vector<PracticeDataFile> history =
        co_await m_cloud.getPracticeDataHistoryFiles(user.email);
    Guard::check(revision, user);
    co_return BaselineAndHistory{std::move(baseline), std::move(history)};
}

QCoro::Task<CloudDataUploadService::Preflight> CloudDataUploadService::baselinePreflight(
    const LoginUser& user, int revision) {
    BaselineAndHistory read = co_await readBaselineAndHistory(user, revision);
    // A patch needs the cloud file it was computed against. If the baseline has no name, or the
    // history lacks a usable file of that name, the whole data goes up.
    const bool requiresWhole = !usableFileNamed(read.history, baselineFileName(read.baseline));
    co_return Preflight{std::move(read.baseline), requiresWhole};
}

// Compares the baseline's age with the newest cloud file. With a baseline at 100, a file at 120 is
// downloaded, stored as the new baseline and thrown as CloudDataBaselineChanged; with a file at 80
// the upload goes on, as a patch if the baseline's file is still listed and whole otherwise.
QCoro::Task<CloudDataUploadService::Preflight> CloudDataUploadService::timestampPreflight(
    const UploadRequest& request, int revision) {
    const LoginUser& user = request.user;
    BaselineAndHistory read = co_await readBaselineAndHistory(user, revision);
    const std::optional<Json>& baseline = read.baseline;
    const std::vector<PracticeDataFile>& history = read.history;
    const QString k = baselineFileName(baseline);
    const std::optional<PracticeDataFile> named = sync_rules::fileNamed(history, k);
    const std::optional<PracticeDataFile> usableNamed = usableFileNamed(history, k);
    const std::optional<PracticeDataFile> newest = sync_rules::newestFile(history, false);
    if ((named && named->isBrimwellData()) || !newest) {
        co_return Preflight{std::move(read.baseline), true};
    }
    std::optional<qint64> bt;
    if (baseline) {
        const Json& inner = sync_rules::innerData(*baseline);
        bt = positiveStamp(sync_rules::trimmedText(inner, "timestamp"));
        // A baseline without a usable stamp is dated by the number leading its file name.
        if (!bt || *bt < 1) {
            const std::optional<qint64> fromName = sync_rules::leadingNumber(k);
            bt = fromName && *fromName >= 1 ? std::optional(sync_rules::secondsOf(*fromName))
                                            : std::nullopt;
        }
    }
    const qint64 nt = sync_rules::fileSeconds(*newest);
    // Without a time on both sides there is no telling which is newer, so the data goes up whole.
    if (!bt || *bt <= 0 || nt <= 0) {
        co_return Preflight{std::move(read.baseline), true};
    }
    // Equal seconds under another name also count as changed: it is a different file written
    // within the same second.
    if (nt > *bt || (nt == *bt && jsTrim(newest->name) != k)) {
        CloudTransferProgressMapper mapper(CloudTransferProgressMapper::forPreflightFetch(),
                                           request.onProgress);
        BackendProgressCallback progress = mapper.callback();
        Json reply;
        std::optional<QString> unreadable;
        try {
            reply = co_await m_cloud.downloadPracticeDataFile(user.email, *newest, progress);
        } catch (const FormatException& error) {
            unreadable = error.userMessage();
        } catch (const Json::exception& error) {
            unreadable = QString::fromUtf8(error.what());
        }
        // Comes before the unreadable reply is reported, so an upload whose account changed ends
        // as stale whatever the reply was.
        Guard::check(revision, user);
        if (unreadable) {
            throw UnreadableCloudFile(*unreadable);
        }
        if (!reply.is_object() || reply.empty()) {
            throw UnreadableCloudFile(tr("cloud.snapshot.empty.cannotEstablishBaseline"));
        }
        Json data = sync_rules::innerData(reply);
        // Removed before the test for emptiness, so a reply holding nothing but this marker is
        // refused as well.
        data.erase("__corvanta_downloaded_file");
        if (!data.is_object() || data.empty()) {
            throw UnreadableCloudFile(tr("cloud.snapshot.format.invalid"));
        }
        data["cloud_file_name"] = newest->name.toStdString();
        const qint64 raw = newest->timestamp();
        // The time of the history entry wins over the one inside the data. If it is below 1, a
        // positive stamp in the data is kept, and failing that the current time is used.
        if (raw >= 1) {
            data["timestamp"] = std::to_string(raw);
        } else if (!positiveStamp(sync_rules::trimmedText(data, "timestamp"))) {
            data["timestamp"] = sync_rules::nowText().toStdString();
        }
        Json snapshot = sync_rules::wrapCorpusData(std::move(data));
        // Passed as a copy, since the exception below hands the same snapshot to the caller.
        co_await PracticeDataStorage::saveCloudData(snapshot);
        Guard::check(revision, user);
        // Ends this upload with nothing sent and the dirty marks intact; the caller has to apply
        // the snapshot before it tries again.
        throw CloudDataBaselineChanged(std::move(snapshot));
    }
    co_return Preflight{std::move(read.baseline), !usableNamed.has_value()};
}

}  // namespace corvanta
