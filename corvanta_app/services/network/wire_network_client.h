#pragma once

#include "services/network/network_client.h"

#include <QList>
#include <QPointer>
#include <QSslCertificate>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace corvanta {

// Bytes so far and the total, when known. A callback that throws gets no further reports.
using NetworkProgressCallback = std::function<void(qint64 bytes, std::optional<qint64> total)>;

// The one implementation of NetworkClient, over QNetworkAccessManager. TLS verification stays
// on; the extra CA certificates (the configured test CA) are trusted beside the system ones.
class WireNetworkClient : public NetworkClient {
    Q_OBJECT
public:
    // Trusts the CA file of AppConfig::current().
    explicit WireNetworkClient(QObject* parent = nullptr);
    WireNetworkClient(QList<QSslCertificate> extraCaCertificates, QObject* parent);
    ~WireNetworkClient() override;

    QCoro::Task<NetworkStreamedResponse> send(
        std::shared_ptr<BufferedNetworkRequest> request) override;

    // The time-out is accepted but not applied here; callers put their own around the call.
    QCoro::Task<NetworkResponse> sendWithProgress(std::shared_ptr<BufferedNetworkRequest> request,
                                                  NetworkProgressCallback onProgress,
                                                  std::chrono::milliseconds timeout,
                                                  NetworkProgressCallback onUploadProgress = {});

    void abort(const BufferedNetworkRequest* request) override;
    void close() override;
    bool isClosed() const { return m_closed; }

private:
    QNetworkReply* start(const std::shared_ptr<BufferedNetworkRequest>& request);
    QNetworkAccessManager* manager();

    QNetworkAccessManager* m_manager = nullptr;
    QList<QSslCertificate> m_extraCaCertificates;
    std::map<const BufferedNetworkRequest*, QPointer<QNetworkReply>> m_inFlight;
    bool m_closed = false;
};

}  // namespace corvanta
