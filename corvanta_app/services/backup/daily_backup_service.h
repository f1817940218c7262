#pragma once

#include "services/backup/local_backup_files.h"
#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// A prepared backup: a copy of the practice data carrying its time stamp.
struct DailyBackupSnapshot {
    Json corpusData;
    QString timestamp;

    Json backupData() const { return Json{{"corpus_data", corpusData}}; }
};

// One backup per day of the data, and one taken just before a cloud file replaces the local
// data. Daily writes of the same account and file run one after the other, process-wide.
class DailyBackupService {
public:
    DailyBackupService() = default;
    virtual ~DailyBackupService() = default;

    // No map: the stored practice data. Nothing when there is no data.
    QCoro::Task<std::optional<DailyBackupSnapshot>> prepareSnapshot(
        std::optional<Json> data = std::nullopt, std::optional<QString> timestamp = std::nullopt,
        bool persistTimestamp = false);
    virtual QCoro::Task<std::optional<DailyBackupSnapshot>> createOrUpdate(
        std::optional<Json> data = std::nullopt, std::optional<QString> timestamp = std::nullopt);
    // As createOrUpdate, but a daily backup already written for that day is kept: a cloud
    // restore never replaces the day's copy of the data the learner had. Nothing when it kept
    // one or there is no data.
    virtual QCoro::Task<std::optional<DailyBackupSnapshot>> createIfMissing(
        std::optional<Json> data = std::nullopt, std::optional<QString> timestamp = std::nullopt);
    virtual QCoro::Task<std::optional<DailyBackupSnapshot>> createBeforeCloudRestore(
        std::optional<Json> data = std::nullopt, std::optional<QString> timestamp = std::nullopt);

    static QString filePrefix();
    static QString cloudRestoreFilePrefix();
    // The daily backup's name for data of that time stamp: one file per day.
    static QString dailyFileName(const QString& timestamp);
    // The current language's prefix or one that earlier versions wrote.
    static bool isDailyFileName(const QString& name);
    static bool isDailyFile(const LocalBackupFile& file) { return isDailyFileName(file.name); }
    static bool isCloudRestoreFileName(const QString& name);
    static bool isCloudRestoreFile(const LocalBackupFile& file) {
        return isCloudRestoreFileName(file.name);
    }
};

}  // namespace corvanta
