/*
 * Sends buffered requests through Qt and turns the signals of each reply into something a
 * coroutine can await. start builds the Qt request and records the reply under the request's
 * address; awaitHead waits for the status and headers, and ReplyStream then hands out the body and
 * gives up the reply when it is cancelled or destroyed. sendWithProgress runs the same path but
 * collects the body itself in order to report on it. abort and close find replies through the
 * in-flight map, and the waiting coroutine then fails with a NetworkException.
 */
#include "services/network/wire_network_client.h"

#include "services/backend/app_config.h"
#include "services/network/network_errors.h"
#include "services/network/network_timeout.h"

#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace corvanta {

namespace {

// A redirect status with a target, under a policy that follows redirects.
bool mayBeFollowedRedirect(QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 305 ||
                          status == 307 || status == 308;
    if (!redirect || !reply->hasRawHeader("location")) {
        return false;
    }
    // The request's own attribute wins over the manager's policy. A reply with no manager counts
    // as not following, so its redirect head is taken as the answer.
    const QVariant policy = reply->request().attribute(QNetworkRequest::RedirectPolicyAttribute);
    const int effective = policy.isValid() ? policy.toInt()
                          : reply->manager()  ? static_cast<int>(reply->manager()->redirectPolicy())
                                              : static_cast<int>(QNetworkRequest::ManualRedirectPolicy);
    return effective != QNetworkRequest::ManualRedirectPolicy;
}

// Wakes a waiting coroutine on any change of a reply, including its destruction.
class ReplyWatcher : public ChangeNotifier {
public:
    explicit ReplyWatcher(QNetworkReply* reply) {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            // The head of a redirect that Qt follows is not the answer: the followed reply's
            // comes next. One it does not follow ends the reply, which wakes the wait as well.
            if (!mayBeFollowedRedirect(reply)) {
                headSeen = true;
            }
            notify();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] { notify(); });
        connect(reply, &QNetworkReply::finished, this, [this] { notify(); });
        // A reply can be deleted while a coroutine waits, for example together with the client
        // that owns the manager. Without this wake-up the wait would never end.
        connect(reply, &QObject::destroyed, this, [this] { notify(); });
    }
    bool headSeen = false;
};

bool isTransportFailure(QNetworkReply* reply) {
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError) {
        return false;
    }
    // Statuses are the caller's to judge: Qt's errors for 4xx/5xx answers are not failures.
    const bool hasStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // Codes below ContentAccessDenied are connection and proxy errors and count as failures even
    // after a status has arrived, as when the host closes the connection in the middle of a 200
    // body. A 404 gives ContentNotFoundError with a status, so it passes as an answer; the same
    // code without a status does not.
    return error < QNetworkReply::ContentAccessDenied || !hasStatus;
}

[[noreturn]] void throwTransportFailure(QNetworkReply* reply) {
    if (reply == nullptr) {
        throw NetworkException(QNetworkReply::OperationCanceledError,
                               QStringLiteral("Operation canceled"));
    }
    throw NetworkException(reply->error(), reply->errorString());
}

std::optional<qint64> parseNonNegative(const QString& text) {
    bool ok = false;
    // Text that is empty, not a number or too large for 64 bits clears ok and gives nothing, as
    // does a negative number; "0" gives 0.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0) {
        return std::nullopt;
    }
    return value;
}

// "content-length" as sent, -1 when absent; a value that is no integer is a format error.
qint64 contentLengthOf(const HeaderMap& headers) {
    const std::optional<QString> raw = headers.value(QStringLiteral("content-length"));
    if (!raw) {
        return -1;
    }
    bool ok = false;
    const qint64 value = raw->trimmed().toLongLong(&ok);
    // Repeated headers joined as "12, 12" fail here too, as does an empty value. A negative number
    // is returned as it is, and downloadTotalOf treats it as no length.
    if (!ok) {
        throw FormatException(QStringLiteral("Invalid content-length header: %1").arg(*raw));
    }
    return value;
}

