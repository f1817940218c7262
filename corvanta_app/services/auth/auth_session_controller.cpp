/*
 * Holds the app's login state: restores it at start, completes logins, checks the device session
 * at intervals and signs out. Changes of the current user go through setSession, which rebinds the
 * practice data, informs the sync coordinator and emits changed(). Login, logout, the return to
 * the login page and a rejected device advance m_authGeneration. Longer flows remember the value
 * they began with and compare it after suspending, so an overtaken flow does not publish its user.
 * They also hold a QPointer, because the controller can be destroyed while they wait.
 */
#include "services/auth/auth_session_controller.h"

#include "app_processing_controller.h"
#include "services/auth/app_startup_progress.h"
#include "services/utils/with_timeout.h"
#include "services/auth/login_storage.h"
#include "services/backend/corvanta_authorization.h"
#include "services/device_management/device_management_client.h"
#include "services/device_management/device_management_exception.h"
#include "services/diagnostics/crash_reporter.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "uii18n.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <QCoro/QCoroTimer>

#include <stdexcept>

namespace corvanta {

namespace {

// The first four texts name the stage in recorded errors.
const QString kLocalDataStage = QStringLiteral("检查本地数据");
const QString kRestoreStage = QStringLiteral("恢复登录会话");
const QString kSyncStage = QStringLiteral("同步练习数据");
const QString kCompleteLoginStage = QStringLiteral("完成登录");
const QString kSyncRetryFallback = QStringLiteral("练习数据同步失败，请点击重新登录");
constexpr std::chrono::milliseconds kIdleInteractionWindow{2000};
constexpr std::chrono::milliseconds kIdlePoll{500};

// Empty without a user. Trimming keeps surrounding blanks from looking like a new credential.
QString trimmedAuthorization(const std::optional<LoginUser>& user) {
    return user ? jsTrim(user->cookie) : QString();
}

QString lowerIdentity(const LoginUser& user) {
    return jsToLowerCase(user.accountIdentity());
}

// Owns the task it is given and swallows its errors. QCoro tasks start at once, so a caller may
// also drop the result and let the work run on.
template <typename Task>
QCoro::Task<> ignoringErrors(Task task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

}  // namespace

AuthSessionController::AuthSessionController(CloudFileSelector cloudFileSelector, QObject* parent)
    : AuthSessionController(std::move(cloudFileSelector), Dependencies(), parent) {}

AuthSessionController::AuthSessionController(CloudFileSelector cloudFileSelector,
                                             Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(dependencies.withAppDefaults()) {
    DeviceManagementClient* deviceClient = m_deps.deviceClient;
    if (!deviceClient) {
        deviceClient = new DeviceManagementClient(*m_deps.secureStore);
    }
    m_session = std::make_unique<LoginSession>(
        std::make_unique<AccountAuthorizationManager>(m_deps.backendApi, *m_deps.secureStore,
                                                      *m_deps.preferences),
        deviceClient, *m_deps.startupProgress, m_deps.timers);
    m_syncService = m_deps.syncFactory->createService(std::move(cloudFileSelector));
    // The coordinator's callback can be called when the controller is already gone, so it holds a
    // QPointer and not a bare this.
    QPointer self(this);
    m_syncCoordinator = m_deps.syncFactory->createCoordinator([self]() -> QCoro::Task<> {
        if (self) {
            co_await self->idleWait();
        }
    });
    connect(&PracticeDataSyncNotices::instance(), &PracticeDataSyncNotices::answersMergedIn, this,
            [this] {
                if (m_deps.showSuccessMessage) {
                    m_deps.showSuccessMessage(
                        UiI18n::tr(QStringLiteral("cloudData.sync.answersMerged")));
                }
            });
}

AuthSessionController::~AuthSessionController() {
    dispose();
}

QString AuthSessionController::accountDataLoadingMessage() {
    return UiI18n::tr(QStringLiteral("startup.loading.account"));
}

QString AuthSessionController::accountDataSyncRetryMessage() {
    const QString key = QStringLiteral("startup.loading.syncRetry");
    // Getting the key back means there is no translation.
    const QString text = UiI18n::tr(key);
    return text == key ? kSyncRetryFallback : text;
}

QString AuthSessionController::defaultSessionVerificationFailureMessage() {
    return UiI18n::tr(QStringLiteral("network.connection.unusual.loginVerificationTesting"));
}

QString AuthSessionController::logoutLoadingMessage() {
    return UiI18n::tr(QStringLiteral("loading.page.logout"));
}

BackendApi* AuthSessionController::backendApi() const {
    return m_session->refresher().backendApi();
}

bool AuthSessionController::autoLoginAvailable() const {
    return m_session->storage().autoLoginAvailable();
}

bool AuthSessionController::isDeviceSessionMonitorRunning() const {
    return m_monitor && m_monitor->isActive();
}

// Tells whether a resumed flow may still change the session. If a login holds generation 5 and a
// logout advances to 6, isCurrent(5) is false from then on. It reads members, so callers test
// their QPointer first.
bool AuthSessionController::isCurrent(GenerationCounter::Value generation) const {
    return !m_isDisposed && !m_hasLoggedOut && m_authGeneration.isCurrent(generation);
}

void AuthSessionController::record(const std::exception_ptr& error, const QString& stage) {
    m_deps.startupProgress->recordError(error, QString(), stage);
}

void AuthSessionController::setSession(bool restoring, const std::optional<LoginUser>& user,
                                       bool prepareSecureImage) {
    if (m_isDisposed) {
        return;
    }
    // Another credential makes any image preparation in flight stale. With the same credential it
    // goes on undisturbed.
    if (trimmedAuthorization(m_currentUser) != trimmedAuthorization(user)) {
        ++m_secureImageSessionGeneration;
        m_secureImagePreparationPending = false;
        m_secureImagePreparationAuthorization.clear();
    }
    // Only a user clears the failure flag. finishFailedSessionRestore sets it and then passes no
    // user, and the flag must survive that call.
    if (user) {
        m_sessionVerificationFailed = false;
    }
    m_currentUser = user;
    m_deps.bindPracticeAccount(user ? std::optional<QString>(user->email) : std::nullopt);
    if (!user) {
        m_deps.clearPracticeMemoryCache();
    }
    m_syncCoordinator->setUser(user);
    m_isRestoring = restoring;
    if (prepareSecureImage) {
        prepareSecureImageSession(user);
    }
    // Emitted last, so listeners find the user, the practice binding and the coordinator already
    // switched.
    Q_EMIT changed();
}

void AuthSessionController::prepareSecureImageSession(const std::optional<LoginUser>& user) {
    const QString authorization = trimmedAuthorization(user);
    if (authorization.isEmpty() || m_isDisposed) {
        return;
    }
    // Skips a second preparation for a credential that is still being prepared. Once that has
    // finished, a later call prepares again.
    if (m_secureImagePreparationPending && m_secureImagePreparationAuthorization == authorization) {
        return;
    }
    ++m_secureImageSessionGeneration;
    m_secureImagePreparationPending = true;
    m_secureImagePreparationAuthorization = authorization;
    // Not awaited: the session is published without waiting for the images. The coroutine takes
    // its arguments by value because it outlives this call.
    runSecureImagePreparation(authorization, m_secureImageSessionGeneration);
}

QCoro::Task<> AuthSessionController::runSecureImagePreparation(QString authorization,
                                                               quint64 generation) {
    QPointer self(this);
    // Silent: a refused session (even "secure image crypto session failed: 401") leaves the
    // images unavailable, and the login's own checks decide whether the session ends.
    try {
        co_await m_deps.prepareSecureImageSession(authorization);
    } catch (...) {
    }
    // A newer preparation or another credential has raised the generation, and then the pending
    // flag belongs to that one.
    if (self && self->m_secureImageSessionGeneration == generation) {
        self->m_secureImagePreparationPending = false;
        self->m_secureImagePreparationAuthorization.clear();
    }
}

QCoro::Task<> AuthSessionController::initialize() {
    if (m_isInitialized || m_isDisposed) {
        co_return;
    }
    // Set before the first wait, so a second call during initialization returns at once.
    m_isInitialized = true;
    QPointer self(this);
    if (m_deps.observeApplicationState && qobject_cast<QGuiApplication*>(qApp)) {
        m_lifecycleConnection =
            connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                    [this](Qt::ApplicationState state) { didChangeAppLifecycleState(state); });
    }
    m_deps.startupProgress->updateKey(QStringLiteral("startup.loading.localData"));
    std::exception_ptr failure;
    try {
        // A failed clean-up is recorded but does not keep the session from being restored.
        co_await m_deps.removeLegacyDemoData();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        record(failure, kLocalDataStage);
    }
    co_await restoreSession();
}

QCoro::Task<> AuthSessionController::restoreSession() {
    QPointer self(this);
    // Restoring joins the current generation and does not advance it, so a login begun meanwhile
    // overtakes it.
    const GenerationCounter::Value generation = m_authGeneration.current();
    // co_await is not allowed inside a catch block, so the handlers note the failure and the
    // clean-up follows after them.
    std::exception_ptr failure;
    bool expired = false;
    try {
        co_await restoreSessionFlow(generation);
    } catch (const LoginCredentialExpiredException&) {
        failure = std::current_exception();
        expired = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !failure) {
        co_return;
    }
    // Recorded even when the flow has been overtaken; the session state is changed only if it is
    // still current.
    record(failure, kRestoreStage);
    if (isCurrent(generation)) {
        co_await finishFailedSessionRestore(expired, generation);
    }
}

QCoro::Task<> AuthSessionController::finishFailedSessionRestore(bool clearStoredLogin,
                                                                GenerationCounter::Value generation) {
    QPointer self(this);
    // Only an expired credential costs the stored login. After other failures it stays, so that
    // retrySessionVerification has something to work with.
    if (clearStoredLogin) {
        co_await ignoringErrors(m_session->storage().clearAutoLoginRecord());
        if (!self) {
            co_return;
        }
    }
    if (!isCurrent(generation)) {
        co_return;
    }
    m_isLoadingAccountData = false;
    m_sessionVerificationFailed = true;
    m_practiceDataSyncFailed = false;
    setSession(false, std::nullopt, false);
}

// Restores the stored login, syncs its practice data and publishes the user. Overtaken, it returns
// quietly; errors of the restore itself go to restoreSession, while a failed sync still publishes
// the user.
QCoro::Task<> AuthSessionController::restoreSessionFlow(GenerationCounter::Value generation) {
    QPointer self(this);
    m_deps.startupProgress->updateKey(QStringLiteral("startup.loading.agreement"));
    const std::optional<AgreementConsentRecord> consent =
        m_session->storage().readAgreementConsent();
    if (!isCurrent(generation)) {
        co_return;
    }
    // Callbacks are named before the co_await: GCC 12 can destroy a temporary of the awaited
    // full-expression twice.
    std::function<void()> onAccountDataLoading = [self] {
        if (self) {
            self->beginAccountDataSync();
        }
    };
    // May call the callback during the restore, which opens the account loading stage before the
    // user is known here.
    auto restoring = m_session->restoreSession(consent, std::move(onAccountDataLoading));
    const LoginSessionRestoreResult result = co_await std::move(restoring);
    if (!self || !isCurrent(generation)) {
        co_return;
    }
    // Without the required consent the session is cleared and published as signed out, even if a
    // login was stored.
    if (result.requiresAgreement) {
        co_await m_session->storage().clearCurrentSession();
        if (!self || !isCurrent(generation)) {
            co_return;
        }
        m_isLoadingAccountData = false;
        m_practiceDataSyncFailed = false;
        setSession(false, std::nullopt);
        co_return;
    }
    if (!result.user) {
        m_isLoadingAccountData = false;
        setSession(false, std::nullopt);
        co_return;
    }
    const LoginUser user = *result.user;
    bool synced = true;
    // The error is already recorded by the callee. Here it is enough to know that the sync failed.
    try {
        co_await syncPracticeDataBeforeHome(user);
    } catch (...) {
        synced = false;
    }
    if (!self || !isCurrent(generation)) {
        co_return;
    }
    if (!synced) {
        publishAfterPracticeDataSyncFailure(user);
        co_return;
    }
    m_isLoadingAccountData = false;
    m_sessionVerificationFailed = false;
    m_practiceDataSyncFailed = false;
    setSession(false, user);
    // Must follow setSession, because the monitor does not start without a current user.
    startDeviceSessionMonitor();
}

void AuthSessionController::beginAccountDataSync() {
    // A second call during the same loading phase does nothing, so the stage is not announced
    // twice.
    if (m_isDisposed || m_isLoadingAccountData) {
        return;
    }
    m_isLoadingAccountData = true;
    const QString key = QStringLiteral("startup.loading.account");
    // During start-up the running tracker moves to this stage; a login made later finds none and
    // begins its own.
    if (m_deps.startupProgress->isActive()) {
        m_deps.startupProgress->updateKey(key);
    } else {
        m_deps.startupProgress->begin(key, false);
    }
    Q_EMIT changed();
}

// Throws when the sync fails, after recording it. It also returns normally when the controller has
// gone, so callers must test their QPointer before taking a return as success.
QCoro::Task<> AuthSessionController::syncPracticeDataBeforeHome(LoginUser user) {
    QPointer self(this);
    m_deps.startupProgress->updateKey(QStringLiteral("startup.loading.syncCheck"));
    m_deps.bindPracticeAccount(user.email);
    std::optional<PracticeDataSyncResult> result;
    std::exception_ptr failure;
    try {
        // Waits for the coordinator's own work first, so the two syncs do not overlap.
        co_await m_syncCoordinator->waitForIdle();
        if (!self) {
            co_return;
        }
        result = co_await m_syncService->syncBeforeHome(user);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_lastResumeSyncFailed = true;
        // Until this moment a return to the foreground does not try the sync again.
        m_practiceDataSyncRetryNotBefore = now().addSecs(kResumeSyncRetryGate.count());
        record(failure, kSyncStage);
        CrashReporter::instance().recordError(
            failure, QString(), QStringLiteral("auth.practice_data_sync_before_home"));
        std::rethrow_exception(failure);
    }
    if (result->status == PracticeDataSyncStatus::uploaded) {
        m_deps.showSuccessMessage(
            UiI18n::tr(QStringLiteral("data.automatically.saved.cloudSuccessfullyBackup")));
    }
    if (result->skippedCloudFile && m_deps.showErrorMessage) {
        m_deps.showErrorMessage(UiI18n::tr(QStringLiteral("cloudData.sync.fileSkipped")));
    }
    m_lastPracticeDataSyncAt = now();
    m_lastResumeSyncFailed = false;
    m_practiceDataSyncRetryNotBefore.reset();
    // The sync flag belongs to the published user, so only a sync for that account clears it.
    // Identities are compared in lower case: "Anna" and "anna" are one account.
    if (m_currentUser && lowerIdentity(*m_currentUser) == lowerIdentity(user) &&
        m_practiceDataSyncFailed) {
        m_practiceDataSyncFailed = false;
        Q_EMIT changed();
    }
}

// Lets the learner in although the data did not sync, marked by m_practiceDataSyncFailed. This
// path neither prepares secure images nor starts the device monitor.
void AuthSessionController::publishAfterPracticeDataSyncFailure(const LoginUser& user) {
    if (m_isDisposed || m_hasLoggedOut) {
        return;
    }
    m_isLoadingAccountData = false;
    m_sessionVerificationFailed = false;
    m_practiceDataSyncFailed = true;
    setSession(false, user, false);
}

QCoro::Task<LoginCompletionResult> AuthSessionController::completeLogin(
    LoginCompletionRequest request, std::function<void()> onCredentialsAccepted) {
    if (m_isDisposed) {
        // Thrown inside a coroutine, this reaches the caller when the task is awaited.
        throw std::logic_error(
            UiI18n::tr(QStringLiteral("loginSession.controller.been.released")).toStdString());
    }
    QPointer self(this);
    // Overtakes a restore or an earlier login still in flight. The logged-out flag must fall as
    // well, or isCurrent would refuse this login too.
    const GenerationCounter::Value generation = m_authGeneration.advance();
    m_hasLoggedOut = false;
    m_session->storage().beginLoginSession();
    m_sessionVerificationFailed = false;
    m_practiceDataSyncFailed = false;
    // Copied to a local because progress is closed on paths where the controller may no longer
    // exist.
    AppStartupProgress* progress = m_deps.startupProgress;

    std::optional<LoginCompletionResult> result;
    std::exception_ptr failure;
    try {
        std::function<void()> accepted = [self, onCredentialsAccepted] {
            // The caller's callback runs even if the controller has gone; only the second part
            // needs it.
            if (onCredentialsAccepted) {
                onCredentialsAccepted();
            }
            if (self) {
                self->beginAccountDataSync();
            }
        };
        auto completing = m_session->complete(std::move(request), std::move(accepted));
        result = co_await std::move(completing);
        // The login itself succeeded, so the caller gets its result, but an overtaken one is not
        // published.
        if (!self || m_isDisposed || !m_authGeneration.isCurrent(generation)) {
            progress->close();
            co_return *result;
        }
        // Kept apart from the outer try: a login that was accepted counts as completed even if the
        // sync after it fails.
        bool synced = true;
        std::exception_ptr syncFailure;
        try {
            co_await syncPracticeDataBeforeHome(result->user);
        } catch (...) {
            synced = false;
            syncFailure = std::current_exception();
        }
        if (!self) {
            progress->close();
            co_return *result;
        }
        if (!synced) {
            if (isCurrent(generation)) {
                publishAfterPracticeDataSyncFailure(result->user);
                progress->close();
                co_return *result;
            }
            // Overtaken during the sync: the outer handler records the error and the caller
            // receives it.
            std::rethrow_exception(syncFailure);
        }
        if (m_authGeneration.isCurrent(generation)) {
            m_isLoadingAccountData = false;
            m_sessionVerificationFailed = false;
            m_practiceDataSyncFailed = false;
            setSession(false, result->user);
            startDeviceSessionMonitor();
        }
        progress->close();
        co_return *result;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        record(failure, kCompleteLoginStage);
        if (isCurrent(generation)) {
            m_isLoadingAccountData = false;
            m_sessionVerificationFailed = true;
            // The sync step may have bound the practice data to the account being tried. With no
            // user published, that binding is taken back.
            if (!m_currentUser) {
                m_deps.bindPracticeAccount(std::nullopt);
            }
            Q_EMIT changed();
        }
    }
    progress->close();
    std::rethrow_exception(failure);
}

void AuthSessionController::startDeviceSessionMonitor() {
    // Replaces a running timer, so a repeated start leaves one timer with a full interval ahead.
    cancelDeviceSessionMonitor();
    if (!m_currentUser || m_isDisposed) {
        return;
    }
    m_monitor = m_deps.timers();
    QPointer self(this);
    m_monitor->start(
        static_cast<int>(std::chrono::milliseconds(kDeviceSessionCheckInterval).count()), true,
        [self] {
            if (self) {
                self->validateActiveDeviceSession();
            }
        });
}

void AuthSessionController::cancelDeviceSessionMonitor() {
    if (m_monitor) {
        m_monitor->stop();
        m_monitor.reset();
    }
}

LoginUser AuthSessionController::mergeActiveUserSnapshot(const std::optional<LoginUser>& current,
                                                         const LoginUser& snapshot) {
    // Another account, or no current one, takes the snapshot whole. For the same account only a
    // non-blank email and cookie are adopted: a blank email with cookie "B" keeps the current
    // email and changes the cookie to "B".
    if (!current || lowerIdentity(*current) != lowerIdentity(snapshot)) {
        return snapshot;
    }
    LoginUser merged = *current;
    if (!jsIsBlank(snapshot.email)) {
        merged.email = snapshot.email;
    }
    if (!jsIsBlank(snapshot.cookie)) {
        merged.cookie = snapshot.cookie;
    }
    return merged;
}

// Asks the device service about the session and acts on the answer: a restored user is merged and
// stored, an invalid or absent session is registered again. If that registration is rejected, the
// login ends.
QCoro::Task<> AuthSessionController::validateActiveDeviceSession() {
    if (m_isDisposed || m_hasLoggedOut || m_isValidatingDeviceSession || !m_currentUser) {
        co_return;
    }
    QPointer self(this);
    // The timer and a return to the foreground can both ask for this check; the flag lets one run
    // at a time.
    m_isValidatingDeviceSession = true;
    const GenerationCounter::Value generation = m_authGeneration.current();
    DeviceManagementClient& device = m_session->deviceClient();
    DeviceSessionRestoreResult result = co_await device.restoreSession();
    if (!self) {
        co_return;
    }
    // Tests the QPointer first, since the other conditions read members.
    const auto stillCurrent = [&] { return self && isCurrent(generation) && m_currentUser; };
    if (stillCurrent() && result.state == DeviceSessionRestoreState::restored && result.user &&
        isForeignAccount(m_currentUser, *result.user)) {
        // Another account's device token: forget it and register this account again.
        co_await ignoringErrors(device.clearLocalToken());
        // Reported as invalid, so the branch below registers the current account.
        result = DeviceSessionRestoreResult{DeviceSessionRestoreState::invalid, std::nullopt};
    }
    if (!stillCurrent()) {
        if (self) {
            // Without this reset, later checks would return at the top.
            m_isValidatingDeviceSession = false;
        }
        co_return;
    }
    bool rejected = false;
    if (result.state == DeviceSessionRestoreState::restored && result.user) {
        const LoginUser merged = mergeActiveUserSnapshot(m_currentUser, *result.user);
        co_await ignoringErrors(m_session->storage().updateCurrentUserSafely(merged));
        // Storing suspends as well, so a logout in that time must not be undone by publishing the
        // user.
        if (stillCurrent()) {
            setSession(false, merged);
        }
    } else if (result.state == DeviceSessionRestoreState::invalid ||
               result.state == DeviceSessionRestoreState::noLocalSession) {
        try {
            co_await withTimeout(
                device.registerLogin(*m_currentUser, kActiveSessionRecoveryLoginType),
                LoginSession::kDeviceRegistrationTimeout, m_deps.timers);
        } catch (const DeviceLoginRejected&) {
            // Only an explicit rejection ends the session. A timeout or other error is dropped and
            // the next check tries again.
            rejected = true;
        } catch (...) {
        }
    }
    if (!self) {
        co_return;
    }
    m_isValidatingDeviceSession = false;
    if (rejected && isCurrent(generation)) {
        co_await endSessionAfterRejectedLogin(generation);
    }
}

QCoro::Task<> AuthSessionController::endSessionAfterRejectedLogin(GenerationCounter::Value generation) {
    // No credential of the account is accepted any more: the session ends and the learner logs
    // in again. The stored login is useless now, so it goes as an expired one would.
    QPointer self(this);
    if (!isCurrent(generation)) {
        co_return;
    }
    // From here on, flows that began under the old generation fail isCurrent, so none of them can
    // publish the user again.
    m_authGeneration.advance();
    m_hasLoggedOut = true;
    cancelDeviceSessionMonitor();
    clearCorvantaAuthorization();
    co_await ignoringErrors(m_session->storage().clearAutoLoginRecord());
    if (!self) {
        co_return;
    }
    co_await ignoringErrors(m_deps.closeSecureImageSession());
    if (!self || m_isDisposed) {
        co_return;
    }
    m_isLoadingAccountData = false;
    m_sessionVerificationFailed = false;
    m_practiceDataSyncFailed = false;
    setSession(false, std::nullopt);
    m_deps.showErrorMessage(UiI18n::tr(QStringLiteral("common.credential.expired.loginAgain")));
}

void AuthSessionController::didChangeAppLifecycleState(Qt::ApplicationState state) {
    if (m_isDisposed) {
        return;
    }
    if (state != Qt::ApplicationActive) {
        // Only the first step away counts. Inactive at 10:00, suspended at 10:05 and active at
        // 10:20 makes 20 minutes of absence, not 15.
        if (!m_pausedAt) {
            m_pausedAt = now();
        }
        return;
    }
    const QDateTime current = now();
    const qint64 awayMs = m_pausedAt ? m_pausedAt->msecsTo(current) : 0;
    m_pausedAt.reset();
    const qint64 absenceMs = std::chrono::milliseconds(kResumeSyncAbsence).count();
    // Needs a user and an elapsed retry time, and then one reason: the last sync failed, the
    // absence was long enough, nothing has been synced yet, or the last sync is at least that old.
    const bool shouldSync =
        m_currentUser &&
        (!m_practiceDataSyncRetryNotBefore || *m_practiceDataSyncRetryNotBefore <= current) &&
        (m_lastResumeSyncFailed || awayMs >= absenceMs || !m_lastPracticeDataSyncAt ||
         m_lastPracticeDataSyncAt->msecsTo(current) >= absenceMs);
    // These calls are not awaited; each decides for itself whether there is anything to do.
    prepareSecureImageSession(m_currentUser);
    validateActiveDeviceSession();
    if (shouldSync && m_currentUser) {
        syncPracticeDataAfterLongAbsence(*m_currentUser);
    }
}

QCoro::Task<> AuthSessionController::syncPracticeDataAfterLongAbsence(LoginUser user) {
    if (m_resumeSyncRunning) {
        co_return;
    }
    QPointer self(this);
    m_resumeSyncRunning = true;
    // The inner coroutine catches the errors of its sync, so the running flag is cleared after a
    // failure too.
    co_await runPracticeDataResumeSync(std::move(user));
    if (self) {
        m_resumeSyncRunning = false;
    }
}

QCoro::Task<> AuthSessionController::runPracticeDataResumeSync(LoginUser user) {
    QPointer self(this);
    const auto sameAccount = [&] {
        return self && !m_isDisposed && m_currentUser &&
               lowerIdentity(*m_currentUser) == lowerIdentity(user);
    };
    try {
        co_await m_syncCoordinator->waitForIdle();
        // The account may have changed during the wait, and then this user's data must not be
        // synced.
        if (!sameAccount()) {
            co_return;
        }
        const PracticeDataSyncResult result = co_await m_syncService->syncAfterResume(user);
        if (!self) {
            co_return;
        }
        if (result.status == PracticeDataSyncStatus::uploaded && sameAccount()) {
            m_deps.showSuccessMessage(
                UiI18n::tr(QStringLiteral("data.automatically.saved.cloudSuccessfullyBackup")));
        }
        m_lastPracticeDataSyncAt = now();
        m_lastResumeSyncFailed = false;
        m_practiceDataSyncRetryNotBefore.reset();
    } catch (...) {
        if (self) {
            // Nothing is shown to the learner. The flag makes the next return to the foreground
            // sync however short the absence, once the retry time has passed.
            m_lastResumeSyncFailed = true;
            m_practiceDataSyncRetryNotBefore = now().addSecs(kResumeSyncRetryGate.count());
        }
    }
}

// Waits for the end of the frame and then until the last interaction is at least 2000 ms old. If
// it was 1200 ms ago, the checks fall at about 1200, 1700 and 2200 ms, and the third ends the
// wait.
QCoro::Task<> AuthSessionController::idleWait() {
    QPointer self(this);
    co_await m_deps.endOfFrame();
    while (self) {
        const std::optional<QDateTime> last = PracticeDataSyncCoordinator::lastUserInteractionAt();
        if (!last ||
            last->msecsTo(PracticeDataSyncCoordinator::interactionNow()) >=
                kIdleInteractionWindow.count()) {
            co_return;
        }
        co_await QCoro::sleepFor(kIdlePoll);
    }
}

QCoro::Task<> AuthSessionController::prepareImmediatePracticeDataUpload() {
    co_await m_syncCoordinator->waitForIdle();
}

QCoro::Task<> AuthSessionController::uploadReplacedPracticeData() {
    QPointer self(this);
    std::exception_ptr failure;
    try {
        co_await m_syncCoordinator->uploadReplacedData();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !failure) {
        co_return;
    }
    // Recorded and shown here instead of thrown, so callers cannot tell from the task that the
    // upload failed.
    record(failure, kSyncStage);
    if (m_deps.showErrorMessage) {
        m_deps.showErrorMessage(UiI18n::tr(QStringLiteral("cloudSync.failed"),
                                           {UserFacingErrorMessage::from(failure)}));
    }
}

// Errors are swallowed, so a store that cannot be cleared does not stop the logout.
QCoro::Task<> AuthSessionController::clearLocalCredentialsBeforeLogout() {
    try {
        clearCorvantaAuthorization();
        co_await m_session->storage().clearAutoLoginRecord();
    } catch (...) {
    }
}

QCoro::Task<> AuthSessionController::logout() {
    QPointer self(this);
    const GenerationCounter::Value generation = m_authGeneration.advance();
    m_hasLoggedOut = true;
    // The device logout must carry the account's authorization, so it is taken before the local
    // clean-up clears it.
    LoginUser signedOut = m_currentUser.value_or(LoginUser{});
    // Without a cookie on the user, the app-wide authorization is taken, which is still there at
    // this point.
    if (jsIsBlank(signedOut.cookie)) {
        signedOut.cookie = readCorvantaAuthorization();
    }
    // The task starts here, ahead of the clean-up on the next line, and is awaited last. A slow
    // answer thus does not delay the local sign-out.
    auto deviceLogout = ignoringErrors(m_session->deviceClient().logoutCurrentDevice(signedOut));
    auto cleanUp = clearLocalCredentialsBeforeLogout();

    AppProcessingOptions options;
    options.dismissible = false;
    options.blocksInteraction = true;
    options.showInFullScreenLoadingPage = true;
    options.owner = this;
    const AppProcessingTaskPtr task = m_deps.processing->show(logoutLoadingMessage(), options);
    std::exception_ptr failure;
    try {
        co_await std::move(cleanUp);
        co_await task->whenShown();
        co_await ignoringErrors(m_deps.closeSecureImageSession());
        // A login begun while the page was showing has a newer generation, and its state must not
        // be wiped.
        if (self && !m_isDisposed && m_authGeneration.isCurrent(generation)) {
            cancelDeviceSessionMonitor();
            m_isLoadingAccountData = false;
            m_sessionVerificationFailed = false;
            m_practiceDataSyncFailed = false;
            setSession(false, std::nullopt);
        }
        co_await std::move(deviceLogout);
    } catch (...) {
        failure = std::current_exception();
    }
    // Closed before the rethrow, since the task blocks interaction and would otherwise stay after
    // a failure.
    task->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Drops the session without a device logout. It calls clearCurrentSession, whereas logout calls
// clearAutoLoginRecord.
QCoro::Task<> AuthSessionController::returnToLogin() {
    QPointer self(this);
    // Done before the first wait, so a login or restore in flight can no longer publish its user.
    m_authGeneration.advance();
    m_hasLoggedOut = true;
    m_deps.startupProgress->close();
    m_deps.processing->cancelActive();
    co_await ignoringErrors(m_deps.closeSecureImageSession());
    if (!self) {
        co_return;
    }
    co_await ignoringErrors(m_session->storage().clearCurrentSession());
    if (!self || m_isDisposed) {
        co_return;
    }
    cancelDeviceSessionMonitor();
    m_isLoadingAccountData = false;
    m_sessionVerificationFailed = false;
    m_practiceDataSyncFailed = false;
    setSession(false, std::nullopt);
}

QCoro::Task<> AuthSessionController::retrySessionVerification() {
    if (m_isDisposed || m_isRestoring || m_hasLoggedOut || m_isRetryingSessionVerification) {
        co_return;
    }
    QPointer self(this);
    m_isRetryingSessionVerification = true;
    AppStartupProgress* progress = m_deps.startupProgress;
    if (!progress->isActive()) {
        progress->begin(QStringLiteral("startup.loading.localAccount"), false);
    }
    const GenerationCounter::Value generation = m_authGeneration.current();
    std::exception_ptr failure;
    try {
        std::optional<LoginUser> user = m_currentUser;
        // A failed restore leaves no current user, so the stored one is read for display while the
        // check runs.
        if (!user) {
            user = co_await m_session->storage().readCurrentUser();
        }
        if (self && isCurrent(generation)) {
            m_practiceDataSyncFailed = false;
            // Marks the session as restoring, which also turns away further retries until a later
            // setSession ends that state.
            setSession(true, user, false);
            co_await restoreSession();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Closes the progress on failure and after the controller's end as well, through the local
    // pointer.
    progress->close();
    if (self) {
        m_isRetryingSessionVerification = false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void AuthSessionController::updateUser(const LoginUser& user) {
    if (m_isDisposed || m_hasLoggedOut) {
        return;
    }
    setSession(false, user);
    // The write runs on without being awaited, so the new user is visible before it is stored, and
    // a storage error goes unreported.
    ignoringErrors(m_session->storage().updateCurrentUserSafely(user));
}

void AuthSessionController::dispose() {
    if (m_isDisposed) {
        return;
    }
    // Set first: setSession, isCurrent and the entry points test it, so whatever the steps below
    // set off can no longer change the session.
    m_isDisposed = true;
    disconnect(m_lifecycleConnection);
    cancelDeviceSessionMonitor();
    m_syncCoordinator->dispose();
    m_syncService->dispose();
    // A preparation still in flight no longer matches the generation and leaves the flags alone.
    ++m_secureImageSessionGeneration;
    m_secureImagePreparationPending = false;
    m_secureImagePreparationAuthorization.clear();
    m_session->dispose();
}

}  // namespace corvanta
