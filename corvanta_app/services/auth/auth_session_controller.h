#pragma once

#include "services/utils/generation_counter.h"
#include "services/utils/timers.h"
#include "models/login_user.h"
#include "services/auth/login_session.h"
#include "services/auth/practice_data_sync_interface.h"

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AppProcessingController;
class AppStartupProgress;
class BackendApi;
class DeviceManagementClient;
class LoginStorage;
class PreferenceStore;
class SecureStore;

// The application-wide owner of the signed-in account: restores it at start, completes logins,
// runs the sync before home and after long absences, prepares the secure-image session, checks
// the device session every 900 s and on every return to the foreground, and ends the session.
class AuthSessionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The router owns the session controller.")
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY changed)
    Q_PROPERTY(QString currentEmail READ currentEmail NOTIFY changed)
    Q_PROPERTY(bool isRestoring READ isRestoring NOTIFY changed)
    Q_PROPERTY(bool isLoadingAccountData READ isLoadingAccountData NOTIFY changed)
    Q_PROPERTY(bool sessionVerificationFailed READ sessionVerificationFailed NOTIFY changed)
    Q_PROPERTY(bool practiceDataSyncFailed READ practiceDataSyncFailed NOTIFY changed)
    Q_PROPERTY(bool hasLoggedOut READ hasLoggedOut NOTIFY changed)
    // The names the shell's pages use for the same three flags.
    Q_PROPERTY(bool sessionFailed READ sessionVerificationFailed NOTIFY changed)
    Q_PROPERTY(bool accountDataSyncFailed READ practiceDataSyncFailed NOTIFY changed)
    Q_PROPERTY(bool loginRequired READ hasLoggedOut NOTIFY changed)
    // False when no keyring keeps the credentials, so the next start cannot log in by itself.
    Q_PROPERTY(bool autoLoginAvailable READ autoLoginAvailable NOTIFY changed)

public:
    static constexpr std::chrono::seconds kDeviceSessionCheckInterval{900};
    static constexpr std::chrono::minutes kResumeSyncAbsence{30};
    static constexpr std::chrono::seconds kResumeSyncRetryGate{30};
    static inline const QString kActiveSessionRecoveryLoginType =
        QStringLiteral("active_session_recovery");

    // What the controller works with. Empty members are filled with the application's own
    // services by withAppDefaults(), the one place where the real ones are wired.
    struct Dependencies {
        SecureStore* secureStore = nullptr;
        PreferenceStore* preferences = nullptr;
        // Kept by the caller; null: the refresher makes its own.
        BackendApi* backendApi = nullptr;
        // Taken over; null: one over `secureStore`.
        DeviceManagementClient* deviceClient = nullptr;
        AppStartupProgress* startupProgress = nullptr;
        AppProcessingController* processing = nullptr;
        PracticeDataSyncFactory* syncFactory = nullptr;
        std::function<QDateTime()> clock;
        TimerFactory timers;
        std::function<QCoro::Task<>(QString authorization)> prepareSecureImageSession;
        std::function<QCoro::Task<>()> closeSecureImageSession;
        // The personal vocabulary's legacy demo-data removal; answers whether it removed any.
        std::function<QCoro::Task<bool>()> removeLegacyDemoData;
        std::function<void(const std::optional<QString>& email)> bindPracticeAccount;
        std::function<void()> clearPracticeMemoryCache;
        // Completes after the current frame (the idle wait's first step).
        std::function<QCoro::Task<>()> endOfFrame;
        std::function<void(const QString& message)> showSuccessMessage;
        std::function<void(const QString& message)> showErrorMessage;
        // Follow the application's state changes as lifecycle events.
        bool observeApplicationState = true;

        Dependencies withAppDefaults() const;
    };

    explicit AuthSessionController(CloudFileSelector cloudFileSelector = {},
                                   QObject* parent = nullptr);
    AuthSessionController(CloudFileSelector cloudFileSelector, Dependencies dependencies,
                          QObject* parent = nullptr);
    ~AuthSessionController() override;

    // The process's controller over the application's services, made once and owned by
    // `owner`; later calls give the same one. The router calls initialize() on it.
    static AuthSessionController* createInstance(QObject* owner,
                                                 CloudFileSelector cloudFileSelector = {});
    // Null until createInstance, and again once its owner is gone.
    static AuthSessionController* instance();
    // Moves `listener` from the changes of `from` to those of `to`: `onChange` hears the account
    // after each change of `to`. Gives `to`.
    static AuthSessionController* follow(
        QObject* listener, AuthSessionController* from, AuthSessionController* to,
        std::function<void(const std::optional<LoginUser>& user)> onChange);

    QCoro::Task<> initialize();
    // Raises the failures of the login; after dispose a state error.
    QCoro::Task<LoginCompletionResult> completeLogin(LoginCompletionRequest request,
                                                     std::function<void()> onCredentialsAccepted);
    QCoro::Task<> logout();
    QCoro::Task<> returnToLogin();
    QCoro::Task<> retrySessionVerification();
    void updateUser(const LoginUser& user);
    QCoro::Task<> prepareImmediatePracticeDataUpload();
    // After a restore or an import: the new data goes up now; a failure is shown, and the next
    // sync sends it.
    QCoro::Task<> uploadReplacedPracticeData();
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    void dispose();

    BackendApi* backendApi() const;
    DeviceManagementClient& deviceManagementClient() { return m_session->deviceClient(); }
    LoginStorage& loginStorage() { return m_session->storage(); }

    const std::optional<LoginUser>& currentUser() const { return m_currentUser; }
    bool isAuthenticated() const { return m_currentUser.has_value(); }
    QString currentEmail() const { return m_currentUser ? m_currentUser->email : QString(); }
    bool isRestoring() const { return m_isRestoring; }
    bool isLoadingAccountData() const { return m_isLoadingAccountData; }
    bool sessionVerificationFailed() const { return m_sessionVerificationFailed; }
    bool practiceDataSyncFailed() const { return m_practiceDataSyncFailed; }
    bool hasLoggedOut() const { return m_hasLoggedOut; }
    bool autoLoginAvailable() const;
    bool isDisposed() const { return m_isDisposed; }
    bool isDeviceSessionMonitorRunning() const;
    // Moves on every logout, return to login and login start. A flow that captured an older
    // value was overtaken by one of those and drops its result.
    GenerationCounter::Value authGeneration() const { return m_authGeneration.current(); }

    static QString accountDataLoadingMessage();
    static QString accountDataSyncRetryMessage();
    static QString defaultSessionVerificationFailureMessage();
    static QString logoutLoadingMessage();

