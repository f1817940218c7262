#pragma once

#include "dev_devices.h"
#include "dev_service_calls.h"
#include "dev_state_store.h"

#include <QHttpServer>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>
#include <optional>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QHttpServerResponder;

class QSocketNotifier;

namespace corvanta::devserver {

struct DevBackendOptions {
    quint16 port = 0;
    QString stateDir;
    QString demoDir;
    // Word books that scripts/setup builds from open word data; empty for none.
    QString generatedBooksDir;
    QString certFile;
    QString keyFile;
    bool testHooks = false;
};

struct DevAttachment {
    QString fieldName;
    QString fileName;
    QByteArray bytes;
};

struct DevRequest {
    QString path;
    DevJson fields = DevJson::object();
    // Set only when the Authorization header names a live login of a known account.
    QString authEmail;
    QString authorization;
    QList<DevAttachment> files;
};

struct DevReply {
    int code = 200;
    QString msg;
    DevJson data = nullptr;
};

// The local stand-in for the backend: the signed and encrypted envelope over HTTPS, accounts with
// e-mail codes and WeChat QR logins, practice-data files and the demo word books.
class DevBackend : public QObject {
    Q_OBJECT

public:
    explicit DevBackend(DevBackendOptions options, QObject* parent = nullptr);

    // Seeds the state folder, loads the certificate and listens; the bound port, or 0.
    quint16 start(QString* error);
    void handleConsoleLine(const QString& line);

private:
    using Handler = DevReply (DevBackend::*)(const DevRequest&);

    void seedState();
    void installGeneratedBooks();
    void registerRoutes();
    void registerTestHooks();
    void watchStdin();
    // The reply of an API call; `stall` is set when a test asked this call's body to stall.
    QHttpServerResponse dispatch(const QHttpServerRequest& request, const QString& path,
                                 Handler handler, bool* stall);
    // Writes dispatch's reply, or its head and half its body when it stalls (or `stall`).
    void respond(const QHttpServerRequest& request, QHttpServerResponder&& responder,
                 const QString& path, Handler handler, bool stall = false);
    bool parseBody(const QHttpServerRequest& request, const QString& path, DevRequest* out,
                   QString* error) const;
    QString authenticate(const QString& authorization) const;
    qint64 nowSeconds() const;
    QString origin() const;

    // Accounts and logins.
    DevJson loadAccounts() const;
    void saveAccounts(const DevJson& accounts) const;
    DevJson ensureAccount(DevJson& accounts, const QString& email) const;
    QString issueToken(const QString& email, const QString& loginType);
    DevJson userPayload(const DevJson& account, const QString& cookie) const;
    DevJson accountPayload(const QString& email, const QString& cookie) const;
    QString issueLoginCode(const QString& email, bool* isTestAccount);
    bool consumeLoginCode(const QString& email, const QString& code);
    QString confirmWeChat(const QString& uuid, const QString& email);
    bool weChatExpired(const DevJson& ticket) const;
    // Removes and hands out a confirmed ticket of this kind (and owner, when given); otherwise
    // leaves it and says why in refusal.
    bool takeConfirmedWeChat(const QString& uuid, const char* kind, const QString& owner,
                             DevJson* ticket, DevReply* refusal);

    DevReply getVerifyCode(const DevRequest& request);
    DevReply emailLogin(const DevRequest& request);
    DevReply checkLoginToken(const DevRequest& request);
    DevReply helpGroupImage(const DevRequest& request);
    DevReply telegramGroupImage(const DevRequest& request);
    DevReply wechatQrCode(const DevRequest& request);
    DevReply wechatLoginStatus(const DevRequest& request);
    DevReply wechatBindStatus(const DevRequest& request);
    DevReply allMemberInfo(const DevRequest& request);
    DevReply deleteAccount(const DevRequest& request);
    DevReply uiCatalog(const DevRequest& request);

    // Practice data.
    QString practiceFolder(const QString& email) const;
    DevJson practiceFiles(const QString& email) const;
    DevReply storePracticeFile(const QString& email, const DevJson& content,
                               const QString& timestamp, const QString& source = {});
    // Records the call for the test hook; a failure queued for the path answers instead.
    std::optional<DevReply> notePracticeCall(const QString& path, const QString& email,
                                             const DevRequest& request);
    DevReply uploadPracticeData(const DevRequest& request);
    DevReply uploadPracticePatch(const DevRequest& request);
    DevReply historyFiles(const DevRequest& request);
    DevReply downloadPracticeFile(const DevRequest& request);

