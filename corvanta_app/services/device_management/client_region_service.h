#pragma once

#include "services/utils/generation_counter.h"
#include "services/device_management/device_location.h"

#include "services/utils/shared_task.h"
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace corvanta {

class NetworkClient;

// Finds the country, region and city of this computer's public address through the configured
// geolocation endpoint. It never fails: every problem gives the empty location. The endpoint
// must be https; any other address is refused without a request.
class ClientRegionService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLookupTimeout{3000};

    // The endpoint of AppConfig::current(), over its own transport.
    explicit ClientRegionService(QObject* parent = nullptr);
    // Takes ownership of `network`.
    ClientRegionService(NetworkClient* network, QString lookupUrl, QObject* parent = nullptr);
    ~ClientRegionService() override;

    // One request shared by concurrent callers; a success is kept for the life of the service,
    // a failure is asked again next time.
    QCoro::Task<DeviceLocation> lookupOnce();
    // Only the first call acts; a kept success is still answered afterwards.
    void dispose();

private:
    QCoro::Task<DeviceLocation> lookup();

    QPointer<NetworkClient> m_network;
    QString m_lookupUrl;
    std::optional<SharedTask<DeviceLocation>> m_memo;
    GenerationCounter m_memoGeneration;
    bool m_closed = false;
};

}  // namespace corvanta
