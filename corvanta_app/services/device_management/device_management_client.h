#pragma once

#include "services/utils/generation_counter.h"
#include "models/login_user.h"
#include "services/device_management/device_location.h"
#include "services/device_management/device_management_models.h"
#include "services/utils/json.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace corvanta {

class BackendApi;
class PreferenceStore;
class SecureStore;

// Ties this installation to the learner's account: the persistent device id, the per-account
// device token (in the secure store only), registration, validation, the device list, logout,
// the device QR login and the daily region report. Failures are DeviceManagementException;
// DeviceLoginRejected says the backend no longer accepts any credential of the account.
//
// The runtime authorization is never written here: each request carries the authorization it
// was made for, so concurrent calls cannot hand each other the wrong account's credential.
class DeviceManagementClient : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using LocationLookup = std::function<QCoro::Task<DeviceLocation>()>;
    // Where a failed start-up validation is reported (the start-up progress of the shell).
    using ErrorRecorder =
        std::function<void(const std::exception_ptr& error, const QString& stage)>;

    static constexpr int kDailyLocationLookupLimit = 10;
    static constexpr std::chrono::milliseconds kValidateTimeout{20000};
    static constexpr std::chrono::milliseconds kDefaultTimeout{600000};
    static inline const QString kEnvironment = QStringLiteral("Linux");
    static inline const QString kValidateStage = QStringLiteral("验证设备会话");

    static inline const QString kDeviceIdKey = QStringLiteral("corvanta_device_id_v1");
    static inline const QString kDeviceTokenKey = QStringLiteral("corvanta_device_token_v1");
    static inline const QString kDeviceTokenAccountKey =
        QStringLiteral("corvanta_device_token_account_v1");
    static inline const QString kLookupDayPrefix =
        QStringLiteral("corvanta_device_location_lookup_day_");
    static inline const QString kLookupCountPrefix =
        QStringLiteral("corvanta_device_location_lookup_count_");
    static inline const QString kLocationCachePrefix =
        QStringLiteral("corvanta_device_location_cache_");
    static inline const QString kUpdateDayPrefix =
        QStringLiteral("corvanta_device_location_update_day_");

    // Its own BackendApi on AppConfig::current(), the app's preference store, the system clock.
    explicit DeviceManagementClient(SecureStore& secureStore, QObject* parent = nullptr);
    // Takes ownership of `api`.
    DeviceManagementClient(BackendApi* api, SecureStore& secureStore, PreferenceStore& preferences,
                           Clock clock, QObject* parent = nullptr);
    ~DeviceManagementClient() override;

    const DeviceIdentity& identity() const { return m_identity; }
    // The device token as far as this client has read or saved it; empty before that.
    QString knownToken() const { return m_cachedToken.value_or(QString()); }

    // The new device token, or nothing when the user has no account e-mail or no usable
    // authorization (then nothing is sent). Throws DeviceLoginRejected when every
    // authorization is refused with 401.
    QCoro::Task<std::optional<QString>> registerLogin(LoginUser user, QString loginType,
                                                      DeviceLocation location = {});
    // Never throws.
    QCoro::Task<DeviceSessionRestoreResult> restoreSession();
    QCoro::Task<std::vector<ManagedDevice>> listDevices(LoginUser user);
    QCoro::Task<> revokeDevice(LoginUser user, QString targetDeviceId);
    // Takes the signed-in user so that the request carries the account's authorization even
    // when the caller clears the runtime authorization right after calling. The token is
    // cleared in every case.
    QCoro::Task<> logoutCurrentDevice(LoginUser user);
    QCoro::Task<DeviceQrLoginRequest> createQrLogin(DeviceLocation location = {});
    QCoro::Task<DeviceQrLoginStatus> pollQrLogin(DeviceQrLoginRequest request);
    // At most kDailyLocationLookupLimit calls of `lookup` per account, device and local day;
    // the day's success is cached.
    QCoro::Task<DeviceLocation> lookupCurrentDeviceLocationDaily(LoginUser user,
                                                                 LocationLookup lookup);
    // True when the location was reported; at most one report per account, device and day.
    QCoro::Task<bool> refreshCurrentDeviceLocationDaily(LoginUser user, LocationLookup lookup);
    QCoro::Task<> clearLocalToken();
    void dispose();

    // The usable authorizations of a user, in order: its cookie, then the runtime one.
    static QStringList authorizationCandidatesForUser(const LoginUser& user);
    static QString accountEmailForUser(const LoginUser& user);
    // URI-encoded account e-mail and device id, the suffix of the per-account location keys.
    static QString scopeKey(const QString& accountEmail, const QString& deviceId);
    static QString dayKey(const QDateTime& now);
    static QString newDeviceId();

    static void setErrorRecorder(ErrorRecorder recorder);

private:
    struct PostOptions {
        std::optional<QString> authorization;
        bool includeAuthorization = true;
        std::chrono::milliseconds timeout = kDefaultTimeout;
    };

    DeviceIdentity loadIdentity();
    QCoro::Task<Json> post(QString path, Json fields, PostOptions options);
    QCoro::Task<std::optional<QString>> readToken();
    QCoro::Task<std::optional<QString>> readTokenForUser(LoginUser user);
    QCoro::Task<> saveToken(QString token, QString email);
    QCoro::Task<bool> runDailyLocationRefresh(LoginUser user, QString email, QString token,
                                              QString scope, QString day, LocationLookup lookup);
    QString today() const;

    BackendApi* m_api;
    SecureStore& m_secureStore;
    PreferenceStore& m_preferences;
    Clock m_clock;
    DeviceIdentity m_identity;
    std::optional<QString> m_cachedToken;
    // Moves on every save or clear, so a read that started earlier does not cache a stale token.
    GenerationCounter m_tokenGeneration;
    bool m_disposed = false;
};

}  // namespace corvanta
