/*
 * Asks a configured https endpoint for the country, region and city and remembers the answer.
 * lookupOnce lets concurrent callers share one task, lookup checks the address and sends the
 * request under a time limit, and locationOf reads the reply. An empty DeviceLocation stands for
 * failure throughout, and lookupOnce forgets it so that the next call tries again.
 */
#include "services/device_management/client_region_service.h"

#include "services/backend/app_config.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/shared_task.h"
#include "services/network/network_timeout.h"
#include "services/network/wire_network_client.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

#include <QLoggingCategory>
#include <QUrl>

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcRegion, "corvanta.device.region")

QCoro::Task<NetworkResponse> fetch(QPointer<NetworkClient> network,
                                   std::shared_ptr<BufferedNetworkRequest> request) {
    NetworkStreamedResponse streamed = co_await network->send(std::move(request));
    co_return co_await NetworkResponse::fromStream(std::move(streamed));
}

DeviceLocation locationOf(const NetworkResponse& response) {
    // A status outside 200 to 299 or a reply that is not a JSON object gives the empty location,
    // which lookupOnce treats as a failure.
    if (response.statusCode() < 200 || response.statusCode() > 299) {
        return {};
    }
    const QByteArray body = response.bodyBytes();
    const Json reply = jsonParse(std::string_view(body.constData(), body.size()));
    if (!reply.is_object()) {
        return {};
    }
    return DeviceLocation{jsTrim(backend_reply::textAt(reply, "country")),
                          jsTrim(backend_reply::textAt(reply, "region")),
                          jsTrim(backend_reply::textAt(reply, "city"))};
}

}  // namespace

ClientRegionService::ClientRegionService(QObject* parent)
    : ClientRegionService(new WireNetworkClient(nullptr), AppConfig::current().regionLookupUrl,
                          parent) {}

ClientRegionService::ClientRegionService(NetworkClient* network, QString lookupUrl, QObject* parent)
    : QObject(parent), m_network(network), m_lookupUrl(std::move(lookupUrl)) {
    if (network != nullptr) {
        // Parenting hands the client's lifetime to this object; m_network is only a QPointer and
        // does not own it.
        network->setParent(this);
    }
}

ClientRegionService::~ClientRegionService() = default;

QCoro::Task<DeviceLocation> ClientRegionService::lookupOnce() {
    // The service may be destroyed during the wait below; `self` is then null and no member is
    // touched.
    QPointer self(this);
    if (!m_memo) {
        m_memo = SharedTask<DeviceLocation>::start(lookup());
        m_memoGeneration.advance();
    }
    const GenerationCounter::Value generation = m_memoGeneration.current();
    // A local copy, so the awaited task stays valid when another caller resets m_memo or the
    // service goes away.
    const SharedTask<DeviceLocation> shared = *m_memo;
    DeviceLocation location = co_await shared.result();
    // Only a failure is asked again, and only while no newer lookup has taken its place.
    if (self && !location.hasLabel() && m_memo && m_memoGeneration.isCurrent(generation)) {
        m_memo.reset();
    }
    co_return location;
}

QCoro::Task<DeviceLocation> ClientRegionService::lookup() {
    if (m_closed || !m_network) {
        co_return DeviceLocation{};
    }
    // StrictMode makes a malformed address invalid, where the default mode would try to repair it.
    const QUrl url(m_lookupUrl, QUrl::StrictMode);
    // The answer says where the learner is: it travels over TLS or not at all.
    if (!url.isValid() || url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        qCWarning(lcRegion) << "region lookup skipped: the endpoint is not an https URL";
        co_return DeviceLocation{};
    }
    QPointer<NetworkClient> network = m_network;
    auto request = std::make_shared<BufferedNetworkRequest>(QStringLiteral("GET"), url);
    // Bound to locals: this compiler destroys temporaries of a co_await operand twice.
    std::function<void()> abortExchange = [network, request] {
        if (network) {
            network->abort(request.get());
        }
    };
    try {
        auto exchange = fetch(network, request);
        auto bounded = withNetworkTimeout(std::move(exchange), kLookupTimeout, abortExchange);
        const NetworkResponse response = co_await std::move(bounded);
        // Still inside the try, so a std::exception raised while reading the reply also ends as
        // the empty location.
        co_return locationOf(response);
    } catch (const std::exception& error) {
        qCInfo(lcRegion) << "region lookup failed:" << error.what();
    }
    co_return DeviceLocation{};
}

void ClientRegionService::dispose() {
    if (m_closed) {
        return;
    }
    // Set before the client is closed, so a lookup started during close() already gets the empty
    // location. m_memo is left alone, which is why a kept success can still be answered.
    m_closed = true;
    if (m_network) {
        m_network->close();
    }
}

}  // namespace corvanta
