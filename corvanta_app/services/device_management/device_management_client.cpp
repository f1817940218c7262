/*
 * Binds this device to an account on the backend: it registers the device, stores the token it
 * receives and uses it to check the session, list or revoke devices, log out and report a daily
 * location. Requests go through post(), which throws on transport failure, while each caller
 * judges the reply code. The token lives in a memory cache, the secure store and an account
 * binding in the preferences. Daily location runs sit in static maps shared by all clients. Many
 * coroutines hold a QPointer to the client, because it may be destroyed while they are suspended.
 */
#include "services/device_management/device_management_client.h"

#include "preference_store.h"
#include "secure_store.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_interface_text.h"
#include "services/backend/backend_reply_readers.h"
#include "services/backend/backend_response.h"
#include "services/backend/corvanta_authorization.h"
#include "services/device_management/device_management_exception.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"
#include "services/utils/shared_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "services/utils/time_of_day.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QUrl>

#include <array>
#include <chrono>
#include <cstring>
#include <map>

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcDevice, "corvanta.device")

constexpr int kCodeOk = BackendResponse::kSuccessCode;
// Not an error: pollQrLogin turns it into a pending status.
constexpr int kCodePending = 100;
// The reaction depends on the call: registerLogin tries the next credential, restoreSession drops
// the token, logoutCurrentDevice counts it as done, and listDevices registers again.
constexpr int kCodeUnauthorized = 401;
constexpr int kCodeForbidden = 403;
// Has two meanings here: an ended device session for restoreSession and listDevices, an expired
// code for pollQrLogin.
constexpr int kCodeGone = 410;

const QString kRegisterPath = QStringLiteral("/device/register");
const QString kValidatePath = QStringLiteral("/device/session/validate");
const QString kSessionsPath = QStringLiteral("/device/sessions");
const QString kRevokePath = QStringLiteral("/device/sessions/revoke");
const QString kLogoutPath = QStringLiteral("/device/session/logout");
const QString kQrCreatePath = QStringLiteral("/device/qr/create");
const QString kQrStatusPath = QStringLiteral("/device/qr/status");
const QString kLocationUpdatePath = QStringLiteral("/device/location/update");

// Sent as the login type when listDevices registers the device itself, either for want of a token
// or after a refusal.
const QString kRecoveryLoginType = QStringLiteral("device_management_recovery");

// One recorder serves every client. The function-local static is built on first use, so it does
// not depend on the initialization order of other globals.
DeviceManagementClient::ErrorRecorder& errorRecorder() {
    static DeviceManagementClient::ErrorRecorder recorder;
    return recorder;
}

// Shared by every client: the runs of one account, device and day.
std::map<QString, std::pair<quint64, SharedTask<DeviceLocation>>>& dailyLocationLookups() {
    static std::map<QString, std::pair<quint64, SharedTask<DeviceLocation>>> runs;
    return runs;
}

// Same layout as the lookup map: the run id beside the task tells a finishing run whether the
// entry is still its own.
std::map<QString, std::pair<quint64, SharedTask<bool>>>& dailyLocationRefreshes() {
    static std::map<QString, std::pair<quint64, SharedTask<bool>>> runs;
    return runs;
}

