/*
 * Runs the corvanta_devserver program as a child process and drives it from test code over TLS.
 * Each constructor ends in start(), which leaves either a port in m_port or, on failure, a port of
 * 0; the URL builders read that port, so they are useful only after a successful start. Standard
 * output is gathered line by line in m_lines, which the login code and line searches scan. The
 * hook methods build a JSON body and pass it, directly or through postHook(), to
 * postHookForBody(), which blocks until the reply or a time-out and turns a failure into false or
 * an empty value.
 */
#include "devserver_fixture.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTimer>

namespace corvanta::testing {
namespace {

// Bounds several waits separately: the launch, the wait for the port line, and each of the two
// waits in stop(). A start can therefore take up to 30 seconds before it gives up.
constexpr int kStartTimeoutMs = 15000;
constexpr int kOutputWaitMs = 3000;
constexpr int kHookTimeoutMs = 10000;

}  // namespace

// Only this constructor fills m_ownedState, so only here is the state folder deleted with the
// object. The destructor stops the process first, and members are destroyed after that, so the
// server has been told to end before its folder goes.
DevServer::DevServer(Books books)
    : m_ownedState(std::make_unique<QTemporaryDir>()),
      m_generatedBooksDir(books == Books::WithGenerated ? generatedBooksDir() : QString()) {
    m_stateDir = m_ownedState->path();
    start();
}

// The caller owns the folder: it stays after this object is gone, which is what lets a second
// DevServer start on the same state.
DevServer::DevServer(const QString& stateDir, Books books)
    : m_stateDir(stateDir),
      m_generatedBooksDir(books == Books::WithGenerated ? generatedBooksDir() : QString()) {
    start();
}

// An empty generatedBooksDir makes start() leave out the option, the same as Books::Demo.
DevServer::DevServer(const QString& stateDir, const QString& generatedBooksDir)
    : m_stateDir(stateDir), m_generatedBooksDir(generatedBooksDir) {
    start();
}

// The macro must be a string literal, because it is joined to the path at compile time. Nothing
// here checks that the folder exists.
QString DevServer::generatedBooksDir() {
    return QStringLiteral(CORVANTA_TEST_SOURCE_DIR "/build/demo_books");
}

// Ends the process with a polite request first; destroying a QProcess that still runs would kill
// it at once.
DevServer::~DevServer() {
    stop();
}

// Reports failure through m_error and a port of 0 instead of throwing, so callers check
// isRunning() after construction.
void DevServer::start() {
    const QString certDir = QStringLiteral(CORVANTA_TEST_CERT_DIR);
    // Keeping standard error apart stops a warning there from being taken for the port line, and
    // lets it serve as the error text when the process exits early.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 leaves the choice of a free port to the system, so servers can run side by side; the
    // real number is known only from the line the server prints.
    QStringList arguments{QStringLiteral("--port"),      QStringLiteral("0"),
                          QStringLiteral("--state-dir"), m_stateDir,
                          QStringLiteral("--test-hooks"), QStringLiteral("--cert"),
                          certDir + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                          certDir + QStringLiteral("/server.key")};
    if (!m_generatedBooksDir.isEmpty()) {
        arguments << QStringLiteral("--generated-books") << m_generatedBooksDir;
    }
    m_process.start(QStringLiteral(CORVANTA_TEST_BIN_DIR "/corvanta_devserver"), arguments);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = m_process.errorString();
        return;
    }
    // Must match the whole line: "corvanta_devserver listening on 40123" gives port 40123, while
    // the same text with anything after the number is refused.
    static const QRegularExpression portLine(
        QStringLiteral("^corvanta_devserver listening on (\\d+)$"));
    // A fresh time limit, not what is left of the one for launching.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (m_port == 0 && !deadline.hasExpired()) {
        // Output is examined before the process state, so a line printed just before an exit is
        // still judged as the first line.
        drainOutput();
        if (!m_lines.isEmpty()) {
            // Only the very first line counts. If the server printed anything else ahead of it on
            // standard output, the start would fail with that text in m_error.
            const auto match = portLine.match(m_lines.first());
            if (!match.hasMatch()) {
                m_error = QStringLiteral("unexpected first line: ") + m_lines.first();
                return;
            }
            m_port = static_cast<quint16>(match.captured(1).toUInt());
            break;
        }
        if (m_process.state() != QProcess::Running) {
            m_error = QString::fromUtf8(m_process.readAllStandardError());
            return;
        }
        // The result is not needed: new output, an exit and a time-out are all told apart by the
        // next pass or by the check after the loop.
        m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    if (m_port == 0 && m_error.isEmpty()) {
        m_error = QStringLiteral("no port line within the start time-out");
    }
}

