/*
 * Declares the facade's surface in two layers: accessors for the per-area API objects, and
 * task-returning calls for single backend operations. The accessors return references into objects
 * the facade holds, so such a reference must not outlive it. The calls are awaited: the result
 * comes out of co_await, and a failure leaves the same co_await as an exception. Many parameters
 * are references, so keep the arguments alive until the task has finished, which a single co_await
 * expression does for its temporaries.
 */
#pragma once

#include "models/login_user.h"
#include "services/backend/account_api.h"
#include "services/backend/auth_api.h"
#include "services/backend/backend_http_client.h"
#include "services/backend/carousel_api.h"
#include "services/backend/corpus_api.h"
#include "services/backend/practice_data_api.h"
#include "services/backend/wechat_api.h"
#include "services/utils/json.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

// The one object through which the rest of the application calls the backend. It owns one
// request layer; the per-area APIs are made on first use and share it. Disposing it aborts the
// requests still in flight.
class BackendApi : public QObject {
    Q_OBJECT
public:
    // The two constructors differ in who supplies the request layer. In the second, the client
    // pointer comes first and the QObject parent second, both as plain pointers, so take care not
    // to swap their meaning when editing a call.
    explicit BackendApi(QObject* parent = nullptr);
    // Over a given request layer (its owner keeps the configuration), taken over by the facade.
    explicit BackendApi(BackendHttpClient* client, QObject* parent = nullptr);
    ~BackendApi() override;

    void dispose();
    // Dereferences the pointer without a test, so a client must exist for as long as this is
    // called.
    BackendHttpClient& httpClient() { return *m_client; }

    // None of these accessors is const, because a call may have to fill in its pointer below. Code
    // holding a const BackendApi therefore cannot reach the per-area APIs.
    AuthApi& auth();
    WechatApi& wechat();
    AccountApi& account();
    CarouselApi& carousel();
    CorpusApi& corpus();
    PracticeDataApi& practiceData();

    QCoro::Task<VerifyCodeResult> requestVerifyCode(const QString& email, const QString& uiLocale);
    QCoro::Task<LoginUser> emailLogin(const QString& email, const QString& code);
    QCoro::Task<LoginUser> tokenLogin(const QString& email, const QString& loginType,
                                      const QString& token);
    QCoro::Task<QString> getHelpGroupImage();
    QCoro::Task<QString> getTelegramGroupImage();
    QCoro::Task<WechatQrCodeResult> getWechatQrCode(const QString& email = {});
    QCoro::Task<LoginUser> getAllMemberInfo(const LoginUser& user);
    QCoro::Task<QString> requestAccountDeletionCode(const LoginUser& user, const QString& uiLocale);
    QCoro::Task<AccountDeletionResult> deleteAccount(const LoginUser& user, const QString& code);
    QCoro::Task<AccountDeletionResult> deleteGuestAccount(const LoginUser& user);

    QCoro::Task<std::vector<CarouselBannerRecord>> getCarouselBanners();

    QCoro::Task<QHash<QString, QStringList>> splitCjkWords(const QStringList& words);
    QCoro::Task<Json> getCorpusWordsById(const QString& corpusId, const Json& transLanguages);
    // An unset oldCloudTime and one holding JSON null are different values of the optional, so
    // choose deliberately which of them to pass.
    QCoro::Task<Json> getCorpusSectionById(const QString& corpusId,
                                           const std::optional<Json>& oldCloudTime,
                                           const Json& transLanguages);
    QCoro::Task<Json> getOnlineCorpusSection(const QString& corpusId,
                                             const std::optional<Json>& transLanguages = {});
    QCoro::Task<Json> getOnlineCorpusBookIndex(const QString& corpusName,
                                               const QString& language = {},
                                               const QString& type = {});
    QCoro::Task<Json> getOnlineCorpusBooks(const QString& language = {}, const QString& type = {});
    QCoro::Task<Json> updateWordAudioSources(const Json& updates);

    // The data is taken by value, so a caller that no longer needs a large document can move it in
    // and avoid a deep copy. The patch call below takes its Json by reference, and there the
    // caller keeps it.
    QCoro::Task<QString> uploadPracticeData(Json data, const QString& email,
                                            BackendProgressCallback onProgress,
                                            const QString& timestamp);
    QCoro::Task<QString> uploadPracticeDataPatch(const QString& cloudFileName, const QString& email,
                                                 BackendProgressCallback onProgress,
                                                 const Json& patch, const QString& timestamp);
    QCoro::Task<std::vector<PracticeDataFile>> getPracticeDataHistoryFiles(const QString& email);
    QCoro::Task<Json> downloadPracticeDataFile(const QString& email, const PracticeDataFile& file,
                                               BackendProgressCallback onProgress = {});

    // The forms without a task finish their work before they return, so a large document occupies
    // the calling thread for the whole time. The Async forms take their input by value, so it does
    // not depend on the caller's variable while the task is pending.
    QCoro::Task<QString> encryptBackupJsonAsync(Json value);
    Json decryptEncryptedJson(const QString& text);
    QCoro::Task<Json> decryptEncryptedJsonAsync(
        QString text, qsizetype maxDecodedBytes = PracticePayloadCodec::kMaxDecodedBytes);
    QString encryptExportJson(const Json& map);
    QCoro::Task<QString> encryptExportJsonAsync(Json value);
    Json decryptExportJson(const QString& text);
    QCoro::Task<Json> decryptExportJsonAsync(QString text);

    // The generic posts; callers read the reply's code themselves.
    QCoro::Task<Json> postRequest(const QString& path, const Json& fields);
    QCoro::Task<Json> postRequestWithoutAuthorization(const QString& path, const Json& fields);
    // There is no path parameter, so the caller cannot choose the endpoint. The uploads are taken
    // by value and can be moved in, which spares a copy of the file bytes.
    QCoro::Task<Json> postMultipartRequest(const Json& fields,
                                           std::vector<MultipartUpload> uploads);
    QCoro::Task<WechatAuthPollResult> pollWechatLoginStatus(const QString& uuid);
    QCoro::Task<WechatAuthPollResult> pollWechatBindStatus(const LoginUser& user,
                                                           const QString& email,
                                                           const QString& uuid);
    // The task carries no value: finishing normally or throwing are the two outcomes a caller can
    // observe.
    QCoro::Task<> uploadCrashReports(const QString& platform, const Json& reports,
                                     const std::optional<QString>& userEmail);

private:
    // Declared before the API pointers, which are destroyed in reverse order and ahead of the
    // QObject base. The per-area APIs are thus gone before the base deletes the children of this
    // object.
    BackendHttpClient* m_client;
    std::unique_ptr<AuthApi> m_auth;
    std::unique_ptr<WechatApi> m_wechat;
    std::unique_ptr<AccountApi> m_account;
    std::unique_ptr<CarouselApi> m_carousel;
    std::unique_ptr<CorpusApi> m_corpus;
    std::unique_ptr<PracticeDataApi> m_practiceData;
};

}  // namespace corvanta