// Ids start at 1 and grow by one. The counter and the run maps have no lock, so they must be used
// from a single thread.
quint64 nextRunId() {
    static quint64 id = 0;
    return ++id;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString lowerTrimmed(const QString& text) {
    return jsToLowerCase(jsTrim(text));
}

// The text before the first "#", trimmed.
QString accountPart(const QString& authorization) {
    const qsizetype hash = authorization.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : jsTrim(authorization.left(hash));
}

// Prefers the backend's own message and falls back to a general text, so the exception has
// something to show. The reply code travels along, since needsRecovery and listDevices decide by
// it.
DeviceManagementException replyFailure(const Json& reply, int code) {
    QString message = backend_reply::textAt(reply, "msg");
    if (message.isEmpty()) {
        message = BackendInterfaceText::tr(
            QStringLiteral("common.equipment.management.operationsFailure"));
    }
    return DeviceManagementException(message, code);
}

void ensureSuccess(const Json& reply) {
    const int code = BackendResponse::codeOf(reply);
    if (code != kCodeOk) {
        throw replyFailure(reply, code);
    }
}

// Built without a reply code, which sets it apart from replyFailure: no backend answer stands
// behind it.
DeviceManagementException transportFailure(const std::exception_ptr& error) {
    QString message = BackendInterfaceText::tr(
        QStringLiteral("common.equipment.management.servicesAvailableValue"));
    message.replace(QStringLiteral("{0}"), UserFacingErrorMessage::from(error));
    return DeviceManagementException(message);
}

// A failure the device list answers by registering the device again: a refused or revoked
// session. Codes decide; the message match stays only for backends that answer with another
// code and name the identity or the token in the message.
bool needsRecovery(const DeviceManagementException& failure) {
    // A failure without a code takes the unreadable one, so the decision falls to the message
    // match below.
    const int code = failure.code().value_or(BackendResponse::kUnreadableCode);
    if (code == kCodeUnauthorized || code == kCodeForbidden || code == kCodeGone) {
        return true;
    }
    for (const QString& key :
         {QStringLiteral("common.identity.field"), QStringLiteral("common.token.field")}) {
        const QString text = BackendInterfaceText::tr(key);
        // The empty check matters because contains() is true for an empty string, which would make
        // every failure look recoverable. A text equal to its own key is no real wording to search
        // for.
        if (!text.isEmpty() && text != key && failure.message().contains(text)) {
            return true;
        }
    }
    return false;
}

// Takes the object by value and returns it, so callers move their fields in and must assign the
// result back.
Json identityFields(Json fields, const DeviceIdentity& identity) {
    fields["device_id"] = utf8(identity.deviceId);
    fields["device_type"] = utf8(identity.deviceType);
    fields["environment"] = utf8(identity.environment);
    fields["device_name"] = utf8(identity.deviceName);
    return fields;
}

Json locationFields(Json fields, const DeviceLocation& location) {
    fields["country"] = utf8(location.country);
    fields["region"] = utf8(location.region);
    fields["city"] = utf8(location.city);
    return fields;
}

// A free coroutine that holds no client, so the shared run can go on after the client that started
// it is destroyed; the preference store must outlive it. It answers from the day's cache if
// possible, then from the lookup while the allowance lasts, and otherwise with an empty location.
QCoro::Task<DeviceLocation> runDailyLocationLookup(PreferenceStore& preferences, QString scope,
                                                   QString day,
                                                   DeviceManagementClient::LocationLookup lookup) {
    using Client = DeviceManagementClient;
    if (const auto cached = preferences.getString(Client::kLocationCachePrefix + scope)) {
        const Json entry = jsonParse(utf8(*cached));
        // An entry from another day is ignored, not removed; the next successful lookup overwrites
        // it under the same key.
        if (entry.is_object() && backend_reply::textAt(entry, "day") == day) {
            const DeviceLocation location{backend_reply::textAt(entry, "country"),
                                          backend_reply::textAt(entry, "region"),
                                          backend_reply::textAt(entry, "city")};
            if (location.hasLabel()) {
                co_return location;
            }
        }
    }
    // The count is valid only together with its stored day. If another day left a count of 3, it
    // reads as 0 here and 1 is written below, so no separate reset is needed.
    const qint64 count = preferences.getString(Client::kLookupDayPrefix + scope) == day
                             ? preferences.getInt(Client::kLookupCountPrefix + scope).value_or(0)
                             : 0;
    if (count >= Client::kDailyLocationLookupLimit) {
        co_return DeviceLocation{};
    }
    // Counted before the call, so failed lookups use up the day's allowance too.
    preferences.setString(Client::kLookupDayPrefix + scope, day);
    // Written before the run suspends, so a lookup that throws or never finishes has still been
    // counted.
    preferences.setInt(Client::kLookupCountPrefix + scope, count + 1);
    auto pending = lookup();
    const DeviceLocation location = co_await std::move(pending);
    // An empty result is not cached, so a later call the same day may look again until the limit
    // is reached.
    if (!location.hasLabel()) {
        co_return DeviceLocation{};
    }
    Json entry = Json::object();
    entry["day"] = utf8(day);
    entry = locationFields(std::move(entry), location);
    preferences.setString(Client::kLocationCachePrefix + scope,
                          QString::fromStdString(jsonDump(entry)));
    co_return location;
}

// Starts `run` under `key` unless one is in flight there, and forgets it when it ends, but only
// while the map still holds this very run.
template <typename T, typename Map>
SharedTask<T> sharedDailyRun(Map& runs, const QString& key, std::function<QCoro::Task<T>()> start) {
    // A caller that joins a run in flight gets its result, and its own `start` is never called.
    if (const auto it = runs.find(key); it != runs.end()) {
        return it->second.second;
    }
    const quint64 id = nextRunId();
    // The lambda captures nothing and takes all it needs as parameters. Those are stored in the
    // coroutine frame, whereas captures would die with the lambda when this function returns.
    auto wrapped = [](Map* runs, QString key, quint64 id, QCoro::Task<T> inner) -> QCoro::Task<T> {
        struct Forget {
            Map* runs;
            QString key;
            quint64 id;
            // As a destructor this runs on success and on an exception alike, so a failed run does
            // not block its key. The id check protects a newer run: if run 4 ends while the map
            // holds run 5, the entry stays.
            ~Forget() {
                const auto it = runs->find(key);
                if (it != runs->end() && it->second.first == id) {
                    runs->erase(it);
                }
            }
        } forget{runs, key, id};
        co_return co_await std::move(inner);
    };
    SharedTask<T> run = SharedTask<T>::start(wrapped(&runs, key, id, start()));
    // A run that finished without suspending has already passed its cleanup, so storing it now
    // would leave an entry that nothing removes, and later callers would keep getting the old
    // result.
    if (!run.isDone()) {
        runs[key] = {id, run};
    }
    return run;
}

}  // namespace

