#pragma once

#include "services/network/buffered_network_request.h"
#include "services/network/header_map.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace corvanta {

// The body of a streamed response, chunk by chunk.
class NetworkByteStream {
public:
    virtual ~NetworkByteStream() = default;
    // The next chunk, or nothing at the end; throws when the stream fails.
    virtual QCoro::Task<std::optional<QByteArray>> next() = 0;
    // Stops reading; the exchange behind it is aborted.
    virtual void cancel() {}
};

// Lower-cases the names of a client's answer headers (values already joined by ", ");
// when two names become equal the later one wins.
HeaderMap normaliseResponseHeaders(const std::vector<std::pair<QByteArray, QByteArray>>& raw);

struct NetworkStreamedResponse {
    std::shared_ptr<NetworkByteStream> stream;  // never null; empty when there is no body
    int statusCode = 0;
    HeaderMap headers;
    std::optional<qint64> contentLength;
    std::optional<QString> reasonPhrase;
    std::shared_ptr<const BufferedNetworkRequest> request;
};

class NetworkResponse {
public:
    NetworkResponse() = default;
    static NetworkResponse bytes(QByteArray body, int statusCode, HeaderMap headers,
                                 std::shared_ptr<const BufferedNetworkRequest> request);
    // Reads the whole stream; a stream failure cancels it and propagates.
    static QCoro::Task<NetworkResponse> fromStream(NetworkStreamedResponse streamed);

    int statusCode() const { return m_statusCode; }
    const QByteArray& bodyBytes() const { return m_bodyBytes; }
    // Malformed UTF-8 becomes U+FFFD; never fails.
    QString bodyText() const;
    const HeaderMap& headers() const { return m_headers; }
    const std::shared_ptr<const BufferedNetworkRequest>& request() const { return m_request; }

private:
    int m_statusCode = 0;
    QByteArray m_bodyBytes;
    HeaderMap m_headers;
    std::shared_ptr<const BufferedNetworkRequest> m_request;
};

}  // namespace corvanta
