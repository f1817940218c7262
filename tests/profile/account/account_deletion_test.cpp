/*
 * Runs the account deletion flow against recording fakes and checks which steps ran and in what
 * order, then checks the account list, the note draft cache and the code dialog's state on their
 * own. A test sets failing, confirm or duringDialog on RecordingServices, lets run() await the
 * whole flow, and then compares the call list with the expected steps. The dialog tests work the
 * same way through flags on their fixture, with fake timers so that a minute's countdown passes at
 * once.
 */
#include "account_deletion.h"
#include "account_deletion_verification_dialog_state.h"
#include "chinese_texts.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "services/learning_notes/learning_note_local_cache.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace corvanta {
namespace {

using test::awaitOutcome;

// No guest e-mail is set, so the flow takes the code dialog.
LoginUser regularUser() {
    LoginUser user;
    user.email = QStringLiteral("leaving@corvanta.test");
    user.cookie = QStringLiteral("leaving@corvanta.test#token");
    return user;
}

// The guest e-mail set here leads the flow to the plain guest dialog instead of the code dialog.
LoginUser guestUser() {
    LoginUser user;
    user.email = QStringLiteral("guest_1@guest.corvanta.test");
    user.guestEmail = QStringLiteral("guest_1@guest.corvanta.test");
    return user;
}

// Services that record each call in order; a named step can be made to throw.
struct RecordingServices {
    // A step is listed before it can throw, so a failed step appears here too.
    QStringList calls;
    QString failing;
    // The answer of both dialogs.
    bool confirm = true;
    // Run by the dialog before it returns, as a switch of layout would.
    std::function<void()> duringDialog;

    // The name is taken by value so that the coroutine keeps its own copy of the temporary strings
    // passed in below.
    QCoro::Task<> step(QString name) {
        calls << name;
        if (name == failing) {
            throw std::runtime_error(name.toStdString() + " failed");
        }
        // The only coroutine keyword in this body: it makes the throw above end up in the task, to
        // surface when the flow awaits it, not at the call.
        co_return;
    }

