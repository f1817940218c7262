#pragma once

#include "services/backend/backend_api_exception.h"

#include "models/login_user.h"
#include "services/backend/backend_http_client.h"
#include "services/sync/practice_data_cloud.h"
#include "services/utils/completion_latch.h"
#include "services/utils/json.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace corvanta {

// A cloud file whose reply came but could not be read (cut short, nested too deep, of the
// wrong types, empty): the automatic sync skips it and keeps the local data.
class UnreadableCloudFile : public BackendApiException {
public:
    using BackendApiException::BackendApiException;
};

// A progress value from 0 to 1 (none: indeterminate) and a message.
using SyncProgressCallback = std::function<void(std::optional<double> progress, QString message)>;

struct CloudDataUploadResult {
    QString message;
    QString cloudFileName;
    bool uploaded = false;
    bool downloadedInstead = false;
};

// The cloud held newer data than the baseline; it is the new baseline already and comes with
// the error for the caller to apply.
class CloudDataBaselineChanged : public std::runtime_error {
public:
    explicit CloudDataBaselineChanged(Json snapshot);

    const Json& snapshot() const { return m_snapshot; }
    const QString& cloudFileName() const { return m_cloudFileName; }
    QString toString() const;

private:
    Json m_snapshot;
    QString m_cloudFileName;
};

// Another account was bound while an upload waited; nothing more is written.
class StaleCloudDataUpload : public std::runtime_error {
public:
    StaleCloudDataUpload() : std::runtime_error("stale cloud data upload") {}
};

// Queued actions of one account: each starts when the one before has ended, however it ended.
class CloudDataUploadMutex {
public:
    CloudDataUploadMutex() { m_tail.open(); }

    template <typename T>
    QCoro::Task<T> run(std::function<QCoro::Task<T>()> action) {
        const CompletionLatch previous = m_tail;
        CompletionLatch mine;
        m_tail = mine;
        co_await previous.wait();
        try {
            T result = co_await action();
            mine.open();
            co_return result;
        } catch (...) {
            mine.open();
            throw;
        }
    }

private:
    CompletionLatch m_tail;
};

// Maps the backend's transfer events onto a sync progress callback: ranges per direction,
// the fully-sent report once, small steps and steps back dropped.
class CloudTransferProgressMapper {
public:
    struct Settings {
        double uploadStart = 0;
        double uploadEnd = 1;
        double downloadStart = 0;
        double downloadEnd = 0;
        QString uploadMessage;
        QString downloadMessage;
        std::optional<QString> fullySentMessage;
    };

    CloudTransferProgressMapper(Settings settings, SyncProgressCallback onProgress);

    void operator()(const BackendTransferProgress& event);
    BackendProgressCallback callback();

    // The two transfers of the upload service.
    static Settings forUpload(const QString& uploadMessage, const QString& savingMessage);
    static Settings forPreflightFetch();

private:
    Settings m_settings;
    SyncProgressCallback m_onProgress;
    std::optional<double> m_last;
    bool m_previousHadRatio = true;
    bool m_fullySentReported = false;
};

// Writes an account's practice data to the cloud, as a patch against the baseline or whole,
// and owns the per-account lock every upload and replacing download runs under.
class CloudDataUploadService {
public:
    struct UploadRequest {
        Json snapshot;
        bool forceWhole = false;
        SyncProgressCallback onProgress;
        bool preflightCloudBaseline = false;
        bool preflightCloudTimestamp = false;
        std::function<QCoro::Task<Json>(Json snapshot)> prepareSnapshot;
        QString uploadMessage;
        QString uploadSavingProgressMessage;
        LoginUser user;
        // The dirty-key marks when the data was read; taken at the start when absent.
        std::optional<QHash<QString, quint64>> dirtyMarks;
    };

    explicit CloudDataUploadService(PracticeDataCloud& cloud);

    template <typename T>
    static QCoro::Task<T> runExclusive(std::function<QCoro::Task<T>()> action,
                                       const LoginUser& user) {
        CloudDataUploadMutex& mutex = lockFor(user.email);
        co_return co_await mutex.run<T>(std::move(action));
    }

    QCoro::Task<CloudDataUploadResult> uploadSnapshot(UploadRequest request);

    // The lock's account key: the e-mail trimmed and lower-cased. A blank e-mail fails.
    static QString accountKey(const QString& email);

private:
    struct Preflight {
        std::optional<Json> baseline;
        bool requiresWhole = false;
    };
    struct BaselineAndHistory {
        std::optional<Json> baseline;
        std::vector<PracticeDataFile> history;
    };
    class Guard;

    static CloudDataUploadMutex& lockFor(const QString& email);

    QCoro::Task<CloudDataUploadResult> lockedUpload(UploadRequest request, int revision, bool whole,
                                                    std::optional<Json> baseline,
                                                    bool baselineGiven,
                                                    QHash<QString, quint64> marks);
    QCoro::Task<CloudDataUploadResult> wholeUpload(const UploadRequest& request, int revision,
                                                   std::shared_ptr<Json> snapshot, QString ts,
                                                   QHash<QString, quint64> marks);
    QCoro::Task<BaselineAndHistory> readBaselineAndHistory(const LoginUser& user, int revision);
    QCoro::Task<Preflight> baselinePreflight(const LoginUser& user, int revision);
    QCoro::Task<Preflight> timestampPreflight(const UploadRequest& request, int revision);
    QCoro::Task<> saveBaseline(const LoginUser& user, int revision, Json snapshot, QString name);

    PracticeDataCloud& m_cloud;
};

}  // namespace corvanta
