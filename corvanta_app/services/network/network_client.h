#pragma once

#include "services/network/buffered_network_request.h"
#include "services/network/header_map.h"
#include "services/network/network_response.h"

#include <QObject>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <variant>

namespace corvanta {

// A body of `post`: text (UTF-8), bytes, or form fields (already in text form).
using NetworkBody = std::variant<QString, QByteArray, FormFields>;

// The HTTP model every exchange of the application goes through. It adds no headers of its
// own and accepts every status; callers judge the status.
class NetworkClient : public QObject {
    Q_OBJECT
public:
    explicit NetworkClient(QObject* parent = nullptr);
    ~NetworkClient() override;

    virtual QCoro::Task<NetworkStreamedResponse> send(
        std::shared_ptr<BufferedNetworkRequest> request) = 0;

    // Aborts the exchange of `request` if it is still in flight; the call fails with the
    // client's error. Time-outs use it so that a late answer never lands.
    virtual void abort(const BufferedNetworkRequest* request) { Q_UNUSED(request); }
    // Aborts everything in flight; the client is not used again.
    virtual void close() {}

    QCoro::Task<NetworkResponse> get(QUrl url);
    QCoro::Task<NetworkResponse> post(QUrl url, NetworkBody body, HeaderMap headers);
};

}  // namespace corvanta
