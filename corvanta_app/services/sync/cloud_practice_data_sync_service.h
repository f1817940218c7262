#pragma once

#include "services/auth/practice_data_sync_interface.h"
#include "services/sync/cloud_data_upload_service.h"
#include "services/backup/daily_backup_service.h"
#include "services/sync/practice_data_cloud.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <stdexcept>

namespace corvanta {

class BackendApi;

// Another account was bound while a sync waited; the sync is abandoned.
class StalePracticeDataSync : public std::runtime_error {
public:
    StalePracticeDataSync() : std::runtime_error("stale practice data sync") {}
};

// Keeps one account's practice data in step with its cloud files: the sync decision, the
// start-up, resume and background entries, the history, the upload on request and the
// download that replaces the local data.
class CloudPracticeDataSyncService final : public PracticeDataSyncService {
public:
    struct Options {
        // None: the service makes its own BackendApi and owns it.
        BackendApi* api = nullptr;
        // Replaces the backend calls (tests); the API is then not used.
        std::shared_ptr<PracticeDataCloud> cloud = nullptr;
        CloudFileSelector cloudFileSelector = nullptr;
        std::shared_ptr<DailyBackupService> dailyBackups = nullptr;
    };

    CloudPracticeDataSyncService();
    explicit CloudPracticeDataSyncService(Options options);
    ~CloudPracticeDataSyncService() override;

    QCoro::Task<PracticeDataSyncResult> syncLatest(LoginUser user,
                                                   SyncProgressCallback onProgress = {});
    QCoro::Task<PracticeDataSyncResult> syncBeforeHome(LoginUser user) override;
    // The start-up's step after the sync: a result that found only the sister product's files
    // lets the learner choose one through the selector, and the chosen one is downloaded.
    static QCoro::Task<PracticeDataSyncResult> offerSisterProductFiles(
        PracticeDataSyncResult result, CloudFileSelector selector,
        std::function<void()> showChoosing,
        std::function<QCoro::Task<PracticeDataSyncResult>(PracticeDataFile)> download);
    QCoro::Task<PracticeDataSyncResult> syncAfterResume(LoginUser user) override;
    // A service of its own (given options, or the default ones), disposed afterwards.
    static QCoro::Task<PracticeDataSyncResult> syncLatestInBackground(LoginUser user);
    static QCoro::Task<PracticeDataSyncResult> syncLatestInBackground(LoginUser user,
                                                                      Options options);
    // As syncLatestInBackground for a caller that keeps nothing of the result: it holds the
    // data sent, a whole account's, and is freed on the pool.
    static QCoro::Task<> syncLatestLettingGo(LoginUser user, Options options);
    QCoro::Task<PracticeDataSyncResult> downloadCloudFile(LoginUser user, PracticeDataFile file,
                                                          SyncProgressCallback onProgress = {});
    QCoro::Task<std::vector<PracticeDataFile>> listCloudHistory(LoginUser user);
    // The local data sent whole, as it is: after a restore or an import replaced it.
    QCoro::Task<CloudDataUploadResult> uploadReplacedData(LoginUser user);
    static QCoro::Task<> uploadReplacedDataInBackground(LoginUser user);
    QCoro::Task<CloudDataUploadResult> uploadCurrentData(LoginUser user,
                                                         SyncProgressCallback onProgress = {},
                                                         QString timestamp = {},
                                                         QString progressMessage = {},
                                                         QString uploadSavingProgressMessage = {});
    void dispose() override;

private:
    struct Downloaded {
        PracticeDataFile file;
        Json data;
    };
    struct Fetched {
        PracticeDataFile file;
        Json snapshot;
    };
    struct Merged {
        Json data;
        QHash<QString, quint64> dirtyMarks;
        bool answersMergedIn = false;
    };
    struct Guard {
        int revision = 0;
        QString email;
        bool holds() const;
        void check() const;
    };

    CloudDataUploadService& uploader();
    PracticeDataCloud& cloud();

    QCoro::Task<CloudDataUploadResult> uploadLocalSnapshot(
        bool forceWhole, std::shared_ptr<const Json> data, SyncProgressCallback onProgress,
        QString stageMessage, Guard guard, LoginUser user, bool preflightCloudBaseline,
        bool preflightCloudTimestamp, QString timestamp, QString uploadSavingProgressMessage,
        std::optional<QHash<QString, quint64>> dirtyMarks);
    QCoro::Task<Fetched> fetchCloudFile(PracticeDataFile file, SyncProgressCallback onProgress,
                                        Guard guard);
    QCoro::Task<Merged> mergeWithCloudFile(PracticeDataFile file, SyncProgressCallback onProgress,
                                           Guard guard);
    QCoro::Task<Downloaded> downloadLatestSnapshot(PracticeDataFile file,
                                                   SyncProgressCallback onProgress, Guard guard);
    QCoro::Task<Json> applyDownloadedSnapshot(Json snapshot, PracticeDataFile file,
                                              SyncProgressCallback onProgress, Guard guard,
                                              bool reportParsingProgress = true);

    Options m_options;
    BackendApi* m_ownedApi = nullptr;
    std::shared_ptr<PracticeDataCloud> m_cloud;
    std::unique_ptr<CloudDataUploadService> m_uploader;
    bool m_disposed = false;
};

}  // namespace corvanta
