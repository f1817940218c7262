#pragma once

#include "models/login_user.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace corvanta {

// What an account deletion calls, each step replaceable so that tests can make any of them
// fail. `withAppDefaults` fills what is missing with the application's services.
struct AccountDeletionServices {
    // The guest confirmation; true to delete.
    std::function<QCoro::Task<bool>(LoginUser user)> confirmGuestDeletion;
    // The e-mailed code dialog, whose confirm deletes the account on the server while it is
    // open; true once the server has deleted it.
    std::function<QCoro::Task<bool>(LoginUser user)> verifyAndDelete;
    std::function<QCoro::Task<>(LoginUser user)> deleteGuestAccount;
    std::function<QCoro::Task<>()> logout;
    std::function<QCoro::Task<>(QStringList accounts)> deletePracticeData;
    std::function<QCoro::Task<>(QStringList accounts)> deleteAvatarChoices;
    std::function<QCoro::Task<>(QStringList accounts)> deleteNoteDrafts;
    std::function<QCoro::Task<>(QStringList accounts)> deleteWechatSuppression;
    std::function<QCoro::Task<>(QString account)> deleteLocalBackups;
    std::function<QCoro::Task<>()> clearAutoLoginRecord;

    AccountDeletionServices withAppDefaults() const;
};

// How a deletion ended, for the view's message and flags.
struct AccountDeletionOutcome {
    bool started = false;
    bool confirmed = false;
    // The server deleted the account and the local clean-up ran.
    bool cleanedUp = false;
    // The dialog, the guest deletion or the logout failed: the learner sees this error.
    std::exception_ptr failure;
};

// The accounts whose local data goes: the e-mail and the guest e-mail, without repeats, each
// not blank after trimming.
QStringList accountDeletionAccounts(const LoginUser& user);

// The deletion after the learner asked for it. `isShown` tells whether the view is still on
// screen. Once the code dialog has reported the server's deletion, the logout and the local
// clean-up run whether or not the view is still shown, and the clean-up runs even when the
// logout fails. A failing clean-up step skips the steps after it, silently.
QCoro::Task<AccountDeletionOutcome> runAccountDeletion(LoginUser user,
                                                       AccountDeletionServices services,
                                                       std::function<bool()> isShown);

// The local clean-up alone: practice data, avatar choices, note drafts and the WeChat
// suppression of the accounts, their local backups, and last the auto-login record. Never
// raises.
QCoro::Task<> removeLocalAccountData(QStringList accounts, AccountDeletionServices services);

}  // namespace corvanta