Q_SIGNALS:
    void changed();

private:
    bool isCurrent(GenerationCounter::Value generation) const;
    void setSession(bool restoring, const std::optional<LoginUser>& user,
                    bool prepareSecureImage = true);
    void prepareSecureImageSession(const std::optional<LoginUser>& user);
    QCoro::Task<> runSecureImagePreparation(QString authorization, quint64 generation);
    QCoro::Task<> restoreSession();
    QCoro::Task<> restoreSessionFlow(GenerationCounter::Value generation);
    QCoro::Task<> finishFailedSessionRestore(bool clearStoredLogin,
                                             GenerationCounter::Value generation);
    void beginAccountDataSync();
    QCoro::Task<> syncPracticeDataBeforeHome(LoginUser user);
    void publishAfterPracticeDataSyncFailure(const LoginUser& user);
    void startDeviceSessionMonitor();
    void cancelDeviceSessionMonitor();
    QCoro::Task<> validateActiveDeviceSession();
    QCoro::Task<> endSessionAfterRejectedLogin(GenerationCounter::Value generation);
    static LoginUser mergeActiveUserSnapshot(const std::optional<LoginUser>& current,
                                             const LoginUser& snapshot);
    QCoro::Task<> syncPracticeDataAfterLongAbsence(LoginUser user);
    QCoro::Task<> runPracticeDataResumeSync(LoginUser user);
    QCoro::Task<> idleWait();
    QCoro::Task<> clearLocalCredentialsBeforeLogout();
    void record(const std::exception_ptr& error, const QString& stage);
    QDateTime now() const { return m_deps.clock(); }

    Dependencies m_deps;
    std::unique_ptr<LoginSession> m_session;
    std::unique_ptr<PracticeDataSyncService> m_syncService;
    std::unique_ptr<PracticeDataSyncCoordinator> m_syncCoordinator;

    std::optional<LoginUser> m_currentUser;
    bool m_isRestoring = true;
    bool m_isLoadingAccountData = false;
    bool m_sessionVerificationFailed = false;
    bool m_practiceDataSyncFailed = false;
    bool m_hasLoggedOut = false;

    GenerationCounter m_authGeneration;
    std::unique_ptr<Timer> m_monitor;
    bool m_isValidatingDeviceSession = false;
    bool m_isInitialized = false;
    bool m_isDisposed = false;
    bool m_isRetryingSessionVerification = false;
    std::optional<QDateTime> m_pausedAt;
    std::optional<QDateTime> m_lastPracticeDataSyncAt;
    std::optional<QDateTime> m_practiceDataSyncRetryNotBefore;
    bool m_lastResumeSyncFailed = false;
    bool m_resumeSyncRunning = false;
    bool m_secureImagePreparationPending = false;
    QString m_secureImagePreparationAuthorization;
    quint64 m_secureImageSessionGeneration = 0;
    QMetaObject::Connection m_lifecycleConnection;
};

}  // namespace corvanta