// Can be called again, as the destructor does after an explicit stop: the process is then no
// longer running and only the port is reset. The lines collected so far stay readable.
void DevServer::stop() {
    // Asks the process, not m_port, because start() can give up with a port of 0 while the process
    // is still alive.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(kStartTimeoutMs)) {
            // Reached when the process has not ended within the time limit after terminate(). The
            // second wait lets QProcess see the exit before the object goes on.
            m_process.kill();
            m_process.waitForFinished(kStartTimeoutMs);
        }
    }
    // Makes isRunning() false. URLs built from here on carry port 0.
    m_port = 0;
}

// Moves complete lines from the pipe to m_lines and keeps an unfinished tail in m_pending. Reading
// "ab\ncd" adds "ab" and holds "cd" until its newline arrives. It takes what is there and does not
// wait.
void DevServer::drainOutput() {
    m_pending += m_process.readAllStandardOutput();
    qsizetype newline = -1;
    while ((newline = m_pending.indexOf('\n')) >= 0) {
        // Decoding whole lines only keeps a UTF-8 character that was split between two reads
        // intact. Trimming also drops a carriage return, and blank lines still get an entry, so
        // indexes follow the printed lines.
        m_lines.append(QString::fromUtf8(m_pending.left(newline)).trimmed());
        m_pending.remove(0, newline + 1);
    }
}

// The size of this list is the mark to pass as `fromLine` later. Lines are only ever appended, so
// such an index keeps its meaning, even after stop().
QStringList DevServer::outputLines() {
    drainOutput();
    return m_lines;
}

QString DevServer::baseUrl() const {
    return origin() + QStringLiteral("/api");
}

QString DevServer::origin() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

// Reaches the same port as origin() under another host name, so an audio hook can single out one
// of the two.
QString DevServer::audioFileHostBaseUrl() const {
    return QStringLiteral("https://localhost:%1").arg(m_port);
}

QString DevServer::fileHostBaseUrl() const {
    return origin() + QStringLiteral("/static");
}

QString DevServer::fallbackAssetHostBaseUrl() const {
    return origin();
}

QString DevServer::caFile() const {
    return QStringLiteral(CORVANTA_TEST_CERT_DIR "/ca.pem");
}

// Works on a copy, so the process-wide default stays as it was. The test CA replaces the system's
// authorities instead of joining them; if the CA file cannot be read, the list is empty and
// verification fails.
QSslConfiguration DevServer::sslConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslCertificate::fromPath(caFile()));
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

// Take outputLines().size() before asking for a code and pass it as `fromLine`, or a code from an
// earlier login may be returned. `fromLine` must not be negative, since it bounds an index into
// m_lines.
QString DevServer::lastLoginCode(const QString& email, qsizetype fromLine) {
    const QString prefix = QStringLiteral("login code for %1: ").arg(email.trimmed().toLower());
    const QDeadlineTimer deadline(kOutputWaitMs);
    // The server prints the code before it answers, but the pipe may lag behind the reply.
    do {
        drainOutput();
        // Scanning from the end makes the newest code win when several were printed for one
        // address.
        for (qsizetype i = m_lines.size() - 1; i >= fromLine; --i) {
            if (m_lines.at(i).startsWith(prefix)) {
                return m_lines.at(i).mid(prefix.size());
            }
        }
    } while (m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())) &&
             !deadline.hasExpired());
    return {};
}

// Success means a reply without a network or HTTP error. An empty reply body still counts, because
// the optional then holds an empty array.
bool DevServer::postHook(const QString& path, const QByteArray& body) {
    return postHookForBody(path, body).has_value();
}

bool DevServer::confirmWeChat(const QString& uuid, const QString& email) {
    // The values go into the JSON text as they are, so neither may contain a quote or a backslash.
    // Passing both to one arg() call fills the places in a single pass, so a "%2" inside the first
    // value is left alone.
    const QString body = QStringLiteral("{\"uuid\":\"%1\",\"email\":\"%2\"}").arg(uuid, email);
    return postHook(QStringLiteral("/__devserver/wechat/confirm"), body.toUtf8());
}

// Takes a complete JSON value and wraps it without parsing: {"a":1} is sent as {"book":{"a":1}}.
bool DevServer::installCorpusBook(const QByteArray& bookJson) {
    return postHook(QStringLiteral("/__devserver/corpus/install-book"),
                    QByteArrayLiteral("{\"book\":") + bookJson + QByteArrayLiteral("}"));
}