std::optional<qint64> downloadTotalOf(const NetworkStreamedResponse& head) {
    std::optional<qint64> total;
    // A length already parsed from the head wins. Otherwise the headers are tried in order: with
    // no content-length and "2048" in the second header, the total is 2048.
    if (head.contentLength && *head.contentLength >= 0) {
        total = head.contentLength;
    } else {
        for (const QString& name :
             {QStringLiteral("content-length"), QStringLiteral("x-cloud-response-length")}) {
            const std::optional<QString> raw = head.headers.value(name);
            if (!raw) {
                continue;
            }
            // The client joins repeated headers with ", ".
            if (raw->contains(QLatin1Char(','))) {
                throw FormatException(QStringLiteral("Repeated %1 header").arg(name));
            }
            total = parseNonNegative(*raw);
            if (total) {
                break;
            }
        }
    }
    // Zero is reported as unknown, so a callback that receives a total can divide by it.
    if (total && *total > 0) {
        return total;
    }
    return std::nullopt;
}

class ReplyStream : public NetworkByteStream {
public:
    ReplyStream(QNetworkReply* reply, std::shared_ptr<ReplyWatcher> watcher)
        : m_reply(reply), m_watcher(std::move(watcher)) {}
    ~ReplyStream() override { release(); }

    QCoro::Task<std::optional<QByteArray>> next() override {
        // The copy in the coroutine frame keeps the notifier alive while this call is suspended on
        // it.
        auto watcher = m_watcher;
        while (true) {
            if (m_reply.isNull()) {
                throwTransportFailure(nullptr);
            }
            // Buffered bytes go out before the finished state is looked at. Data that arrived
            // ahead of a failure is therefore still delivered, and the error comes from a later
            // call.
            if (m_reply->bytesAvailable() > 0) {
                co_return m_reply->readAll();
            }
            if (m_reply->isFinished()) {
                if (isTransportFailure(m_reply)) {
                    throwTransportFailure(m_reply);
                }
                co_return std::nullopt;
            }
            // A wake-up says only that something changed, so the loop checks every condition
            // again.
            co_await watcher->nextChange();
        }
    }

    void cancel() override { release(); }

private:
    // Deleting an unfinished reply stops its transfer as abort() does, but adds no cancel error:
    // Qt may already hold, or have queued, the reply's own error (a 4xx whose body came with its
    // head), and a second one is an internal fault to it.
    void release() {
        if (m_reply) {
            m_reply->deleteLater();
            // Makes a second release do nothing, such as the destructor after cancel, and makes a
            // later next fail as cancelled.
            m_reply.clear();
        }
    }

    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<ReplyWatcher> m_watcher;
};

// Percent-escapes what would end or escape the quoted value, or split the header: `"`, `\`, CR
// and LF, and "%" itself first, so that a name holding "%22" does not read back as a quote.
// The other characters, Chinese included, go as UTF-8.
QString quotedFormName(const QString& name) {
    QString escaped = name;
    // The name a%"b becomes a%25"b here and a%25%22b on the next line. In the opposite order the
    // new %22 would itself be escaped to %2522.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%25"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("%22"));
    escaped.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("%0D"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("%0A"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The caller owns the returned object and must keep it alive until the upload is over; start does
// so by giving it to the reply.
QHttpMultiPart* buildMultipart(const MultipartNetworkRequest& request) {
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : request.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QString(QStringLiteral("form-data; name=") + quotedFormName(name)));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    const QMimeDatabase mimeTypes;
    for (const MultipartPart& file : request.files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QString(QStringLiteral("form-data; name=") + quotedFormName(file.fieldName) +
                               QStringLiteral("; filename=") + quotedFormName(file.file.fileName)));
        // Judged by the extension in the name alone, so no file has to exist on disk and the bytes
        // are not inspected.
        const QMimeType type =
            mimeTypes.mimeTypeForFile(file.file.fileName, QMimeDatabase::MatchExtension);
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       type.isDefault() ? QStringLiteral("application/octet-stream") : type.name());
        part.setBody(file.file.bytes);
        multipart->append(part);
    }
    return multipart;
}

}  // namespace

WireNetworkClient::WireNetworkClient(QObject* parent)
    : WireNetworkClient(AppConfig::current().trustedCaCertificates(), parent) {}

WireNetworkClient::WireNetworkClient(QList<QSslCertificate> extraCaCertificates, QObject* parent)
    : NetworkClient(parent), m_extraCaCertificates(std::move(extraCaCertificates)) {}

WireNetworkClient::~WireNetworkClient() = default;

QNetworkAccessManager* WireNetworkClient::manager() {
    // Made with the first request: a process's first manager costs over a megabyte of code and
    // heap, and the clients the start path builds send nothing before the first frame.
    if (m_manager == nullptr) {
        m_manager = new QNetworkAccessManager(this);
    }
    return m_manager;
}

