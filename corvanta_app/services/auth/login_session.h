#pragma once

#include "services/utils/timers.h"
#include "models/agreement_consent_record.h"
#include "services/utils/app_exception.h"
#include "models/login_user.h"
#include "services/auth/account_authorization_manager.h"
#include "services/device_management/device_location.h"
#include "services/device_management/device_management_models.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvanta {

class AppStartupProgress;
class BackendApiException;
class DeviceManagementClient;

struct LoginSessionRestoreResult {
    std::optional<LoginUser> user;
    // A stored account was dropped because it lacks the current agreement consent.
    bool requiresAgreement = false;
};

struct LoginCompletionResult {
    LoginUser user;
    std::optional<AgreementConsentRecord> agreementConsent;
};

// A finished login, as the login controller hands it to the session.
struct LoginCompletionRequest {
    using ResolveUser = std::function<QCoro::Task<std::optional<LoginUser>>(LoginUser refreshed)>;

    LoginUser user;
    QString cookieType;
    bool autoLogin = false;
    bool registerDevice = true;
    std::optional<AgreementConsentRecord> agreement;
    ResolveUser resolveUser;
    DeviceLocation location;
};

// The stored login is no longer accepted; `message` is meant for the learner.
class LoginCredentialExpiredException : public AppException {
public:
    explicit LoginCredentialExpiredException(QString message)
        : AppException(std::move(message)) {}
    const QString& message() const { return userMessage(); }
};

// Whether a device-session reply names another account than `known`. Only two non-blank
// identities can differ.
bool isForeignAccount(const std::optional<LoginUser>& known, const LoginUser& snapshot);

// The stored user merged with a restored device session, or the stored user when it carries an
// authorization. A foreign snapshot must be ruled out before (see isForeignAccount).
std::optional<LoginUser> resolveUserFromDeviceSession(const std::optional<LoginUser>& stored,
                                                      const DeviceSessionRestoreResult& result);
std::optional<LoginUser> mergeRestoredUserSnapshot(const std::optional<LoginUser>& stored,
                                                   const std::optional<LoginUser>& snapshot);

// Turns credentials into a signed-in account: the restore at start and the completion of a
// fresh login. Progress goes to the start-up progress as stage keys, failures as diagnostics.
class LoginSession {
public:
    static inline const QString kRecoveryLoginType = QStringLiteral("auto_login_recovery");
    static constexpr std::chrono::seconds kDeviceRegistrationTimeout{600};

    // Takes ownership of both. `timers` bound the device registrations.
    LoginSession(std::unique_ptr<AccountAuthorizationManager> refresher,
                 DeviceManagementClient* deviceClient, AppStartupProgress& progress,
                 TimerFactory timers = qtTimerFactory());
    ~LoginSession();

    LoginSession(const LoginSession&) = delete;
    LoginSession& operator=(const LoginSession&) = delete;

    LoginStorage& storage() { return m_refresher->storage(); }
    AccountAuthorizationManager& refresher() { return *m_refresher; }
    DeviceManagementClient& deviceClient() { return *m_deviceClient; }

    // Raises only LoginCredentialExpiredException, and what the stores and the device client
    // raise outside the handled steps.
    QCoro::Task<LoginSessionRestoreResult> restoreSession(
        std::optional<AgreementConsentRecord> consent, std::function<void()> onAccountDataLoading);
    // Raises every failure of the refresh, the resolve hook and the credential save; a device
    // registration never fails a login.
    QCoro::Task<LoginCompletionResult> complete(LoginCompletionRequest request,
                                                std::function<void()> onCredentialsAccepted);
    void dispose();

    static bool isExpiredCredentialError(const BackendApiException& error);

private:
    QCoro::Task<std::optional<LoginUser>> restoreFromStoredCredential(LoginUser stored);
    QCoro::Task<LoginSessionRestoreResult> dropGuest();
    std::optional<AgreementConsentRecord> linkAgreementToUser(
        const LoginUser& user, const std::optional<AgreementConsentRecord>& consent);
    QCoro::Task<> persistSession(LoginUser user, const LoginCompletionRequest& request);
    void record(const std::exception_ptr& error, const QString& stage);
    void ensureAlive(const std::shared_ptr<bool>& alive) const;

    std::unique_ptr<AccountAuthorizationManager> m_refresher;
    std::unique_ptr<DeviceManagementClient> m_deviceClient;
    AppStartupProgress& m_progress;
    TimerFactory m_timers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace corvanta
