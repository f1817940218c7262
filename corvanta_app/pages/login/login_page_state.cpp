/*
 * Joins the login page's QML item to LoginController, which runs the operations. QML calls come in
 * through thin slots, and the asynchronous ones are started detached. The controller's changed
 * signal comes back through one path: the text fields are synced, then the view table is rebuilt
 * and announced. For consent, confirmation and help the controller calls the prompt callbacks,
 * which open a sheet or dialog for the page and wait until it closes. The controller is attached
 * once the page is complete, in a window and below a session scope.
 */
#include "login_page_state.h"

#include "app_dialogs.h"
#include "app_font_sizes.h"
#include "auth/auth_session_scope.h"
#include "qml_object_creation.h"
#include "router/app_route_observer.h"
#include "theme_controller.h"
#include "uii18n.h"
#include "uii18n_state.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <exception>
#include <memory>

namespace corvanta {

Q_LOGGING_CATEGORY(lcLoginPage, "corvanta.login.page")

namespace {

const QUrl kLauncherUrl(QStringLiteral("qrc:/Corvanta/Login/LoginPromptLauncher.qml"));

// The view's calls do not wait for the operation; a failure that escapes it is logged, never
// thrown into the event loop.
QCoro::Task<> runDetached(QCoro::Task<> task) {
    try {
        // The task is a by-value parameter, so this coroutine's frame keeps it alive until it
        // ends, though the callers drop the returned task.
        co_await std::move(task);
    } catch (const std::exception& error) {
        qCWarning(lcLoginPage) << "login operation failed:" << error.what();
    } catch (...) {
        qCWarning(lcLoginPage) << "login operation failed";
    }
}

QColor barrierColor() {
    return QColor::fromRgbF(0, 0, 0, LoginPageState::kBarrierAlpha);
}

// The document a prompt's link asked for, when its result names one.
std::optional<LegalDocumentType> documentOf(const QVariant& result) {
    // A result that is no map, such as an invalid one, converts to an empty map and ends as no
    // document.
    const QVariantMap map = result.toMap();
    if (!map.contains(QStringLiteral("document"))) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = map.value(QStringLiteral("document")).toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    // Compared with the known values instead of cast, so a stray number does not become a document
    // type.
    if (value == static_cast<int>(LegalDocumentType::userAgreement)) {
        return LegalDocumentType::userAgreement;
    }
    if (value == static_cast<int>(LegalDocumentType::privacyPolicy)) {
        return LegalDocumentType::privacyPolicy;
    }
    return std::nullopt;
}

}  // namespace

LoginPageState::LoginPageState(QQuickItem* parent) : QQuickItem(parent) {
    LoginController::Dependencies dependencies;
    dependencies.prompts = makePrompts();
    QPointer<LoginPageState> self(this);
    // Mounted means that the page exists and is in a window; the QPointer keeps the check valid
    // after the page is deleted.
    dependencies.isMounted = [self] { return self && self->window() != nullptr; };
    m_controller = new LoginController(std::move(dependencies), {}, this);
    m_emailController = new tessera::PTextController(this);
    m_codeController = new tessera::PTextController(this);

    connect(m_controller, &LoginController::changed, this, [this] {
        // Fields first, so that the view is announced when they already hold the controller's
        // texts.
        syncTextControllers();
        updateView();
    });
    connect(m_emailController, &tessera::PTextController::textChanged, this, [this] {
        // Ends the echo between the two sides: typing "a" sets the controller's text, and a sync
        // that follows finds both equal and writes nothing back. The code field works the same
        // way.
        if (m_controller && m_controller->emailText() != m_emailController->text()) {
            m_controller->setEmailText(m_emailController->text());
        }
    });
    connect(m_codeController, &tessera::PTextController::textChanged, this, [this] {
        if (m_controller && m_controller->codeText() != m_codeController->text()) {
            m_controller->setCodeText(m_codeController->text());
        }
    });
    // A WeChat code on show when the application quits is resumed by the next start, so quitting
    // must not cancel it (cancelling deletes the stored code).
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { m_applicationQuitting = true; });
    connect(AppFontSizes::instance(), &AppFontSizes::scaleChanged, this,
            [this] { updateMetrics(); });
    // The code button's label comes from here.
    UiI18nState::onTextsChanged(this, [this] { Q_EMIT viewChanged(); });

