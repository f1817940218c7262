/*
 * Drives the login page: it creates the QR flows, restores saved input, switches between login
 * views and completes logins through the session found above the view. attach does its setup once
 * and leaves the input restoring to the next turn of the event loop. Requests run under a
 * processing task owned by this controller, so cancelling the owner reaches all of them. The
 * longer coroutines hold a QPointer to the controller and test it after a wait before they use
 * members. dispose ends the page's work, after which safeNotify stays silent.
 */
#include "login_controller.h"

#include "app_info_message.h"
#include "app_processing_controller.h"
#include "auth_session_scope.h"
#include "services/auth/app_startup_progress.h"
#include "services/auth/auth_session_controller.h"
#include "services/utils/with_timeout.h"
#include "services/device_management/client_region_service.h"
#include "services/device_management/device_management_client.h"
#include "services/utils/user_facing_error_message.h"
#include "uii18n.h"
#include "services/utils/time_of_day.h"

#include <QTimer>

namespace corvanta {

namespace {

// A region service that has already gone gives an empty location instead of an error.
QCoro::Task<DeviceLocation> lookupWith(QPointer<ClientRegionService> region) {
    if (!region) {
        co_return DeviceLocation{};
    }
    co_return co_await region->lookupOnce();
}

}  // namespace

LoginController::LoginController(QObject* parent) : LoginController({}, {}, parent) {}

// Fills only the dependencies and flow hooks left empty, so a test can replace a single one and
// keep the defaults for the rest. The lambdas for the hooks take the controller as an argument and
// capture nothing.
LoginController::LoginController(Dependencies dependencies, Flows flows, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_flows(std::move(flows)) {
    if (!m_deps.processing) {
        m_deps.processing = AppProcessingController::instance();
    }
    if (!m_deps.startupProgress) {
        m_deps.startupProgress = &AppStartupProgress::instance();
    }
    if (!m_deps.clock) {
        m_deps.clock = [] { return clockNowUtc(); };
    }
    if (!m_deps.timers) {
        m_deps.timers = qtTimerFactory();
    }
    if (!m_deps.showMessage) {
        m_deps.showMessage = [](const QString& text, AppInfoMessageType type) {
            AppInfoMessage::show(text, type);
        };
    }
    if (!m_deps.lookupDeviceLocation) {
        QPointer self(this);
        m_deps.lookupDeviceLocation = [self](LoginUser user) -> QCoro::Task<DeviceLocation> {
            // The weak pointer is read only before the first wait. Afterwards the coroutine works
            // on its own locals and parameters, because the controller and the stored lambda may
            // be gone.
            DeviceManagementClient* device = self ? self->deviceSessions() : nullptr;
            if (!device) {
                co_return DeviceLocation{};
            }
            // One region service per lookup, gone with it.
            QPointer<ClientRegionService> region = new ClientRegionService();
            std::exception_ptr failure;
            DeviceLocation location;
            try {
                DeviceManagementClient::LocationLookup lookup = [region] {
                    return lookupWith(region);
                };
                auto looking = device->lookupCurrentDeviceLocationDaily(user, std::move(lookup));
                location = co_await std::move(looking);
            } catch (...) {
                // The error is held back so that the region service is released on success and on
                // failure alike before it is rethrown.
                failure = std::current_exception();
            }
            if (region) {
                region->dispose();
                region->deleteLater();
            }
            if (failure) {
                std::rethrow_exception(failure);
            }
            co_return location;
        };
    }
    if (!m_flows.createWechatFlow) {
        m_flows.createWechatFlow = [](LoginController& login) {
            return login.createDefaultWechatFlow();
        };
    }
    if (!m_flows.createDeviceFlow) {
        m_flows.createDeviceFlow = [](LoginController& login) {
            return login.createDefaultDeviceFlow();
        };
    }
    if (!m_flows.restoreLoginInputs) {
        m_flows.restoreLoginInputs = [](LoginController& login) {
            return login.restoreLoginInputs();
        };
    }
    if (!m_flows.restorePendingWechatQrSession) {
        m_flows.restorePendingWechatQrSession = [](LoginController& login) -> QCoro::Task<> {
            co_await login.restorePendingWechatQrSession();
        };
    }
    if (!m_flows.tokenLogin) {
        m_flows.tokenLogin = [](LoginController& login) { return login.tokenLogin(); };
    }
    if (!m_flows.ensureAgreement) {
        m_flows.ensureAgreement = [](LoginController& login, bool accountKnown) {
            return login.ensureAgreementAccepted(accountKnown);
        };
    }
}

LoginController::~LoginController() {
    dispose();
}

// False before a context was given and after it has gone. A mount check, when supplied, has the
// last word.
bool LoginController::hasContext() const {
    if (!m_hadContext || !m_context) {
        return false;
    }
    return m_deps.isMounted ? m_deps.isMounted() : true;
}

LoginStorage* LoginController::storage() const {
    return m_authSession ? &m_authSession->loginStorage() : nullptr;
}

DeviceManagementClient* LoginController::deviceSessions() const {
    return m_authSession ? &m_authSession->deviceManagementClient() : nullptr;
}

// A repeated call only renews the context; the session and the flows stay those of the first call.
// After disposal nothing is set up.
void LoginController::attach(QObject* context) {
    m_context = context;
    m_hadContext = context != nullptr;
    if (m_attached || m_disposed) {
        return;
    }
    m_attached = true;
    // Throws std::logic_error when no scope above the context holds a session controller, so the
    // scope must be in place before the page attaches.
    m_authSession = &AuthSessionScope::of(context);
    if (m_flows.createWechatFlow) {
        m_wechatFlow = m_flows.createWechatFlow(*this);
    }
    if (m_flows.createDeviceFlow) {
        m_deviceFlow = m_flows.createDeviceFlow(*this);
    }
    // Both flows share one handler, since a change in either can lock the e-mail panel. A factory
    // may return no flow, and that one is then skipped.
    for (LoginQrFlow* flow : {static_cast<LoginQrFlow*>(m_wechatFlow.data()),
                              static_cast<LoginQrFlow*>(m_deviceFlow.data())}) {
        if (flow) {
            connect(flow, &LoginQrFlow::changed, this, &LoginController::onQrFlowChanged);
        }
    }
    QPointer self(this);
    // Waits for the event loop, so the caller of attach can finish building the page first. The
    // page may be closed in between, hence the checks.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->m_disposed && self->hasContext()) {
            self->initializeLoginInputs();
        }
    });
}

