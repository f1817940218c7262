/*
 * Writes local backup files of the practice data: one per account and day, plus a separate one
 * before a cloud restore. Each create method first has prepareSnapshot pick, check and stamp the
 * data; the result is then encrypted and saved. Daily writes go through a shared map of running
 * tasks, which keeps writes of the same file from overlapping, and each is followed by trimming
 * old daily files. That map has no lock, so the calls must stay on one thread.
 */
#include "services/backup/daily_backup_service.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_payload_codec.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/shared_task.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

const QString kLegacyDailyPrefix = QStringLiteral("曜衡集数据备份_【每日】");
const QStringList kLegacyCloudRestorePrefixes = {
    QStringLiteral("曜衡集数据备份_【云端覆盖前】"),
    QStringLiteral("Corvanta_Data_Backup_[Before Cloud Restore]"),
};
constexpr int kDailyKeepCount = 5;
constexpr int kDailyTrimListLimit = 1000;

// Daily writes in flight, keyed by account folder + "/" + file name.
QHash<QString, SharedTask<bool>>& dailyWrites() {
    static QHash<QString, SharedTask<bool>> writes;
    return writes;
}

bool isJsonName(const QString& name) {
    return name.toLower().endsWith(QStringLiteral(".json"));
}

QString dayKey(const QDateTime& moment) {
    // The day is the local one: 22:00 UTC on the 14th already counts as the 15th at UTC+8.
    return moment.toLocalTime().date().toString(QStringLiteral("yyyyMMdd"));
}

QCoro::Task<QString> encodeBackup(Json backupData) {
    co_return co_await PracticeDataCodec().encryptAsync(std::move(backupData));
}

QCoro::Task<> trimDailyFiles() {
    std::vector<LocalBackupFile> files = co_await listLocalBackupFiles(kDailyTrimListLimit);
    // The filter has to come first, or other backups would use up the five places. With seven
    // daily files left, indices 5 and 6 are deleted.
    std::erase_if(files,
                  [](const LocalBackupFile& f) { return !DailyBackupService::isDailyFile(f); });
    // Listed newest first.
    for (std::size_t i = kDailyKeepCount; i < files.size(); ++i) {
        co_await deleteLocalBackupFile(files[i]);
    }
}

QCoro::Task<bool> writeDaily(Json backupData, QString name, QDateTime modifiedAt) {
    const QString text = co_await encodeBackup(std::move(backupData));
    // The save's own trimming is off because trimDailyFiles applies the daily limit; that runs
    // after the save, so the new file is counted too.
    co_await saveBackupFile(name, text, modifiedAt, /*trim=*/false);
    co_await trimDailyFiles();
    co_return true;
}

}  // namespace

QString DailyBackupService::filePrefix() {
    return UiI18n::tr(QStringLiteral("dailyBackup.title"));
}

QString DailyBackupService::cloudRestoreFilePrefix() {
    return UiI18n::tr(QStringLiteral("cloudRestoreBackup.title"));
}

QString DailyBackupService::dailyFileName(const QString& timestamp) {
    return filePrefix() + dayKey(backupTimestampDateTime(timestamp)) + QStringLiteral(".json");
}

bool DailyBackupService::isDailyFileName(const QString& name) {
    // The title follows the current interface text, so the fixed prefix is accepted as well. The
    // extension matches in any letter case, such as ".JSON".
    return (name.startsWith(filePrefix()) || name.startsWith(kLegacyDailyPrefix)) &&
           isJsonName(name);
}

bool DailyBackupService::isCloudRestoreFileName(const QString& name) {
    if (!isJsonName(name)) {
        return false;
    }
    if (name.startsWith(cloudRestoreFilePrefix())) {
        return true;
    }
    return std::any_of(kLegacyCloudRestorePrefixes.begin(), kLegacyCloudRestorePrefixes.end(),
                       [&](const QString& prefix) { return name.startsWith(prefix); });
}

