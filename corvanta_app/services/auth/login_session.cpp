#include "services/auth/login_session.h"

#include "services/auth/app_startup_progress.h"
#include "services/utils/with_timeout.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_api_exception.h"
#include "services/device_management/device_management_client.h"
#include "services/device_management/device_management_exception.h"
#include "services/utils/text_semantics.h"
#include "uii18n.h"

#include <stdexcept>

namespace corvanta {

namespace {

const QString kRefreshStage = QStringLiteral("刷新账户资料");
const QString kRegisterStage = QStringLiteral("登记本机设备");
const QString kVerifyStage = QStringLiteral("验证本机登录信息");
const QString kExpiredKey = QStringLiteral("common.credential.expired.loginAgain");
const QString kEmailLoginType = QStringLiteral("email_login");

// An expired credential ends the restore; any other failure leaves the caller's fallback.
void throwIfCredentialExpired(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const BackendApiException& error) {
        if (LoginSession::isExpiredCredentialError(error)) {
            throw LoginCredentialExpiredException(error.message());
        }
    } catch (...) {
    }
}

QString lowerIdentity(const LoginUser& user) {
    return jsToLowerCase(user.accountIdentity());
}

}  // namespace

bool isForeignAccount(const std::optional<LoginUser>& known, const LoginUser& snapshot) {
    if (!known) {
        return false;
    }
    const QString knownIdentity = lowerIdentity(*known);
    const QString snapshotIdentity = lowerIdentity(snapshot);
    return !knownIdentity.isEmpty() && !snapshotIdentity.isEmpty() &&
           knownIdentity != snapshotIdentity;
}

std::optional<LoginUser> mergeRestoredUserSnapshot(const std::optional<LoginUser>& stored,
                                                   const std::optional<LoginUser>& snapshot) {
    if (!snapshot) {
        return stored;
    }
    if (!stored) {
        return snapshot;
    }
    if (lowerIdentity(*stored) != lowerIdentity(*snapshot)) {
        return snapshot;
    }
    LoginUser merged = *stored;
    merged.isAdmin = snapshot->isAdmin;
    if (!jsIsBlank(snapshot->email)) {
        merged.email = snapshot->email;
    }
    if (!jsIsBlank(snapshot->cookie)) {
        merged.cookie = snapshot->cookie;
    }
    return merged;
}

std::optional<LoginUser> resolveUserFromDeviceSession(const std::optional<LoginUser>& stored,
                                                      const DeviceSessionRestoreResult& result) {
    if (result.state == DeviceSessionRestoreState::restored) {
        return mergeRestoredUserSnapshot(stored, result.user);
    }
    if (stored && !jsIsBlank(stored->cookie)) {
        return stored;
    }
    return std::nullopt;
}

LoginSession::LoginSession(std::unique_ptr<AccountAuthorizationManager> refresher,
                           DeviceManagementClient* deviceClient, AppStartupProgress& progress,
                           TimerFactory timers)
    : m_refresher(std::move(refresher)),
      m_deviceClient(deviceClient),
      m_progress(progress),
      m_timers(std::move(timers)) {}

LoginSession::~LoginSession() {
    dispose();
}

void LoginSession::dispose() {
    if (!*m_alive) {
        return;
    }
    *m_alive = false;
    m_refresher->dispose();
    m_deviceClient->dispose();
}

void LoginSession::ensureAlive(const std::shared_ptr<bool>& alive) const {
    if (!*alive) {
        throw std::runtime_error("the login session was disposed");
    }
}

void LoginSession::record(const std::exception_ptr& error, const QString& stage) {
    m_progress.recordError(error, QString(), stage);
}

bool LoginSession::isExpiredCredentialError(const BackendApiException& error) {
    if (error.code() == -1 || error.code() == 401) {
        return true;
    }
    if (error.rawMessage().contains(QStringLiteral("HTTP 401"))) {
        return true;
    }
    const QString message = error.message();
    for (const QString& phrase :
         {QStringLiteral("自动登录已失效"), QStringLiteral("登录状态已失效"),
          QStringLiteral("账号身份校验失败")}) {
        if (message.contains(phrase)) {
            return true;
        }
    }
    for (const QString& key :
         {QStringLiteral("automatic.logging.fails"), QStringLiteral("login.status.expired"),
          QStringLiteral("account.verification.failed")}) {
        const QString text = UiI18n::tr(key);
        if (!jsIsBlank(text) && message.contains(text)) {
            return true;
        }
    }
    return false;
}

