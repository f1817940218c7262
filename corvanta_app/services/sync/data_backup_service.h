#pragma once

#include "models/login_user.h"
#include "services/backup/daily_backup_service.h"
#include "services/backup/local_backup_files.h"
#include "services/sync/cloud_practice_data_sync_service.h"
#include "services/utils/app_exception.h"
#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

// The failure of a local backup operation; its message is already in the learner's language.
class DataBackupException : public AppException {
public:
    using AppException::AppException;
    static DataBackupException fromKey(const QString& key, const QStringList& args = {});
};

// What a backup text decodes to on a worker: the value, or why there is none.
struct DecodedBackupContent {
    enum class Failure { none, empty, unparseable };
    Json value;
    Failure failure = Failure::none;
};

struct LocalBackupContent;

// Every operation of the data backup page on the bound account's practice data: the local
// backup folder, imports and exports, and the cloud through the practice-data sync. The page's
// operations are virtual so that a page test can hold them.
class DataBackupService {
public:
    struct Options {
        // The cloud sync's own options (tests give a fake cloud); its daily backups are ours.
        CloudPracticeDataSyncService::Options sync = {};
        // Waits until no automatic upload runs; restores and imports save only after it.
        std::function<QCoro::Task<>()> prepareImmediateUpload = nullptr;
        // Started once a restore or an import of an account's data is saved: sends it to the
        // cloud, so that the account's other computers take it. It tells of its own failure.
        std::function<QCoro::Task<>()> uploadReplacedData = nullptr;
    };

    DataBackupService();
    explicit DataBackupService(Options options);
    virtual ~DataBackupService();

    virtual QCoro::Task<std::vector<LocalBackupFile>> loadLocalBackups();
    // For each file, whether a restore would refuse it: unreadable, too large, undecodable or not
    // full practice data. The current-data entry is never damaged. Reads on a worker.
    virtual QCoro::Task<std::vector<bool>> findDamagedBackups(std::vector<LocalBackupFile> files);
    QCoro::Task<std::optional<Json>> readBackupData();
    virtual QCoro::Task<std::vector<PracticeDataFile>> loadCloudHistory(LoginUser user);
    virtual QCoro::Task<QString> exportLocalBackup(std::optional<QString> email,
                                                   SyncProgressCallback onProgress,
                                                   bool refreshDailyBackup = false,
                                                   std::optional<QString> timestamp = std::nullopt);
    virtual QCoro::Task<std::optional<QString>> exportLocalBackupFile(
        LocalBackupFile file, SyncProgressCallback onProgress);
    QCoro::Task<std::optional<QString>> backupAndDownload(std::optional<QString> email,
                                                          SyncProgressCallback onProgress);
    virtual QCoro::Task<QString> applyLocalBackup(std::optional<QString> email,
                                                  LocalBackupFile file,
                                                  SyncProgressCallback onProgress);
    virtual QCoro::Task<> importLocalBackup(SyncProgressCallback onProgress);
    virtual QCoro::Task<> deleteLocalBackup(LocalBackupFile file);
    virtual QCoro::Task<CloudDataUploadResult> uploadCloudBackupResult(
        SyncProgressCallback onProgress, QString timestamp, QString message, QString savingMessage,
        LoginUser user);
    virtual QCoro::Task<> downloadCloudBackup(PracticeDataFile file,
                                              SyncProgressCallback onProgress, LoginUser user);
    void dispose();

    // The four readable forms, in order: JSON, then the payload forms. Runs on a worker.
    static DecodedBackupContent decodeBackupText(QString text);
    // Whether the stored file at the path could not be restored. Runs on a worker.
    static bool backupFileIsDamaged(const QString& path);
    // Fails with the message that says what the value seems to be instead of full data.
    static void validateFullDataImportShape(const Json& value);
    // The message key of that failure; none when the value passes.
    static std::optional<QString> fullDataImportShapeProblem(const Json& value);
    // Seconds of a stored time stamp; milliseconds above 1e11 are divided down, 0 when unusable.
    static qint64 timestampInSeconds(const Json& value);

private:
    // A local backup written, and what it holds for an export that follows.
    struct MadeBackup {
        QString path;
        std::shared_ptr<const LocalBackupContent> content;
    };

    QCoro::Task<MadeBackup> makeLocalBackup(std::optional<QString> email,
                                            SyncProgressCallback onProgress,
                                            bool refreshDailyBackup = false,
                                            std::optional<QString> timestamp = std::nullopt);
    // Asks where the export goes and writes it there; none when the learner cancels.
    QCoro::Task<std::optional<QString>> saveExport(
        QString name, std::shared_ptr<const LocalBackupContent> content,
        SyncProgressCallback onProgress);
    QCoro::Task<Json> decodeBackupContent(QString text);
    QCoro::Task<QString> readBackupText(const LocalBackupFile& file, const char* noDataKey);
    QCoro::Task<> saveCorpusData(Json data, std::optional<QString> email);
    CloudPracticeDataSyncService& sync();
    DailyBackupService& dailyBackups();

    Options m_options;
    std::shared_ptr<DailyBackupService> m_dailyBackups;
    std::unique_ptr<CloudPracticeDataSyncService> m_sync;
    bool m_disposed = false;
};

}  // namespace corvanta