DeviceManagementClient::DeviceManagementClient(SecureStore& secureStore, QObject* parent)
    : DeviceManagementClient(
          new BackendApi(), secureStore, appPreferenceStore(),
          [] { return clockNow(); }, parent) {}

// Takes ownership of `api` by becoming its QObject parent. The two stores are held by reference
// and must outlive the client.
DeviceManagementClient::DeviceManagementClient(BackendApi* api, SecureStore& secureStore,
                                               PreferenceStore& preferences, Clock clock,
                                               QObject* parent)
    : QObject(parent),
      m_api(api),
      m_secureStore(secureStore),
      m_preferences(preferences),
      m_clock(std::move(clock)) {
    m_api->setParent(this);
    // Needs m_preferences, which the initializer list has already set.
    m_identity = loadIdentity();
}

DeviceManagementClient::~DeviceManagementClient() = default;

void DeviceManagementClient::setErrorRecorder(ErrorRecorder recorder) {
    errorRecorder() = std::move(recorder);
}

// Joins "dev_", the microseconds since the epoch in hex, "_" and 18 hex digits of system
// randomness. The random part keeps ids apart even when two are made in the same microsecond.
QString DeviceManagementClient::newDeviceId() {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::array<quint32, 3> words{};
    QRandomGenerator::system()->generate(words.begin(), words.end());
    // Three 32-bit words give 12 bytes, of which the first 9 are used. The array starts
    // uninitialized because the copy fills all of it.
    QByteArray random(9, Qt::Uninitialized);
    std::memcpy(random.data(), words.data(), 9);
    return QStringLiteral("dev_") + QString::number(micros, 16) + QLatin1Char('_') +
           QString::fromLatin1(random.toHex());
}

// Reuses the stored id, so the backend sees the same device across runs. A missing or blank one is
// replaced by a new id; if that cannot be saved, the next run will make yet another.
DeviceIdentity DeviceManagementClient::loadIdentity() {
    QString deviceId = jsTrim(m_preferences.getString(kDeviceIdKey).value_or(QString()));
    if (deviceId.isEmpty()) {
        deviceId = newDeviceId();
        if (!m_preferences.setString(kDeviceIdKey, deviceId)) {
            qCWarning(lcDevice) << "the device id could not be stored; it lasts for this run";
        }
    }
    return DeviceIdentity{
        deviceId, BackendInterfaceText::tr(QStringLiteral("common.desktop.client")), kEnvironment,
        BackendInterfaceText::tr(QStringLiteral("common.linux.desktop.client"))};
}

QString DeviceManagementClient::scopeKey(const QString& accountEmail, const QString& deviceId) {
    // With these kept, the unescaped characters are the same as in JavaScript's
    // encodeURIComponent.
    static const QByteArray kept = QByteArrayLiteral("!~*'()");
    return QString::fromLatin1(QUrl::toPercentEncoding(lowerTrimmed(accountEmail), kept)) +
           QLatin1Char('_') + QString::fromLatin1(QUrl::toPercentEncoding(jsTrim(deviceId), kept));
}

// Uses the local calendar day, so caches and counters roll over at local midnight. Month and day
// are zero-padded, which keeps the key eight digits long for four-digit years.
QString DeviceManagementClient::dayKey(const QDateTime& now) {
    return now.toLocalTime().date().toString(QStringLiteral("yyyyMMdd"));
}

QString DeviceManagementClient::today() const {
    return dayKey(m_clock());
}

// Collects the credentials that may speak for this user, the user's own cookie before the runtime
// authorization. Callers that need just one take the first, so the order is a preference.
QStringList DeviceManagementClient::authorizationCandidatesForUser(const LoginUser& user) {
    const QString email = lowerTrimmed(user.email);
    QStringList candidates;
    for (const QString& raw : {user.cookie, readCorvantaAuthorization()}) {
        const QString candidate = jsTrim(raw);
        if (!candidate.contains(QLatin1Char('#')) || candidate.startsWith(QLatin1Char('#')) ||
            candidate.endsWith(QLatin1Char('#'))) {
            continue;
        }
        if (!email.isEmpty() && jsToLowerCase(accountPart(candidate)) != email) {
            continue;
        }
        if (!candidates.contains(candidate)) {
            candidates.append(candidate);
        }
    }
    return candidates;
}