    // Banners, books and reports.
    DevReply carouselBanners(const DevRequest& request);
    // The stored books that have the shape the handlers read; any other is left out, with one
    // line on stdout per file.
    std::vector<DevJson> loadBooks() const;
    DevJson sectionPayload(const QString& corpusId) const;
    DevReply onlineBooks(const DevRequest& request);
    DevReply bookIndex(const DevRequest& request);
    DevReply corpusById(const DevRequest& request);
    QHttpServerResponse wordFile(const QString& encodedId) const;
    DevReply wordSplit(const DevRequest& request);
    DevReply updateWordAudio(const DevRequest& request);
    DevReply wordErrorReport(const DevRequest& request);
    DevReply speechToText(const DevRequest& request);
    void registerSpeechToText();
    static QByteArray badReplyBody(const QString& kind);
    DevReply imageSearchIndex(const DevRequest& request);

    // Learning notes: every account's notes in "notes.json", the sharing switch in the account.
    static QStringList notePaths();
    DevReply notesRequest(const DevRequest& request);
    void registerNoteTestHooks(const std::function<void(const QString&,
                                   std::function<QHttpServerResponse(const DevJson&)>)>& hook);

    // The word book's PDF export and its test hook.
    void registerWordBookPdf();
    void registerWordBookPdfTestHooks(
        const std::function<void(const QString&,
                                 std::function<QHttpServerResponse(const DevJson&)>)>& hook);

    // Devices: registrations, sessions, device QR logins and the region report.
    DevReply deviceRequest(const DevRequest& request);

    DevBackendOptions m_options;
    DevStateStore m_store;
    mutable QSet<QString> m_reportedBooks;
    QHttpServer m_server;
    quint16 m_port = 0;
    // Starts at the application's test clock offset (the same variable), so both stamp one day;
    // the clock hook moves it on.
    qint64 m_clockOffsetSeconds =
        qEnvironmentVariable("CORVANTA_TEST_CLOCK_OFFSET_SECONDS").toLongLong();
    // Speech-to-text: the transcript it answers, a failing code to answer instead (0: none),
    // and whether the reply's body stalls after its head. Set by the test hooks.
    QString m_speechText = QStringLiteral("Hello World");
    int m_speechFailCode = 0;
    bool m_speechStallBody = false;
    std::vector<std::shared_ptr<QHttpServerResponder>> m_stalledReplies;
    // Whether "/static/" files send their head and half their body, then hold.
    bool m_staticStall = false;
    // Bad replies a test asked for: by endpoint, the kinds still to answer, in order.
    std::map<QString, std::deque<QString>> m_badReplies;
    // Practice-data calls so far, and failure codes queued per path, for the test hooks.
    DevJson m_practiceCalls = DevJson::array();
    std::map<QString, std::deque<int>> m_practiceFailures;
    // Account deletions still to refuse with a server error (the account is kept).
    int m_accountDeletionFailures = 0;
    // Notes calls so far ({"path", "keys" in the order sent, "fields"}) and failures queued per
    // path, for the test hooks.
    DevJson m_noteCalls = DevJson::array();
    std::map<QString, std::deque<int>> m_noteFailures;
    // The word book's PDF export: how it answers ("pdf", "short", "error", "stall"), the message
    // of its error, and the calls so far.
    QString m_wordBookPdfMode = QStringLiteral("pdf");
    QString m_wordBookPdfMessage = QStringLiteral("render failed");
    DevJson m_wordBookPdfCalls = DevJson::array();
    // Requests of "/__devserver/probe/<name>" by name.
    std::map<QString, int> m_probeRequests;
    QSocketNotifier* m_stdinNotifier = nullptr;
    QByteArray m_stdinBuffer;
    DevDevices m_devices;
    std::shared_ptr<DevServiceCalls> m_serviceCalls;
    // Adds an installed book's words to the dictionary's look-ups.
    std::function<void(const DevJson&)> m_addDictionaryBook;
};

}  // namespace corvanta::devserver
