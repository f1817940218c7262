#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace corvanta::testing {

// Runs the stand-in backend for one test: a free loopback port, a private state folder, the test
// hooks on, and the test CA for clients to trust.
class DevServer {
public:
    // The demo books of the source tree alone, or with the word books scripts/setup builds from
    // open word data (build/demo_books).
    enum class Books { Demo, WithGenerated };

    explicit DevServer(Books books = Books::Demo);
    // Reuses a state folder, so a test can restart the server on the same state.
    explicit DevServer(const QString& stateDir, Books books = Books::Demo);
    // The demo books and the word books of a folder of the test's own.
    DevServer(const QString& stateDir, const QString& generatedBooksDir);
    // Where scripts/setup writes the generated word books.
    static QString generatedBooksDir();
    ~DevServer();

    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    QString startError() const { return m_error; }

    quint16 port() const { return m_port; }
    QString baseUrl() const;
    QString origin() const;
    QString caFile() const;
    QString stateDir() const { return m_stateDir; }
    // A client configuration that trusts the test CA, with verification left on.
    QSslConfiguration sslConfiguration() const;

    // The newest code printed for the e-mail (lower-cased) at or after output line `fromLine`,
    // or empty after a bounded wait.
    QString lastLoginCode(const QString& email, qsizetype fromLine = 0);
    bool confirmWeChat(const QString& uuid, const QString& email);
    // Moves the server's clock forward, so expiry can be tested without waiting.
    bool advanceClock(qint64 seconds);
    // Sets the server's clock to the system's moved by `seconds` (the application's test clock
    // offset); repeating it is harmless.
    bool setClockOffset(qint64 seconds);
    // Speech-to-text as a JSON object: "text" (the transcript), "fail_code" (answer that code;
    // 0 clears it), "stall_body" (send the head and half the body, then hold).
    bool configureSpeech(const QByteArray& options);
    // The update manifest: {"version", "build_number", "mandatory", "min_supported_version",
    // "release_notes", "envelope", "status", "bad_body", "reset"}; and what its requests carried.
    bool configureAppUpdate(const QByteArray& options);
    QByteArray appUpdateCounters();
    // While on, "/static/" files (the file host's word pictures) send their head and half
    // their body, then hold.
    bool stallStaticFiles(bool stall);
    // Everything the server printed so far.
    QStringList outputLines();
    // Whether a line containing `part` was printed at or after line `fromLine`, waiting at most
    // `waitMs`.
    bool waitForLine(const QString& part, qsizetype fromLine = 0, int waitMs = 20000);
    // True while the server's process runs: it has neither crashed nor aborted.
    bool processRunning() const;
    // A test hook's HTTP status for a body, or 0 when no reply came.
    int postHookStatus(const QString& path, const QByteArray& body);

