/*
 * Declares the state and the interface of the device QR login. The flow holds one snapshot as its
 * whole visible state and replaces it as the login moves from loading to waiting and then to
 * expired or back to idle. The backend calls, location lookup, clock and timers are passed in, so
 * the flow can run without a real client or real time.
 */
#pragma once

#include "login_qr_flow.h"
#include "models/login_user.h"
#include "qr_code_ticker.h"
#include "services/device_management/device_location.h"
#include "services/device_management/device_management_models.h"
#include "services/utils/timers.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class DeviceManagementClient;

// Only waiting has a running countdown. Expired keeps the old ticket on show until a new code is
// loaded, while idle and loading have none.
enum class DeviceQrLoginPhase { idle, loading, waiting, expired };

struct DeviceQrLoginSnapshot {
    static constexpr int kLifetimeSeconds = 120;

    DeviceQrLoginPhase phase = DeviceQrLoginPhase::idle;
    // Set when a ticket arrives and kept through expiry; a fresh idle or loading snapshot clears
    // it.
    std::optional<DeviceQrLoginRequest> request;
    // Polling depends on this flag as well as on the ticket, so clearing it ends polling even
    // though the ticket stays.
    bool counting = false;
    int seconds = kLifetimeSeconds;

    static DeviceQrLoginSnapshot idle() { return {}; }
    static DeviceQrLoginSnapshot loading() {
        DeviceQrLoginSnapshot snapshot;
        snapshot.phase = DeviceQrLoginPhase::loading;
        return snapshot;
    }
    // Keeps the ticket.
    DeviceQrLoginSnapshot copyWith(std::optional<DeviceQrLoginPhase> phase,
                                   std::optional<bool> counting = std::nullopt,
                                   std::optional<int> seconds = std::nullopt) const;
};

// The device QR login: asks the backend for a ticket that another signed-in device confirms,
// counts its life down and polls for the confirmation. The device client saves the device
// token that comes with it; the confirmed user goes to `onSucceeded`.
class DeviceQrLoginFlow final : public DeviceLoginFlowHandle {
    Q_OBJECT
public:
    static constexpr int kPollMs = 2000;
    // Handed to the poll helper as its delay for a poll that has to be put off, shorter than the
    // regular 2000 ms.
    static constexpr int kBusyRetryMs = 500;
    static constexpr int kTickMs = 1000;

    // The two device client calls; `over` binds them to the session's client.
    struct Client {
        std::function<QCoro::Task<DeviceQrLoginRequest>(DeviceLocation location)> createQrLogin;
        std::function<QCoro::Task<DeviceQrLoginStatus>(DeviceQrLoginRequest request)> pollQrLogin;

        static Client over(DeviceManagementClient& client);
    };

    using LocationLookup = std::function<QCoro::Task<std::optional<DeviceLocation>>()>;

    // The lookup, the message callback and the clock may be empty: the flow then sends a default
    // location, stays silent, or uses the current UTC time.
    DeviceQrLoginFlow(Client client, LocationLookup lookupLocation,
                      std::function<QCoro::Task<>(LoginUser user)> onSucceeded,
                      std::function<void(const QString& text)> onMessage,
                      std::function<QDateTime()> clock, TimerFactory timers,
                      QObject* parent = nullptr);
    ~DeviceQrLoginFlow() override;

    const DeviceQrLoginSnapshot& loginSnapshot() const { return m_snapshot; }
    bool pollInFlight() const { return m_ticker.pollInFlight(); }
    QrCodeTicker::Generation generation() const { return m_ticker.generation(); }
    bool isDisposed() const { return m_ticker.isDisposed(); }

    DeviceQrSnapshot snapshot() const override;
    // Rethrows a failed lookup or ticket request to the caller, unlike polling, which reports its
    // failures through the message callback.
    QCoro::Task<> loadQrCode() override;
    void cancel() override;
    void dispose() override;

private:
    void setState(DeviceQrLoginSnapshot snapshot);
    QCoro::Task<> pollOnce(QrCodeTicker::Generation generation);

    Client m_client;
    LocationLookup m_lookupLocation;
    std::function<QCoro::Task<>(LoginUser)> m_onSucceeded;
    std::function<void(const QString&)> m_onMessage;
    std::function<QDateTime()> m_clock;
    DeviceQrLoginSnapshot m_snapshot;
    // Declared last, so it is destroyed before the members that its callbacks use.
    QrCodeTicker m_ticker;
};

}  // namespace corvanta
