#pragma once

#include "services/backend/backend_crypto.h"
#include "services/network/header_map.h"
#include "services/network/network_client.h"
#include "services/network/network_response.h"
#include "services/utils/json.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace corvanta {

enum class BackendTransferDirection { upload, download };

struct BackendTransferProgress {
    BackendTransferDirection direction = BackendTransferDirection::download;
    qint64 bytesTransferred = 0;
    std::optional<qint64> totalBytes;

    // Transferred over total, clamped to 0..1; nothing without a total above 0.
    std::optional<double> ratio() const;
};

using BackendProgressCallback = std::function<void(const BackendTransferProgress&)>;

// One file of a multipart backend upload ("file" for speech-to-text, "attachments" for the
// word error report).
struct MultipartUpload {
    QString fieldName;
    QString fileName;
    QByteArray bytes;
};

struct BackendPostOptions {
    // Used, trimmed, when not blank; otherwise the runtime authorization.
    std::optional<QString> authorization;
    // Added last; they replace headers of the same name.
    HeaderMap extraHeaders;
    bool includeAuthorization = true;
    // A callback that throws gets no further reports of that request.
    BackendProgressCallback onProgress;
    // Unset: the path's time-out (timeoutForPath).
    std::optional<std::chrono::milliseconds> timeout;
};

struct BackendRawRequestOptions {
    std::optional<QString> authorization;
    QByteArray bodyBytes;
    BackendProgressCallback onProgress;
    // Unset: the path's time-out (timeoutForPath).
    std::optional<std::chrono::milliseconds> timeout;
};

// Builds the backend envelope (TimeStamp, Sign, Authorization, encrypted body) over a
// NetworkClient and decodes the replies. Credentials go only to the configured backend
// origin, and credentialed requests never follow a redirect to another origin. A call that
// times out is aborted, so a late answer never lands after the caller gave up.
class BackendHttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{600000};

    // Takes ownership of `network`. The base URL is AppConfig::current()'s.
    BackendHttpClient(NetworkClient* network, BackendCrypto crypto, QObject* parent = nullptr);
    BackendHttpClient(NetworkClient* network, BackendCrypto crypto, QString baseUrl,
                      QObject* parent = nullptr);
    ~BackendHttpClient() override;

    // The decoded reply map; the code is not checked.
    QCoro::Task<Json> post(QString path, Json fields);
    QCoro::Task<Json> post(QString path, Json fields, BackendPostOptions options);
    // A plain GET with no backend headers, not decoded.
    QCoro::Task<NetworkResponse> get(QString pathOrUrl);
    // A signed request of any method; the body is sent unchanged, the reply not decoded.
    QCoro::Task<NetworkResponse> requestRaw(QString method, QString pathOrUrl, HeaderMap headers);
    QCoro::Task<NetworkResponse> requestRaw(QString method, QString pathOrUrl, HeaderMap headers,
                                            BackendRawRequestOptions options);
    // `data` holds the encrypted fields, then one file part per upload.
    QCoro::Task<Json> postMultipart(QString path, Json fields, std::vector<MultipartUpload> uploads,
                                    std::optional<std::chrono::milliseconds> timeout = {});

    QUrl resolveUri(const QString& text) const;
    QUrl resolveBackendMediaPath(const QString& reference) const;
    // Same scheme, host and port as the configured base URL.
    bool isBackendOrigin(const QUrl& url) const;

    // Closes the network client; requests in flight are aborted.
    void dispose();

    const QString& baseUrl() const { return m_baseUrl; }
    const BackendCrypto& crypto() const { return m_crypto; }
    NetworkClient* network() const { return m_network; }

    // Paths whose body is JSON rather than the encrypted form field.
    static bool isJsonPath(const QString& path);
    // The one table of each backend call's time-out, used whenever a call names none (600 s when
    // not listed).
    static std::chrono::milliseconds timeoutForPath(const QString& path);
    static bool isAbsoluteUrl(const QString& text);

private:
    QUrl targetUrl(const QString& pathOrUrl) const;
    QString authorizationValue(const std::optional<QString>& given) const;
    QCoro::Task<NetworkResponse> exchange(std::shared_ptr<BufferedNetworkRequest> request,
                                          BackendProgressCallback onProgress,
                                          std::chrono::milliseconds timeout,
                                          std::chrono::milliseconds progressTimeout);

    QPointer<NetworkClient> m_network;
    BackendCrypto m_crypto;
    QString m_baseUrl;
};

}  // namespace corvanta