QNetworkReply* WireNetworkClient::start(const std::shared_ptr<BufferedNetworkRequest>& request) {
    if (m_closed) {
        throw NetworkException(QNetworkReply::OperationCanceledError,
                               QStringLiteral("Client is closed"));
    }
    QNetworkRequest wire(request->url);
    for (const auto& [name, value] : request->headers.entries()) {
        // Qt writes the multipart content type itself, with the boundary it uses in the body, but
        // only when the request has none. Sending the stored header would leave the server without
        // the matching boundary. The plain comparison works because HeaderMap names are
        // lower-case.
        if (request->isMultipart() && name == QStringLiteral("content-type")) {
            continue;
        }
        // A non-null empty array: an empty value is still sent, a null one would drop it.
        wire.setRawHeader(name.toLatin1(), value.isEmpty() ? QByteArray("") : value.toUtf8());
    }
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!m_extraCaCertificates.isEmpty()) {
        ssl.addCaCertificates(m_extraCaCertificates);
    }
    // Set on this request's copy after the defaults are taken, so a laxer process-wide default
    // does not carry over.
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    wire.setSslConfiguration(ssl);
    // A redirect to another scheme, host or port then fails the exchange, so the authorization
    // value is not sent on to that target.
    if (request->sameOriginRedirectsOnly ||
        request->headers.contains(QStringLiteral("authorization"))) {
        wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::SameOriginRedirectPolicy);
    }
    // A negative count leaves Qt's own limit in place.
    if (request->maximumRedirects >= 0) {
        wire.setMaximumRedirectsAllowed(request->maximumRedirects);
    }

    const QByteArray verb = request->method.toLatin1();
    QNetworkReply* reply = nullptr;
    if (request->isMultipart()) {
        // The cast holds only while isMultipart is true for MultipartNetworkRequest objects and no
        // others.
        QHttpMultiPart* multipart =
            buildMultipart(static_cast<const MultipartNetworkRequest&>(*request));
        reply = manager()->sendCustomRequest(wire, verb, multipart);
        // Qt reads the parts during the upload and does not take ownership. As a child of the
        // reply, the multipart lives exactly as long as it may be needed.
        multipart->setParent(reply);
    } else if (request->bodyBytes().isEmpty()) {
        reply = manager()->sendCustomRequest(wire, verb);
    } else {
        reply = manager()->sendCustomRequest(wire, verb, request->bodyBytes());
    }
    const BufferedNetworkRequest* key = request.get();
    // The key is the request's address, so abort must be given the same object that was sent.
    // Sending one request again replaces the entry with the newer reply.
    m_inFlight[key] = reply;
    // A reply given up is deleted before it finishes: it is forgotten then too.
    const auto forget = [this, key, reply] {
        auto it = m_inFlight.find(key);
        // The comparison keeps an older reply from removing the entry of a newer one under the
        // same key. When destroyed is emitted the QPointer is already null, which is why a null
        // entry is removed as well.
        if (it != m_inFlight.end() && (it->second == reply || it->second.isNull())) {
            m_inFlight.erase(it);
        }
    };
    connect(reply, &QNetworkReply::finished, this, forget);
    connect(reply, &QObject::destroyed, this, forget);
    return reply;
}

namespace {

QCoro::Task<NetworkStreamedResponse> awaitHead(QPointer<QNetworkReply> reply,
                                               std::shared_ptr<BufferedNetworkRequest> request) {
    auto watcher = std::make_shared<ReplyWatcher>(reply.data());
    // The state is tested before the first wait, because a change that came earlier would not be
    // notified again.
    while (reply && !watcher->headSeen && !reply->isFinished()) {
        co_await watcher->nextChange();
    }
    // A reply that finished with an error status such as 404 goes on below as a normal answer;
    // only a vanished reply or a transport failure throws.
    if (reply.isNull() || (reply->isFinished() && isTransportFailure(reply))) {
        QNetworkReply* failed = reply.data();
        if (failed) {
            const auto error = failed->error();
            const QString text = failed->errorString();
            failed->deleteLater();
            throw NetworkException(error, text);
        }
        throwTransportFailure(nullptr);
    }
    NetworkStreamedResponse head;
    std::vector<std::pair<QByteArray, QByteArray>> raw;
    for (const auto& pair : reply->rawHeaderPairs()) {
        raw.emplace_back(pair.first, pair.second);
    }
    head.headers = normaliseResponseHeaders(raw);
    // Stays 0 when the reply carries no status.
    head.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
    if (reason.isValid()) {
        head.reasonPhrase = QString::fromLatin1(reason.toByteArray());
    }
    // Keeps the request alive together with the head, and with it the address under which abort
    // finds the reply.
    head.request = std::move(request);
    // Made before the length is parsed: if contentLengthOf throws, the stream's destructor gives
    // up the reply.
    auto stream = std::make_shared<ReplyStream>(reply.data(), watcher);
    head.stream = stream;
    head.contentLength = contentLengthOf(head.headers);
    co_return head;
}

}  // namespace

