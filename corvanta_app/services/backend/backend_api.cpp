/*
 * Gives the application one object for the backend's requests. It owns the HTTP client and creates
 * an API object per subject on first use, all sharing that client; most methods only forward to
 * one of them. A few requests are built here instead: the generic posts, the WeChat status polls
 * and the crash reports. Some of those turn the success check off and leave the reply to be judged
 * by whoever reads it.
 */
#include "services/backend/backend_api.h"

#include "services/backend/backend_call.h"
#include "services/network/wire_network_client.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Creates the object in an empty slot and afterwards returns the same one, so the reference stays
// valid as long as the slot is not reset. There is no lock, so calls must come from one thread.
template <typename T>
T& lazily(std::unique_ptr<T>& slot, BackendHttpClient& client) {
    if (!slot) {
        slot = std::make_unique<T>(client);
    }
    return *slot;
}

}  // namespace

// Builds the default network stack and hands it to the other constructor, which takes ownership.
BackendApi::BackendApi(QObject* parent)
    : BackendApi(new BackendHttpClient(new WireNetworkClient(), BackendCrypto()), parent) {}

BackendApi::BackendApi(BackendHttpClient* client, QObject* parent)
    : QObject(parent), m_client(client) {
    // Parenting makes this object delete the client, so a caller must pass a non-null client and
    // not delete it too.
    m_client->setParent(this);
}

// The API objects are destroyed with the members, before the QObject base deletes its children.
// The client they refer to therefore outlives them.
BackendApi::~BackendApi() = default;

void BackendApi::dispose() {
    // Only the client is told to stop; the API objects stay and keep referring to it.
    m_client->dispose();
}

// The accessors below follow the same pattern, so a session that never uses WeChat, for example,
// never creates that object.
AuthApi& BackendApi::auth() {
    return lazily(m_auth, *m_client);
}
WechatApi& BackendApi::wechat() {
    return lazily(m_wechat, *m_client);
}
AccountApi& BackendApi::account() {
    return lazily(m_account, *m_client);
}
CarouselApi& BackendApi::carousel() {
    return lazily(m_carousel, *m_client);
}
CorpusApi& BackendApi::corpus() {
    return lazily(m_corpus, *m_client);
}
PracticeDataApi& BackendApi::practiceData() {
    return lazily(m_practiceData, *m_client);
}