QCoro::Task<std::optional<DailyBackupSnapshot>> DailyBackupService::prepareSnapshot(
    std::optional<Json> data, std::optional<QString> timestamp, bool persistTimestamp) {
    // Storage is read only when no data was passed in. Passed data that is empty or no object does
    // not fall back to it and ends in an empty result.
    if (!data) {
        const std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
        if (stored) {
            data = *stored;
        }
    }
    if (!data || !data->is_object() || data->empty()) {
        co_return std::nullopt;
    }
    DailyBackupSnapshot snapshot;
    snapshot.corpusData = std::move(*data);
    snapshot.timestamp =
        timestamp ? *timestamp : QString::number(clockSecsSinceEpoch());
    snapshot.corpusData["timestamp"] = snapshot.timestamp.toStdString();
    if (persistTimestamp) {
        PracticeDataStorage storage;
        PracticeDataSaveOptions options;
        // The stamp was set just above, so the save is told to leave it alone, and both
        // notifications are switched off.
        options.touchTimestamp = false;
        options.persistSyncMetadata = true;
        options.notifyCloudSync = false;
        options.notifyPracticeData = false;
        co_await storage.saveCorpusData(snapshot.corpusData, options);
    }
    co_return snapshot;
}

QCoro::Task<std::optional<DailyBackupSnapshot>> DailyBackupService::createOrUpdate(
    std::optional<Json> data, std::optional<QString> timestamp) {
    std::optional<DailyBackupSnapshot> snapshot =
        co_await prepareSnapshot(std::move(data), std::move(timestamp));
    if (!snapshot) {
        co_return std::nullopt;
    }
    const QDateTime moment = backupTimestampDateTime(snapshot->timestamp);
    const QString name = dailyFileName(snapshot->timestamp);
    // The account folder is part of the key, so equal file names under two accounts do not wait
    // for each other.
    const QString key = PracticeDataAccountScope::directoryName() + QLatin1Char('/') + name;

    // One write at a time per file: wait for the one under way, and share its failure.
    while (dailyWrites().contains(key)) {
        const SharedTask<bool> running = dailyWrites().value(key);
        co_await running.result();
        // Another waiter may have resumed first and started a new write under this key; removing
        // without the check would drop that one. The loop then tests the key again.
        if (dailyWrites().value(key).isSameAs(running)) {
            dailyWrites().remove(key);
        }
    }
    const SharedTask<bool> write =
        SharedTask<bool>::start(writeDaily(snapshot->backupData(), name, moment));
    dailyWrites().insert(key, write);
    // The failure is held back so that the finished task leaves the map first. Otherwise the entry
    // would stay, and later calls for this file would wait on it and fail with the same exception.
    std::exception_ptr failure;
    try {
        co_await write.result();
    } catch (...) {
        failure = std::current_exception();
    }
    if (dailyWrites().value(key).isSameAs(write)) {
        dailyWrites().remove(key);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return snapshot;
}

QCoro::Task<std::optional<DailyBackupSnapshot>> DailyBackupService::createIfMissing(
    std::optional<Json> data, std::optional<QString> timestamp) {
    std::optional<DailyBackupSnapshot> snapshot =
        co_await prepareSnapshot(std::move(data), std::move(timestamp));
    if (!snapshot) {
        co_return std::nullopt;
    }
    // An existing file gives the same empty result as having no data, so callers cannot tell the
    // two apart.
    if (QFileInfo::exists(localBackupFolder() + QLatin1Char('/') +
                          dailyFileName(snapshot->timestamp))) {
        co_return std::nullopt;
    }
    // Passing the stamp on keeps the file name that was just checked, even if midnight passes in
    // between.
    co_return co_await createOrUpdate(std::move(snapshot->corpusData), snapshot->timestamp);
}

QCoro::Task<std::optional<DailyBackupSnapshot>> DailyBackupService::createBeforeCloudRestore(
    std::optional<Json> data, std::optional<QString> timestamp) {
    std::optional<DailyBackupSnapshot> snapshot =
        co_await prepareSnapshot(std::move(data), std::move(timestamp));
    if (!snapshot) {
        co_return std::nullopt;
    }
    const QDateTime now = clockNow();
    // The number in the name is the time in microseconds at millisecond precision: 1700000000123
    // ms becomes 1700000000123000.
    const QString name = cloudRestoreFilePrefix() + QLatin1Char('_') +
                         QString::number(now.toMSecsSinceEpoch() * 1000) + QStringLiteral(".json");
    const QString text = co_await encodeBackup(snapshot->backupData());
    co_await saveBackupFile(name, text, now, /*trim=*/true);
    co_return snapshot;
}

}  // namespace corvanta