QCoro::Task<LoginSessionRestoreResult> LoginSession::dropGuest() {
    const std::shared_ptr<bool> alive = m_alive;
    co_await m_deviceClient->clearLocalToken();
    ensureAlive(alive);
    co_await storage().clearAutoLoginRecord();
    co_return LoginSessionRestoreResult{};
}

QCoro::Task<LoginSessionRestoreResult> LoginSession::restoreSession(
    std::optional<AgreementConsentRecord> consent, std::function<void()> onAccountDataLoading) {
    const std::shared_ptr<bool> alive = m_alive;
    m_progress.updateKey(QStringLiteral("startup.loading.localAccount"));
    auto storedRead = storage().readCurrentUser();
    const std::optional<LoginUser> stored = co_await std::move(storedRead);
    ensureAlive(alive);
    if (stored && stored->isGuest) {
        co_return co_await dropGuest();
    }

    m_progress.updateSessionLoading(stored);
    m_progress.updateKey(QStringLiteral("startup.loading.deviceSession"));
    DeviceSessionRestoreResult device = co_await m_deviceClient->restoreSession();
    ensureAlive(alive);
    // A device token of another account never swaps the learner into it: it is forgotten and
    // the stored credential decides.
    if (device.state == DeviceSessionRestoreState::restored && device.user &&
        isForeignAccount(stored, *device.user)) {
        co_await m_deviceClient->clearLocalToken();
        ensureAlive(alive);
        device = DeviceSessionRestoreResult{DeviceSessionRestoreState::invalid, std::nullopt};
    }

    std::optional<LoginUser> user;
    if (device.state != DeviceSessionRestoreState::restored && stored &&
        !jsIsBlank(stored->cookie)) {
        user = co_await restoreFromStoredCredential(*stored);
        ensureAlive(alive);
    } else {
        user = resolveUserFromDeviceSession(stored, device);
    }
    m_progress.updateSessionLoading(user);

    if (!user) {
        co_return LoginSessionRestoreResult{};
    }
    if (user->isGuest) {
        co_return co_await dropGuest();
    }

    if (consent && consent->isValidForAccount(user->email)) {
        if (onAccountDataLoading) {
            onAccountDataLoading();
        }
        m_progress.updateKey(QStringLiteral("startup.loading.account"));
        std::optional<LoginUser> refreshed;
        std::exception_ptr failure;
        try {
            refreshed = co_await m_refresher->refreshAfterLogin(*user);
        } catch (...) {
            failure = std::current_exception();
        }
        ensureAlive(alive);
        if (refreshed) {
            m_progress.updateKey(QStringLiteral("startup.loading.account"));
            co_return LoginSessionRestoreResult{refreshed, false};
        }
        record(failure, kRefreshStage);
        throwIfCredentialExpired(failure);
        co_return LoginSessionRestoreResult{user, false};
    }

    co_await m_deviceClient->clearLocalToken();
    ensureAlive(alive);
    co_await storage().clearCurrentSession();
    co_return LoginSessionRestoreResult{std::nullopt, true};
}