// Restores the saved inputs under a processing task and then takes one of three ways: without a
// login record it resumes a pending WeChat code, after a failed session check it only shows the
// inputs, and otherwise it starts the token login. Errors in these steps are swallowed, so the
// page remains usable for a manual login.
QCoro::Task<> LoginController::initializeLoginInputs() {
    QPointer self(this);
    AppProcessingOptions options;
    options.owner = this;
    const AppProcessingTaskPtr task = m_deps.processing->show(
        UiI18n::tr(QStringLiteral("startup.loading.localAccount")), options);
    bool startTokenLogin = false;
    try {
        // The restore work starts only after the processing display is up.
        co_await task->whenShown();
        if (self && m_flows.restoreLoginInputs) {
            co_await m_flows.restoreLoginInputs(*this);
        }
        if (self && !m_disposed && hasContext() && !task->isCancelled()) {
            if (!m_loginRecord) {
                if (m_flows.restorePendingWechatQrSession) {
                    co_await m_flows.restorePendingWechatQrSession(*this);
                }
            } else if (m_authSession && m_authSession->sessionVerificationFailed()) {
                // The last restore or login failed: show the saved e-mail, keep the record stored
                // for the next start, and do not try its token again now.
                m_loginRecord.reset();
                m_codeText.clear();
                safeNotify();
            } else {
                // Only noted here, so that the token login starts after this task has been closed
                // and the two do not overlap.
                startTokenLogin = true;
            }
        }
    } catch (...) {
    }
    task->close();
    if (self && startTokenLogin && m_flows.tokenLogin) {
        m_flows.tokenLogin(*this);
    }
}

