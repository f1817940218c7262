/*
 * Builds a NetworkResponse from its parts or by draining a stream chunk by chunk into one buffer,
 * which is then moved into the response. Header bytes become text on the way into a HeaderMap,
 * while the body stays as bytes and is decoded anew on each bodyText call.
 */
#include "services/network/network_response.h"

#include <QStringDecoder>

namespace corvanta {

HeaderMap normaliseResponseHeaders(const std::vector<std::pair<QByteArray, QByteArray>>& raw) {
    HeaderMap headers;
    for (const auto& [name, value] : raw) {
        // Latin-1 maps each byte to one character, so this conversion cannot fail on odd header
        // bytes.
        headers.set(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    return headers;
}

NetworkResponse NetworkResponse::bytes(QByteArray body, int statusCode, HeaderMap headers,
                                       std::shared_ptr<const BufferedNetworkRequest> request) {
    NetworkResponse response;
    response.m_bodyBytes = std::move(body);
    response.m_statusCode = statusCode;
    response.m_headers = std::move(headers);
    response.m_request = std::move(request);
    return response;
}

QCoro::Task<NetworkResponse> NetworkResponse::fromStream(NetworkStreamedResponse streamed) {
    QByteArray collected;
    try {
        while (true) {
            std::optional<QByteArray> chunk = co_await streamed.stream->next();
            if (!chunk) {
                break;
            }
            collected.append(*chunk);
        }
    } catch (...) {
        // Reached for a failed append as well as a failed read, so the exchange does not run on
        // without a reader.
        streamed.stream->cancel();
        throw;
    }
    co_return bytes(std::move(collected), streamed.statusCode, std::move(streamed.headers),
                    std::move(streamed.request));
}

QString NetworkResponse::bodyText() const {
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(m_bodyBytes);
}

}  // namespace corvanta
