// The login controller's side of the WeChat QR and device QR logins.
#include "login_controller.h"

#include "app_info_message.h"
#include "app_processing_controller.h"
#include "device_qr_login_flow.h"
#include "services/auth/auth_session_controller.h"
#include "services/auth/login_storage.h"
#include "services/auth/pending_wechat_qr_session.h"
#include "services/backend/backend_api.h"
#include "services/device_management/client_region_service.h"
#include "services/device_management/device_management_client.h"
#include "services/utils/serial_queue.h"
#include "services/utils/text_semantics.h"
#include "uii18n.h"
#include "wechat_login_flow.h"

namespace corvanta {

namespace {

// A location found once serves every later device QR login of the process.
std::optional<DeviceLocation>& keptDeviceQrLocation() {
    static std::optional<DeviceLocation> kept;
    return kept;
}

QCoro::Task<std::optional<DeviceLocation>> noLocation() {
    co_return std::nullopt;
}

// The flows' callbacks go through these, so that nothing a suspended call needs lives in a
// lambda object the flow may drop.
QCoro::Task<> forwardWechatSuccess(QPointer<LoginController> login, LoginUser user) {
    if (!login) {
        co_return;
    }
    QCoro::Task<> handling = login->handleWechatLoginSucceeded(std::move(user));
    co_await std::move(handling);
}

QCoro::Task<> forwardDeviceSuccess(QPointer<LoginController> login, LoginUser user) {
    if (!login) {
        co_return;
    }
    QCoro::Task<> handling = login->handleDeviceLoginSucceeded(std::move(user));
    co_await std::move(handling);
}

QCoro::Task<> runPendingQrWrite(QPointer<AuthSessionController> session,
                                std::function<QCoro::Task<>(LoginStorage&)> write) {
    if (!session || session->isDisposed()) {
        co_return;
    }
    try {
        QCoro::Task<> writing = write(session->loginStorage());
        co_await std::move(writing);
    } catch (...) {
        // A pending code that cannot be kept is only not resumed after a restart.
    }
}

}  // namespace

WechatLoginFlowHandle* LoginController::createDefaultWechatFlow() {
    BackendApi* api = m_authSession ? m_authSession->backendApi() : nullptr;
    if (!api) {
        return nullptr;
    }
    QPointer self(this);
    auto onError = [self](const std::exception_ptr& error) {
        if (self) {
            self->handleWechatFlowError(error);
        }
    };
    auto onSucceeded = [self](LoginUser user) {
        return forwardWechatSuccess(self, std::move(user));
    };
    auto onMessage = [self](const QString& text) {
        if (self) {
            self->handleQrFlowMessage(text);
        }
    };
    auto onEmailBindingRequired = [self] {
        if (self) {
            self->handleWechatEmailBindingRequired();
        }
    };
    return createWechatLoginFlow(*api, std::move(onError), std::move(onSucceeded),
                                 std::move(onMessage), std::move(onEmailBindingRequired),
                                 m_deps.clock, m_deps.timers, this);
}

DeviceLoginFlowHandle* LoginController::createDefaultDeviceFlow() {
    DeviceManagementClient* client = deviceSessions();
    if (!client) {
        return nullptr;
    }
    QPointer self(this);
    auto lookup = [self] { return self ? self->lookupDeviceQrLocation() : noLocation(); };
    auto onSucceeded = [self](LoginUser user) {
        return forwardDeviceSuccess(self, std::move(user));
    };
    auto onMessage = [self](const QString& text) {
        if (self) {
            self->handleQrFlowMessage(text);
        }
    };
    return new DeviceQrLoginFlow(DeviceQrLoginFlow::Client::over(*client), std::move(lookup),
                                 std::move(onSucceeded), std::move(onMessage), m_deps.clock,
                                 m_deps.timers, this);
}

QCoro::Task<std::optional<DeviceLocation>> LoginController::lookupDeviceQrLocation() {
    if (keptDeviceQrLocation()) {
        co_return keptDeviceQrLocation();
    }
    if (!m_regionService) {
        m_regionService = new ClientRegionService(this);
    }
    QPointer<ClientRegionService> region = m_regionService;
    QCoro::Task<DeviceLocation> looking = region->lookupOnce();
    const DeviceLocation location = co_await std::move(looking);
    if (location.hasLabel()) {
        keptDeviceQrLocation() = location;
    }
    co_return location;
}

QCoro::Task<> LoginController::loadQrCodeUnderOverlay(
    LoginQrFlow* target, QString message, std::function<QString(std::exception_ptr)> failureText) {
    QPointer self(this);
    QPointer<LoginQrFlow> flow(target);
    AppProcessingOptions options;
    options.owner = this;
    // Dismissing the overlay drops the code that is on its way.
    options.onCancel = [flow] {
        if (flow) {
            flow->cancel();
        }
    };
    const AppProcessingTaskPtr task = m_deps.processing->show(message, options);
    std::exception_ptr failure;
    try {
        QCoro::Task<> shown = task->whenShown();
        co_await std::move(shown);
        // A dismissal before the overlay was drawn asks for no code at all.
        if (self && flow && !task->isCancelled()) {
            AppProcessingUpdate update;
            update.message = message;
            task->update(update);
            QCoro::Task<> loading = flow->loadQrCode();
            co_await std::move(loading);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && !m_disposed && hasContext() && !task->isCancelled()) {
        showMessage(failureText(failure), AppInfoMessageType::error);
    }
    task->close();
}

QCoro::Task<> LoginController::getWechatQrCode() {
    if (!m_wechatFlow || wechatQrLoading()) {
        co_return;
    }
    QPointer self(this);
    QCoro::Task<bool> asking = ensureLoginOptionsSelected();
    const bool selected = co_await std::move(asking);
    if (!self || m_disposed || !selected || !m_wechatFlow) {
        co_return;
    }
    std::function<QString(std::exception_ptr)> failureText = [](std::exception_ptr error) {
        return UiI18n::tr(QStringLiteral("login.operation.failed"), {error});
    };
    QCoro::Task<> loading = loadQrCodeUnderOverlay(
        m_wechatFlow, UiI18n::tr(QStringLiteral("login.get.wechat.qr")), std::move(failureText));
    co_await std::move(loading);
}

QCoro::Task<> LoginController::getDeviceQrCode() {
    if (!m_deviceFlow || deviceQrLoading()) {
        co_return;
    }
    QPointer self(this);
    QCoro::Task<bool> asking = ensureLoginOptionsSelected();
    const bool selected = co_await std::move(asking);
    if (!self || m_disposed || !selected || !m_deviceFlow) {
        co_return;
    }
    std::function<QString(std::exception_ptr)> failureText = [](std::exception_ptr error) {
        return UiI18n::tr(QStringLiteral("common.equipment.scan.codeLogFailure"), {error});
    };
    QCoro::Task<> loading = loadQrCodeUnderOverlay(
        m_deviceFlow, UiI18n::tr(QStringLiteral("common.equipment.scanning.login")),
        std::move(failureText));
    co_await std::move(loading);
}

QCoro::Task<> LoginController::completeQrLogin(LoginUser user, QString cookieType,
                                               bool registerDevice) {
    if (m_disposed || !hasContext()) {
        co_return;
    }
    QPointer self(this);
    const QString message = UiI18n::tr(QStringLiteral("common.logging"));
    AppProcessingOptions options;
    options.owner = this;
    const AppProcessingTaskPtr task = m_deps.processing->show(message, options);
    std::exception_ptr failure;
    try {
        QCoro::Task<> shown = task->whenShown();
        co_await std::move(shown);
        if (self) {
            AppProcessingUpdate update;
            update.message = message;
            task->update(update);
            std::function<void()> accepted = [task] { task->close(); };
            QCoro::Task<std::optional<LoginCompletionResult>> completing =
                completeLogin(std::move(user), cookieType, m_autoLogin, std::move(accepted), task,
                              registerDevice);
            co_await std::move(completing);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    task->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> LoginController::handleWechatLoginSucceeded(LoginUser user) {
    QCoro::Task<> completing =
        completeQrLogin(std::move(user), QStringLiteral("wechat_login"), true);
    co_await std::move(completing);
}

QCoro::Task<> LoginController::handleDeviceLoginSucceeded(LoginUser user) {
    // The ticket registered this device already.
    QCoro::Task<> completing =
        completeQrLogin(std::move(user), QStringLiteral("device_qr_login"), false);
    co_await std::move(completing);
}

void LoginController::handleWechatEmailBindingRequired() {
    if (m_disposed || !hasContext()) {
        return;
    }
    if (m_mobileView == MobileLoginView::wechat) {
        m_mobileView = MobileLoginView::email;
    }
    safeNotify();
}

void LoginController::syncPendingWechatQrSession() {
    if (!m_attached || m_disposed || !m_wechatFlow) {
        return;
    }
    const WechatQrState state = m_wechatFlow->state();
    if (state.waiting && !jsTrim(state.qrCodeUrl).isEmpty() && !jsTrim(state.uuid).isEmpty() &&
        state.expiresAt > 0) {
        if (m_syncedWechatUuid == state.uuid) {
            return;
        }
        m_syncedWechatUuid = state.uuid;
        PendingWechatQrSession session;
        session.url = state.qrCodeUrl;
        session.uuid = state.uuid;
        session.expiresAt = state.expiresAt;
        session.autoLogin = m_autoLogin;
        enqueuePendingWechatQrStorage([session](LoginStorage& storage) {
            return storage.savePendingWechatQrSession(session);
        });
        return;
    }
    if (m_syncedWechatUuid) {
        m_syncedWechatUuid.reset();
        enqueuePendingWechatQrStorage(
            [](LoginStorage& storage) { return storage.clearPendingWechatQrSession(); });
    }
}

void LoginController::enqueuePendingWechatQrStorage(
    std::function<QCoro::Task<>(LoginStorage&)> write) {
    if (!m_pendingQrWriteChain) {
        m_pendingQrWriteChain = std::make_shared<SerialQueue>();
    }
    QPointer<AuthSessionController> session = m_authSession;
    SerialQueue::Job job = [session, write = std::move(write)] {
        return runPendingQrWrite(session, write);
    };
    // Not awaited: the page goes on while the store writes.
    m_pendingQrWriteChain->enqueue(std::move(job));
}

QCoro::Task<bool> LoginController::restorePendingWechatQrSession() {
    QPointer self(this);
    QPointer<AuthSessionController> session = m_authSession;
    if (m_disposed || !session) {
        co_return false;
    }
    std::optional<PendingWechatQrSession> pending;
    try {
        QCoro::Task<std::optional<PendingWechatQrSession>> reading =
            session->loginStorage().readPendingWechatQrSession();
        pending = co_await std::move(reading);
    } catch (...) {
        pending.reset();
    }
    if (!self || m_disposed || !hasContext() || !pending) {
        co_return false;
    }
    if (!pending->isExpired(m_deps.clock().toSecsSinceEpoch())) {
        m_syncedWechatUuid = pending->uuid;
        m_autoLogin = pending->autoLogin;
        m_deviceScanMode = false;
        m_mobileView = MobileLoginView::wechat;
        safeNotify();
        bool restored = false;
        if (m_wechatFlow) {
            QCoro::Task<bool> restoring =
                m_wechatFlow->restoreQrCode(pending->expiresAt, pending->url, pending->uuid);
            restored = co_await std::move(restoring);
        }
        if (!self) {
            co_return false;
        }
        if (restored) {
            co_return true;
        }
        m_syncedWechatUuid.reset();
    }
    if (!session) {
        co_return false;
    }
    try {
        QCoro::Task<> clearing = session->loginStorage().clearPendingWechatQrSession();
        co_await std::move(clearing);
    } catch (...) {
    }
    co_return false;
}

}  // namespace corvanta