bool DevServer::advanceClock(qint64 seconds) {
    return postHook(QStringLiteral("/__devserver/clock/advance"),
                    QStringLiteral("{\"seconds\":%1}").arg(seconds).toUtf8());
}

bool DevServer::setClockOffset(qint64 seconds) {
    return postHook(QStringLiteral("/__devserver/clock/set"),
                    QStringLiteral("{\"offset\":%1}").arg(seconds).toUtf8());
}

bool DevServer::configureSpeech(const QByteArray& options) {
    return postHook(QStringLiteral("/__devserver/speech/configure"), options);
}

bool DevServer::configureAppUpdate(const QByteArray& options) {
    return postHook(QStringLiteral("/__devserver/app-update/configure"), options);
}

// A failed call and an empty reply both come back as an empty array; the other counter methods
// work the same way.
QByteArray DevServer::appUpdateCounters() {
    return postHookForBody(QStringLiteral("/__devserver/app-update/counters"), "{}").value_or(QByteArray());
}

bool DevServer::stallStaticFiles(bool stall) {
    return postHook(QStringLiteral("/__devserver/static/stall"),
                    stall ? QByteArrayLiteral(R"({"stall": true})")
                          : QByteArrayLiteral(R"({"stall": false})"));
}

namespace {

// Quotes a string for hand-built JSON: a"b becomes "a\"b". Only backslashes and quotes are
// escaped, so the text must hold no line breaks or other control characters.
QByteArray jsonText(const QString& text) {
    QString escaped = text;
    // Backslashes go first; in the other order, the ones added in front of quotes would be doubled
    // and the quote would end the string.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return (QLatin1Char('"') + escaped + QLatin1Char('"')).toUtf8();
}

}  // namespace

bool DevServer::revokeDevice(const QString& email, const QString& deviceId) {
    return postHook(QStringLiteral("/__devserver/device/revoke"),
                    "{\"email\":" + jsonText(email) + ",\"device_id\":" + jsonText(deviceId) + "}");
}

bool DevServer::confirmDeviceQr(const QString& loginId, const QString& email) {
    return postHook(QStringLiteral("/__devserver/device/qr/confirm"),
                    "{\"login_id\":" + jsonText(loginId) + ",\"email\":" + jsonText(email) + "}");
}

bool DevServer::rejectDeviceRegistration(const QString& authorization) {
    return postHook(QStringLiteral("/__devserver/device/register/reject"),
                    "{\"authorization\":" + jsonText(authorization) + "}");
}

QString DevServer::regionLookupUrl() const {
    return origin() + QStringLiteral("/__geo/ip");
}

// The port is part of these values, so this belongs after a successful start. It changes the
// environment of the whole test process, and stop() does not undo it.
void DevServer::exportAppEnvironment() const {
    qputenv("CORVANTA_BACKEND_BASE_URL", baseUrl().toUtf8());
    qputenv("CORVANTA_BACKEND_CA_FILE", caFile().toUtf8());
    qputenv("CORVANTA_FILE_HOST_BASE_URL", fileHostBaseUrl().toUtf8());
    qputenv("CORVANTA_AUDIO_FILE_HOST_BASE_URL", audioFileHostBaseUrl().toUtf8());
    qputenv("CORVANTA_FALLBACK_ASSET_HOST_BASE_URL", fallbackAssetHostBaseUrl().toUtf8());
    qputenv("CORVANTA_REGION_LOOKUP_URL", regionLookupUrl().toUtf8());
    qputenv("CORVANTA_SPEECH_API_BASE_URL", baseUrl().toUtf8());
}

// Splices host and path into the caller's object as text. With host "localhost", path "/a" and
// options { "status": 404 }, the body sent is {"host":"localhost","path":"/a","status": 404}.
bool DevServer::setAudioHook(const QString& host, const QString& path,
                              const QByteArray& options) {
    QByteArray body = options.trimmed();
    // Checks the outer braces only. Anything else returns false without sending a request.
    if (!body.startsWith('{') || !body.endsWith('}')) {
        return false;
    }
    body.chop(1);
    const QByteArray rest = body.mid(1).trimmed();
    // The comma is added only when options remain after the braces are removed; for {} it would
    // leave a trailing comma, which JSON forbids.
    body = "{\"host\":" + jsonText(host) + ",\"path\":" + jsonText(path) +
           (rest.isEmpty() ? QByteArray() : "," + rest) + "}";
    return postHook(QStringLiteral("/__devserver/audio/hook"), body);
}

QByteArray DevServer::audioCounters() {
    return postHookForBody(QStringLiteral("/__devserver/audio/counters"), "{}").value_or(QByteArray());
}

