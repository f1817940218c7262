/*
 * Keeps the avatar, the shown name and the deletion state of the signed-in account, and runs the
 * coroutines behind them. A new user starts a load of the stored avatar; choosing an avatar
 * repeats that load, opens the picker and stores the result. A deletion collects its steps from
 * process-wide overrides and from defaults built here, hands them to runAccountDeletion and shows
 * a failure. The view may be destroyed while a member coroutine is suspended, so each of them
 * holds a QPointer to itself and tests it after an await before it touches members again.
 */
#include "my_account_content_state.h"

#include "account_deletion_verification_dialog_state.h"
#include "app_dialogs.h"
#include "app_info_message.h"
#include "app_router.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "profile_avatar_catalog.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/backend_api.h"
#include "services/secure_image/profile_avatar_preferences.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

#include <QQmlComponent>
#include <QQuickWindow>

namespace corvanta {

namespace {

const QUrl kVerificationDialogUrl(
    QStringLiteral("qrc:/Corvanta/Profile/AccountDeletionVerificationDialog.qml"));

// One set for the whole process, shared by every instance. A step left empty here is filled anew
// for each deletion in deletionServices().
AccountDeletionServices& installedServices() {
    static AccountDeletionServices services;
    return services;
}

TimerFactory& installedTimers() {
    static TimerFactory timers;
    return timers;
}

QString accountKey(const QString& email) {
    return jsToLowerCase(jsTrim(email));
}

// Fails the step when the view's backend client has gone with the view.
BackendApi& apiOrThrow(const QPointer<BackendApi>& api) {
    // Tested when a step runs, not when its callback is made, because the client can go in
    // between.
    if (!api) {
        throw AppException(UiI18n::tr(QStringLiteral("common.cancellation.failure.value"),
                                      {QString()}));
    }
    return *api;
}

// Free coroutines over copies: the dialog's actions may still run when the dialog has gone.
QCoro::Task<QString> requestDeletionCode(QPointer<BackendApi> api, LoginUser user,
                                         QString locale) {
    co_return co_await apiOrThrow(api).requestAccountDeletionCode(user, locale);
}

QCoro::Task<> deleteWithCode(QPointer<BackendApi> api, LoginUser user, QString code) {
    co_await apiOrThrow(api).deleteAccount(user, code);
}

}  // namespace

MyAccountContentState::MyAccountContentState(QObject* parent)
    : QObject(parent), m_api(new BackendApi(this)) {}

MyAccountContentState::~MyAccountContentState() {
    // The client is a child of this object, and QObject deletes children only after this body, so
    // it is still alive to be disposed here.
    if (m_api) {
        m_api->dispose();
    }
}

void MyAccountContentState::setAccountDeletionServices(AccountDeletionServices services) {
    installedServices() = std::move(services);
}

void MyAccountContentState::setAccountDeletionTimers(TimerFactory timers) {
    installedTimers() = std::move(timers);
}

QString MyAccountContentState::nameTextFor(const LoginUser& user) {
    // Guests come first, so a guest that carries an e-mail still shows its display name. An e-mail
    // of blanks only counts as missing and gives the general label.
    if (user.isGuest) {
        return user.guestDisplayName();
    }
    if (!jsTrim(user.email).isEmpty()) {
        return user.email;
    }
    return UiI18n::tr(QStringLiteral("common.logged.users"));
}

void MyAccountContentState::setUserValue(const QVariant& value) {
    // A value of another type is ignored, and the user set before stays.
    if (value.metaType() == QMetaType::fromType<LoginUser>()) {
        setUser(value.value<LoginUser>());
    }
}

void MyAccountContentState::setUser(const LoginUser& user) {
    // An equal user neither signals nor loads again, so a binding that writes the same value back
    // has no effect.
    if (user == m_user) {
        return;
    }
    // Assigned before the signal and the load, since both the property readers and loadAvatar()
    // take the account from m_user.
    m_user = user;
    emit changed();
    startDetached(loadAvatar());
}

QUrl MyAccountContentState::avatarUrl() const {
    return ProfileAvatarCatalog::imageUrlFor(m_avatarIndex);
}

QCoro::Task<> MyAccountContentState::loadAvatar() {
    QPointer self(this);
    // Remembered before the await, because setUser() may switch the account while the load is
    // suspended.
    const QString email = accountKey(m_user.email);
    m_avatarLoading = true;
    const int index = co_await ProfileAvatarPreferences::load(m_user.email);
    if (!self) {
        co_return;
    }
    m_avatarLoading = false;
    // A result for an account no longer shown is dropped.
    if (accountKey(m_user.email) != email || index == m_avatarIndex) {
        co_return;
    }
    m_avatarIndex = index;
    emit changed();
}

void MyAccountContentState::chooseAvatar(QQmlComponent* picker) {
    startDetached(chooseAvatarTask(QPointer<QQmlComponent>(picker)));
}

QCoro::Task<> MyAccountContentState::chooseAvatarTask(QPointer<QQmlComponent> picker) {
    QPointer self(this);
    // The picker marks the stored choice.
    co_await loadAvatar();
    // The load suspended, so the view, the picker component and the item that hosts the dialog may
    // each have gone.
    if (!self || !picker || !m_contextItem) {
        co_return;
    }
    AppDialogOptions options;
    options.title = UiI18n::tr(QStringLiteral("common.choose.image"));
    options.content = picker.data();
    const QVariant chosen = co_await showAppDialog(m_contextItem.data(), options);
    if (!self) {
        co_return;
    }
    co_await applyChosenAvatar(chosen);
}

QCoro::Task<> MyAccountContentState::applyChosenAvatar(const QVariant& chosen) {
    QPointer self(this);
    bool ok = false;
    const int index = chosen.toInt(&ok);
    // The picker's result is untrusted input: an invalid value, one that is no number, the current
    // index and an index out of range all end here. Valid indexes run from 0 to kAvatarCount - 1,
    // so -1 and kAvatarCount are both refused.
    if (!chosen.isValid() || !ok || index == m_avatarIndex || index < 0 ||
        index >= ProfileAvatarPreferences::kAvatarCount) {
        co_return;
    }
    // Shown before the save, so the new picture does not wait for storage.
    m_avatarIndex = index;
    emit changed();
    // Stored whether or not the view stays.
    co_await ProfileAvatarPreferences::save(m_user.email, index);
    if (!self) {
        co_return;
    }
    emit avatarChosen(index);
    AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("image.updated")));
}

