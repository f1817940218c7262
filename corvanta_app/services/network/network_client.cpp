/*
 * Turns the two convenience calls into a buffered request, passes it to the subclass's send and
 * reads the streamed answer to its end, so callers get the whole body in memory. A failure in
 * either step leaves through the awaited task.
 */
#include "services/network/network_client.h"

namespace corvanta {

NetworkClient::NetworkClient(QObject* parent) : QObject(parent) {}

NetworkClient::~NetworkClient() = default;

QCoro::Task<NetworkResponse> NetworkClient::get(QUrl url) {
    auto request = std::make_shared<BufferedNetworkRequest>(QStringLiteral("GET"), std::move(url));
    NetworkStreamedResponse streamed = co_await send(request);
    co_return co_await NetworkResponse::fromStream(std::move(streamed));
}

QCoro::Task<NetworkResponse> NetworkClient::post(QUrl url, NetworkBody body, HeaderMap headers) {
    auto request = std::make_shared<BufferedNetworkRequest>(QStringLiteral("POST"), std::move(url));
    request->headers.addAll(headers);
    if (const auto* text = std::get_if<QString>(&body)) {
        request->setBody(*text);
    } else if (const auto* bytes = std::get_if<QByteArray>(&body)) {
        request->setBodyBytes(*bytes);
    } else {
        // The last of the three alternatives; a variant left valueless would throw
        // std::bad_variant_access here.
        request->setBodyFields(std::get<FormFields>(body));
    }
    NetworkStreamedResponse streamed = co_await send(request);
    co_return co_await NetworkResponse::fromStream(std::move(streamed));
}

}  // namespace corvanta
