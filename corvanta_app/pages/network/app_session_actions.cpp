/*
 * Presents a session controller's state and actions as an object a page can bind to. The getters
 * look the controller up on every call, while bind() forwards the change signal of the one found
 * when it last ran. The constructor and a change of item both call bind().
 */
#include "app_session_actions.h"

#include "auth/auth_session_scope.h"
#include "l10n/uii18n_state.h"
#include "services/auth/auth_session_controller.h"

#include <qcoro/qcorotask.h>

namespace corvanta {

AppSessionActions::AppSessionActions(QObject* parent) : QObject(parent) {
    // The account-data message is an interface text: it follows the language and catalogue.
    UiI18nState::onTextsChanged(this, [this] { Q_EMIT stateChanged(); });
    bind();
}

void AppSessionActions::setItem(QQuickItem* item) {
    if (m_item == item) {
        return;
    }
    m_item = item;
    bind();
    Q_EMIT controllerChanged();
}

AuthSessionController* AppSessionActions::controller() const {
    if (m_item) {
        if (AuthSessionController* scoped = AuthSessionScope::maybeOf(m_item)) {
            return scoped;
        }
    }
    return AuthSessionController::instance();
}

// Drops the old connection before making the new one, so only one controller is forwarded. When
// the lookup gives the same controller, as when an item without a scope is set after construction,
// the connection stays and nothing is emitted.
void AppSessionActions::bind() {
    AuthSessionController* current = controller();
    if (current == m_bound) {
        return;
    }
    disconnect(m_connection);
    m_bound = current;
    if (current) {
        m_connection = connect(current, &AuthSessionController::changed, this,
                               &AppSessionActions::stateChanged);
    }
    Q_EMIT stateChanged();
}

bool AppSessionActions::restoring() const {
    const AuthSessionController* current = controller();
    return current && current->isRestoring();
}

bool AppSessionActions::accountDataSyncFailed() const {
    const AuthSessionController* current = controller();
    return current && current->practiceDataSyncFailed();
}

QString AppSessionActions::verificationFailureMessage() const {
    return AuthSessionController::defaultSessionVerificationFailureMessage();
}

QString AppSessionActions::accountDataMessage() const {
    const AuthSessionController* current = controller();
    if (!current) {
        return {};
    }
    // Failure is tested first: if a failed sync and a load are both reported, the retry text wins.
    if (current->practiceDataSyncFailed()) {
        return AuthSessionController::accountDataSyncRetryMessage();
    }
    if (current->isLoadingAccountData()) {
        return AuthSessionController::accountDataLoadingMessage();
    }
    return {};
}

void AppSessionActions::retrySessionVerification() {
    if (AuthSessionController* current = controller()) {
        current->retrySessionVerification();
    }
}

void AppSessionActions::returnToLogin() {
    AuthSessionController* current = controller();
    if (!current) {
        Q_EMIT returnedToLogin();
        return;
    }
    // The lambda captures nothing, because captures would die with the closure at the end of this
    // statement, while parameters are copied into the coroutine frame. `self` turns null if this
    // object is destroyed during the await, and then no signal is sent.
    [](QPointer<AppSessionActions> self, QPointer<AuthSessionController> session) -> QCoro::Task<> {
        try {
            co_await session->returnToLogin();
        } catch (...) {
            // Leaving for the login page is still right when the clean-up failed.
        }
        if (self) {
            Q_EMIT self->returnedToLogin();
        }
    }(this, current);
}

}  // namespace corvanta