QByteArray DevServer::serviceCalls() {
    return postHookForBody(QStringLiteral("/__devserver/services/calls"), "{}")
        .value_or(QByteArray());
}

// A failed hook, a reply that is not a JSON object and a missing or non-string "authorization" all
// end as an empty string.
QString DevServer::loginAuthorization(const QString& email) {
    const QJsonObject input{{QStringLiteral("email"), email}};
    const std::optional<QByteArray> reply = postHookForBody(
        QStringLiteral("/__devserver/login/token"), QJsonDocument(input).toJson(QJsonDocument::Compact));
    if (!reply) {
        return {};
    }
    return QJsonDocument::fromJson(*reply).object().value(QStringLiteral("authorization")).toString();
}

// The body is inserted unparsed, so it must be valid JSON itself. With status 503 and no body,
// {"status":503} is sent.
bool DevServer::setRegionLookupReply(int status, const QByteArray& jsonBody) {
    QByteArray body = "{\"status\":" + QByteArray::number(status);
    if (!jsonBody.isEmpty()) {
        body += ",\"body\":" + jsonBody;
    }
    return postHook(QStringLiteral("/__devserver/geo"), body + "}");
}

// Gives the code for refused requests too, where postHook() would say no more than false.
int DevServer::postHookStatus(const QString& path, const QByteArray& body) {
    int status = 0;
    postHookForBody(path, body, &status);
    return status;
}

bool DevServer::processRunning() const {
    return m_process.state() == QProcess::Running;
}

// Lines already printed are checked before any waiting, so a `waitMs` of 0 still finds them. The
// wait ends early when the process exits, since no further output can come.
bool DevServer::waitForLine(const QString& part, qsizetype fromLine, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    do {
        drainOutput();
        for (qsizetype i = fromLine; i < m_lines.size(); ++i) {
            if (m_lines.at(i).contains(part)) {
                return true;
            }
        }
    } while (m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())) &&
             !deadline.hasExpired());
    return false;
}

// Makes Qt's asynchronous request synchronous with a nested event loop, so it needs a running
// application object, and other events of the calling thread are handled while it waits. Returns
// nothing on a time-out, a network error or an HTTP error status.
std::optional<QByteArray> DevServer::postHookForBody(const QString& path, const QByteArray& body,
                                                     int* status) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(origin() + path));
    // Without this the request would use the default authorities, which do not include the test
    // CA, and the handshake would fail.
    request.setSslConfiguration(sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(kHookTimeoutMs);
    loop.exec();
    std::optional<QByteArray> answer;
    // Filled for HTTP errors as well. A connection that failed has no status attribute, which
    // converts to 0; after a time-out the caller's value is left untouched.
    if (status && reply->isFinished()) {
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    // Both tests matter: a request that timed out has no error yet, and a finished one may carry
    // an error, as Qt reports 4xx and 5xx replies that way.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        answer = reply->readAll();
    }
    // Ends a request that is still open after the time-out; a finished reply is not affected.
    reply->abort();
    reply->deleteLater();
    return answer;
}

bool DevServer::failNextRequests(const QString& path, int count, int status) {
    const QString body =
        QStringLiteral("{\"path\":\"%1\",\"count\":%2,\"status\":%3}").arg(path).arg(count).arg(
            status);
    return postHook(QStringLiteral("/__devserver/secure-images/fail"), body.toUtf8());
}

bool DevServer::setSecureImageOptions(const QByteArray& options) {
    return postHook(QStringLiteral("/__devserver/secure-images/options"), options);
}

bool DevServer::rotateSecureImageKey() {
    return postHook(QStringLiteral("/__devserver/secure-images/rotate-key"), "{}");
}

QByteArray DevServer::secureImageCounters() {
    return postHookForBody(QStringLiteral("/__devserver/secure-images/counters"), "{}")
        .value_or(QByteArray());
}

// Kinds keep their order: "deep" and "nul" are sent as ["deep","nul"]. An empty list is sent as
// [], not skipped, because that is the request to clear the queue.
bool DevServer::serveBadReplies(const QString& endpoint, const QStringList& kinds) {
    QStringList quoted;
    for (const QString& kind : kinds) {
        quoted << QLatin1Char('"') + kind + QLatin1Char('"');
    }
    const QString body = QStringLiteral("{\"path\":\"%1\",\"kinds\":[%2]}")
                             .arg(endpoint, quoted.join(QLatin1Char(',')));
    return postHook(QStringLiteral("/__devserver/bad-replies"), body.toUtf8());
}

bool DevServer::failDictionaryLookUps(int count) {
    return postHook(QStringLiteral("/__devserver/dictionary/hook"),
                    "{\"fail\":" + QByteArray::number(count) + "}");
}