void MyAccountContentState::deleteAccount() {
    startDetached(confirmDeleteAccount());
}

AccountDeletionServices MyAccountContentState::deletionServices() {
    // A copy, so that the defaults added below, which are bound to this view, do not enter the
    // shared set.
    AccountDeletionServices services = installedServices();
    QPointer<QQuickItem> context = m_contextItem;
    // The callbacks capture guarded pointers and not this, because a deletion can outlast the
    // view.
    QPointer<BackendApi> api = m_api;
    // Without a router there is no session, and the default logout then completes without doing
    // anything.
    AuthSessionController* session = m_router ? m_router->authSession() : nullptr;
    QPointer<AuthSessionController> guardedSession(session);
    if (!services.confirmGuestDeletion) {
        services.confirmGuestDeletion = [context](LoginUser) -> QCoro::Task<bool> {
            // With no item to host the dialog nobody can agree, so the answer is no.
            if (!context) {
                co_return false;
            }
            co_return co_await awaitAppDialog(showAppConfirm(
                context.data(), QStringLiteral("guest.account.deletion.title"),
                QStringLiteral("guest.account.deletion.description"),
                QStringLiteral("guest.account.deletion.confirm"), QStringLiteral("common.cancel"),
                QStringLiteral("warning_amber")));
        };
    }
    if (!services.verifyAndDelete) {
        services.verifyAndDelete = [context, api](LoginUser user) -> QCoro::Task<bool> {
            if (!context) {
                co_return false;
            }
            // Read once as the dialog opens, so that each code request from this dialog names the
            // same language.
            const QString locale = LocaleController::instance()->localeTag();
            // Made without a parent, so it does not go with the view; this coroutine releases it
            // after the dialog has closed.
            auto* dialog = new AccountDeletionVerificationDialogState(
                user.email,
                [api, user, locale] { return requestDeletionCode(api, user, locale); },
                [api, user](QString code) { return deleteWithCode(api, user, std::move(code)); },
                installedTimers());
            const QVariant result = co_await awaitAppDialog(showAppCustomDialogWithState(
                context.data(), kVerificationDialogUrl, QStringLiteral("deletionDialog"), dialog,
                false));
            // Deferred to the event loop, so that calls still on the stack when the dialog closes
            // can return first.
            dialog->deleteLater();
            // A dialog that closes without a result gives an invalid QVariant, which reads as
            // false.
            co_return result.toBool();
        };
    }
    if (!services.deleteGuestAccount) {
        services.deleteGuestAccount = [api](LoginUser user) -> QCoro::Task<> {
            co_await apiOrThrow(api).deleteGuestAccount(user);
        };
    }
    if (!services.logout) {
        services.logout = [guardedSession]() -> QCoro::Task<> {
            if (guardedSession) {
                co_await guardedSession->logout();
            }
        };
    }
    return services.withAppDefaults();
}

QCoro::Task<> MyAccountContentState::confirmDeleteAccount() {
    QPointer self(this);
    // A second call during a running deletion ends here, as does one for an account whose e-mail
    // is empty or blank.
    if (m_deleting || jsTrim(m_user.email).isEmpty()) {
        co_return;
    }
    m_deleting = true;
    emit changed();
    // Named: this compiler destroys a temporary operand of co_await twice (here the guard's
    // QPointer, whose shared count then goes below zero).
    AccountDeletionServices services = deletionServices();
    // Lets the deletion ask at any later moment whether this view still exists; it tests the
    // pointer and reads no member.
    std::function<bool()> isShown = [self] { return !self.isNull(); };
    const AccountDeletionOutcome outcome =
        co_await runAccountDeletion(m_user, std::move(services), std::move(isShown));
    if (!self) {
        co_return;
    }
    if (outcome.failure) {
        AppInfoMessage::showError(
            UiI18n::tr(QStringLiteral("common.cancellation.failure.value"), {outcome.failure}));
    }
    // Reached with and without a failure while the view exists, so the deletion can be started
    // again.
    m_deleting = false;
    emit changed();
}

}  // namespace corvanta