    // The lambdas hold this, so the object must stay in place until the flow has ended; run()
    // awaits the flow before it returns.
    AccountDeletionServices services() {
        AccountDeletionServices s;
        s.confirmGuestDeletion = [this](LoginUser) -> QCoro::Task<bool> {
            // Recorded directly and not through step(), so failing has no effect on this dialog.
            calls << QStringLiteral("guest dialog");
            if (duringDialog) {
                duringDialog();
            }
            co_return confirm;
        };
        s.verifyAndDelete = [this](LoginUser) -> QCoro::Task<bool> {
            // When this step is the failing one, it throws before duringDialog runs and before an
            // answer is given.
            co_await step(QStringLiteral("code dialog"));
            if (duringDialog) {
                duringDialog();
            }
            co_return confirm;
        };
        s.deleteGuestAccount = [this](LoginUser) { return step(QStringLiteral("guest deletion")); };
        s.logout = [this] { return step(QStringLiteral("logout")); };
        // The accounts become part of the name, so a test sees which ones were passed and in what
        // order.
        s.deletePracticeData = [this](QStringList accounts) {
            return step(QStringLiteral("practice ") + accounts.join(','));
        };
        // This step and the next two record only their name; the accounts they receive are not
        // checked.
        s.deleteAvatarChoices = [this](QStringList) { return step(QStringLiteral("avatars")); };
        s.deleteNoteDrafts = [this](QStringList) { return step(QStringLiteral("drafts")); };
        s.deleteWechatSuppression = [this](QStringList) { return step(QStringLiteral("wechat")); };
        s.deleteLocalBackups = [this](QString account) {
            return step(QStringLiteral("backups ") + account);
        };
        s.clearAutoLoginRecord = [this] { return step(QStringLiteral("auto-login")); };
        return s;
    }
};

// Everything expected after the logout for regularUser(). The addresses are part of the names, so
// an account with a second address records a different practice entry.
const QStringList kFullCleanUp = {"practice leaving@corvanta.test", "avatars", "drafts", "wechat",
                                  "backups leaving@corvanta.test", "auto-login"};

// The flow and the test share the flag behind shown, so a change made during a dialog is seen the
// next time the flow asks. Without an argument each call gets a fresh flag set to true.
AccountDeletionOutcome run(RecordingServices& fake, const LoginUser& user,
                           std::shared_ptr<bool> shown = std::make_shared<bool>(true)) {
    auto outcome = awaitOutcome(
        runAccountDeletion(user, fake.services(), [shown] { return *shown; }));
    // A failing step has to come back in outcome.failure; an exception that leaves the flow itself
    // fails the test here.
    EXPECT_FALSE(outcome.error);
    return outcome.value.value_or(AccountDeletionOutcome{});
}

// No separate deletion step follows "code dialog", because verifyAndDelete both asks for the code
// and deletes the account.
TEST(AccountDeletion, aRegularAccountIsLoggedOutThenCleanedUpInOrder) {
    RecordingServices fake;
    const AccountDeletionOutcome outcome = run(fake, regularUser());
    EXPECT_TRUE(outcome.cleanedUp);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(fake.calls, QStringList({"code dialog", "logout"}) + kFullCleanUp);
}

// F7: the account is gone on the server once the code dialog returns; the view leaving during
// the dialog (a switch below 700 px) must not stop the logout and the clean-up.
TEST(AccountDeletion, theCleanUpRunsWhenTheViewLeftDuringTheCodeDialog) {
    RecordingServices fake;
    auto shown = std::make_shared<bool>(true);
    // Runs inside verifyAndDelete, so the flag is already false when the flow resumes.
    fake.duringDialog = [shown] { *shown = false; };
    const AccountDeletionOutcome outcome = run(fake, regularUser(), shown);
    EXPECT_TRUE(outcome.cleanedUp);
    EXPECT_EQ(fake.calls, QStringList({"code dialog", "logout"}) + kFullCleanUp);
}

// F8: a logout that throws after the server's deletion still leaves no local data behind; its
// failure is still reported.
TEST(AccountDeletion, aFailingLogoutStillRemovesTheLocalData) {
    RecordingServices fake;
    fake.failing = QStringLiteral("logout");
    const AccountDeletionOutcome outcome = run(fake, regularUser());
    // The two results are independent: the failure is kept while the clean-up still runs to its
    // end.
    EXPECT_TRUE(outcome.failure);
    EXPECT_TRUE(outcome.cleanedUp);
    EXPECT_EQ(fake.calls, QStringList({"code dialog", "logout"}) + kFullCleanUp);
}

// F9: a failing backup removal ends the clean-up before the auto-login record (the order stays);
// the drafts and the WeChat entry are gone already.
TEST(AccountDeletion, aFailingBackupRemovalSkipsTheRestSilently) {
    RecordingServices fake;
    fake.failing = QStringLiteral("backups leaving@corvanta.test");
    const AccountDeletionOutcome outcome = run(fake, regularUser());
    // Unlike a failed logout, a failed clean-up step is not reported as a failure.
    EXPECT_FALSE(outcome.failure);
    EXPECT_FALSE(fake.calls.contains(QStringLiteral("auto-login")));
    EXPECT_TRUE(fake.calls.contains(QStringLiteral("drafts")));
    EXPECT_TRUE(fake.calls.contains(QStringLiteral("wechat")));
}

// Cancelling either dialog, a failing code dialog, a guest whose view left, and a blank e-mail
// touch nothing.
TEST(AccountDeletion, nothingIsDeletedWithoutAConfirmedDeletion) {
    {
        RecordingServices fake;
        fake.confirm = false;
        run(fake, regularUser());
        EXPECT_EQ(fake.calls, QStringList({"code dialog"}));
    }
    {
        RecordingServices fake;
        fake.failing = QStringLiteral("code dialog");
        const AccountDeletionOutcome outcome = run(fake, regularUser());
        EXPECT_TRUE(outcome.failure);
        EXPECT_EQ(fake.calls, QStringList({"code dialog"}));
    }
    {
        RecordingServices fake;
        auto shown = std::make_shared<bool>(true);
        // The opposite of the code dialog: the guest dialog only asks, so nothing has been deleted
        // yet and the flow can still stop.
        fake.duringDialog = [shown] { *shown = false; };
        run(fake, guestUser(), shown);
        EXPECT_EQ(fake.calls, QStringList({"guest dialog"}));
    }
    {
        RecordingServices fake;
        LoginUser blank = regularUser();
        // Spaces alone count as no address: the flow does not start and no dialog opens.
        blank.email = QStringLiteral("   ");
        EXPECT_FALSE(run(fake, blank).started);
        EXPECT_TRUE(fake.calls.isEmpty());
    }
}

// A guest-origin account (guest flag off, a guest e-mail set) gets the plain confirmation and
// the guest deletion; a failing guest deletion removes nothing.
TEST(AccountDeletion, aGuestOriginAccountIsDeletedAfterThePlainConfirmation) {
    RecordingServices fake;
    LoginUser user = regularUser();
    user.guestEmail = QStringLiteral("guest_7@guest.corvanta.test");
    run(fake, user);
    ASSERT_GE(fake.calls.size(), 3);
    EXPECT_EQ(fake.calls.mid(0, 3), QStringList({"guest dialog", "guest deletion", "logout"}));
    // Both addresses reach the practice clean-up, the account's own e-mail first.
    EXPECT_TRUE(fake.calls.contains(
        QStringLiteral("practice leaving@corvanta.test,guest_7@guest.corvanta.test")));

    RecordingServices failing;
    failing.failing = QStringLiteral("guest deletion");
    const AccountDeletionOutcome outcome = run(failing, guestUser());
    EXPECT_TRUE(outcome.failure);
    // The flow stops before the logout, since the account still exists when its deletion fails.
    EXPECT_EQ(failing.calls, QStringList({"guest dialog", "guest deletion"}));
}

TEST(AccountDeletion, theAccountListHoldsEachNonBlankAddressOnce) {
    LoginUser user = regularUser();
    EXPECT_EQ(accountDeletionAccounts(user), QStringList({"leaving@corvanta.test"}));
    // Equal to the e-mail once the spaces are trimmed, so the list keeps one entry.
    user.guestEmail = QStringLiteral(" leaving@corvanta.test ");
    EXPECT_EQ(accountDeletionAccounts(user), QStringList({"leaving@corvanta.test"}));
    user.guestEmail = QStringLiteral("g@guest.test");
    EXPECT_EQ(accountDeletionAccounts(user), QStringList({"leaving@corvanta.test", "g@guest.test"}));
}

// U6: the deleted account's note drafts go; another account's stay.
TEST(AccountDeletion, onlyTheDeletedAccountsNoteDraftsAreRemoved) {
    MemoryPreferenceStore store;
    LearningNoteLocalCache cache(&store);
    LoginUser other = regularUser();
    other.email = QStringLiteral("stays@corvanta.test");
    // Two drafts of one account that differ in their last argument; both must go, so removal has
    // to cover every draft of the account.
    ASSERT_TRUE(cache.saveNow(5, "<p>mine</p>", std::nullopt, true, regularUser(), "apple"));
    ASSERT_TRUE(cache.saveNow(5, "<p>mine</p>", std::nullopt, true, regularUser(), "pear"));
    ASSERT_TRUE(cache.saveNow(6, "<p>theirs</p>", std::nullopt, true, other, "apple"));
    // Not valid JSON, so no owner can be read from it; the removal must neither fail on it nor
    // delete it.
    store.setString(QStringLiteral("learning_note_local_v1_broken"), QStringLiteral("{"));

    // Case and outer spaces are ignored when accounts are matched.
    ASSERT_FALSE(awaitOutcome(cache.removeForAccounts({" Leaving@Corvanta.TEST "})).error);

    EXPECT_FALSE(cache.readNow(regularUser(), "apple"));
    EXPECT_FALSE(cache.readNow(regularUser(), "pear"));
    EXPECT_TRUE(cache.readNow(other, "apple"));
    EXPECT_TRUE(store.contains(QStringLiteral("learning_note_local_v1_broken")));
}

// The code dialog: a confirm only after a code was sent, a 60 s countdown before the next.
class VerificationDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(awaitOutcome(test::loadChineseTexts()).error); }

    // Must stay declared before dialog: members are built in this order, and dialog's initializer
    // calls timers.factory().
    testing::FakeTimers timers;
    int requests = 0;
    bool requestFails = false;
    bool confirmFails = false;
    QStringList confirmed;
    AccountDeletionVerificationDialogState dialog{
        QStringLiteral("leaving@corvanta.test"),
        [this]() -> QCoro::Task<QString> {
            ++requests;
            if (requestFails) {
                throw AppException(QStringLiteral("offline"));
            }
            co_return QString();
        },
        [this](QString code) -> QCoro::Task<> {
            // Recorded before the possible throw, so a rejected code is listed as well.
            confirmed << code;
            if (confirmFails) {
                throw AppException(QStringLiteral("wrong code"));
            }
            co_return;
        },
        timers.factory()};
};