QByteArray DevServer::dictionaryCounters() {
    return postHookForBody(QStringLiteral("/__devserver/dictionary/counters"), "{}")
        .value_or(QByteArray());
}

QByteArray DevServer::practiceState(const QString& email) {
    const QJsonObject input{{QStringLiteral("email"), email}};
    return postHookForBody(QStringLiteral("/__devserver/practice/state"),
                           QJsonDocument(input).toJson(QJsonDocument::Compact))
        .value_or(QByteArray());
}

// Makes its own request each time, so names and call paths fetched one after the other are two
// separate snapshots. A failed request gives an empty list, just like an account without files.
QStringList DevServer::practiceFileNames(const QString& email) {
    QStringList names;
    const QJsonObject state = QJsonDocument::fromJson(practiceState(email)).object();
    for (const QJsonValue& file : state[QStringLiteral("files")].toArray()) {
        names << file.toObject()[QStringLiteral("name")].toString();
    }
    return names;
}

QStringList DevServer::practiceCallPaths(const QString& email) {
    QStringList paths;
    const QJsonObject state = QJsonDocument::fromJson(practiceState(email)).object();
    for (const QJsonValue& call : state[QStringLiteral("calls")].toArray()) {
        paths << call.toObject()[QStringLiteral("path")].toString();
    }
    return paths;
}

// `contentJson` has to be a JSON object. Text that does not parse, or an array, becomes an empty
// object here, and the file is seeded with {} without any error.
bool DevServer::seedPracticeFile(const QString& email, const QString& name, const QString& source,
                                 const QByteArray& contentJson) {
    const QJsonObject input{{QStringLiteral("email"), email},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("source"), source},
                            {QStringLiteral("content"), QJsonDocument::fromJson(contentJson).object()}};
    return postHook(QStringLiteral("/__devserver/practice/seed"),
                    QJsonDocument(input).toJson(QJsonDocument::Compact));
}

QByteArray DevServer::practiceFile(const QString& email, const QString& name) {
    const QJsonObject input{{QStringLiteral("email"), email}, {QStringLiteral("name"), name}};
    return postHookForBody(QStringLiteral("/__devserver/practice/file"),
                           QJsonDocument(input).toJson(QJsonDocument::Compact))
        .value_or(QByteArray());
}

bool DevServer::failNextPracticeCalls(const QString& path, int code, int count) {
    const QJsonObject input{{QStringLiteral("path"), path},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("count"), count}};
    return postHook(QStringLiteral("/__devserver/practice/fail-next"),
                    QJsonDocument(input).toJson(QJsonDocument::Compact));
}

// Has the same body as failNextPracticeCalls() but goes to a separate hook, so the choice of
// method decides which calls fail.
bool DevServer::failNextNoteCalls(const QString& path, int code, int count) {
    const QJsonObject input{{QStringLiteral("path"), path},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("count"), count}};
    return postHook(QStringLiteral("/__devserver/notes/fail-next"),
                    QJsonDocument(input).toJson(QJsonDocument::Compact));
}

bool DevServer::seedNotes(const QString& email, int count) {
    const QJsonObject input{{QStringLiteral("email"), email}, {QStringLiteral("count"), count}};
    return postHook(QStringLiteral("/__devserver/notes/seed"),
                    QJsonDocument(input).toJson(QJsonDocument::Compact));
}

bool DevServer::failNextAccountDeletions(int count) {
    const QJsonObject input{{QStringLiteral("count"), count}};
    return postHook(QStringLiteral("/__devserver/account/fail-deletion"),
                    QJsonDocument(input).toJson(QJsonDocument::Compact));
}

QByteArray DevServer::notesState() {
    return postHookForBody(QStringLiteral("/__devserver/notes/state"), "{}").value_or(QByteArray());
}

// Unlike configureSpeech(), this hands back the reply body, so one request can both set options
// and read the calls so far.
QByteArray DevServer::configureWordBookPdf(const QByteArray& options) {
    return postHookForBody(QStringLiteral("/__devserver/wordbook/configure"), options)
        .value_or(QByteArray());
}

// Only builds the link and sends nothing. The name is appended without encoding, so it must
// already be valid in a URL path.
QString DevServer::probeUrl(const QString& name) const {
    return origin() + QStringLiteral("/__devserver/probe/") + name;
}

QByteArray DevServer::probeCounters() {
    return postHookForBody(QStringLiteral("/__devserver/probe/counters"), "{}")
        .value_or(QByteArray());
}

}  // namespace corvanta::testing