QCoro::Task<VerifyCodeResult> BackendApi::requestVerifyCode(const QString& email,
                                                            const QString& uiLocale) {
    // The forwarding methods are not coroutines: they return the inner task itself, so an
    // exception or result reaches the caller directly. Arguments taken by reference are passed on
    // uncopied, so they must live as long as the inner call needs them.
    return auth().requestVerifyCode(email, uiLocale);
}
QCoro::Task<LoginUser> BackendApi::emailLogin(const QString& email, const QString& code) {
    return auth().emailLogin(email, code);
}
QCoro::Task<LoginUser> BackendApi::tokenLogin(const QString& email, const QString& loginType,
                                              const QString& token) {
    return auth().tokenLogin(email, loginType, token);
}
QCoro::Task<QString> BackendApi::getHelpGroupImage() {
    return auth().getHelpGroupImage();
}
QCoro::Task<QString> BackendApi::getTelegramGroupImage() {
    return auth().getTelegramGroupImage();
}
QCoro::Task<WechatQrCodeResult> BackendApi::getWechatQrCode(const QString& email) {
    return wechat().getWechatQrCode(email);
}
QCoro::Task<LoginUser> BackendApi::getAllMemberInfo(const LoginUser& user) {
    return account().getAllMemberInfo(user);
}
QCoro::Task<QString> BackendApi::requestAccountDeletionCode(const LoginUser& user,
                                                            const QString& uiLocale) {
    return account().requestAccountDeletionCode(user, uiLocale);
}
QCoro::Task<AccountDeletionResult> BackendApi::deleteAccount(const LoginUser& user,
                                                             const QString& code) {
    return account().deleteAccount(user, code);
}
QCoro::Task<AccountDeletionResult> BackendApi::deleteGuestAccount(const LoginUser& user) {
    return account().deleteGuestAccount(user);
}
QCoro::Task<std::vector<CarouselBannerRecord>> BackendApi::getCarouselBanners() {
    return carousel().getBanners();
}
QCoro::Task<QHash<QString, QStringList>> BackendApi::splitCjkWords(const QStringList& words) {
    return corpus().splitCjkWords(words);
}
QCoro::Task<Json> BackendApi::getCorpusWordsById(const QString& corpusId,
                                                 const Json& transLanguages) {
    return corpus().getCorpusWordsById(corpusId, transLanguages);
}
QCoro::Task<Json> BackendApi::getCorpusSectionById(const QString& corpusId,
                                                   const std::optional<Json>& oldCloudTime,
                                                   const Json& transLanguages) {
    return corpus().getCorpusSectionById(corpusId, oldCloudTime, transLanguages);
}
QCoro::Task<Json> BackendApi::getOnlineCorpusSection(const QString& corpusId,
                                                     const std::optional<Json>& transLanguages) {
    return corpus().getOnlineCorpusSection(corpusId, transLanguages);
}
QCoro::Task<Json> BackendApi::getOnlineCorpusBookIndex(const QString& corpusName,
                                                       const QString& language,
                                                       const QString& type) {
    return corpus().getOnlineCorpusBookIndex(corpusName, language, type);
}
QCoro::Task<Json> BackendApi::getOnlineCorpusBooks(const QString& language, const QString& type) {
    return corpus().getOnlineCorpusBooks(language, type);
}
QCoro::Task<Json> BackendApi::updateWordAudioSources(const Json& updates) {
    return corpus().updateWordAudioSources(updates);
}
QCoro::Task<QString> BackendApi::uploadPracticeData(Json data, const QString& email,
                                                    BackendProgressCallback onProgress,
                                                    const QString& timestamp) {
    // The practice data can be large, so it is moved on rather than copied, together with the
    // callback.
    return practiceData().uploadPracticeData(std::move(data), email, std::move(onProgress),
                                             timestamp);
}
QCoro::Task<QString> BackendApi::uploadPracticeDataPatch(const QString& cloudFileName,
                                                         const QString& email,
                                                         BackendProgressCallback onProgress,
                                                         const Json& patch,
                                                         const QString& timestamp) {
    // The patch is passed by reference, unlike the whole data above, so the caller keeps it.
    return practiceData().uploadPracticeDataPatch(cloudFileName, email, std::move(onProgress),
                                                  patch, timestamp);
}
QCoro::Task<std::vector<PracticeDataFile>> BackendApi::getPracticeDataHistoryFiles(
    const QString& email) {
    return practiceData().getPracticeDataHistoryFiles(email);
}
QCoro::Task<Json> BackendApi::downloadPracticeDataFile(const QString& email,
                                                       const PracticeDataFile& file,
                                                       BackendProgressCallback onProgress) {
    return practiceData().downloadPracticeDataFile(email, file, std::move(onProgress));
}
QCoro::Task<QString> BackendApi::encryptBackupJsonAsync(Json value) {
    return practiceData().encryptBackupJsonAsync(std::move(value));
}
// Returns the value and not a task, so the caller's thread waits for the whole decryption; the
// asynchronous form below returns a task to await.
Json BackendApi::decryptEncryptedJson(const QString& text) {
    return practiceData().decryptEncryptedJson(text);
}
QCoro::Task<Json> BackendApi::decryptEncryptedJsonAsync(QString text, qsizetype maxDecodedBytes) {
    // The size limit is passed on unchanged; this layer sets none of its own.
    return practiceData().decryptEncryptedJsonAsync(std::move(text), maxDecodedBytes);
}
// The export methods come in the same two forms: one returns the finished text, the other a task.
QString BackendApi::encryptExportJson(const Json& map) {
    return practiceData().encryptExportJson(map);
}
QCoro::Task<QString> BackendApi::encryptExportJsonAsync(Json value) {
    return practiceData().encryptExportJsonAsync(std::move(value));
}
Json BackendApi::decryptExportJson(const QString& text) {
    return practiceData().decryptExportJson(text);
}
QCoro::Task<Json> BackendApi::decryptExportJsonAsync(QString text) {
    return practiceData().decryptExportJsonAsync(std::move(text));
}