QCoro::Task<std::optional<LoginUser>> LoginSession::restoreFromStoredCredential(LoginUser stored) {
    const std::shared_ptr<bool> alive = m_alive;
    if (jsIsBlank(stored.cookie)) {
        co_return std::nullopt;
    }
    LoginUser fallback;
    fallback.email = stored.email;
    fallback.cookie = stored.cookie;
    fallback.isGuest = stored.isGuest;
    fallback.guestEmail = stored.guestEmail;

    std::exception_ptr failure;
    try {
        const qsizetype hash = stored.cookie.indexOf(QLatin1Char('#'));
        const QString email = jsTrim(hash <= 0 ? stored.email : stored.cookie.left(hash));
        const QString token = hash <= 0 ? QString() : jsTrim(stored.cookie.mid(hash + 1));
        if (email.isEmpty() || token.isEmpty()) {
            throw LoginCredentialExpiredException(UiI18n::tr(kExpiredKey));
        }
        m_progress.updateSessionLoading(stored);
        BackendApi* api = m_refresher->backendApi();
        if (!api) {
            throw std::runtime_error("the account refresher was disposed");
        }
        LoginUser user = co_await api->tokenLogin(email, kEmailLoginType, token);
        ensureAlive(alive);
        m_progress.updateSessionLoading(stored);

        m_progress.updateKey(QStringLiteral("startup.loading.deviceRegistration"));
        try {
            co_await withTimeout(m_deviceClient->registerLogin(user, kRecoveryLoginType),
                                 kDeviceRegistrationTimeout, m_timers);
        } catch (const DeviceLoginRejected&) {
            // Every credential refused: staying signed in would only hide that the login is gone.
            throw LoginCredentialExpiredException(UiI18n::tr(kExpiredKey));
        } catch (...) {
            record(std::current_exception(), kRegisterStage);
        }
        ensureAlive(alive);
        m_progress.updateKey(QStringLiteral("startup.loading.account"));
        co_return user;
    } catch (const LoginCredentialExpiredException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) {
        std::rethrow_exception(failure);
    }
    record(failure, kVerifyStage);
    throwIfCredentialExpired(failure);
    co_return fallback;
}

std::optional<AgreementConsentRecord> LoginSession::linkAgreementToUser(
    const LoginUser& user, const std::optional<AgreementConsentRecord>& consent) {
    if (!consent || !consent->isCurrentVersion() || !consent->accountId.isEmpty()) {
        return consent;
    }
    const QString accountId = jsToLowerCase(jsTrim(user.email));
    if (accountId.isEmpty() || consent->isValidForAccount(accountId)) {
        return consent;
    }
    const AgreementConsentRecord linked = consent->copyWith(accountId);
    try {
        storage().saveAgreementConsent(linked);
    } catch (...) {
        return consent;
    }
    return linked;
}

QCoro::Task<> LoginSession::persistSession(LoginUser user, const LoginCompletionRequest& request) {
    const std::shared_ptr<bool> alive = m_alive;
    m_progress.updateKey(QStringLiteral("startup.loading.saveSession"));
    co_await storage().saveLogin(request.autoLogin, request.cookieType, user);
    ensureAlive(alive);
    if (!request.registerDevice) {
        co_return;
    }
    m_progress.updateKey(QStringLiteral("startup.loading.deviceRegistration"));
    try {
        co_await withTimeout(
            m_deviceClient->registerLogin(user, request.cookieType, request.location),
            kDeviceRegistrationTimeout, m_timers);
    } catch (...) {
        if (*alive) {
            record(std::current_exception(), kRegisterStage);
        }
    }
}

QCoro::Task<LoginCompletionResult> LoginSession::complete(
    LoginCompletionRequest request, std::function<void()> onCredentialsAccepted) {
    const std::shared_ptr<bool> alive = m_alive;
    const auto accepted = [&] {
        if (onCredentialsAccepted) {
            onCredentialsAccepted();
        }
    };
    if (!request.resolveUser) {
        accepted();
    }
    LoginUser user = co_await m_refresher->refreshAfterLogin(request.user);
    ensureAlive(alive);
    if (request.resolveUser) {
        const std::optional<LoginUser> replacement = co_await request.resolveUser(user);
        ensureAlive(alive);
        accepted();
        if (replacement) {
            user = co_await m_refresher->refreshAfterLogin(*replacement);
            ensureAlive(alive);
        }
    }
    m_progress.updateKey(QStringLiteral("startup.loading.agreement"));
    const std::optional<AgreementConsentRecord> consent =
        linkAgreementToUser(user, request.agreement);
    co_await persistSession(user, request);
    ensureAlive(alive);
    co_return LoginCompletionResult{user, consent};
}

}  // namespace corvanta
