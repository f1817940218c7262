// The saved login record of the login page: filling the form from it, logging in with its
// token, and forgetting it.
#include "login_controller.h"

#include "app_info_message.h"
#include "app_processing_controller.h"
#include "email_login_flow.h"
#include "services/auth/auth_session_controller.h"
#include "services/auth/login_storage.h"
#include "services/device_management/device_management_client.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "uii18n.h"

namespace corvanta {

namespace {

const QString kMaskedToken = QStringLiteral("******");

AppProcessingUpdate messageUpdate(const QString& key) {
    AppProcessingUpdate update;
    update.message = UiI18n::tr(key);
    return update;
}

}  // namespace

std::function<void()> LoginController::showLoggingIn(const AppProcessingTaskPtr& task) {
    task->update(messageUpdate(QStringLiteral("common.logging")));
    const std::weak_ptr<AppProcessingTask> shown = task;
    return [shown] {
        if (const auto open = shown.lock()) {
            open->close();
        }
    };
}

QCoro::Task<> LoginController::restoreLoginInputs() {
    QPointer self(this);
    QPointer<AuthSessionController> session = m_authSession;
    if (!session) {
        co_return;
    }
    auto reading = session->loginStorage().readAutoLoginRecord();
    const std::optional<LoginAutoRecord> record = co_await std::move(reading);
    if (!self || !session) {
        co_return;
    }
    LoginStorage& storage = session->loginStorage();
    const QString lastEmail = storage.readLastEmail();
    std::optional<AgreementConsentRecord> consent;
    try {
        consent = storage.readAgreementConsent();
    } catch (...) {
        // A consent that cannot be read counts as none.
    }
    if (m_disposed || !hasContext()) {
        co_return;
    }

    const QString recordEmail = record ? record->email() : QString();
    const QString shownAccount = jsTrim(recordEmail).isEmpty() ? lastEmail : recordEmail;
    m_agreementRecord = consent;
    m_agreementAccepted = consent && consent->isValidForAccount(shownAccount);
    if (record && !record->authorization.isEmpty()) {
        m_loginRecord = record;
        m_autoLogin = record->autoLogin;
        m_emailText = recordEmail;
        m_codeText = kMaskedToken;
    } else if (!lastEmail.isEmpty()) {
        m_emailText = lastEmail;
    }
    safeNotify();
}

QCoro::Task<> LoginController::tokenLogin() {
    if (!m_loginRecord || m_tokenLoginBusy) {
        co_return;
    }
    QPointer self(this);
    const bool accepted = co_await askAgreement(true);
    if (!self || !accepted || !m_loginRecord || m_tokenLoginBusy || !m_authSession ||
        !emailFlow()) {
        co_return;
    }
    const LoginAutoRecord record = *m_loginRecord;
    m_tokenLoginRetryAvailable = false;
    // A return to login before this point does not stop the login; a logout or another return
    // to login after it does.
    const GenerationCounter::Value generation = m_authSession->authGeneration();

    auto action = [self, record, generation](AppProcessingTaskPtr task) -> QCoro::Task<> {
        task->update(messageUpdate(QStringLiteral("common.restoring.login.session")));
        EmailLoginFlow* flow = self ? self->emailFlow() : nullptr;
        if (!flow) {
            co_return;
        }
        auto checking = flow->tokenLogin(record);
        const LoginUser user = co_await std::move(checking);
        if (!self || task->isCancelled() || self->m_disposed || !self->hasContext() ||
            self->sessionChangedSince(generation)) {
            co_return;
        }
        std::function<void()> closeOverlay = showLoggingIn(task);
        auto completing = self->completeLogin(user, record.cookieType, self->m_autoLogin,
                                              std::move(closeOverlay), task);
        const std::optional<LoginCompletionResult> result = co_await std::move(completing);
        if (self && result) {
            self->m_tokenLoginRetryAvailable = false;
        }
    };
    auto setBusy = [self](bool busy) {
        if (self) {
            self->m_tokenLoginBusy = busy;
        }
    };
    auto onError = [self](std::exception_ptr error) -> QCoro::Task<> {
        if (!self) {
            co_return;
        }
        if (EmailLoginFlow::isAutoLoginExpiredError(error)) {
            auto clearing = self->clearLoginRecord();
            co_await std::move(clearing);
            co_return;
        }
        if (self->hasContext()) {
            // The record stays on show; the page offers the same login again.
            self->m_tokenLoginRetryAvailable = true;
            self->showMessage(UiI18n::tr(QStringLiteral("login.operation.failed"),
                                         {UserFacingErrorMessage::from(error)}),
                              AppInfoMessageType::error);
        }
    };
    // A dismissed overlay stops the login too; it must not leave the page without a way on.
    auto onCancelled = [self] {
        if (self && self->m_loginRecord) {
            self->m_tokenLoginRetryAvailable = true;
        }
    };
    auto checking =
        runScopedRequest(std::move(action), std::move(setBusy), std::move(onError),
                         UiI18n::tr(QStringLiteral("common.logging")), std::move(onCancelled),
                         QStringLiteral("startup.loading.login"));
    co_await std::move(checking);
}

QCoro::Task<> LoginController::clearLoginRecord() {
    QPointer self(this);
    QPointer<AuthSessionController> session = m_authSession;
    AppProcessingOptions options;
    options.owner = this;
    const AppProcessingTaskPtr task = m_deps.processing->show(
        UiI18n::tr(QStringLiteral("common.clearing.login.record")), options);
    std::exception_ptr failure;
    try {
        co_await task->whenShown();
        task->update(messageUpdate(QStringLiteral("common.clearing.login.record")));
        if (session) {
            auto clearing = session->loginStorage().clearAutoLoginRecord();
            co_await std::move(clearing);
        }
        if (session) {
            auto forgetting = session->deviceManagementClient().clearLocalToken();
            co_await std::move(forgetting);
        }
        if (self && !m_disposed && hasContext() && !task->isCancelled()) {
            m_loginRecord.reset();
            m_autoLogin = false;
            m_tokenLoginRetryAvailable = false;
            // Only a consent bound to no account still covers the next address.
            m_agreementAccepted = m_agreementAccepted && m_agreementRecord &&
                                  m_agreementRecord->isValidForAccount(QString());
            m_mobileView = MobileLoginView::email;
            m_deviceScanMode = false;
            m_codeText.clear();
            m_emailText.clear();
            safeNotify();
            showMessage(UiI18n::tr(QStringLiteral("login.record.cleared")),
                        AppInfoMessageType::success);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    task->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> LoginController::confirmClearLoginRecord() {
    QPointer self(this);
    const auto confirm = m_deps.prompts.confirmClearLoginRecord;
    if (!confirm) {
        co_return;
    }
    auto asking = confirm();
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed || !hasContext()) {
        co_return;
    }
    auto clearing = clearLoginRecord();
    co_await std::move(clearing);
}

}  // namespace corvanta