// Falls back to the account named in the first credential. The case is kept as found, so callers
// that compare or build keys lowercase the result themselves. It is empty if neither source names
// an account.
QString DeviceManagementClient::accountEmailForUser(const LoginUser& user) {
    const QString email = jsTrim(user.email);
    if (!email.isEmpty()) {
        return email;
    }
    const QStringList candidates = authorizationCandidatesForUser(user);
    return candidates.isEmpty() ? QString() : accountPart(candidates.first());
}

// Returns the reply whatever its code, so callers must check the code themselves. It throws when
// the client is disposed, the transport fails or the client is destroyed during the request; a
// caller that gets a reply therefore need not expect a transport error in it.
QCoro::Task<Json> DeviceManagementClient::post(QString path, Json fields, PostOptions options) {
    QPointer self(this);
    if (m_disposed) {
        throw transportFailure(
            std::make_exception_ptr(std::runtime_error("the device client is disposed")));
    }
    BackendPostOptions request;
    request.authorization = std::move(options.authorization);
    request.includeAuthorization = options.includeAuthorization;
    request.timeout = options.timeout;
    std::exception_ptr failure;
    Json reply;
    try {
        auto pending =
            m_api->httpClient().post(std::move(path), std::move(fields), std::move(request));
        reply = co_await std::move(pending);
    } catch (const DeviceManagementException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        throw transportFailure(failure);
    }
    // Uses the local guard, not a member: `this` may be dangling by now.
    if (!self) {
        throw transportFailure(
            std::make_exception_ptr(std::runtime_error("the device client is gone")));
    }
    co_return reply;
}

QCoro::Task<std::optional<QString>> DeviceManagementClient::readToken() {
    // The cache has three states: unset means ask the secure store, empty means treat the token as
    // gone without asking, and any other text is the token.
    if (m_cachedToken) {
        co_return m_cachedToken->isEmpty() ? std::nullopt : m_cachedToken;
    }
    QPointer self(this);
    // saveToken and clearLocalToken advance the generation, so a change during the read below can
    // be noticed.
    const GenerationCounter::Value generation = m_tokenGeneration.current();
    auto pending = m_secureStore.read(kDeviceTokenKey);
    const std::optional<QString> stored = co_await std::move(pending);
    if (!self) {
        co_return std::nullopt;
    }
    if (!m_tokenGeneration.isCurrent(generation)) {
        // Saved or cleared meanwhile: that newer state wins.
        co_return m_cachedToken && !m_cachedToken->isEmpty() ? m_cachedToken : std::nullopt;
    }
    const QString token = jsTrim(stored.value_or(QString()));
    // Absence is not cached, so the next call asks the secure store again.
    if (token.isEmpty()) {
        co_return std::nullopt;
    }
    m_cachedToken = token;
    co_return token;
}

QCoro::Task<std::optional<QString>> DeviceManagementClient::readTokenForUser(LoginUser user) {
    QPointer self(this);
    auto pending = readToken();
    const std::optional<QString> token = co_await std::move(pending);
    if (!self || !token) {
        co_return std::nullopt;
    }
    const QString account =
        jsTrim(m_preferences.getString(kDeviceTokenAccountKey).value_or(QString()));
    // The binding is stored trimmed and lowercase, hence the lowercase comparison. A token without
    // a binding is accepted for any user.
    if (account.isEmpty() || account == jsToLowerCase(accountEmailForUser(user))) {
        co_return token;
    }
    // A token of another account is never used for this one.
    co_await clearLocalToken();
    co_return std::nullopt;
}

QCoro::Task<> DeviceManagementClient::saveToken(QString token, QString email) {
    QPointer self(this);
    // Generation and cache change before the first suspension, so a read already in flight yields
    // to this token instead of caching the older stored one.
    m_tokenGeneration.advance();
    m_cachedToken = token;
    auto pending = m_secureStore.write(kDeviceTokenKey, token);
    const bool written = co_await std::move(pending);
    if (!self) {
        co_return;
    }
    if (!written) {
        // Never anywhere else: without the secure store the token lasts for this run only.
        qCWarning(lcDevice) << "the secure store refused the device token; kept for this run";
    }
    // The binding is written even if the secure store refused the token, because the cached copy
    // is still used in this run and must stay tied to its account. Without an email, an old
    // binding is removed so that it cannot be applied to the new token.
    const QString account = lowerTrimmed(email);
    if (account.isEmpty()) {
        m_preferences.remove(kDeviceTokenAccountKey);
    } else {
        m_preferences.setString(kDeviceTokenAccountKey, account);
    }
}

