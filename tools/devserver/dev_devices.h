#pragma once

#include "dev_state_store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QHttpServer;
class QHttpServerResponse;

namespace corvanta::devserver {

struct DevRequest;
struct DevReply;

// The device side of the stand-in: registrations with their device tokens (kept as hashes),
// validation, the device list and revocation, logout, the device QR login, the daily region
// report, and an IP geolocation endpoint that answers a fixed place.
class DevDevices {
public:
    using Clock = std::function<qint64()>;
    // The account's user payload, or null for an unknown account. With `issueLogin` it carries
    // a fresh login ("cookie"), as a confirmed device QR login hands one out.
    using UserLookup = std::function<DevJson(const QString& email, bool issueLogin)>;
    using HookAnswer = std::function<QHttpServerResponse(const DevJson& input)>;
    using HookRegistrar = std::function<void(const QString& path, HookAnswer answer)>;

    DevDevices(const DevStateStore& store, Clock now, UserLookup userOf);

    // The "/device/..." paths under "/api" that handle() answers.
    static QStringList paths();
    DevReply handle(const DevRequest& request);

    // GET "/__geo/ip".
    void registerPublicRoutes(QHttpServer& server);
    // "/__devserver/device/revoke", ".../qr/confirm", ".../register/reject", "/__devserver/geo".
    void registerTestHooks(const HookRegistrar& hook);

private:
    using Handler = DevReply (DevDevices::*)(const DevRequest&);
    struct Route {
        const char* path;
        Handler handler;
    };
    static const std::vector<Route>& routes();

    DevReply registerDevice(const DevRequest& request);
    DevReply validateSession(const DevRequest& request);
    DevReply listSessions(const DevRequest& request);
    DevReply revokeSession(const DevRequest& request);
    DevReply logoutSession(const DevRequest& request);
    DevReply createQr(const DevRequest& request);
    DevReply qrStatus(const DevRequest& request);
    DevReply updateLocation(const DevRequest& request);

    DevJson load() const;
    void save(const DevJson& state) const;
    // The live device of the account whose token matches, or nullptr; `revoked` tells a device
    // that exists but was revoked.
    DevJson* findDevice(DevJson& state, const QString& email, const QString& deviceId,
                        const QString& token, bool* revoked) const;
    void addDemoBrowserDevice(DevJson& state, const QString& email) const;
    QString issueDeviceToken(DevJson& state, const QString& email, const DevJson& fields,
                             const QString& loginType);

    QString revoke(const QString& email, const QString& deviceId);
    QString confirmQr(const QString& loginId, const QString& email);

    const DevStateStore& m_store;
    Clock m_now;
    UserLookup m_userOf;
    // The geolocation answer: an HTTP status and a body; settable through a test hook.
    int m_geoStatus = 200;
    QByteArray m_geoBody;
};

}  // namespace corvanta::devserver