QCoro::Task<NetworkStreamedResponse> WireNetworkClient::send(
    std::shared_ptr<BufferedNetworkRequest> request) {
    // Held as a QPointer so that a reply deleted during the wait reads as null instead of
    // dangling. On a closed client, start throws inside this coroutine, so the error reaches
    // whoever awaits it.
    QPointer<QNetworkReply> reply = start(request);
    co_return co_await awaitHead(reply, std::move(request));
}

QCoro::Task<NetworkResponse> WireNetworkClient::sendWithProgress(
    std::shared_ptr<BufferedNetworkRequest> request, NetworkProgressCallback onProgress,
    std::chrono::milliseconds timeout, NetworkProgressCallback onUploadProgress) {
    Q_UNUSED(timeout);
    // Shared between this coroutine and the upload signal handler, which can outlive it. The
    // stopped flag covers both directions: an upload callback that throws also ends the download
    // reports.
    struct Reports {
        bool stopped = false;
        NetworkProgressCallback download;
        NetworkProgressCallback upload;
        void deliver(const NetworkProgressCallback& callback, qint64 bytes,
                     std::optional<qint64> total) {
            if (stopped || !callback) {
                return;
            }
            // An exception must not pass through Qt's signal delivery, and a faulty callback
            // should not fail the transfer.
            try {
                callback(bytes, total);
            } catch (...) {
                stopped = true;
            }
        }
    };
    auto reports = std::make_shared<Reports>();
    reports->download = std::move(onProgress);
    reports->upload = std::move(onUploadProgress);

    QPointer<QNetworkReply> reply = start(request);
    // Connected before the first suspension, so no upload signal is missed. With the reply as
    // context, the connection ends when the reply is destroyed.
    connect(reply.data(), &QNetworkReply::uploadProgress, reply.data(),
            [reports](qint64 sent, qint64 total) {
                // Both -1, Qt's mark for an unknown total, and 0 are passed on as no total.
                reports->deliver(reports->upload, sent,
                                 total < 1 ? std::nullopt : std::optional<qint64>(total));
            });
    NetworkStreamedResponse head = co_await awaitHead(reply, request);
    const std::optional<qint64> total = downloadTotalOf(head);
    // The first report comes before any body byte. With a total of 100 and chunks of 40 and 60,
    // the callback sees 0, 40 and 100.
    reports->deliver(reports->download, 0, total);
    QByteArray collected;
    try {
        while (true) {
            std::optional<QByteArray> chunk = co_await head.stream->next();
            if (!chunk) {
                break;
            }
            collected.append(*chunk);
            reports->deliver(reports->download, collected.size(), total);
        }
    } catch (...) {
        head.stream->cancel();
        throw;
    }
    co_return NetworkResponse::bytes(std::move(collected), head.statusCode, std::move(head.headers),
                                     std::move(head.request));
}

void WireNetworkClient::abort(const BufferedNetworkRequest* request) {
    auto it = m_inFlight.find(request);
    if (it == m_inFlight.end()) {
        return;
    }
    QPointer<QNetworkReply> reply = it->second;
    // Removed before the abort, because abort() emits finished at once and that handler searches
    // this same map. The local QPointer is needed since the erase destroys the stored one.
    m_inFlight.erase(it);
    if (reply) {
        reply->abort();
    }
}

void WireNetworkClient::close() {
    // Set first, so that code run by the aborts below cannot start a new request on this client.
    m_closed = true;
    // The loop works on a moved-out map because each abort runs the finished handler, which could
    // otherwise erase the entry being visited.
    auto inFlight = std::move(m_inFlight);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    m_inFlight.clear();
    for (auto& [key, reply] : inFlight) {
        if (reply) {
            reply->abort();
        }
    }
}

}  // namespace corvanta