TEST_F(VerificationDialogTest, sixDigitsConfirmOnlyAfterASentCode) {
    // Non-digits are dropped and the rest is cut to six: "12a34-56789" gives 123456789, then
    // 123456.
    dialog.setCode(QStringLiteral("12a34-56789"));
    EXPECT_EQ(dialog.code(), "123456");
    // Six digits are not enough while no code has been sent.
    EXPECT_FALSE(dialog.hasValidCode());

    ASSERT_FALSE(awaitOutcome(dialog.requestVerificationCode()).error);
    EXPECT_EQ(dialog.countdown(), 60);
    EXPECT_EQ(dialog.infoLine(), UiI18n::tr("common.verification.code.sentCheckMailbox"));
    EXPECT_TRUE(dialog.hasValidCode());
    dialog.setCode(QStringLiteral("12345"));
    EXPECT_FALSE(dialog.hasValidCode());

    // A new request is refused while the countdown runs; it counts to 1, then offers one.
    EXPECT_FALSE(dialog.canRequestCode());
    // 59 of the 60 seconds pass, which leaves 1.
    timers.advance(59000);
    EXPECT_EQ(dialog.countdown(), 1);
    timers.advance(1000);
    EXPECT_EQ(dialog.countdown(), 0);
    EXPECT_TRUE(dialog.canRequestCode());
    // The countdown stops its own timer at zero.
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(VerificationDialogTest, failuresShowOnTheErrorLine) {
    requestFails = true;
    // The dialog catches the exception and shows its message, so the awaited task itself ends
    // without an error.
    ASSERT_FALSE(awaitOutcome(dialog.requestVerificationCode()).error);
    // A failed request starts no countdown, so the learner can ask again at once, and it does not
    // count as a sent code.
    EXPECT_EQ(dialog.countdown(), 0);
    EXPECT_TRUE(dialog.errorLine().contains(QStringLiteral("offline")));
    dialog.setCode(QStringLiteral("123456"));
    EXPECT_FALSE(dialog.hasValidCode());

    requestFails = false;
    ASSERT_FALSE(awaitOutcome(dialog.requestVerificationCode()).error);
    confirmFails = true;
    // The code typed before the successful request is still there and is the one passed on.
    ASSERT_FALSE(awaitOutcome(dialog.confirmDeletion()).error);
    EXPECT_EQ(confirmed, QStringList({"123456"}));
    // Reset after the failure too; otherwise the dialog would stay busy.
    EXPECT_FALSE(dialog.confirming());
    EXPECT_TRUE(dialog.errorLine().contains(QStringLiteral("wrong code")));
}

}  // namespace
}  // namespace corvanta
