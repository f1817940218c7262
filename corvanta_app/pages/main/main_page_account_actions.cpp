/*
 * Carries out account menu choices by sending the router to a page, emitting a signal or calling
 * the installed opener. handle() is the entry for QML and starts handleAction(), a coroutine that
 * does nothing without a router, session, signed-in user and context item. Logout alone suspends,
 * so it alone has to check again what is still alive after waiting.
 */
#include "main_page_account_actions.h"

#include "account_menu.h"
#include "app_dialogs.h"
#include "app_route_pages.h"
#include "app_router.h"
#include "services/auth/auth_session_controller.h"

#include <QDebug>
#include <QUrl>

namespace corvanta {
namespace {

// Pushes the page the module's entry registered under `name` (the profile pages lie above this
// library); without one the entry was built wrong, and nothing opens.
void pushRegisteredPage(AppRouter& router, const QString& name, const QString& pageId) {
    if (const auto url = AppRoutePages::page(name)) {
        router.pushSecondaryPage(*url, pageId);
        return;
    }
    qWarning().noquote() << "account menu: no page registered as" << name;
}

// A function-local static is built on first use, so an opener can be installed at any point of
// startup. It is shared by all instances.
MainPageAccountActions::ColorConfigOpener& colorConfigOpener() {
    static MainPageAccountActions::ColorConfigOpener opener;
    return opener;
}

}  // namespace

// Replaces the previous opener; passing an empty function removes it.
void MainPageAccountActions::setColorConfigOpener(ColorConfigOpener opener) {
    colorConfigOpener() = std::move(opener);
}

MainPageAccountActions::MainPageAccountActions(QObject* parent) : QObject(parent) {}

void MainPageAccountActions::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    // Held as a QPointer: it turns null when the router is destroyed, but routerChanged is not
    // emitted then.
    m_router = router;
    emit routerChanged();
}

void MainPageAccountActions::openAccountCentreForGuest() {
    if (!m_router) {
        return;
    }
    if (AppRoutePages::page(QStringLiteral("/profile"))) {
        m_router->go(QStringLiteral("/profile"));
    } else {
        m_router->goToLoginForGuest();
    }
}

void MainPageAccountActions::handle(int action, QQuickItem* context) {
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Actions that do not suspend are finished when this returns; a logout continues
    // later.
    handleAction(action, QPointer<QQuickItem>(context));
}

QCoro::Task<> MainPageAccountActions::handleAction(int action, QPointer<QQuickItem> context) {
    // The coroutine can outlive this object while a dialog is open, so self must be tested before
    // any member is touched after a wait.
    QPointer self(this);
    AppRouter* router = m_router.data();
    AuthSessionController* session = router ? router->authSession() : nullptr;
    if (!router || !session || !session->currentUser() || !context) {
        co_return;
    }
    // There is no default case: a number that matches no action does nothing.
    switch (static_cast<AccountMenuAction>(action)) {
        case AccountMenuAction::Profile:
            router->go(QStringLiteral("/profile"));
            break;
        case AccountMenuAction::ColorConfig:
            emit colorConfigRequested();
            // The signal goes out whether or not an opener is installed; the opener then acts in
            // addition.
            if (colorConfigOpener()) {
                colorConfigOpener()(context.data());
            }
            break;
        case AccountMenuAction::ClientDownload:
            emit clientDownloadRequested();
            break;
        case AccountMenuAction::Settings:
            pushRegisteredPage(*router, QStringLiteral("page:settings"),
                               QStringLiteral("settings.label"));
            break;
        case AccountMenuAction::Help:
            pushRegisteredPage(*router, QStringLiteral("page:help-center"),
                               QStringLiteral("help-center"));
            break;
        case AccountMenuAction::Logout: {
            const QString title = QStringLiteral("account.main.logout");
            const bool confirmed = co_await showAppConfirm(
                context.data(), title, QStringLiteral("account.main.logoutConfirm"), title);
            if (!self || !confirmed) {
                co_return;
            }
            QPointer<AuthSessionController> guardedSession(session);
            co_await guardedSession->logout();
            // The logout takes time in which the page or the router may have gone. The member is
            // read again here because, as a QPointer, it shows whether the router still exists.
            if (!self || !context || !m_router) {
                co_return;
            }
            m_router->go(QStringLiteral("/login"));
            break;
        }
    }
}

}  // namespace corvanta