// Runs one page request with its busy flag, processing task and optional start-up stage. A failure
// of the action goes to onError and no further; only an exception thrown by onError itself reaches
// the caller. When the page has gone in the meantime, the action's failure is dropped.
QCoro::Task<> LoginController::runScopedRequest(
    std::function<QCoro::Task<>(AppProcessingTaskPtr)> action, std::function<void(bool)> setBusy,
    std::function<QCoro::Task<>(std::exception_ptr)> onError, QString message,
    std::function<void()> onCancelled, std::optional<QString> startupStageKey) {
    QPointer self(this);
    AppStartupProgress* progress = m_deps.startupProgress;
    bool beganProgress = false;
    if (startupStageKey) {
        // An open progress is moved to the new stage and left to whoever began it. One begun here
        // is also closed here.
        if (!progress->isActive()) {
            progress->begin(*startupStageKey, true);
            beganProgress = true;
        } else {
            progress->updateKey(*startupStageKey);
        }
    }
    AppProcessingOptions options;
    options.owner = this;
    // Cancelling frees the page at once, without waiting for the action to notice it.
    options.onCancel = [self, onCancelled, setBusy] {
        if (onCancelled) {
            onCancelled();
        }
        setBusy(false);
        if (self) {
            self->safeNotify();
        }
    };
    const AppProcessingTaskPtr task = m_deps.processing->show(message, options);
    setBusy(true);
    safeNotify();

    std::exception_ptr failure;
    try {
        co_await task->whenShown();
        // The user can cancel while the display is still opening, in which case the action is not
        // started.
        if (!task->isCancelled()) {
            co_await action(task);
        }
    } catch (...) {
        // C++ does not allow co_await inside a catch block, so the error is stored and the handler
        // is awaited below.
        failure = std::current_exception();
    }
    std::exception_ptr handlerFailure;
    if (failure && self && !m_disposed && hasContext() && onError) {
        try {
            co_await onError(failure);
        } catch (...) {
            handlerFailure = std::current_exception();
        }
    }
    // Closed after the error handler, so the page stays covered by the task while the error is
    // dealt with.
    task->close();
    if (beganProgress && progress->isActive()) {
        progress->close();
    }
    if (self && !m_disposed) {
        setBusy(false);
        safeNotify();
    }
    if (handlerFailure) {
        std::rethrow_exception(handlerFailure);
    }
}

// Puts an upper limit on the location lookup, measured with the injected timers, so that a slow
// lookup cannot hold up the login.
QCoro::Task<DeviceLocation> LoginController::lookupLocationBounded(LoginUser user) {
    co_return co_await withTimeout(m_deps.lookupDeviceLocation(std::move(user)),
                                   std::chrono::milliseconds(kDeviceLocationTimeout),
                                   m_deps.timers);
}

// Looks up the device location and then has the session complete the login. Returns nothing when
// the controller has gone, the task was cancelled or there is no session; a failure of the
// session's login is rethrown after the progress has been closed.
QCoro::Task<std::optional<LoginCompletionResult>> LoginController::completeLogin(
    LoginUser user, QString cookieType, bool autoLogin, std::function<void()> onCredentialsAccepted,
    AppProcessingTaskPtr task, bool registerDevice,
    LoginCompletionRequest::ResolveUser resolveUser) {
    QPointer self(this);
    AppStartupProgress* progress = m_deps.startupProgress;
    const QString locationKey = QStringLiteral("startup.loading.deviceLocation");
    const bool beganProgress = !progress->isActive();
    if (beganProgress) {
        progress->begin(locationKey, true);
    } else {
        progress->updateKey(locationKey);
    }
    // Captures plain values rather than the controller, so it still works when the controller was
    // destroyed during a wait.
    const auto closeProgress = [progress, beganProgress] {
        if (beganProgress && progress->isActive()) {
            progress->close();
        }
    };

    std::optional<LoginCompletionResult> result;
    std::exception_ptr failure;
    try {
        DeviceLocation location;
        try {
            location = co_await lookupLocationBounded(user);
        } catch (...) {
            // A location never stops a login.
            progress->recordError(std::current_exception(), QString(), kDeviceLocationStage);
            location = DeviceLocation{};
        }
        progress->updateKey(QStringLiteral("startup.loading.account"));
        // The controller is tested first, because the session pointer is one of its members. This
        // is the last point at which a cancel keeps the session from being asked to log in.
        if (!self || (task && task->isCancelled()) || !m_authSession) {
            // The early return bypasses the shared close further down.
            closeProgress();
            co_return std::nullopt;
        }
        LoginCompletionRequest request;
        request.user = user;
        request.cookieType = cookieType;
        request.autoLogin = autoLogin;
        request.registerDevice = registerDevice;
        // A stored consent record is sent only while the agreement is ticked; otherwise the
        // request carries none.
        if (m_agreementAccepted) {
            request.agreement = m_agreementRecord;
        }
        request.resolveUser = std::move(resolveUser);
        request.location = location;
        result = co_await m_authSession->completeLogin(std::move(request),
                                                       std::move(onCredentialsAccepted));
    } catch (...) {
        failure = std::current_exception();
    }
    closeProgress();
    if (failure) {
        std::rethrow_exception(failure);
    }
    // The session has finished its part by now. The empty result only tells the page not to act on
    // it.
    if (!self || (task && task->isCancelled())) {
        co_return std::nullopt;
    }
    // The returned consent replaces the stored one, so a later request from this page sends the
    // newer record.
    if (!m_disposed && hasContext() && result->agreementConsent) {
        m_agreementRecord = result->agreementConsent;
        safeNotify();
    }
    co_return result;
}