QCoro::Task<> DeviceManagementClient::clearLocalToken() {
    QPointer self(this);
    m_tokenGeneration.advance();
    m_cachedToken.reset();
    auto pending = m_secureStore.remove(kDeviceTokenKey);
    const bool removed = co_await std::move(pending);
    if (!self) {
        co_return;
    }
    if (removed) {
        m_preferences.remove(kDeviceTokenAccountKey);
        co_return;
    }
    // The token may still be in the secure store: this client treats it as gone, and its account
    // binding stays so that it can never pass for another account's token.
    qCWarning(lcDevice) << "the secure store did not remove the device token";
    // Empty rather than unset: an unset cache would make readToken fetch the leftover token from
    // the store again.
    m_cachedToken = QString();
}

// Tries each credential in turn until the backend accepts one, then saves the token it returns.
// Gives no value when there is no account or credential to try, and throws DeviceLoginRejected
// when every credential was answered with 401.
QCoro::Task<std::optional<QString>> DeviceManagementClient::registerLogin(LoginUser user,
                                                                          QString loginType,
                                                                          DeviceLocation location) {
    QPointer self(this);
    const QString email = accountEmailForUser(user);
    const QStringList candidates = authorizationCandidatesForUser(user);
    if (email.isEmpty() || candidates.isEmpty()) {
        co_return std::nullopt;
    }
    Json fields = Json::object();
    fields["account_email"] = utf8(email);
    fields = identityFields(std::move(fields), m_identity);
    fields["login_type"] = utf8(loginType);
    fields["user_snapshot"] = user.toJson();
    fields = locationFields(std::move(fields), location);

    for (const QString& candidate : candidates) {
        PostOptions options;
        // This attempt's credential travels on this request only.
        options.authorization = candidate;
        auto pending = post(kRegisterPath, fields, std::move(options));
        const Json reply = co_await std::move(pending);
        if (!self) {
            co_return std::nullopt;
        }
        const int code = BackendResponse::codeOf(reply);
        // Only 401 leads to the next credential. Any other failure, 403 included, would end the
        // attempt below with the backend's message.
        if (code == kCodeUnauthorized) {
            continue;
        }
        if (code != kCodeOk) {
            throw replyFailure(reply, code);
        }
        const QString token =
            jsTrim(backend_reply::textAt(BackendResponse::data(reply), "device_token"));
        // A success reply without a token is treated as a failure, so an empty token is never
        // saved.
        if (token.isEmpty()) {
            throw DeviceManagementException(
                BackendInterfaceText::tr(QStringLiteral("server.does.return.deviceLoginCommand")));
        }
        co_await saveToken(token, email);
        // The backend has already registered the device, so the token is still returned although
        // the client is gone.
        if (!self) {
            co_return token;
        }
        // Without a usable location the day stays unmarked, and refreshCurrentDeviceLocationDaily
        // can still report one.
        if (location.hasLabel()) {
            // Registered with today's location: the daily report has nothing to add today.
            m_preferences.setString(kUpdateDayPrefix + scopeKey(email, m_identity.deviceId),
                                    today());
        }
        co_return token;
    }
    throw DeviceLoginRejected();
}

// Sorts every outcome into a state instead of throwing: no token, refused, restored, or
// unavailable for all other failures. Unavailable leaves the stored token alone, so being offline
// does not log the device out.
QCoro::Task<DeviceSessionRestoreResult> DeviceManagementClient::restoreSession() {
    QPointer self(this);
    std::exception_ptr failure;
    try {
        auto tokenRead = readToken();
        const std::optional<QString> token = co_await std::move(tokenRead);
        if (!token) {
            co_return DeviceSessionRestoreResult{DeviceSessionRestoreState::noLocalSession, {}};
        }
        Json fields = Json::object();
        fields["device_id"] = utf8(m_identity.deviceId);
        fields["device_token"] = utf8(*token);
        PostOptions options;
        // The device token in the body is the credential for this check; the account authorization
        // is left out.
        options.includeAuthorization = false;
        options.timeout = kValidateTimeout;
        auto pending = post(kValidatePath, std::move(fields), std::move(options));
        const Json reply = co_await std::move(pending);
        if (!self) {
            co_return DeviceSessionRestoreResult{};
        }
        const int code = BackendResponse::codeOf(reply);
        // Just these two codes drop the token. A 403 goes on to ensureSuccess, throws, and ends as
        // unavailable with the token kept.
        if (code == kCodeUnauthorized || code == kCodeGone) {
            co_await clearLocalToken();
            co_return DeviceSessionRestoreResult{DeviceSessionRestoreState::invalid, {}};
        }
        ensureSuccess(reply);
        const Json data = BackendResponse::data(reply);
        const QString accountEmail = backend_reply::textAt(data, "account_email");
        const Json& snapshot = data.contains("user") ? data["user"] : Json();
        std::optional<LoginUser> user;
        // A full user object is preferred. Failing that, an account email alone makes a minimal
        // user, and with neither the state is still restored but the user is empty.
        if (snapshot.is_object()) {
            user = LoginUser::fromJson(snapshot, accountEmail);
        } else if (!jsIsBlank(accountEmail)) {
            LoginUser minimal;
            minimal.email = accountEmail;
            user = minimal;
        }
        co_return DeviceSessionRestoreResult{DeviceSessionRestoreState::restored, user};
    } catch (...) {
        failure = std::current_exception();
    }
    // The recorder is optional, and an unset std::function must not be called.
    if (const auto& recorder = errorRecorder()) {
        try {
            recorder(failure, kValidateStage);
        } catch (...) {
            // Reporting never turns a finished check into a failure.
        }
    }
    co_return DeviceSessionRestoreResult{DeviceSessionRestoreState::unavailable, {}};
}