QCoro::Task<Json> BackendApi::postRequest(const QString& path, const Json& fields) {
    BackendCall call;
    call.path = path;
    call.fields = fields;
    // With the success check off, a reply that reports a failure is handed back as it is, and the
    // caller has to look at its status.
    call.checkSuccess = false;
    return backendPost(*m_client, std::move(call));
}

QCoro::Task<Json> BackendApi::postRequestWithoutAuthorization(const QString& path,
                                                              const Json& fields) {
    BackendPostOptions options;
    options.includeAuthorization = false;
    // Goes straight to the client, since leaving out the authorization is an option of its post
    // method. The reply is returned without being examined here.
    return m_client->post(path, fields, std::move(options));
}

QCoro::Task<Json> BackendApi::postMultipartRequest(const Json& fields,
                                                   std::vector<MultipartUpload> uploads) {
    // The path is fixed, so despite the general name this method serves this one endpoint only.
    // The uploads are moved, which leaves the file contents uncopied here.
    return m_client->postMultipart(QStringLiteral("/word/add-update-words-error"), fields,
                                   std::move(uploads));
}

QCoro::Task<WechatAuthPollResult> BackendApi::pollWechatLoginStatus(const QString& uuid) {
    BackendCall call;
    call.path = QStringLiteral("/member/check-wechatlogin-status");
    call.fields["uuid"] = uuid.toStdString();
    // While a login is still pending the reply need not be a success. With the check off it
    // reaches the interpreter, which turns it into a poll result.
    call.checkSuccess = false;
    const Json reply = co_await backendPost(*m_client, std::move(call));
    co_return WechatApi::interpretWechatLoginStatusResponse(reply);
}

QCoro::Task<WechatAuthPollResult> BackendApi::pollWechatBindStatus(const LoginUser& user,
                                                                   const QString& email,
                                                                   const QString& uuid) {
    // Copied before the wait, because the user is needed again when the reply is interpreted and
    // the caller's object may be gone by then.
    const LoginUser base = user;
    BackendCall call;
    call.path = QStringLiteral("/member/check-bind-status");
    call.fields["user_email"] = email.toStdString();
    call.fields["uuid"] = uuid.toStdString();
    call.checkSuccess = false;
    const Json reply = co_await backendPost(*m_client, std::move(call));
    co_return WechatApi::interpretWechatBindStatusResponse(reply, base);
}

QCoro::Task<> BackendApi::uploadCrashReports(const QString& platform, const Json& reports,
                                             const std::optional<QString>& userEmail) {
    // An empty list, or a value that is not a list, completes at once without a request, so
    // callers need not test for it.
    if (!reports.is_array() || reports.empty()) {
        co_return;
    }
    BackendCall call;
    call.path = QStringLiteral("/diagnostics/client-crash-reports-v3");
    call.fields["platform"] = platform.toStdString();
    call.fields["reports"] = reports;
    // The address is added only when it is given and not blank; otherwise the reports go out
    // without that field.
    if (userEmail && !jsIsBlank(*userEmail)) {
        call.fields["user_email"] = userEmail->toStdString();
    }
    // The reply's content is not used, but the wait matters: a failure raised by the post reaches
    // the caller, who can then keep the reports.
    co_await backendPost(*m_client, std::move(call));
}

}  // namespace corvanta
