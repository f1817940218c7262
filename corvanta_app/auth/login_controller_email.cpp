// The e-mail code login of the login page: the code request and its resend countdown, the
// submission, the WeChat binding offer after it, and the help dialog.
#include "login_controller.h"

#include "app_info_message.h"
#include "app_processing_controller.h"
#include "email_login_flow.h"
#include "locale_controller.h"
#include "login_profile_services.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/backend_api.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "uii18n.h"

#include <QStringList>

namespace corvanta {

namespace {

constexpr int kCountdownTickMs = 1000;
const QString kPersonalHelpImage =
    QStringLiteral("assets/app_images/help_center/wechat_personal.webp");

AppProcessingUpdate messageUpdate(const QString& key) {
    AppProcessingUpdate update;
    update.message = UiI18n::tr(key);
    return update;
}

}  // namespace

EmailLoginFlow* LoginController::emailFlow() {
    if (!m_emailFlow && m_authSession) {
        m_emailFlow = std::make_shared<EmailLoginFlow>(m_authSession->backendApi(), storage());
    }
    return m_emailFlow.get();
}

QString LoginController::currentLocaleTag() {
    const std::optional<AppLocale> locale = LocaleController::instance()->locale();
    if (!locale) {
        return {};
    }
    QStringList parts;
    for (const QString& part : {locale->languageCode, locale->scriptCode, locale->countryCode}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    return parts.join(QLatin1Char('-'));
}

QCoro::Task<> LoginController::requestVerifyCode() {
    if (m_sendingCode || m_emailLoginBusy) {
        co_return;
    }
    QPointer self(this);
    const bool accepted = co_await askAgreement(true);
    if (!self || !accepted) {
        co_return;
    }
    const QString email = jsTrim(m_emailText);
    if (!EmailLoginFlow::isValidEmail(email)) {
        showMessage(UiI18n::tr(QStringLiteral("login.invalid.email")), AppInfoMessageType::warn);
        co_return;
    }
    const bool proceed = co_await promptAutoLoginIfNeeded();
    if (!self || !proceed || !emailFlow()) {
        co_return;
    }
    const QString localeTag = currentLocaleTag();
    auto action = [self, email, localeTag](AppProcessingTaskPtr task) -> QCoro::Task<> {
        task->update(messageUpdate(QStringLiteral("common.sending")));
        EmailLoginFlow* flow = self ? self->emailFlow() : nullptr;
        if (!flow) {
            co_return;
        }
        auto requesting = flow->requestVerifyCode(email, localeTag);
        const VerifyCodeResult result = co_await std::move(requesting);
        if (!self || task->isCancelled() || self->m_disposed || !self->hasContext()) {
            co_return;
        }
        self->showMessage(result.message.isEmpty()
                              ? UiI18n::tr(QStringLiteral("common.get.verification.code"))
                              : result.message,
                          AppInfoMessageType::success);
        if (result.isTestAccount) {
            // Test accounts may ask again at once.
            self->setCodeCountdownTimer(nullptr);
            self->m_codeCountdownActive = false;
            self->m_codeCountdownSeconds = kCodeCountdownStart;
            self->safeNotify();
        } else {
            self->startVerifyCodeCountdown();
        }
    };
    auto setBusy = [self](bool busy) {
        if (self) {
            self->m_sendingCode = busy;
        }
    };
    auto onError = [self](std::exception_ptr error) -> QCoro::Task<> {
        if (self) {
            self->showMessage(UserFacingErrorMessage::from(error), AppInfoMessageType::error);
        }
        co_return;
    };
    auto requesting =
        runScopedRequest(std::move(action), std::move(setBusy), std::move(onError),
                         UiI18n::tr(QStringLiteral("common.ready.send.verificationCode")));
    co_await std::move(requesting);
}

void LoginController::startVerifyCodeCountdown() {
    setCodeCountdownTimer(nullptr);
    m_codeCountdownSeconds = kCodeCountdownStart;
    m_codeCountdownActive = true;
    safeNotify();

    std::unique_ptr<Timer> timer = m_deps.timers();
    Timer* ticking = timer.get();
    QPointer self(this);
    // The timer belongs to this controller, so it cannot tick after the controller is gone.
    timer->start(kCountdownTickMs, true, [self, ticking] {
        if (!self || self->m_disposed || !self->hasContext()) {
            ticking->stop();
            return;
        }
        if (self->m_codeCountdownSeconds > 1) {
            --self->m_codeCountdownSeconds;
        } else {
            ticking->stop();
            self->m_codeCountdownActive = false;
            self->m_codeCountdownSeconds = kCodeCountdownStart;
        }
        self->safeNotify();
    });
    setCodeCountdownTimer(std::move(timer));
}

QCoro::Task<> LoginController::emailLoginSubmit() {
    if (m_submitInProgress || m_emailLoginBusy || m_sendingCode || m_tokenLoginBusy) {
        co_return;
    }
    QPointer self(this);
    const GenerationCounter::Value generation = m_submitGeneration.advance();
    m_submitInProgress = true;
    safeNotify();

    std::exception_ptr failure;
    try {
        // No early return in here: every way out goes through the clean-up below.
        const bool accepted = co_await askAgreement(true);
        if (self && accepted) {
            const QString email = jsTrim(m_emailText);
            const QString code = jsTrim(m_codeText);
            if (!EmailLoginFlow::isValidEmail(email)) {
                showMessage(UiI18n::tr(QStringLiteral("login.invalid.email")),
                            AppInfoMessageType::warn);
            } else if (!EmailLoginFlow::isValidCode(code)) {
                showMessage(UiI18n::tr(QStringLiteral("login.invalid.code")),
                            AppInfoMessageType::warn);
            } else {
                const bool proceed = co_await promptAutoLoginIfNeeded();
                if (self && proceed && emailFlow()) {
                    m_emailLoginBusy = true;
                    safeNotify();
                    auto action = [self, email, code](AppProcessingTaskPtr task) -> QCoro::Task<> {
                        task->update(
                            messageUpdate(QStringLiteral("common.verifying.login.information")));
                        EmailLoginFlow* flow = self ? self->emailFlow() : nullptr;
                        if (!flow) {
                            co_return;
                        }
                        auto loggingIn = flow->login(email, code);
                        const LoginUser user = co_await std::move(loggingIn);
                        if (!self || task->isCancelled() || self->m_disposed ||
                            !self->hasContext()) {
                            co_return;
                        }
                        std::function<void()> closeOverlay = showLoggingIn(task);
                        LoginCompletionRequest::ResolveUser resolve =
                            [self,
                             task](LoginUser refreshed) -> QCoro::Task<std::optional<LoginUser>> {
                            if (!self) {
                                co_return std::nullopt;
                            }
                            auto offering = self->offerWechatBinding(std::move(refreshed), task);
                            co_return co_await std::move(offering);
                        };
                        auto completing = self->completeLogin(
                            user, EmailLoginFlow::kEmailLoginType, self->m_autoLogin,
                            std::move(closeOverlay), task, true, std::move(resolve));
                        co_await std::move(completing);
                    };
                    auto onError = [self](std::exception_ptr error) -> QCoro::Task<> {
                        if (self) {
                            self->showMessage(UserFacingErrorMessage::from(error),
                                              AppInfoMessageType::error);
                        }
                        co_return;
                    };
                    auto onCancelled = [self, generation] {
                        if (self && self->m_submitGeneration.isCurrent(generation)) {
                            self->m_submitInProgress = false;
                            self->m_emailLoginBusy = false;
                            self->safeNotify();
                        }
                    };
                    // This operation keeps its own flags.
                    auto keepFlags = [](bool) {};
                    auto submitting = runScopedRequest(
                        std::move(action), std::move(keepFlags), std::move(onError),
                        UiI18n::tr(QStringLiteral("common.logging")), std::move(onCancelled),
                        QStringLiteral("startup.loading.login"));
                    co_await std::move(submitting);
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && m_submitGeneration.isCurrent(generation)) {
        m_submitInProgress = false;
        if (!m_disposed) {
            m_emailLoginBusy = false;
            safeNotify();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<std::optional<LoginUser>> LoginController::offerWechatBinding(
    LoginUser user, AppProcessingTaskPtr task) {
    QPointer self(this);
    if (m_disposed || !hasContext() || !jsTrim(user.openid).isEmpty()) {
        co_return std::nullopt;
    }
    const auto isSuppressed = loginProfileServices().isWechatBindingSuppressed;
    auto asking = isSuppressed(user.email);
    const bool suppressed = co_await std::move(asking);
    if (!self || suppressed) {
        co_return std::nullopt;
    }
    // The offer shows over the page, not under the login overlay.
    if (task) {
        task->close();
    }
    auto offering = showBindWechatDialog(std::move(user));
    co_return co_await std::move(offering);
}

QCoro::Task<std::optional<LoginUser>> LoginController::showBindWechatDialog(LoginUser user) {
    QPointer self(this);
    const auto isSuppressed = loginProfileServices().isWechatBindingSuppressed;
    auto asking = isSuppressed(user.email);
    const bool suppressed = co_await std::move(asking);
    if (!self || suppressed || m_disposed || !hasContext()) {
        co_return std::nullopt;
    }
    const auto open = loginProfileServices().openWechatBindingDialogIfEnabled;
    auto binding = open(contextItem(), std::move(user));
    co_return co_await std::move(binding);
}

QCoro::Task<> LoginController::showHelpDialog() {
    if (m_helpLoading) {
        co_return;
    }
    QPointer self(this);
    AppProcessingOptions options;
    options.owner = this;
    const AppProcessingTaskPtr task =
        m_deps.processing->show(UiI18n::tr(QStringLiteral("login.help.title")), options);
    m_helpLoading = true;
    safeNotify();

    QString address;
    bool failed = false;
    try {
        co_await task->whenShown();
        task->update(messageUpdate(QStringLiteral("login.help.title")));
        QPointer<BackendApi> api = m_authSession ? m_authSession->backendApi() : nullptr;
        if (!api) {
            throw std::logic_error("no backend API");
        }
        auto loading = api->getHelpGroupImage();
        address = co_await std::move(loading);
    } catch (...) {
        failed = true;
    }
    if (!self) {
        task->close();
        co_return;
    }
    if (task->isCancelled()) {
        task->close();
        m_helpLoading = false;
        safeNotify();
        co_return;
    }
    if (failed) {
        // The picture shown before stays.
        if (hasContext()) {
            showMessage(UiI18n::tr(QStringLiteral("common.helping.two.dimensionalCodeCode")),
                        AppInfoMessageType::warn);
        }
    } else {
        const QString url = resolveHelpImageUrl(address);
        if (!url.isEmpty() && !m_disposed && hasContext()) {
            m_helpImageUrl = url;
            safeNotify();
        }
    }
    task->close();
    m_helpLoading = false;
    safeNotify();

    const auto show = m_deps.prompts.showHelpDialog;
    if (m_disposed || !hasContext() || task->isCancelled() || !show) {
        co_return;
    }
    LoginHelpDialogRequest request;
    // Keys: the dialog resolves them, so an open dialog follows a change of language.
    request.title = QStringLiteral("login.help.title");
    request.description = QStringLiteral("login.help.description");
    request.groupImageUrl = m_helpImageUrl;
    request.personalImageAsset = kPersonalHelpImage;
    request.compact = isCompactLayout();
    auto showing = show(std::move(request));
    co_await std::move(showing);
}

}  // namespace corvanta