// Lists the account's devices and repairs the device's own session on the way. A missing token
// leads to a registration first; a refused one is cleared, the device registered again and the
// request repeated once.
QCoro::Task<std::vector<ManagedDevice>> DeviceManagementClient::listDevices(LoginUser user) {
    QPointer self(this);
    const QString email = accountEmailForUser(user);
    const QStringList candidates = authorizationCandidatesForUser(user);
    const std::optional<QString> authorization =
        candidates.isEmpty() ? std::nullopt : std::optional<QString>(candidates.first());

    auto tokenRead = readTokenForUser(user);
    std::optional<QString> token = co_await std::move(tokenRead);
    if (!self) {
        co_return {};
    }
    // registerLogin saves the token rather than handing it over here, so it is read back through
    // the same account check as before.
    if (!token) {
        co_await registerLogin(user, kRecoveryLoginType);
        if (!self) {
            co_return {};
        }
        auto again = readTokenForUser(user);
        token = co_await std::move(again);
    }
    if (!token) {
        // Separates two cases: the account and credentials exist but no token came out of it, or
        // there was nothing to register with, which calls for a new login.
        if (!email.isEmpty() && !candidates.isEmpty()) {
            throw DeviceManagementException(BackendInterfaceText::tr(
                QStringLiteral("current.device.yet.establishedDeviceStatus")));
        }
        throw DeviceLoginRejected();
    }

    // An ordinary function, not a coroutine: the captured references are read while the fields are
    // built, and post() takes them by value.
    const auto sessionsOf = [&](const QString& deviceToken) {
        Json fields = Json::object();
        fields["account_email"] = utf8(email);
        fields["device_id"] = utf8(m_identity.deviceId);
        fields["device_token"] = utf8(deviceToken);
        PostOptions options;
        options.authorization = authorization;
        return post(kSessionsPath, std::move(fields), std::move(options));
    };
    auto firstPost = sessionsOf(*token);
    Json reply = co_await std::move(firstPost);
    if (!self) {
        co_return {};
    }
    if (const int code = BackendResponse::codeOf(reply); code != kCodeOk) {
        const DeviceManagementException first = replyFailure(reply, code);
        // Other failures, such as a server error, go straight to the caller, so a good token is
        // not thrown away for them.
        if (!needsRecovery(first)) {
            throw first;
        }
        // Cleared before registering: if registerLogin finds no credential and returns nothing,
        // the read afterwards must not bring back the refused token.
        co_await clearLocalToken();
        if (!self) {
            co_return {};
        }
        // A refusal of every credential propagates as DeviceLoginRejected.
        co_await registerLogin(user, kRecoveryLoginType);
        if (!self) {
            co_return {};
        }
        auto again = readTokenForUser(user);
        token = co_await std::move(again);
        if (!token) {
            const int firstCode = first.code().value_or(0);
            if (firstCode == kCodeUnauthorized || firstCode == kCodeForbidden ||
                firstCode == kCodeGone) {
                // Refused, and no credential left to register with.
                throw DeviceLoginRejected();
            }
            // Reached when recovery was started by the wording of the message, so the backend's
            // own failure is the more telling one.
            throw first;
        }
        auto secondPost = sessionsOf(*token);
        reply = co_await std::move(secondPost);
        // The second reply is final. A further refusal is thrown, which keeps this from looping.
        ensureSuccess(reply);
    }
    std::vector<ManagedDevice> devices;
    const Json data = BackendResponse::data(reply);
    const Json list = data.contains("devices") ? data["devices"] : Json();
    // A success reply without a device array gives an empty list, and entries that are not objects
    // are skipped.
    if (list.is_array()) {
        for (const Json& entry : list) {
            if (entry.is_object()) {
                devices.push_back(ManagedDevice::fromJson(entry));
            }
        }
    }
    co_return devices;
}