    // Secure images: the next `count` requests of `path` (for example
    // "/api/images/<id>/metadata") answer `status`.
    bool failNextRequests(const QString& path, int count, int status);
    // Reply options as a JSON object: "session_life_seconds", "wrong_content_key_aad",
    // "wrong_image_key_aad".
    bool setSecureImageOptions(const QByteArray& options);
    // A new image key under the next version; sessions made before hold the old one.
    bool rotateSecureImageKey();
    // The counters as JSON text: "sessions_created", "sessions_deleted",
    // "deletes_with_credentials", "live_sessions", and "requests" per path. Empty on failure.
    QByteArray secureImageCounters();
    // Dictionary: the next `count` look-ups ("/paper/search-dict-words" and "/translate") answer
    // code 500; the requests so far per path as JSON text, empty on failure.
    bool failDictionaryLookUps(int count);
    // The next replies of a backend endpoint (for example "/member/get-ui-i18n") are bad, one
    // per kind in order: "wrong_types", "deep" (nested 200 000 deep), "lone_surrogate", "nul",
    // "truncated" or "stalled" (the head and half the body sent, the rest never). The kinds
    // replace those still queued for the endpoint; none clears them.
    bool serveBadReplies(const QString& endpoint, const QStringList& kinds);
    QByteArray dictionaryCounters();
    // The speech, dictionary and translation calls so far as JSON text, oldest first:
    // [{"path", "user_email", "authorization": whether one came}]; empty on failure.
    QByteArray serviceCalls();
    // A fresh login of an account (the demo account when empty) as its runtime authorization
    // ("<email>#<token>"), without the code exchange; empty on failure. The speech and
    // dictionary services answer only a signed-in authorization.
    QString loginAuthorization(const QString& email = {});
    // Practice data: the account's files (oldest first) and every practice call so far as JSON
    // text ({"files": [...], "calls": [{"path", "email", "file_name", "cloud_file_name",
    // "timestamp"}]}), empty on failure; a file seeded under a name and source (such as
    // "BRIMWELL"); the next `count` calls of a path answering `code`.
    QByteArray practiceState(const QString& email);
    // From that state: the file names, oldest first, and the path of each call.
    QStringList practiceFileNames(const QString& email);
    QStringList practiceCallPaths(const QString& email);
    // A stored practice file's content as JSON text; empty when there is none.
    QByteArray practiceFile(const QString& email, const QString& name);
    bool seedPracticeFile(const QString& email, const QString& name, const QString& source,
                          const QByteArray& contentJson);
    // A count of 0 drops the failures still queued for the path.
    bool failNextPracticeCalls(const QString& path, int code, int count = 1);
    // Learning notes: the next `count` calls of a notes path answer `code`; the notes calls so
    // far and the stored notes as JSON text ({"calls": [{"path", "keys" in the order sent,
    // "fields"}], "notes": [...]}), empty on failure.
    bool failNextNoteCalls(const QString& path, int code, int count = 1);
    // Gives the account `count` notes of its own more (at most 10 000 a call).
    bool seedNotes(const QString& email, int count);
    // The next `count` account deletions fail on the server and keep the account.
    bool failNextAccountDeletions(int count = 1);
    QByteArray notesState();
    // The word book's PDF export, as a JSON object: "mode" ("pdf", "short" for a 4-byte "%PDF",
    // "error" for a 500 with "msg", "stall" for the head and half the body), "msg". Answers the
    // export calls so far as JSON text ({"calls": [{"keys" in the order sent, "filename",
    // "html_length", "content_type", "accept", "signed_in"}]}), empty on failure; "{}" only
    // reads them.
    QByteArray configureWordBookPdf(const QByteArray& options);
    // A picture link the stand-in counts requests of; `name` such as "probe.png".
    QString probeUrl(const QString& name) const;
    // Requests of each probe name so far as JSON text ({"probe.png": 1}); empty on failure.
    QByteArray probeCounters();

    // Device hooks: revoke one of an account's devices, confirm a device QR login as an
    // account, and make "/device/register" answer 401 whenever this authorization is presented.
    bool revokeDevice(const QString& email, const QString& deviceId);
    bool confirmDeviceQr(const QString& loginId, const QString& email);
    bool rejectDeviceRegistration(const QString& authorization);
    // The stand-in's IP geolocation endpoint and its answer: an HTTP status and, unless empty,
    // a JSON body in place of the default place. (200, {}) restores the default.
    QString regionLookupUrl() const;
    bool setRegionLookupReply(int status, const QByteArray& jsonBody = {});
    // The two host names the stand-in answers word audio on ("https://localhost:<port>" and
    // the origin): the app's audio file host and its fallback.
    QString audioFileHostBaseUrl() const;
    QString fallbackAssetHostBaseUrl() const;
    // The word-picture file host: the stand-in's "/static/" folder.
    QString fileHostBaseUrl() const;
    // Word audio and speech hooks for one host name ("localhost", "127.0.0.1", or empty for
    // both) and encoded path, as a JSON object: "status", "html", "content_type", "wav",
    // "stall_ms", "pending_polls", "count" (requests it applies to), "clear".
    bool setAudioHook(const QString& host, const QString& path, const QByteArray& options);
    // Requests per "<host> <path>" as JSON text; empty on failure.
    QByteArray audioCounters();
    // Installs or replaces a word book ({"corpus_name", "update_time", "words_by_id",
    // "word_file_form", "chapters": [{"chapter_name", "sections": [{"id", "name", "words"}]}]}).
    bool installCorpusBook(const QByteArray& bookJson);
    // Points the app's backend, its CA, the file and audio hosts, the region lookup and the speech
    // service at the stand-in, through the environment; before anything reads the configuration.
    void exportAppEnvironment() const;

    void stop();

private:
    void start();
    void drainOutput();
    bool postHook(const QString& path, const QByteArray& body);
    // The hook's reply body, or nothing when it failed.
    std::optional<QByteArray> postHookForBody(const QString& path, const QByteArray& body,
                                              int* status = nullptr);

    std::unique_ptr<QTemporaryDir> m_ownedState;
    QString m_stateDir;
    QString m_generatedBooksDir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QByteArray m_pending;
    QStringList m_lines;
};

}  // namespace corvanta::testing
