/*
 * Declares the cloud as the sync sees it, an abstract class of four coroutines, together with the
 * implementation that hands them to a BackendApi. The history call yields PracticeDataFile
 * entries, and the download call takes such an entry. Uploads carry either a whole snapshot or a
 * patch that goes with a cloud file name.
 */
#pragma once

#include "services/backend/backend_http_client.h"
#include "services/backend/practice_data_file.h"
#include "services/utils/json.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace corvanta {

class BackendApi;

// The four backend calls the sync makes, so the decision and the upload can be tried against a
// recording fake as well as the stand-in backend.
class PracticeDataCloud {
public:
    virtual ~PracticeDataCloud() = default;
    virtual QCoro::Task<std::vector<PracticeDataFile>> getPracticeDataHistoryFiles(
        QString email) = 0;
    // Arguments are taken by value because a coroutine can outlive the full expression that called
    // it; a reference to a temporary could dangle after the first suspension.
    virtual QCoro::Task<Json> downloadPracticeDataFile(QString email, PracticeDataFile file,
                                                       BackendProgressCallback onProgress) = 0;
    virtual QCoro::Task<QString> uploadPracticeData(Json snapshot, QString email,
                                                    BackendProgressCallback onProgress,
                                                    QString timestamp) = 0;
    virtual QCoro::Task<QString> uploadPracticeDataPatch(QString cloudFileName, QString email,
                                                         BackendProgressCallback onProgress,
                                                         Json patch, QString timestamp) = 0;
};

// Over a BackendApi; the sync service decides who owns the API.
class BackendPracticeDataCloud final : public PracticeDataCloud {
public:
    // The pointer is kept without taking ownership, and null is accepted here; the failure comes
    // only with the first call.
    explicit BackendPracticeDataCloud(BackendApi* api);

    QCoro::Task<std::vector<PracticeDataFile>> getPracticeDataHistoryFiles(QString email) override;
    QCoro::Task<Json> downloadPracticeDataFile(QString email, PracticeDataFile file,
                                               BackendProgressCallback onProgress) override;
    QCoro::Task<QString> uploadPracticeData(Json snapshot, QString email,
                                            BackendProgressCallback onProgress,
                                            QString timestamp) override;
    QCoro::Task<QString> uploadPracticeDataPatch(QString cloudFileName, QString email,
                                                 BackendProgressCallback onProgress, Json patch,
                                                 QString timestamp) override;

private:
    // Throws instead of returning when the API is gone, so callers can use the reference without a
    // null test.
    BackendApi& api();

    // QPointer rather than a raw pointer, so that the deletion of the API elsewhere can be
    // noticed.
    QPointer<BackendApi> m_api;
};

}  // namespace corvanta