// Ends the session of another device or of this one, using this device's token as proof. It does
// not register again when the token is missing, and it leaves the local token untouched whatever
// the target is.
QCoro::Task<> DeviceManagementClient::revokeDevice(LoginUser user, QString targetDeviceId) {
    QPointer self(this);
    const QStringList candidates = authorizationCandidatesForUser(user);
    auto tokenRead = readTokenForUser(user);
    const std::optional<QString> token = co_await std::move(tokenRead);
    if (!self) {
        co_return;
    }
    if (!token) {
        throw DeviceManagementException(
            BackendInterfaceText::tr(QStringLiteral("current.device.login.statusDoesExist")));
    }
    Json fields = Json::object();
    fields["account_email"] = utf8(accountEmailForUser(user));
    fields["device_id"] = utf8(m_identity.deviceId);
    fields["device_token"] = utf8(*token);
    fields["target_device_id"] = utf8(targetDeviceId);
    PostOptions options;
    if (!candidates.isEmpty()) {
        options.authorization = candidates.first();
    }
    auto pending = post(kRevokePath, std::move(fields), std::move(options));
    const Json reply = co_await std::move(pending);
    ensureSuccess(reply);
}

QCoro::Task<> DeviceManagementClient::logoutCurrentDevice(LoginUser user) {
    QPointer self(this);
    // Taken before anything suspends: the caller may clear the runtime authorization next.
    const QStringList candidates = authorizationCandidatesForUser(user);
    // Reads the token without the account check, so a token bound to another account is logged out
    // too.
    auto tokenRead = readToken();
    const std::optional<QString> token = co_await std::move(tokenRead);
    if (!self) {
        co_return;
    }
    // The local token goes before the network is used, so this device is logged out locally even
    // if the request fails. The copy in `token` still serves the request.
    co_await clearLocalToken();
    if (!token || !self) {
        co_return;
    }
    Json fields = Json::object();
    fields["device_id"] = utf8(m_identity.deviceId);
    fields["device_token"] = utf8(*token);
    PostOptions options;
    if (!candidates.isEmpty()) {
        options.authorization = candidates.first();
    }
    // Held in a variable because co_await is not allowed inside a catch handler, and the clearing
    // below has to suspend.
    std::exception_ptr failure;
    try {
        auto pending = post(kLogoutPath, std::move(fields), std::move(options));
        const Json reply = co_await std::move(pending);
        const int code = BackendResponse::codeOf(reply);
        // 401 means the backend no longer accepts this session, which is what logging out is
        // after.
        if (code != kCodeUnauthorized) {
            ensureSuccess(reply);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after success and failure alike, and gives a secure store that refused the first
    // removal a second chance. The held failure is rethrown only after that.
    if (self) {
        co_await clearLocalToken();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Needs no user or device token, since it starts a login. It uses no member after suspending, so
// it carries no guard of its own.
QCoro::Task<DeviceQrLoginRequest> DeviceManagementClient::createQrLogin(DeviceLocation location) {
    Json fields = identityFields(Json::object(), m_identity);
    fields = locationFields(std::move(fields), location);
    auto pending = post(kQrCreatePath, std::move(fields), PostOptions());
    const Json reply = co_await std::move(pending);
    ensureSuccess(reply);
    DeviceQrLoginRequest request = DeviceQrLoginRequest::fromJson(BackendResponse::data(reply));
    // Checked here so that callers do not show or poll a code that the backend left incomplete.
    if (!request.isValid()) {
        throw DeviceManagementException(
            BackendInterfaceText::tr(QStringLiteral("server.does.return.validDeviceCode")));
    }
    co_return request;
}

// Asks once for the state of a QR login; repeating it is up to the caller. Waiting and expiry come
// back as statuses, other failure codes are thrown, and a success also saves the device token.
QCoro::Task<DeviceQrLoginStatus> DeviceManagementClient::pollQrLogin(DeviceQrLoginRequest request) {
    QPointer self(this);
    Json fields = Json::object();
    fields["login_id"] = utf8(request.loginId);
    fields["secret"] = utf8(request.secret);
    auto pending = post(kQrStatusPath, std::move(fields), PostOptions());
    const Json reply = co_await std::move(pending);
    if (!self) {
        co_return DeviceQrLoginStatus{};
    }
    const int code = BackendResponse::codeOf(reply);
    const QString message = backend_reply::textAt(reply, "msg");
    // The backend's message wins; the key is translated only when that message is empty.
    const auto orText = [&message](const char* key) {
        return message.isEmpty() ? BackendInterfaceText::tr(QString::fromLatin1(key)) : message;
    };
    if (code == kCodePending) {
        co_return DeviceQrLoginStatus{DeviceQrLoginStatus::kPending, std::nullopt, QString(),
                                      orText("common.waiting.logged.deviceConfirmation")};
    }
    if (code == kCodeGone) {
        co_return DeviceQrLoginStatus{DeviceQrLoginStatus::kExpired, std::nullopt, QString(),
                                      orText("common.two.dimensional.code")};
    }
    ensureSuccess(reply);
    const Json data = BackendResponse::data(reply);
    DeviceQrLoginStatus status;
    status.status = backend_reply::textAt(data, "status");
    if (data.contains("user") && data["user"].is_object()) {
        status.user =
            LoginUser::fromJson(data["user"], backend_reply::textAt(data, "account_email"));
    }
    status.deviceToken = jsTrim(backend_reply::textAt(data, "device_token"));
    status.message = message;
    // The user is dereferenced below, so isSucceeded() must hold only when a user is present. The
    // account for the binding is taken from that user.
    if (status.isSucceeded()) {
        co_await saveToken(status.deviceToken, accountEmailForUser(*status.user));
    }
    co_return status;
}

// Checks the account and device, then joins or starts the run for that scope and day. An empty
// location means there was no account, no allowance left or no place found.
QCoro::Task<DeviceLocation> DeviceManagementClient::lookupCurrentDeviceLocationDaily(
    LoginUser user, LocationLookup lookup) {
    const QString email = lowerTrimmed(accountEmailForUser(user));
    const QString deviceId = jsTrim(m_identity.deviceId);
    if (email.isEmpty() || deviceId.isEmpty()) {
        co_return DeviceLocation{};
    }
    const QString scope = scopeKey(email, deviceId);
    const QString day = today();
    // The run captures this pointer instead of the client, since the shared run may outlive the
    // client.
    PreferenceStore* preferences = &m_preferences;
    SharedTask<DeviceLocation> shared = sharedDailyRun<DeviceLocation>(
        dailyLocationLookups(), scope + QLatin1Char('_') + day,
        [preferences, scope, day, lookup = std::move(lookup)] {
            return runDailyLocationLookup(*preferences, scope, day, lookup);
        });
    co_return co_await shared.result();
}

// True means that a location was sent to the backend in this run, and callers that joined it get
// the same answer. False covers a missing account or token, a day already reported and a location
// without a label.
QCoro::Task<bool> DeviceManagementClient::refreshCurrentDeviceLocationDaily(LoginUser user,
                                                                            LocationLookup lookup) {
    QPointer self(this);
    const QString email = lowerTrimmed(accountEmailForUser(user));
    auto tokenRead = readTokenForUser(user);
    const std::optional<QString> token = co_await std::move(tokenRead);
    const QString deviceId = jsTrim(m_identity.deviceId);
    if (!self || email.isEmpty() || !token || deviceId.isEmpty()) {
        co_return false;
    }
    const QString scope = scopeKey(email, deviceId);
    const QString day = today();
    SharedTask<bool> shared = sharedDailyRun<bool>(
        dailyLocationRefreshes(), scope + QLatin1Char('_') + day,
        [this, user, email, token, scope, day, lookup = std::move(lookup)] {
            return runDailyLocationRefresh(user, email, *token, scope, day, lookup);
        });
    co_return co_await shared.result();
}

QCoro::Task<bool> DeviceManagementClient::runDailyLocationRefresh(LoginUser user, QString email,
                                                                  QString token, QString scope,
                                                                  QString day,
                                                                  LocationLookup lookup) {
    QPointer self(this);
    // The mark is set below or by registerLogin, so a login that carried a location also ends the
    // day's reporting. It is checked first, which saves the lookup allowance.
    if (m_preferences.getString(kUpdateDayPrefix + scope) == day) {
        co_return false;
    }
    auto lookupRun = lookupCurrentDeviceLocationDaily(user, std::move(lookup));
    const DeviceLocation location = co_await std::move(lookupRun);
    if (!self || !location.hasLabel()) {
        co_return false;
    }
    Json fields = Json::object();
    fields["account_email"] = utf8(email);
    fields["device_id"] = utf8(m_identity.deviceId);
    fields["device_token"] = utf8(token);
    fields = locationFields(std::move(fields), location);
    PostOptions options;
    options.includeAuthorization = false;
    auto pending = post(kLocationUpdatePath, std::move(fields), std::move(options));
    const Json reply = co_await std::move(pending);
    ensureSuccess(reply);
    // Marked after the backend accepted the update, so a failed request leaves the day open for
    // another try. The day is the one the run started with, even if midnight has passed since.
    m_preferences.setString(kUpdateDayPrefix + scope, day);
    co_return true;
}

// Can be called repeatedly; later calls do nothing. From then on post() throws before sending,
// while the token and preference methods do not check the flag.
void DeviceManagementClient::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    m_api->dispose();
}

}  // namespace corvanta