// Meant for use after a wait: the caller notes the generation beforehand and passes it here. A
// missing or disposed session counts as changed too.
bool LoginController::sessionChangedSince(GenerationCounter::Value generation) const {
    return !m_authSession || m_authSession->isDisposed() ||
           m_authSession->authGeneration() != generation;
}

WechatQrState LoginController::wechatState() const {
    return m_wechatFlow ? m_wechatFlow->state() : WechatQrState{};
}

DeviceQrSnapshot LoginController::deviceState() const {
    return m_deviceFlow ? m_deviceFlow->snapshot() : DeviceQrSnapshot{};
}

QString LoginController::deviceQrPayload() const {
    const auto request = deviceQrRequest();
    return request ? request->qrPayload : QString();
}

// A code counts as active only if it is running and can be scanned. A WeChat flow that counts but
// has no address yet is not active, and neither is an expired device code.
bool LoginController::hasActiveQrSession() const {
    const WechatQrState wechat = wechatState();
    const DeviceQrSnapshot device = deviceState();
    return (wechat.counting && !wechat.expired && !wechat.qrCodeUrl.isEmpty()) ||
           (device.counting && device.phase != DeviceQrPhase::expired && device.request);
}

void LoginController::onQrFlowChanged() {
    const bool locked = emailPanelLockedByScan();
    // Focus is taken away only at the moment the panel becomes locked. Without the remembered
    // state each countdown tick would ask for it again.
    if (locked && !m_emailPanelWasLocked) {
        Q_EMIT focusRemovalRequested();
    }
    m_emailPanelWasLocked = locked;
    syncPendingWechatQrSession();
    safeNotify();
}

void LoginController::cancelQrFlows() {
    if (m_wechatFlow) {
        m_wechatFlow->cancel();
    }
    if (m_deviceFlow) {
        m_deviceFlow->cancel();
    }
}

// The codes of both flows are dropped before the mode changes, so the new mode starts without a
// code from an earlier visit.
void LoginController::selectScanMode(bool device) {
    cancelQrFlows();
    m_deviceScanMode = device;
    safeNotify();
}

void LoginController::showMobileChoice() {
    cancelQrFlows();
    m_mobileView = MobileLoginView::choice;
    m_deviceScanMode = false;
    safeNotify();
}

QCoro::Task<bool> LoginController::askAgreement(bool accountKnown) {
    co_return co_await m_flows.ensureAgreement(*this, accountKnown);
}

QCoro::Task<> LoginController::openMobileWechat() {
    QPointer self(this);
    const bool accepted = co_await askAgreement(false);
    // The page can close while the agreement dialog is open. A refusal leaves the view and any
    // running code as they were.
    if (!self || !accepted || !hasContext()) {
        co_return;
    }
    cancelQrFlows();
    m_deviceScanMode = false;
    m_mobileView = MobileLoginView::wechat;
    safeNotify();
}

QCoro::Task<> LoginController::openMobileDevice() {
    QPointer self(this);
    const bool accepted = co_await askAgreement(false);
    if (!self || !accepted || !hasContext()) {
        co_return;
    }
    cancelQrFlows();
    m_deviceScanMode = true;
    m_mobileView = MobileLoginView::device;
    safeNotify();
}

QCoro::Task<> LoginController::openMobileEmail() {
    QPointer self(this);
    const bool accepted = co_await askAgreement(true);
    if (!self || !accepted) {
        co_return;
    }
    m_deviceScanMode = false;
    m_mobileView = MobileLoginView::email;
    safeNotify();
}

// Holds back a message when the same text was shown less than the throttle time ago. Only the
// latest text is remembered, so A, B, A in quick succession are all shown, while the second of A,
// A is not.
void LoginController::showPanelLockedMessage(const QString& text) {
    const QDateTime now = m_deps.clock();
    if (m_lastLockedMessage == text && m_lastLockedMessageAt &&
        m_lastLockedMessageAt->msecsTo(now) < kPanelLockedMessageThrottle.count()) {
        return;
    }
    m_lastLockedMessage = text;
    m_lastLockedMessageAt = now;
    showMessage(text, AppInfoMessageType::info);
}

