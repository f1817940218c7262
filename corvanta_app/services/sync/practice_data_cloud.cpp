/*
 * Passes the four practice-data calls of the sync on to a BackendApi that this object points to
 * but does not own. Each call fetches the API through api() first, so once that object has been
 * destroyed the call fails with a BackendApiException, which reaches the caller when it awaits the
 * task.
 */
#include "services/sync/practice_data_cloud.h"

#include "services/backend/backend_api.h"
#include "services/backend/backend_api_exception.h"

namespace corvanta {

BackendPracticeDataCloud::BackendPracticeDataCloud(BackendApi* api) : m_api(api) {}

// A QPointer turns null by itself when its object is deleted, so this test catches an API
// destroyed between two calls as well as a null one given at construction.
BackendApi& BackendPracticeDataCloud::api() {
    if (!m_api) {
        throw BackendApiException(QStringLiteral("backend client disposed"));
    }
    return *m_api;
}

QCoro::Task<std::vector<PracticeDataFile>> BackendPracticeDataCloud::getPracticeDataHistoryFiles(
    QString email) {
    co_return co_await api().getPracticeDataHistoryFiles(email);
}

QCoro::Task<Json> BackendPracticeDataCloud::downloadPracticeDataFile(
    QString email, PracticeDataFile file, BackendProgressCallback onProgress) {
    co_return co_await api().downloadPracticeDataFile(email, file, std::move(onProgress));
}

QCoro::Task<QString> BackendPracticeDataCloud::uploadPracticeData(
    Json snapshot, QString email, BackendProgressCallback onProgress, QString timestamp) {
    co_return co_await api().uploadPracticeData(std::move(snapshot), email, std::move(onProgress),
                                                timestamp);
}

QCoro::Task<QString> BackendPracticeDataCloud::uploadPracticeDataPatch(
    QString cloudFileName, QString email, BackendProgressCallback onProgress, Json patch,
    QString timestamp) {
    co_return co_await api().uploadPracticeDataPatch(cloudFileName, email, std::move(onProgress),
                                                     patch, timestamp);
}

}  // namespace corvanta
