#include "account_deletion.h"

#include "services/auth/login_storage.h"
#include "services/backup/local_backup_files.h"
#include "services/learning_notes/learning_note_local_cache.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/secure_image/profile_avatar_preferences.h"
#include "services/utils/text_semantics.h"
#include "wechat_feature_access.h"

#include <memory>

namespace corvanta {

AccountDeletionServices AccountDeletionServices::withAppDefaults() const {
    AccountDeletionServices services = *this;
    if (!services.deletePracticeData) {
        services.deletePracticeData = [](QStringList accounts) {
            return PracticeDataStorage::deleteAccountData(std::move(accounts));
        };
    }
    if (!services.deleteAvatarChoices) {
        services.deleteAvatarChoices = [](QStringList accounts) {
            return ProfileAvatarPreferences::deleteForAccounts(std::move(accounts));
        };
    }
    if (!services.deleteNoteDrafts) {
        services.deleteNoteDrafts = [](QStringList accounts) {
            return LearningNoteLocalCache().removeForAccounts(std::move(accounts));
        };
    }
    if (!services.deleteWechatSuppression) {
        services.deleteWechatSuppression = [](QStringList accounts) -> QCoro::Task<> {
            WechatBindingPreferences preferences;
            for (const QString& account : accounts) {
                co_await preferences.clearSuppressed(account);
            }
        };
    }
    if (!services.deleteLocalBackups) {
        services.deleteLocalBackups = [](QString account) {
            return deleteLocalBackupAccountData(std::move(account));
        };
    }
    if (!services.clearAutoLoginRecord) {
        services.clearAutoLoginRecord = []() -> QCoro::Task<> {
            // The handle lives in the frame until the clear has ended.
            auto storage = std::make_unique<LoginStorage>();
            co_await storage->clearAutoLoginRecord();
        };
    }
    return services;
}

QStringList accountDeletionAccounts(const LoginUser& user) {
    QStringList accounts;
    for (const QString& candidate : {user.email, user.guestEmail}) {
        const QString account = jsTrim(candidate);
        if (!account.isEmpty() && !accounts.contains(account)) {
            accounts.append(account);
        }
    }
    return accounts;
}

QCoro::Task<> removeLocalAccountData(QStringList accounts, AccountDeletionServices services) {
    try {
        co_await services.deletePracticeData(accounts);
        co_await services.deleteAvatarChoices(accounts);
        // Before the backups, whose failure ends the clean-up: nothing of the learner's notes
        // or e-mail is left behind for a failed folder removal.
        co_await services.deleteNoteDrafts(accounts);
        co_await services.deleteWechatSuppression(accounts);
        for (const QString& account : accounts) {
            co_await services.deleteLocalBackups(account);
        }
        co_await services.clearAutoLoginRecord();
    } catch (...) {
        // The remaining steps are skipped; the learner sees nothing.
    }
}

QCoro::Task<AccountDeletionOutcome> runAccountDeletion(LoginUser user,
                                                       AccountDeletionServices services,
                                                       std::function<bool()> isShown) {
    AccountDeletionOutcome outcome;
    if (jsTrim(user.email).isEmpty() || !isShown()) {
        co_return outcome;
    }
    outcome.started = true;
    const bool guestOrigin = user.isGuestOrigin();
    try {
        if (guestOrigin) {
            outcome.confirmed = co_await services.confirmGuestDeletion(user);
        } else {
            outcome.confirmed = co_await services.verifyAndDelete(user);
        }
    } catch (...) {
        outcome.failure = std::current_exception();
        co_return outcome;
    }
    // A guest's account is still there: its deletion stops with the view. A regular account
    // is already gone on the server, so its logout and clean-up must run regardless.
    if (!outcome.confirmed || (guestOrigin && !isShown())) {
        co_return outcome;
    }
    try {
        if (guestOrigin) {
            co_await services.deleteGuestAccount(user);
        }
    } catch (...) {
        outcome.failure = std::current_exception();
        co_return outcome;
    }
    try {
        co_await services.logout();
    } catch (...) {
        // The account is gone on the server: its local data goes even though the logout
        // failed, which the learner is still told about.
        outcome.failure = std::current_exception();
    }
    co_await removeLocalAccountData(accountDeletionAccounts(user), services);
    outcome.cleanedUp = true;
    co_return outcome;
}

}  // namespace corvanta
