/*
 * Carries practice data to and from the server and converts it between JSON and its encrypted text
 * forms. Both uploads gather their fields and hand over to one shared coroutine that encrypts,
 * posts and reads the reply message. A download runs the other way: post, pick out the payload
 * text, decrypt it, then attach a marker naming the file. The remaining conversion methods pass
 * straight to the codec member, which the uploads and the download copy so that their coroutines
 * hold their own.
 */
#include "services/backend/practice_data_api.h"

#include "services/backend/backend_call.h"
#include "services/backend/practice_data_reply.h"

namespace corvanta {

namespace {

// Everything but the client comes in by value, because the coroutine goes on after its caller has
// returned. The client is held by reference and must outlive the task.
QCoro::Task<QString> upload(BackendHttpClient& client, PracticeDataCodec codec, QString path,
                            Json fields, Json value, BackendProgressCallback onProgress) {
    // The payload is built off the UI thread before the request, then placed second.
    const QString payload = co_await codec.encryptAsync(std::move(value));
    Json ordered = Json::object();
    // The e-mail goes first and the payload second; the loop then appends the rest in their given
    // order, skipping the e-mail already placed. A patch thus sends user_email, user_data,
    // timestamp, cloud_file_name.
    ordered["user_email"] = fields["user_email"];
    ordered["user_data"] = payload.toStdString();
    for (const auto& [key, entry] : fields.items()) {
        if (key != "user_email") {
            ordered[key] = entry;
        }
    }
    BackendCall call;
    call.path = std::move(path);
    call.fields = std::move(ordered);
    call.onProgress = std::move(onProgress);
    const Json reply = co_await backendPost(client, std::move(call));
    co_return PracticeDataReply::uploadMessage(reply);
}

}  // namespace

PracticeDataApi::PracticeDataApi(BackendHttpClient& client)
    : m_client(client), m_codec(BackendCrypto(), PracticePayloadCodec(BackendCrypto())) {}

QCoro::Task<QString> PracticeDataApi::uploadPracticeData(Json data, const QString& email,
                                                         BackendProgressCallback onProgress,
                                                         const QString& timestamp) {
    // This method is no coroutine itself: the reference parameters are copied into the fields
    // before the task is returned, so they need not outlive the call.
    Json fields = Json::object();
    fields["user_email"] = email.toStdString();
    fields["timestamp"] = timestamp.toStdString();
    return upload(m_client, m_codec, QStringLiteral("/member/new-upload-practiced-data"),
                  std::move(fields), std::move(data), std::move(onProgress));
}

QCoro::Task<QString> PracticeDataApi::uploadPracticeDataPatch(const QString& cloudFileName,
                                                              const QString& email,
                                                              BackendProgressCallback onProgress,
                                                              const Json& patch,
                                                              const QString& timestamp) {
    Json fields = Json::object();
    fields["user_email"] = email.toStdString();
    fields["timestamp"] = timestamp.toStdString();
    fields["cloud_file_name"] = cloudFileName.toStdString();
    // The patch arrives as a const reference, so passing it on copies the whole value into the
    // task.
    return upload(m_client, m_codec, QStringLiteral("/member/upload-practiced-data-v3"),
                  std::move(fields), patch, std::move(onProgress));
}

QCoro::Task<std::vector<PracticeDataFile>> PracticeDataApi::getPracticeDataHistoryFiles(
    const QString& email) {
    BackendCall call;
    call.path = QStringLiteral("/member/get-history-files");
    // The e-mail is read before the first suspension; the reference may no longer be valid after
    // it.
    call.fields["user_email"] = email.toStdString();
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return PracticeDataReply::historyFiles(backendData(reply));
}

QCoro::Task<Json> PracticeDataApi::downloadPracticeDataFile(const QString& email,
                                                            const PracticeDataFile& file,
                                                            BackendProgressCallback onProgress) {
    // These copies are taken before the first co_await, so that neither the file reference nor
    // this object's codec is needed once the coroutine resumes.
    const PracticeDataFile requested = file;
    const PracticeDataCodec codec = m_codec;
    BackendCall call;
    call.path = QStringLiteral("/member/get-practiced-data-from-name");
    call.fields["user_email"] = email.toStdString();
    call.fields["file_name"] = requested.name.toStdString();
    call.fields["file_source"] = requested.source.toStdString();
    call.fields["file_url"] = requested.url.toStdString();
    if (onProgress) {
        call.onProgress = [onProgress, requested](const BackendTransferProgress& report) {
            BackendTransferProgress adjusted = report;
            // Only download reports get a substitute total; reports of the other direction pass
            // through as they came.
            if (report.direction == BackendTransferDirection::download) {
                adjusted.totalBytes =
                    PracticeDataReply::downloadTotal(report.totalBytes, requested);
            }
            onProgress(adjusted);
        };
    }
    const Json reply = co_await backendPost(m_client, std::move(call));
    const Json data = backendData(reply);
    const QString payload = PracticeDataReply::corpusDataText(data);
    // Without payload text nothing is decrypted, and the empty map carries no marker entry.
    if (payload.isEmpty()) {
        co_return Json::object();
    }
    const Json decoded = co_await codec.decryptAsync(payload);
    co_return PracticeDataReply::downloadedMap(decoded, data, requested);
}

QCoro::Task<QString> PracticeDataApi::encryptBackupJsonAsync(Json value) const {
    return m_codec.encryptAsync(std::move(value));
}

// Returns only when the decoding is done, so a large text holds up the calling thread.
Json PracticeDataApi::decryptEncryptedJson(const QString& text) const {
    return m_codec.decrypt(text);
}

QCoro::Task<Json> PracticeDataApi::decryptEncryptedJsonAsync(QString text,
                                                             qsizetype maxDecodedBytes) const {
    return m_codec.decryptAsync(std::move(text), maxDecodedBytes);
}

QString PracticeDataApi::encryptExportJson(const Json& map) const {
    return m_codec.encryptExport(map);
}

QCoro::Task<QString> PracticeDataApi::encryptExportJsonAsync(Json value) const {
    return m_codec.encryptExportAsync(std::move(value));
}

Json PracticeDataApi::decryptExportJson(const QString& text) const {
    return m_codec.decryptExport(text);
}

QCoro::Task<Json> PracticeDataApi::decryptExportJsonAsync(QString text) const {
    return m_codec.decryptExportAsync(std::move(text));
}

}  // namespace corvanta
