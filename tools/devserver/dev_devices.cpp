/*
 * Keeps the devices signed in to each account and answers the device endpoints, with everything
 * but the geo answer stored in one JSON state file. handle finds the handler in the routes table;
 * a handler loads the state, checks the caller through findDevice or the login, changes its copy
 * and saves it, so a return before save leaves the file as it was. A device gets its token either
 * by registering with a login or by polling a QR ticket that confirmQr has confirmed. Device
 * tokens and QR secrets are stored only as SHA-256 hashes. The test hooks revoke devices, confirm
 * tickets, reject logins and alter the geo answer.
 */
#include "dev_devices.h"

#include "dev_backend.h"
#include "dev_util.h"

#include <QCryptographicHash>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <cstdio>

namespace corvanta::devserver {
namespace {

constexpr int kCodeOk = 200;
// Tells a polling device that its QR ticket exists but nobody has confirmed it yet.
constexpr int kCodePending = 100;
constexpr int kCodeBadRequest = 400;
constexpr int kCodeUnauthorized = 401;
constexpr int kCodeNotFound = 404;
// Set apart from 401 so that a device can tell being removed from holding an invalid token; an
// expired QR ticket answers with it too.
constexpr int kCodeGone = 410;

constexpr qint64 kQrLifeSeconds = 120;
const QString kStateFile = QStringLiteral("devices.json");

DevReply fail(int code, const QString& msg) {
    return DevReply{code, msg, nullptr};
}

// Copies named fields only, so the token hash and the stored login never reach a device list. A
// new field in the record stays private until it is added here.
DevJson publicDevice(const DevJson& device, bool isCurrent) {
    return DevJson{{"device_id", device.value("device_id", "")},
                   {"device_type", device.value("device_type", "")},
                   {"environment", device.value("environment", "")},
                   {"device_name", device.value("device_name", "")},
                   {"last_seen_at", device.value("last_seen_at", qint64{0})},
                   {"is_current", isCurrent},
                   {"country", device.value("country", "")},
                   {"region", device.value("region", "")},
                   {"city", device.value("city", "")}};
}

// Served by the geo route for as long as no test has set a body of its own.
DevJson defaultGeoBody() {
    // The names in one language, as the demo browser device has them: a device list mixing
    // "中国 · 上海" with "China · Shanghai" read as two places.
    return DevJson{
        {"ip", "127.0.0.1"}, {"country", "China"}, {"region", "Shanghai"}, {"city", "Shanghai"}};
}

}  // namespace

DevDevices::DevDevices(const DevStateStore& store, Clock now, UserLookup userOf)
    : m_store(store), m_now(std::move(now)), m_userOf(std::move(userOf)) {}

// The one list of device endpoints: paths and handle both read it, so a new row is enough to have
// an endpoint both listed and dispatched.
const std::vector<DevDevices::Route>& DevDevices::routes() {
    static const std::vector<Route> table = {
        {"/device/register", &DevDevices::registerDevice},
        {"/device/session/validate", &DevDevices::validateSession},
        {"/device/sessions", &DevDevices::listSessions},
        {"/device/sessions/revoke", &DevDevices::revokeSession},
        {"/device/session/logout", &DevDevices::logoutSession},
        {"/device/qr/create", &DevDevices::createQr},
        {"/device/qr/status", &DevDevices::qrStatus},
        {"/device/location/update", &DevDevices::updateLocation},
    };
    return table;
}

QStringList DevDevices::paths() {
    QStringList paths;
    for (const Route& route : routes()) {
        paths << QString::fromLatin1(route.path);
    }
    return paths;
}

// Paths are compared exactly, and one that is not in the table gets a 404 reply.
DevReply DevDevices::handle(const DevRequest& request) {
    for (const Route& route : routes()) {
        if (request.path == QLatin1String(route.path)) {
            return (this->*route.handler)(request);
        }
    }
    return fail(kCodeNotFound, QStringLiteral("unknown device path"));
}

// Fills in whatever the file lacks, so callers can index "accounts", "qr" and
// "rejected_authorizations" without checking. Accounts map an e-mail address to device ids, and
// those to device records. A part of the wrong type is replaced by an empty one, in the returned
// copy only until someone saves it.
DevJson DevDevices::load() const {
    DevJson state = m_store.read(kStateFile);
    if (!state.is_object()) {
        state = DevJson::object();
    }
    for (const char* key : {"accounts", "qr"}) {
        if (!state.contains(key) || !state[key].is_object()) {
            state[key] = DevJson::object();
        }
    }
    if (!state.contains("rejected_authorizations") ||
        !state["rejected_authorizations"].is_array()) {
        state["rejected_authorizations"] = DevJson::array();
    }
    return state;
}

// Hands over the whole state, not a change to it. Saving a copy loaded before another save would
// therefore undo that other change.
void DevDevices::save(const DevJson& state) const {
    m_store.write(kStateFile, state);
}

// Looks a device up by account, id and token, and returns a pointer into the caller's state, so
// changes through it still need a save and it must not outlive that state. A null result with
// revoked set means the token was right but the device has been removed.
DevJson* DevDevices::findDevice(DevJson& state, const QString& email, const QString& deviceId,
                                const QString& token, bool* revoked) const {
    *revoked = false;
    DevJson& accounts = state["accounts"];
    const auto account = accounts.find(utf8(email));
    if (deviceId.isEmpty() || token.isEmpty() || account == accounts.end()) {
        return nullptr;
    }
    const auto device = account->find(utf8(deviceId));
    // The token is compared before the revoked flag is read, so a caller with a wrong token does
    // not learn that the device was removed.
    if (device == account->end() || text(*device, "token_hash") != sha256Hex(token)) {
        return nullptr;
    }
    if (device->value("revoked", false)) {
        *revoked = true;
        return nullptr;
    }
    return &*device;
}

// Writes a fresh device record into state and returns the plain token, which cannot be read back
// later because the record holds just its hash. The caller has to save the state, or the token it
// hands out will match nothing. fields is either a registration request or a QR ticket, which
// carries the same device fields.
QString DevDevices::issueDeviceToken(DevJson& state, const QString& email, const DevJson& fields,
                                     const QString& loginType) {
    const QString token = randomHex(32);
    const QString deviceId = text(fields, "device_id").trimmed();
    // A new registration replaces the device's earlier one, revoked or not: it follows a login.
    state["accounts"][utf8(email)][utf8(deviceId)] =
        DevJson{{"device_id", utf8(deviceId)},
                {"device_type", utf8(text(fields, "device_type"))},
                {"environment", utf8(text(fields, "environment"))},
                {"device_name", utf8(text(fields, "device_name"))},
                {"login_type", utf8(loginType)},
                {"country", utf8(text(fields, "country"))},
                {"region", utf8(text(fields, "region"))},
                {"city", utf8(text(fields, "city"))},
                {"token_hash", utf8(sha256Hex(token))},
                {"registered_at", m_now()},
                {"last_seen_at", m_now()},
                {"revoked", false}};
    return token;
}

// The demo account is also signed in on a browser elsewhere, so that its device list has another
// device to sign out. Its token is never handed out.
void DevDevices::addDemoBrowserDevice(DevJson& state, const QString& email) const {
    static const std::string kDemoBrowser = "demo-web-browser";
    // An entry that is already there is left alone even when revoked, so signing the browser out
    // lasts through later registrations.
    if (email != QStringLiteral("demo@corvanta.test") ||
        state["accounts"][utf8(email)].contains(kDemoBrowser)) {
        return;
    }
    // The times are set back from the current clock, registration by a day (86400 s) and last use
    // by an hour (3600 s).
    state["accounts"][utf8(email)][kDemoBrowser] =
        DevJson{{"device_id", kDemoBrowser},
                {"device_type", "Web"},
                {"environment", "Chrome 120 on Windows 11"},
                {"device_name", "Chrome"},
                {"login_type", "email_login"},
                {"country", "China"},
                {"region", "Shanghai"},
                {"city", "Shanghai"},
                {"token_hash", utf8(sha256Hex(randomHex(32)))},
                {"registered_at", m_now() - 86400},
                {"last_seen_at", m_now() - 3600},
                {"revoked", false}};
}

// Turns a login into a device session. The login has to belong to the account named in the
// request, and registering the same device id again makes its previous token useless, since the
// record with the old hash is overwritten.
DevReply DevDevices::registerDevice(const DevRequest& request) {
    DevJson state = load();
    const std::string presented = utf8(sha256Hex(request.authorization));
    // Logins listed by the reject hook are refused here first, even if they are otherwise live.
    // Hashes are compared, so the header text must match exactly.
    for (const DevJson& rejected : state["rejected_authorizations"]) {
        if (rejected.is_string() && rejected.get<std::string>() == presented) {
            return fail(kCodeUnauthorized, QStringLiteral("登录已失效，请重新登录"));
        }
    }
    const QString email = normalizedEmail(text(request.fields, "account_email"));
    // authEmail is empty when the request has no live login, so without the test for an empty
    // address a request lacking both would pass as a match.
    if (email.isEmpty() || request.authEmail != email) {
        return fail(kCodeUnauthorized, QStringLiteral("登录已失效，请重新登录"));
    }
    if (text(request.fields, "device_id").trimmed().isEmpty()) {
        return fail(kCodeBadRequest, QStringLiteral("缺少设备标识"));
    }
    // This has to run before "login" is set below, because it replaces the whole record and would
    // drop the field.
    const QString token =
        issueDeviceToken(state, email, request.fields, text(request.fields, "login_type"));
    // The session hands this login back on validation, so a device token alone restores it.
    state["accounts"][utf8(email)][utf8(text(request.fields, "device_id").trimmed())]["login"] =
        utf8(request.authorization);
    addDemoBrowserDevice(state, email);
    save(state);
    return DevReply{kCodeOk, QStringLiteral("设备已登记"), DevJson{{"device_token", utf8(token)}}};
}

// Restores a session from the device id and token alone. The request names no account, so every
// account is tried; tokens are random for each registration, so in practice only the account that
// issued this one can match.
DevReply DevDevices::validateSession(const DevRequest& request) {
    DevJson state = load();
    const QString deviceId = text(request.fields, "device_id").trimmed();
    const QString token = text(request.fields, "device_token").trimmed();
    for (auto& [email, devices] : state["accounts"].items()) {
        bool revoked = false;
        DevJson* device =
            findDevice(state, QString::fromStdString(email), deviceId, token, &revoked);
        // A revoked match ends the search at once with 410 instead of falling through to the
        // general 401 at the end.
        if (revoked) {
            return fail(kCodeGone, QStringLiteral("设备已被移除"));
        }
        if (device != nullptr) {
            (*device)["last_seen_at"] = m_now();
            save(state);
            DevJson user = m_userOf(QString::fromStdString(email), false);
            // Only devices that came through registerDevice have a stored login. One signed in by
            // QR code has none, so its user data is returned as m_userOf built it.
            if (user.is_object() && device->contains("login")) {
                user["cookie"] = (*device)["login"];
            }
            return DevReply{kCodeOk, QString(),
                            DevJson{{"account_email", email}, {"user", std::move(user)}}};
        }
    }
    return fail(kCodeUnauthorized, QStringLiteral("设备会话无效"));
}

// Needs both the account's login and a valid token of the calling device, which is then the one
// marked as current in the list.
DevReply DevDevices::listSessions(const DevRequest& request) {
    const QString email = normalizedEmail(text(request.fields, "account_email"));
    if (email.isEmpty() || request.authEmail != email) {
        return fail(kCodeUnauthorized, QStringLiteral("登录已失效，请重新登录"));
    }
    DevJson state = load();
    const QString deviceId = text(request.fields, "device_id").trimmed();
    bool revoked = false;
    DevJson* current = findDevice(state, email, deviceId,
                                  text(request.fields, "device_token").trimmed(), &revoked);
    if (current == nullptr) {
        return revoked ? fail(kCodeGone, QStringLiteral("设备已被移除"))
                       : fail(kCodeUnauthorized, QStringLiteral("设备会话无效"));
    }
    (*current)["last_seen_at"] = m_now();
    // The time of last use is updated before the list is built from the same state, so the
    // caller's own entry shows this very request.
    save(state);
    DevJson devices = DevJson::array();
    for (const DevJson& device : state["accounts"][utf8(email)]) {
        // Revoked records stay in the file but are hidden from the user.
        if (!device.value("revoked", false)) {
            devices.push_back(publicDevice(device, text(device, "device_id") == deviceId));
        }
    }
    return DevReply{kCodeOk, QString(), DevJson{{"devices", devices}}};
}

// Lets one signed-in device remove another of the same account. The target is looked up under the
// caller's e-mail address, so devices of other accounts are out of reach.
DevReply DevDevices::revokeSession(const DevRequest& request) {
    const QString email = normalizedEmail(text(request.fields, "account_email"));
    if (email.isEmpty() || request.authEmail != email) {
        return fail(kCodeUnauthorized, QStringLiteral("登录已失效，请重新登录"));
    }
    DevJson state = load();
    bool revoked = false;
    if (findDevice(state, email, text(request.fields, "device_id").trimmed(),
                   text(request.fields, "device_token").trimmed(), &revoked) == nullptr) {
        return revoked ? fail(kCodeGone, QStringLiteral("设备已被移除"))
                       : fail(kCodeUnauthorized, QStringLiteral("设备会话无效"));
    }
    // revoke loads and saves a copy of its own. The state loaded above serves only for the check
    // and must not be saved afterwards, or it would bring the removed device back.
    const QString error = revoke(email, text(request.fields, "target_device_id").trimmed());
    return error.isEmpty() ? DevReply{kCodeOk, QStringLiteral("已移除设备"), nullptr}
                           : fail(kCodeNotFound, error);
}

DevReply DevDevices::logoutSession(const DevRequest& request) {
    // The session closes only for the account's own credential: a logout without one is refused.
    if (request.authEmail.isEmpty()) {
        return fail(kCodeUnauthorized, QStringLiteral("登录已失效，请重新登录"));
    }
    DevJson state = load();
    const QString deviceId = text(request.fields, "device_id").trimmed();
    bool revoked = false;
    if (findDevice(state, request.authEmail, deviceId,
                   text(request.fields, "device_token").trimmed(), &revoked) == nullptr) {
        return fail(kCodeUnauthorized, QStringLiteral("设备会话无效"));
    }
    // Logging out erases the record, whereas revoke keeps it with a flag. A later call with the
    // old token thus gets 401 here, but 410 after a revocation.
    state["accounts"][utf8(request.authEmail)].erase(utf8(deviceId));
    save(state);
    return DevReply{kCodeOk, QStringLiteral("已退出"), nullptr};
}

// Opens a QR login for a device that has no account yet, so no login is asked for. The login id
// goes into the QR code for the confirming side, while the secret is returned apart from it and is
// what the device must present when polling.
DevReply DevDevices::createQr(const DevRequest& request) {
    if (text(request.fields, "device_id").trimmed().isEmpty()) {
        return fail(kCodeBadRequest, QStringLiteral("缺少设备标识"));
    }
    DevJson state = load();
    const qint64 now = m_now();
    DevJson& tickets = state["qr"];
    for (auto it = tickets.begin(); it != tickets.end();) {
        // Expired tickets are kept for another ten lifetimes, so that a slow poller hears
        // "expired" rather than "unknown". One issued at 1000 expires at 1120 and is dropped by
        // the first createQr after 2320.
        if (it->value("expires_at", qint64{0}) + 10 * kQrLifeSeconds < now) {
            it = tickets.erase(it);
        } else {
            ++it;
        }
    }
    const QString loginId = randomHex(16);
    const QString secret = randomHex(32);
    // The ticket starts as a copy of the request, which keeps the device fields for
    // issueDeviceToken. The server's own keys are set afterwards, so fields of the same name sent
    // by the client are overwritten.
    DevJson ticket = request.fields;
    ticket["secret_hash"] = utf8(sha256Hex(secret));
    ticket["expires_at"] = now + kQrLifeSeconds;
    // An empty address marks the ticket as pending; confirmQr fills it in.
    ticket["confirmed_email"] = "";
    tickets[utf8(loginId)] = ticket;
    save(state);
    // Prints the login id that confirmQr needs, but not the secret.
    printLine(QStringLiteral("device qr login issued: %1").arg(loginId));
    return DevReply{
        kCodeOk, QString(),
        DevJson{{"login_id", utf8(loginId)},
                {"secret", utf8(secret)},
                {"qr_payload", utf8(QStringLiteral("corvanta://device-login?login_id=") + loginId)},
                {"expires_at", now + kQrLifeSeconds}}};
}

// Polled by the waiting device until its ticket is confirmed, expired or gone. The poll that finds
// it confirmed creates the device record and receives the token.
DevReply DevDevices::qrStatus(const DevRequest& request) {
    DevJson state = load();
    const std::string loginId = utf8(text(request.fields, "login_id").trimmed());
    DevJson& tickets = state["qr"];
    const auto it = tickets.find(loginId);
    // An unknown id and a wrong secret get the same answer, so the reply does not show whether a
    // ticket exists.
    if (it == tickets.end() ||
        text(*it, "secret_hash") != sha256Hex(text(request.fields, "secret").trimmed())) {
        return fail(kCodeNotFound, QStringLiteral("二维码不存在"));
    }
    const QString email = text(*it, "confirmed_email");
    // Expiry is tested only while the ticket is pending; a confirmation made in time can still be
    // collected by a late poll.
    if (email.isEmpty()) {
        if (m_now() >= it->value("expires_at", qint64{0})) {
            return fail(kCodeGone, QStringLiteral("二维码已过期"));
        }
        return DevReply{kCodePending, QStringLiteral("等待确认"), DevJson{{"status", "pending"}}};
    }
    // Handed out once: the ticket ends with the login it carried.
    const DevJson ticket = *it;
    // erase invalidates the iterator, which is why the ticket was copied first. Removal and new
    // device record go out in the same save.
    tickets.erase(it);
    const QString token = issueDeviceToken(state, email, ticket, QStringLiteral("device_qr_login"));
    save(state);
    return DevReply{kCodeOk, QStringLiteral("登录成功"),
                    DevJson{{"status", "confirmed"},
                            {"account_email", utf8(email)},
                            {"user", m_userOf(email, true)},
                            {"device_token", utf8(token)}}};
}

// The device token is the only proof asked for here; authEmail is not consulted. The three place
// names replace those from registration and show up in the next device list.
DevReply DevDevices::updateLocation(const DevRequest& request) {
    DevJson state = load();
    const QString email = normalizedEmail(text(request.fields, "account_email"));
    bool revoked = false;
    DevJson* device = findDevice(state, email, text(request.fields, "device_id").trimmed(),
                                 text(request.fields, "device_token").trimmed(), &revoked);
    if (device == nullptr) {
        return fail(kCodeUnauthorized, QStringLiteral("设备会话无效"));
    }
    for (const char* key : {"country", "region", "city"}) {
        (*device)[key] = utf8(text(request.fields, key));
    }
    (*device)["location_updated_at"] = m_now();
    save(state);
    return DevReply{kCodeOk, QString(), nullptr};
}

// Marks the device as removed and returns an empty string, or a message when the account or device
// is unknown. Revoking twice succeeds both times. The flag stays until the device registers again,
// which writes a new record.
QString DevDevices::revoke(const QString& email, const QString& deviceId) {
    DevJson state = load();
    DevJson& accounts = state["accounts"];
    const auto account = accounts.find(utf8(normalizedEmail(email)));
    if (account == accounts.end() || !account->contains(utf8(deviceId))) {
        return QStringLiteral("unknown device");
    }
    (*account)[utf8(deviceId)]["revoked"] = true;
    save(state);
    return {};
}

// Ties a pending ticket to an account, after which the device's next poll completes the login.
// Returns an empty string on success, otherwise the reason.
QString DevDevices::confirmQr(const QString& loginId, const QString& email) {
    DevJson state = load();
    DevJson& tickets = state["qr"];
    const auto it = tickets.find(utf8(loginId));
    if (it == tickets.end()) {
        return QStringLiteral("unknown login id");
    }
    // The same limit as in qrStatus: at exactly expires_at the ticket already counts as expired.
    if (m_now() >= it->value("expires_at", qint64{0})) {
        return QStringLiteral("expired");
    }
    const QString who = normalizedEmail(email);
    // Checked before the address is stored, since qrStatus would otherwise create a device under
    // an account that does not exist.
    if (m_userOf(who, false).is_null()) {
        return QStringLiteral("unknown account");
    }
    (*it)["confirmed_email"] = utf8(who);
    save(state);
    return {};
}

// The handler captures this and reads the geo members on each request, so a change by the hook
// shows in the next answer, and this object must live as long as requests are served.
void DevDevices::registerPublicRoutes(QHttpServer& server) {
    server.route(
        QStringLiteral("/__geo/ip"), QHttpServerRequest::Method::Get,
        [this](const QHttpServerRequest&) {
            printLine(QStringLiteral("GET /__geo/ip -> %1").arg(m_geoStatus));
            // Null rather than empty selects the default, so a body that is empty but not null is
            // sent as it is.
            const QByteArray body =
                m_geoBody.isNull() ? QByteArray::fromStdString(defaultGeoBody().dump()) : m_geoBody;
            return QHttpServerResponse(QByteArrayLiteral("application/json"), body,
                                       static_cast<QHttpServerResponse::StatusCode>(m_geoStatus));
        });
}

// Each hook calls the same methods or state as the real endpoints, so tests see the effects
// through the normal calls.
void DevDevices::registerTestHooks(const HookRegistrar& hook) {
    hook(QStringLiteral("/__devserver/device/revoke"), [this](const DevJson& input) {
        const QString error = revoke(text(input, "email"), text(input, "device_id"));
        printLine(QStringLiteral("hook device revoke -> %1").arg(error.isEmpty() ? "ok" : error));
        return error.isEmpty()
                   ? jsonResponse(DevJson{{"code", kCodeOk}})
                   : jsonResponse(DevJson{{"code", kCodeNotFound}, {"msg", utf8(error)}},
                                  QHttpServerResponse::StatusCode::NotFound);
    });
    hook(QStringLiteral("/__devserver/device/qr/confirm"), [this](const DevJson& input) {
        const QString error = confirmQr(text(input, "login_id"), text(input, "email"));
        printLine(
            QStringLiteral("hook device qr confirm -> %1").arg(error.isEmpty() ? "ok" : error));
        return error.isEmpty()
                   ? jsonResponse(DevJson{{"code", kCodeOk}})
                   : jsonResponse(DevJson{{"code", kCodeNotFound}, {"msg", utf8(error)}},
                                  QHttpServerResponse::StatusCode::NotFound);
    });
    hook(QStringLiteral("/__devserver/device/register/reject"), [this](const DevJson& input) {
        const QString authorization = text(input, "authorization").trimmed();
        if (authorization.isEmpty()) {
            return jsonResponse(DevJson{{"code", kCodeBadRequest}},
                                QHttpServerResponse::StatusCode::BadRequest);
        }
        DevJson state = load();
        // Stored in the form registerDevice compares against. The entry is added to the state file
        // and nothing here takes it out again.
        state["rejected_authorizations"].push_back(utf8(sha256Hex(authorization)));
        save(state);
        return jsonResponse(DevJson{{"code", kCodeOk}});
    });
    // {"status": 429} or {"body": <JSON or text>} changes the answer; {} restores the default.
    hook(QStringLiteral("/__devserver/geo"), [this](const DevJson& input) {
        // Both values are reset first, so each call replaces the previous setting entirely:
        // {"status": 429} after a custom body brings the default body back.
        m_geoStatus = 200;
        m_geoBody = QByteArray();
        if (input.is_object() && input.contains("status") && input["status"].is_number_integer()) {
            m_geoStatus = input["status"].get<int>();
        }
        if (input.is_object() && input.contains("body")) {
            const DevJson& body = input["body"];
            // A string is sent as raw text, which allows a reply that is not JSON; any other value
            // is serialized.
            m_geoBody = body.is_string() ? QByteArray::fromStdString(body.get<std::string>())
                                         : QByteArray::fromStdString(body.dump());
        }
        return jsonResponse(DevJson{{"code", kCodeOk}});
    });
}

}  // namespace corvanta::devserver