    // This listener is not tied to the page's lifetime as the connections above are; it checks
    // self, and the destructor removes it by the stored handle.
    m_navigationListener = appRouteObserver().addNavigationListener([self] {
        if (self && self->m_controller) {
            self->m_controller->cancelPageOperations();
        }
    });
    updateView();
}

LoginPageState::~LoginPageState() {
    // Removed first, so a navigation during the teardown does not reach a page half gone.
    if (m_navigationListener) {
        appRouteObserver().removeNavigationListener(*m_navigationListener);
    }
    if (m_controller) {
        if (!m_applicationQuitting) {
            m_controller->cancelPageOperations();
        }
        m_controller->dispose();
    }
}

// Wraps the page's own prompts for the controller. Each holds a QPointer, since the controller may
// ask when the page is gone; the answer is then false, or nothing for the help dialog.
LoginPrompts LoginPageState::makePrompts() {
    QPointer<LoginPageState> self(this);
    LoginPrompts prompts;
    prompts.askAgreement =
        [self](bool compact,
               std::function<void(LegalDocumentType)> openDocument) -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        co_return co_await self->askAgreement(compact, std::move(openDocument));
    };
    prompts.confirmAutoLogin = [self]() -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        co_return co_await self->confirmAutoLogin();
    };
    prompts.confirmClearLoginRecord = [self]() -> QCoro::Task<bool> {
        if (!self) {
            co_return false;
        }
        co_return co_await self->confirmClearRecord();
    };
    prompts.showHelpDialog = [self](LoginHelpDialogRequest request) -> QCoro::Task<> {
        if (!self) {
            co_return;
        }
        co_await self->presentHelpDialog(std::move(request));
    };
    prompts.isCompact = [self] { return self && self->isCompact(); };
    return prompts;
}

std::unique_ptr<QObject> LoginPageState::createLauncher(const QVariantMap& properties) {
    if (!qmlEngine(this) || !window()) {
        qCWarning(lcLoginPage) << "a login prompt needs the page shown in a QML window";
        return nullptr;
    }
    return createQmlObjectFor(this, kLauncherUrl, properties);
}

// Resolves to true just when the prompt closes with the bool true; a dismissal, a link, a missing
// builder or a page destroyed meanwhile give false.
QCoro::Task<bool> LoginPageState::askAgreement(
    bool compact, std::function<void(LegalDocumentType)> openDocument) {
    QPointer<LoginPageState> self(this);
    QVariantMap properties;
    properties.insert(QStringLiteral("asSheet"), compact);
    properties.insert(QStringLiteral("barrierColor"), barrierColor());
    properties.insert(QStringLiteral("dialogMaxWidth"), kAgreementDialogMaxWidth);
    // Held over the co_await below, because the open prompt is built from a component that this
    // object hands out.
    const std::unique_ptr<QObject> launcher = createLauncher(properties);
    auto* builder =
        launcher ? launcher->property("agreementBuilder").value<QQmlComponent*>() : nullptr;
    if (!builder) {
        co_return false;
    }
    QVariant result;
    if (compact) {
        AppBottomSheetOptions options;
        options.backgroundColor = ThemeController::instance()->design().surface;
        options.builder = builder;
        options.isScrollControlled = true;
        options.barrierColor = barrierColor();
        result = co_await showAppModalBottomSheet(this, options);
    } else {
        result = co_await showAppCustomDialog(builder, this);
    }
    // The page can be destroyed while the prompt is open, so no member is touched after the wait
    // until this check has passed.
    if (!self) {
        co_return false;
    }
    // The type is checked first: the prompt can also close with a map that has a "document" entry,
    // which goes on to documentOf.
    if (result.typeId() == QMetaType::Bool) {
        co_return result.toBool();
    }
    // A link closed the prompt without consent; now its document opens.
    if (const auto document = documentOf(result); document && openDocument) {
        openDocument(*document);
    }
    co_return false;
}

