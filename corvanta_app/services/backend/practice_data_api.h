/*
 * Declares the exchange of practice data with the server and the conversions used for backups and
 * exports. Network calls go through a borrowed client, while the conversions need only the codec.
 */
#pragma once

#include "services/backend/backend_http_client.h"
#include "services/backend/backend_payload_codec.h"
#include "services/backend/practice_data_file.h"
#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace corvanta {

class PracticeDataApi {
public:
    explicit PracticeDataApi(BackendHttpClient& client);

    // Takes the data by value so that a caller can move a large map in; the task yields the
    // reply's message text.
    QCoro::Task<QString> uploadPracticeData(Json data, const QString& email,
                                            BackendProgressCallback onProgress,
                                            const QString& timestamp);
    QCoro::Task<QString> uploadPracticeDataPatch(const QString& cloudFileName, const QString& email,
                                                 BackendProgressCallback onProgress,
                                                 const Json& patch, const QString& timestamp);
    QCoro::Task<std::vector<PracticeDataFile>> getPracticeDataHistoryFiles(const QString& email);
    // Yields an empty map when the reply holds no payload or the payload decodes to something
    // other than a map.
    QCoro::Task<Json> downloadPracticeDataFile(const QString& email, const PracticeDataFile& file,
                                               BackendProgressCallback onProgress = {});

    QCoro::Task<QString> encryptBackupJsonAsync(Json value) const;
    Json decryptEncryptedJson(const QString& text) const;
    QCoro::Task<Json> decryptEncryptedJsonAsync(
        QString text, qsizetype maxDecodedBytes = PracticePayloadCodec::kMaxDecodedBytes) const;
    QString encryptExportJson(const Json& map) const;
    QCoro::Task<QString> encryptExportJsonAsync(Json value) const;
    Json decryptExportJson(const QString& text) const;
    QCoro::Task<Json> decryptExportJsonAsync(QString text) const;

private:
    // Borrowed, not owned: the client must outlive this object and the network tasks it hands out.
    BackendHttpClient& m_client;
    PracticeDataCodec m_codec;
};

}  // namespace corvanta