// Silently drops messages once the page has gone, and empty texts too, so callers need no check of
// their own.
void LoginController::showMessage(const QString& text, AppInfoMessageType type) {
    if (m_disposed || !hasContext() || text.isEmpty()) {
        return;
    }
    m_deps.showMessage(text, type);
}

void LoginController::handleQrFlowMessage(const QString& text) {
    if (m_disposed || !hasContext()) {
        return;
    }
    // A flow may report a failure without a text; a general one is put in its place, since
    // showMessage would drop an empty message.
    const QString shown =
        text.isEmpty() ? UiI18n::tr(QStringLiteral("login.operation.failed"),
                                    {UiI18n::tr(QStringLiteral("common.microscope.failure"))})
                       : text;
    showMessage(shown, AppInfoMessageType::warn);
}

void LoginController::handleWechatFlowError(const std::exception_ptr& error) {
    if (m_disposed || !hasContext()) {
        return;
    }
    showMessage(
        UiI18n::tr(QStringLiteral("login.operation.failed"), {UserFacingErrorMessage::from(error)}),
        AppInfoMessageType::error);
}

void LoginController::safeNotify() {
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

// Sends no change signal, unlike the text and flag setters below, so a caller that alters what the
// page shows has to notify by itself.
void LoginController::setLoginRecord(std::optional<LoginAutoRecord> record) {
    m_loginRecord = std::move(record);
}

void LoginController::setAutoLogin(bool value) {
    // Notifying only on a real change keeps a two-way binding from the page from triggering itself
    // again.
    if (m_autoLogin != value) {
        m_autoLogin = value;
        safeNotify();
    }
}

void LoginController::setAgreementAccepted(bool value) {
    if (m_agreementAccepted != value) {
        m_agreementAccepted = value;
        safeNotify();
    }
}

void LoginController::setAgreementRecord(std::optional<AgreementConsentRecord> record) {
    m_agreementRecord = std::move(record);
}

void LoginController::setEmailText(const QString& text) {
    if (m_emailText != text) {
        m_emailText = text;
        safeNotify();
    }
}

void LoginController::setCodeText(const QString& text) {
    if (m_codeText != text) {
        m_codeText = text;
        safeNotify();
    }
}

// The old timer is stopped before it is replaced, so two countdowns never run together. Passing
// null just ends the current one.
void LoginController::setCodeCountdownTimer(std::unique_ptr<Timer> timer) {
    if (m_codeCountdownTimer) {
        m_codeCountdownTimer->stop();
    }
    m_codeCountdownTimer = std::move(timer);
}

void LoginController::cancelPageOperations() {
    // Read before the cancelling below, because cancel callbacks can already clear these flags and
    // the final notification would then be missed.
    const bool wasBusy = m_emailLoginBusy || m_sendingCode || m_tokenLoginBusy ||
                         m_codeCountdownActive || m_helpLoading || m_submitInProgress;
    m_deps.processing->cancelOwner(this);
    if (m_attached) {
        cancelQrFlows();
    }
    setCodeCountdownTimer(nullptr);
    m_emailLoginBusy = false;
    m_sendingCode = false;
    m_tokenLoginBusy = false;
    m_codeCountdownActive = false;
    m_helpLoading = false;
    // Puts the countdown back to its start value, so the next code request begins with a full
    // wait.
    m_codeCountdownSeconds = kCodeCountdownStart;
    if (wasBusy) {
        safeNotify();
    }
}

void LoginController::dispose() {
    if (m_disposed) {
        return;
    }
    // Set before anything is cancelled, so callbacks run by the cancelling find the page disposed
    // and send no change signal. It also makes a second call, such as the one from the destructor,
    // harmless.
    m_disposed = true;
    if (m_deps.processing) {
        m_deps.processing->cancelOwner(this);
    }
    if (m_attached) {
        for (LoginQrFlow* flow : {static_cast<LoginQrFlow*>(m_wechatFlow.data()),
                                  static_cast<LoginQrFlow*>(m_deviceFlow.data())}) {
            if (flow) {
                // Disconnected first, so a change signalled by a flow during its disposal no
                // longer reaches this controller.
                disconnect(flow, nullptr, this, nullptr);
                flow->dispose();
            }
        }
    }
    setCodeCountdownTimer(nullptr);
}

}  // namespace corvanta