QCoro::Task<bool> LoginPageState::confirmAutoLogin() {
    co_return co_await showAppConfirm(
        this, QStringLiteral("common.prompt.enable.autoLogin"),
        QStringLiteral("common.auto.login.notice"), QStringLiteral("common.enable.auto.login"),
        QStringLiteral("common.do.not.enableNow"), QStringLiteral("lock_outline"));
}

QCoro::Task<bool> LoginPageState::confirmClearRecord() {
    co_return co_await showAppConfirm(
        this, QStringLiteral("common.remove.local.accountRecords"),
        QStringLiteral("common.clear.login.recordConfirmation"),
        QStringLiteral("common.removing.records"));
}

QCoro::Task<> LoginPageState::presentHelpDialog(LoginHelpDialogRequest request) {
    QVariantMap properties;
    properties.insert(QStringLiteral("asSheet"), request.compact);
    properties.insert(QStringLiteral("barrierColor"), barrierColor());
    properties.insert(QStringLiteral("helpTitle"), request.title);
    properties.insert(QStringLiteral("helpDescription"), request.description);
    properties.insert(QStringLiteral("helpGroupImageUrl"), request.groupImageUrl);
    properties.insert(QStringLiteral("helpPersonalImageAsset"), request.personalImageAsset);
    // Held until the prompt closes, as in askAgreement. The prompt's result is not read.
    const std::unique_ptr<QObject> launcher = createLauncher(properties);
    auto* builder = launcher ? launcher->property("helpBuilder").value<QQmlComponent*>() : nullptr;
    if (!builder) {
        co_return;
    }
    if (request.compact) {
        AppBottomSheetOptions options;
        // The sheet's own surface draws the white box with its top corners.
        options.backgroundColor = Qt::transparent;
        options.builder = builder;
        options.isScrollControlled = true;
        options.barrierColor = barrierColor();
        co_await showAppModalBottomSheet(this, options);
    } else {
        co_await showAppCustomDialog(builder, this);
    }
}

QString LoginPageState::getCodeLabel() const {
    // While the countdown runs the label carries the seconds left, so it must be read again at
    // each viewChanged.
    if (m_controller && m_controller->codeCountdownActive()) {
        return UiI18n::tr(QStringLiteral("login.code.resend"),
                          {m_controller->codeCountdownSeconds()});
    }
    return UiI18n::tr(QStringLiteral("common.get.verification.code"));
}

void LoginPageState::componentComplete() {
    QQuickItem::componentComplete();
    // Set before the calls below, as dependenciesChanged returns early without it.
    m_completed = true;
    setWindow(window());
    dependenciesChanged();
}

void LoginPageState::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // The window is null when the page leaves the scene; the item's own width then sets the
        // metrics.
        setWindow(value.window);
        dependenciesChanged();
    } else if (change == ItemParentHasChanged) {
        // A new parent can put the page below a session scope without changing its window.
        dependenciesChanged();
    }
}

void LoginPageState::setWindow(QQuickWindow* window) {
    if (m_window == window) {
        return;
    }
    // Without this the old window's resizing would go on triggering updates of the page's metrics.
    QObject::disconnect(m_windowWidthConnection);
    m_window = window;
    if (window) {
        m_windowWidthConnection =
            connect(window, &QWindow::widthChanged, this, [this] { updateMetrics(); });
    }
    updateMetrics();
}

