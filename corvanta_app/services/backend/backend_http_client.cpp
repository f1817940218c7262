/*
 * Builds signed backend requests, sends them under a time-out and decodes the replies. An ordinary
 * post prepares its body on a worker, passes through exchange and ends in BackendResponse::decode;
 * raw and GET requests return the undecoded response, and multipart posts send files beside an
 * encrypted field. The client can be destroyed while a call is suspended, so the coroutines keep
 * guarded pointers and test them after waiting, before going on. Each time-out is paired with an
 * action that aborts the request concerned.
 */
#include "services/backend/backend_http_client.h"

#include "services/backend/backend_request_language.h"
#include "services/backend/backend_response.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/network_errors.h"
#include "services/network/network_timeout.h"
#include "services/network/wire_network_client.h"
#include "services/utils/background_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkReply>

#include <algorithm>

namespace corvanta {

using namespace std::chrono_literals;

namespace {

// Everything the worker needs, held by value, so that it never reaches back into a client that may
// be gone by then.
struct EnvelopeWork {
    Json fields;
    QByteArray key;
    SignConstants sign;
    bool jsonBody = false;
};

// Runs on a worker: the JSON body as it is, or the whole map encrypted into the form field.
QByteArray buildEnvelopeBody(EnvelopeWork work) {
    if (work.jsonBody) {
        return QByteArray::fromStdString(jsonDump(work.fields));
    }
    const BackendCrypto crypto(work.key, work.sign);
    const FormFields form{{QStringLiteral("data"), crypto.encryptObject(work.fields)}};
    return encodeFormFields(form);
}

// Raised both when the network client is missing and when this client was destroyed during a wait,
// so callers see one kind of cancellation.
[[noreturn]] void throwDisposed() {
    throw NetworkException(QNetworkReply::OperationCanceledError,
                           QStringLiteral("Backend client disposed"));
}

QString currentTimeStamp() {
    return QString::number(clockMSecsSinceEpoch());
}

// Sends and then reads the whole body, so a time-out placed around this task bounds both phases.
QCoro::Task<NetworkResponse> sendAndCollect(QPointer<NetworkClient> network,
                                            std::shared_ptr<BufferedNetworkRequest> request) {
    if (!network) {
        throwDisposed();
    }
    NetworkStreamedResponse streamed = co_await network->send(std::move(request));
    co_return co_await NetworkResponse::fromStream(std::move(streamed));
}

// Holds the request strongly, so the pointer handed to abort still names a live object, but the
// network client weakly, so a late time-out does nothing once the client is gone.
std::function<void()> abortOf(QPointer<NetworkClient> network,
                              std::shared_ptr<BufferedNetworkRequest> request) {
    return [network, request] {
        if (network) {
            network->abort(request.get());
        }
    };
}

}  // namespace

// No value when the total is unknown or not positive. Otherwise 50 of 200 bytes gives 0.25, and
// 300 of 200 is held at 1.0.
std::optional<double> BackendTransferProgress::ratio() const {
    if (!totalBytes || *totalBytes <= 0) {
        return std::nullopt;
    }
    const double value = static_cast<double>(bytesTransferred) / static_cast<double>(*totalBytes);
    return std::clamp(value, 0.0, 1.0);
}

BackendHttpClient::BackendHttpClient(NetworkClient* network, BackendCrypto crypto, QObject* parent)
    : BackendHttpClient(network, std::move(crypto), AppConfig::current().backendBaseUrl, parent) {}

BackendHttpClient::BackendHttpClient(NetworkClient* network, BackendCrypto crypto, QString baseUrl,
                                     QObject* parent)
    : QObject(parent),
      m_network(network),
      m_crypto(std::move(crypto)),
      m_baseUrl(std::move(baseUrl)) {
    // Takes the network client over as a child, whatever parent it had before, so it is deleted
    // together with this object.
    if (network != nullptr) {
        network->setParent(this);
    }
}

BackendHttpClient::~BackendHttpClient() = default;

// Decides how the body is encoded. The match is on any part of the path:
// "/diagnostics/client-crash-reports-v3" is sent as JSON, "/corpus/v2/update-word-audio" as an
// encrypted form.
bool BackendHttpClient::isJsonPath(const QString& path) {
    return path.contains(QStringLiteral("-v3")) ||
           path.contains(QStringLiteral("new-upload-practiced-data"));
}

// Only an exact match counts, so a listed path with a query string added, or given as an absolute
// URL, gets the default time-out.
std::chrono::milliseconds BackendHttpClient::timeoutForPath(const QString& path) {
    static const std::vector<std::pair<QString, std::chrono::milliseconds>> table{
        {QStringLiteral("/member/get-ui-i18n"), 2s},
        {QStringLiteral("/diagnostics/client-crash-reports-v3"), 15s},
        {QStringLiteral("/member/get-history-files"), 20s},
        {QStringLiteral("/corpus/v2/update-word-audio"), 20s},
        {QStringLiteral("/member/get-all-info"), 30s},
        {QStringLiteral("/member/check-login-token"), 30s},
        {QStringLiteral("/member/email-login"), 30s},
        {QStringLiteral("/member/get-verifycode"), 30s},
        {QStringLiteral("/speech-to-text"), 30s},
        {QStringLiteral("/wordbook/export-pdf"), 120s},
    };
    for (const auto& [listed, timeout] : table) {
        if (listed == path) {
            return timeout;
        }
    }
    return kDefaultTimeout;
}

// Any scheme makes a text absolute. A path such as "/member/email-login" has none and so counts as
// relative.
bool BackendHttpClient::isAbsoluteUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

// A text without a scheme becomes a file URL below the current directory. The slash added there
// matters: without it, resolving "x" against "/home/app" would give "/home/x" and lose the last
// directory.
QUrl BackendHttpClient::resolveUri(const QString& text) const {
    const QUrl url(text);
    if (!url.scheme().isEmpty()) {
        return url;
    }
    return QUrl::fromLocalFile(QDir::currentPath() + QLatin1Char('/')).resolved(url);
}

// The base and the path are joined as plain text, with no slash put between them, so one of the
// two has to bring it.
QUrl BackendHttpClient::targetUrl(const QString& pathOrUrl) const {
    if (isAbsoluteUrl(pathOrUrl)) {
        return QUrl(pathOrUrl);
    }
    return resolveUri(m_baseUrl + pathOrUrl);
}

// Takes only scheme, host and port from the base and drops the base's own path: with a base path
// of "/api", the reference "img/a.png?v=2" becomes "/img/a.png?v=2" on that host. A reference of
// the form "//other/a.png" loses its host and also ends up on the backend. A reference without a
// path yields the base unchanged, even if it has a query.
QUrl BackendHttpClient::resolveBackendMediaPath(const QString& reference) const {
    const QString trimmed = jsTrim(reference);
    if (isAbsoluteUrl(trimmed)) {
        return QUrl(trimmed);
    }
    const QUrl base(m_baseUrl);
    const QUrl relative(trimmed);
    QString path = jsTrim(relative.path());
    if (path.isEmpty()) {
        return base;
    }
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    QUrl result;
    result.setScheme(base.scheme());
    result.setHost(base.host());
    result.setPort(base.port());
    result.setPath(path);
    if (relative.hasQuery()) {
        // Read in encoded form and set strictly, so percent escapes are carried across as they
        // stand.
        result.setQuery(relative.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    if (relative.hasFragment()) {
        result.setFragment(relative.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return result;
}

// Compares scheme, host and port. A missing port counts as the scheme's default, so an https
// address with port 443 written out equals the same one without it. requestRaw relies on this to
// decide who receives the credentials.
bool BackendHttpClient::isBackendOrigin(const QUrl& url) const {
    const QUrl base(m_baseUrl);
    const auto defaultPort = [](const QUrl& u) {
        return u.port(u.scheme() == QStringLiteral("https")  ? 443
                      : u.scheme() == QStringLiteral("http") ? 80
                                                             : -1);
    };
    return url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           defaultPort(url) == defaultPort(base);
}

// Only a given value is trimmed; the runtime value is returned as it was read.
QString BackendHttpClient::authorizationValue(const std::optional<QString>& given) const {
    if (given) {
        const QString trimmed = jsTrim(*given);
        if (!trimmed.isEmpty()) {
            return trimmed;
        }
    }
    return readCorvantaAuthorization();
}

// Closes the network client without deleting it or clearing the pointer, so a request started
// later still goes to the closed client.
void BackendHttpClient::dispose() {
    if (m_network) {
        m_network->close();
    }
}

// The caller's time-out applies on both routes; progressTimeout counts only when progress is
// reported. For a 30 s path and a progress bound of 120 s, the call ends after 30 s.
QCoro::Task<NetworkResponse> BackendHttpClient::exchange(
    std::shared_ptr<BufferedNetworkRequest> request, BackendProgressCallback onProgress,
    std::chrono::milliseconds timeout, std::chrono::milliseconds progressTimeout) {
    // A local guarded copy, so nothing after the wait has to go through this object, which may be
    // destroyed meanwhile.
    QPointer<NetworkClient> network = m_network;
    if (!network) {
        throwDisposed();
    }
    // Only the wire client can report progress. With another network client the callback is not
    // called and the request takes the plain route below.
    auto* wire = qobject_cast<WireNetworkClient*>(network.data());
    if (onProgress && wire != nullptr) {
        // Makes one reporter for each direction, each with its own copy of the callback, so they
        // stay valid while the transfer runs.
        auto report = [onProgress](BackendTransferDirection direction) {
            return [onProgress, direction](qint64 bytes, std::optional<qint64> total) {
                BackendTransferProgress progress;
                progress.direction = direction;
                progress.bytesTransferred = bytes;
                progress.totalBytes = total;
                onProgress(progress);
            };
        };
        // The inner time-out and the caller's both bound the call: the shorter one wins.
        const auto bound = std::min(timeout, progressTimeout);
        co_return co_await withNetworkTimeout(
            wire->sendWithProgress(request, report(BackendTransferDirection::download), bound,
                                   report(BackendTransferDirection::upload)),
            bound, abortOf(network, request));
    }
    co_return co_await withNetworkTimeout(sendAndCollect(network, request), timeout,
                                          abortOf(network, request));
}

QCoro::Task<Json> BackendHttpClient::post(QString path, Json fields) {
    return post(std::move(path), std::move(fields), BackendPostOptions());
}

QCoro::Task<Json> BackendHttpClient::post(QString path, Json fields, BackendPostOptions options) {
    // Tested after each wait below, since the client's owner may delete it while the body is being
    // built or the reply is on its way.
    QPointer self(this);
    // Read once and used for both the header and the signature. Two readings of the clock could
    // differ, and the signature would then not belong to the time stamp sent with it.
    const QString timeStamp = currentTimeStamp();
    const QString sign = m_crypto.createSignature(timeStamp);
    auto request = std::make_shared<BufferedNetworkRequest>(QStringLiteral("POST"),
                                                            resolveUri(m_baseUrl + path));
    request->sameOriginRedirectsOnly = true;
    request->headers.set(QStringLiteral("TimeStamp"), timeStamp);
    request->headers.set(QStringLiteral("Sign"), sign);
    request->headers.set(QStringLiteral("Accept-Language"), backendRequestLanguage());
    if (options.includeAuthorization) {
        request->headers.set(QStringLiteral("Authorization"),
                             authorizationValue(options.authorization));
    }
    const bool jsonBody = isJsonPath(path);
    request->headers.set(QStringLiteral("Content-Type"),
                         jsonBody ? QStringLiteral("application/json")
                                  : QStringLiteral("application/x-www-form-urlencoded"));

    EnvelopeWork work;
    // Anything but an object, an array for example, is replaced by an empty object, so the body is
    // always a map.
    work.fields = fields.is_object() ? std::move(fields) : Json::object();
    work.key = m_crypto.key();
    work.sign = m_crypto.signConstants();
    work.jsonBody = jsonBody;
    // A JSON body is not encrypted as a whole, so the e-mail address is encrypted on its own here;
    // a missing or null one is left as it is. The form route encrypts the entire map and must not
    // do this as well, or the address would be encrypted twice.
    if (jsonBody) {
        auto email = work.fields.find("user_email");
        if (email != work.fields.end() && !email->is_null()) {
            *email = m_crypto.encryptString(BackendResponse::textOf(*email)).toStdString();
        }
    }
    // Copied before the first wait, so decoding uses a local object and not a member.
    const BackendCrypto crypto = m_crypto;
    // Writing out and encrypting a large map takes time, so it runs away from the calling thread.
    QByteArray body = co_await runBackgroundTask(&buildEnvelopeBody, std::move(work));
    if (!self) {
        throwDisposed();
    }
    request->setBodyBytes(body);
    request->headers.addAll(options.extraHeaders);

    NetworkResponse response =
        co_await exchange(request, std::move(options.onProgress),
                          options.timeout.value_or(timeoutForPath(path)), kDefaultTimeout);
    if (!self) {
        throwDisposed();
    }
    co_return BackendResponse::decode(response, crypto);
}

// Adds no authorization, time stamp, signature or language header, whichever host the URL names.
QCoro::Task<NetworkResponse> BackendHttpClient::get(QString pathOrUrl) {
    auto request =
        std::make_shared<BufferedNetworkRequest>(QStringLiteral("GET"), targetUrl(pathOrUrl));
    co_return co_await exchange(request, {}, kDefaultTimeout, kDefaultTimeout);
}

QCoro::Task<NetworkResponse> BackendHttpClient::requestRaw(QString method, QString pathOrUrl,
                                                           HeaderMap headers) {
    return requestRaw(std::move(method), std::move(pathOrUrl), std::move(headers),
                      BackendRawRequestOptions());
}

QCoro::Task<NetworkResponse> BackendHttpClient::requestRaw(QString method, QString pathOrUrl,
                                                           HeaderMap headers,
                                                           BackendRawRequestOptions options) {
    const std::chrono::milliseconds timeout = options.timeout.value_or(timeoutForPath(pathOrUrl));
    QPointer self(this);
    auto request = std::make_shared<BufferedNetworkRequest>(method.toUpper(), targetUrl(pathOrUrl));
    // The credential and signature go only to the configured backend: an absolute URL from
    // reply data must not receive them.
    if (isBackendOrigin(request->url)) {
        const QString timeStamp = currentTimeStamp();
        request->sameOriginRedirectsOnly = true;
        request->headers.set(QStringLiteral("Authorization"),
                             authorizationValue(options.authorization));
        request->headers.set(QStringLiteral("TimeStamp"), timeStamp);
        request->headers.set(QStringLiteral("Sign"), m_crypto.createSignature(timeStamp));
        request->headers.set(QStringLiteral("Accept-Language"), backendRequestLanguage());
    }
    // The caller's headers are added for every target, including foreign hosts, so a credential
    // placed among them is not held back by the origin test above.
    request->headers.addAll(headers);
    request->setBodyBytes(options.bodyBytes);

    // With a progress callback the request goes through exchange, where the time-out also covers
    // reading the body, unlike the route below.
    if (options.onProgress) {
        co_return co_await exchange(request, std::move(options.onProgress), timeout,
                                    std::chrono::milliseconds(120000));
    }
    QPointer<NetworkClient> network = m_network;
    if (!network) {
        throwDisposed();
    }
    // The time-out covers the sending and the response head; the body is read without one.
    NetworkStreamedResponse streamed = co_await withNetworkTimeout(
        network->send(request), timeout, abortOf(network, request));
    if (!self) {
        throwDisposed();
    }
    co_return co_await NetworkResponse::fromStream(std::move(streamed));
}

QCoro::Task<Json> BackendHttpClient::postMultipart(QString path, Json fields,
                                                   std::vector<MultipartUpload> uploads,
                                                   std::optional<std::chrono::milliseconds> given) {
    const std::chrono::milliseconds timeout = given.value_or(timeoutForPath(path));
    // Without files this becomes an ordinary post, so the path again decides between JSON and
    // form. The time-out was settled above and is passed along. With files, the map is always
    // encrypted into the "data" field.
    if (uploads.empty()) {
        BackendPostOptions options;
        options.timeout = timeout;
        co_return co_await post(std::move(path), std::move(fields), std::move(options));
    }
    QPointer self(this);
    const QString timeStamp = currentTimeStamp();
    auto request = std::make_shared<MultipartNetworkRequest>(resolveUri(m_baseUrl + path));
    request->sameOriginRedirectsOnly = true;
    request->headers.set(QStringLiteral("Authorization"), readCorvantaAuthorization());
    request->headers.set(QStringLiteral("TimeStamp"), timeStamp);
    request->headers.set(QStringLiteral("Sign"), m_crypto.createSignature(timeStamp));
    request->headers.set(QStringLiteral("Accept-Language"), backendRequestLanguage());
    // Encrypted right here on the calling thread, not on a worker as in post, so a very large map
    // holds the caller up.
    const Json copied = fields.is_object() ? fields : Json::object();
    request->fields.emplace_back(QStringLiteral("data"), m_crypto.encryptObject(copied));
    // The vector belongs to this coroutine, so the file bytes can be moved out of it without a
    // copy.
    for (MultipartUpload& upload : uploads) {
        MultipartPart part;
        part.fieldName = upload.fieldName;
        part.file.fileName = upload.fileName;
        part.file.bytes = std::move(upload.bytes);
        request->files.push_back(std::move(part));
    }
    QPointer<NetworkClient> network = m_network;
    if (!network) {
        throwDisposed();
    }
    const BackendCrypto crypto = m_crypto;
    // The bound covers the body as well: a reply that stalls after its head still fails.
    NetworkResponse response = co_await withNetworkTimeout(sendAndCollect(network, request),
                                                           timeout, abortOf(network, request));
    // A reply that arrives after the client was destroyed is dropped with the cancellation error
    // and not decoded.
    if (!self) {
        throwDisposed();
    }
    co_return BackendResponse::decode(response, crypto);
}

}  // namespace corvanta