void LoginPageState::dependenciesChanged() {
    // The session is found through the view tree, so attaching waits until the page sits in it.
    if (!m_completed || !m_controller || !window() || !AuthSessionScope::maybeOf(this)) {
        return;
    }
    // Can be reached again at later scene or parent changes, so attach may run more than once for
    // one page.
    m_controller->attach(this);
}

void LoginPageState::updateMetrics() {
    // The window's width decides, not the item's, so a page narrower than its window still gets
    // the window's class.
    const double width = m_window ? m_window->width() : this->width();
    const LoginLayoutMetrics metrics = LoginLayoutMetrics::fromWidth(width);
    // Growing from 1000 to 1100 stays medium and stops here. A new font scale can alter the font
    // sizes, and then it passes even at the same width.
    if (metrics == m_metrics) {
        return;
    }
    m_metrics = metrics;
    Q_EMIT metricsChanged();
    updateView();
}

void LoginPageState::updateView() {
    if (!m_controller) {
        return;
    }
    m_view = LoginViewState::from(LoginViewInputs::of(*m_controller, m_metrics.compact));
    // The countdown text changes every second even when the table does not.
    Q_EMIT viewChanged();
}

void LoginPageState::syncTextControllers() {
    // A field that already agrees is left alone, so the user's typing is not written over itself.
    if (m_controller->emailText() != m_emailController->text()) {
        m_emailController->replaceText(m_controller->emailText());
    }
    if (m_controller->codeText() != m_codeController->text()) {
        m_codeController->replaceText(m_controller->codeText());
    }
}

void LoginPageState::emailLoginSubmit() {
    runDetached(m_controller->emailLoginSubmit());
}

void LoginPageState::requestVerifyCode() {
    runDetached(m_controller->requestVerifyCode());
}

void LoginPageState::handleLoginEmailChanged(const QString& text) {
    // The text is stored first, so that the handler works on a controller that already holds it.
    m_controller->setEmailText(text);
    m_controller->handleLoginEmailChanged(text);
}

void LoginPageState::handleCodeChanged(const QString& text) {
    m_controller->setCodeText(text);
}

void LoginPageState::toggleAutoLogin() {
    m_controller->toggleAutoLogin();
}

void LoginPageState::confirmClearLoginRecord() {
    runDetached(m_controller->confirmClearLoginRecord());
}

void LoginPageState::showHelpDialog() {
    runDetached(m_controller->showHelpDialog());
}

void LoginPageState::selectScanMode(bool device) {
    m_controller->selectScanMode(device);
}

void LoginPageState::getWechatQrCode() {
    runDetached(m_controller->getWechatQrCode());
}

void LoginPageState::getDeviceQrCode() {
    runDetached(m_controller->getDeviceQrCode());
}

void LoginPageState::showPanelLockedMessage(const QString& text) {
    m_controller->showPanelLockedMessage(text);
}

void LoginPageState::openMobileEmail() {
    runDetached(m_controller->openMobileEmail());
}

void LoginPageState::openMobileWechat() {
    runDetached(m_controller->openMobileWechat());
}

void LoginPageState::openMobileDevice() {
    runDetached(m_controller->openMobileDevice());
}

void LoginPageState::showMobileChoice() {
    m_controller->showMobileChoice();
}

void LoginPageState::handleAgreementChanged(bool accepted) {
    m_controller->handleAgreementChanged(accepted);
}

void LoginPageState::openLegalDocument(int type) {
    // Any number other than the privacy policy's opens the user agreement, whereas documentOf
    // rejects unknown ones.
    const LegalDocumentType document = type == static_cast<int>(LegalDocumentType::privacyPolicy)
                                           ? LegalDocumentType::privacyPolicy
                                           : LegalDocumentType::userAgreement;
    runDetached(m_controller->openLegalDocument(document));
}

void LoginPageState::tokenLogin() {
    runDetached(m_controller->tokenLogin());
}

}  // namespace corvanta
