/*
 * Drives a real AuthSessionController into known situations and checks what it then reports. The
 * table test lets a row's drive function prepare a fresh SessionHarness, after which one shared
 * body compares the flags with the row. The resume tests skip the restore, put a user in directly
 * and move the harness clock between an inactive and an active state to count the syncs. Both read
 * results from the controller and from the harness's recorders, so work has to be awaited or
 * processed before an expectation looks at them.
 */
#include "session_fixtures.h"

#include "l10n/uii18n.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::SessionHarness;

const QString kEmail = QStringLiteral("state.learner@corvanta.test");
const QString kUnreachable = QStringLiteral("https://127.0.0.1:9/api");

// One row of the controller's state table: how to get there and what the flags then read.
struct StateRow {
    // Also becomes the test name once its punctuation and spaces are replaced, so two rows must
    // still differ after that.
    const char* situation;
    // Receives a harness whose controller does not exist yet, so a row arranges stores and
    // failures first and calls open() before it touches the controller.
    std::function<void(SessionHarness&, const LoginUser&)> drive;
    bool isRestoring;
    bool isLoadingAccountData;
    bool sessionVerificationFailed;
    bool practiceDataSyncFailed;
    bool signedIn;
};

// The auto-login choice is what the login row relies on when it expects a stored record for the
// next start.
LoginCompletionRequest loginOf(const LoginUser& user) {
    LoginCompletionRequest request;
    request.user = user;
    request.cookieType = QStringLiteral("email_login");
    request.autoLogin = true;
    return request;
}

// The five booleans follow the field order of StateRow. The first row never calls initialize() and
// is the one that reads isRestoring as true: a new controller counts as restoring until its first
// restore ends.
const StateRow kRows[] = {
    {"constructed", [](SessionHarness& home, const LoginUser&) { home.open(); }, true, false, false,
     false, false},
    {"restore found no account",
     [](SessionHarness& home, const LoginUser&) {
         home.open();
         home.initialize();
     },
     false, false, false, false, false},
    {"signed in by restore",
     [](SessionHarness& home, const LoginUser& user) {
         home.givenStoredLogin(user, true);
         home.open();
         home.initialize();
     },
     false, false, false, false, true},
    {"signed in by login",
     [](SessionHarness& home, const LoginUser& user) {
         home.open();
         home.initialize();
         int accepted = 0;
         const auto done =
             awaitOutcome(home.controller->completeLogin(loginOf(user), [&] { ++accepted; }));
         test::expectNoError(done.error);
         EXPECT_EQ(accepted, 1);
         // The login is stored for the next start, with this device registered.
         EXPECT_TRUE(home.secure.values().contains(LoginStorage::kAutoLoginKey));
         EXPECT_EQ(home.storedDeviceAccount(), user.email);
         EXPECT_TRUE(home.controller->isDeviceSessionMonitorRunning());
     },
     false, false, false, false, true},
    {"sync before home failed",
     [](SessionHarness& home, const LoginUser& user) {
         // Set before initialize(), because the fake reads it at the moment the sync is called.
         // The failure does not undo the sign-in: the learner stays, the sync flag rises and the
         // device monitor is not started.
         home.sync->failBeforeHome = true;
         home.givenStoredLogin(user, true);
         home.open();
         home.initialize();
         EXPECT_FALSE(home.controller->isDeviceSessionMonitorRunning());
     },
     false, false, false, true, true},
    {"restore failed: credential expired",
     [](SessionHarness& home, const LoginUser& user) {
         // Only the part after the email is spoiled, and no device is registered. With a valid
         // device session the restore could succeed without ever trying this cookie.
         LoginUser stale = user;
         stale.cookie = user.email + QStringLiteral("#expired");
         home.givenStoredLogin(stale, false);
         home.open();
         home.initialize();
     },
     false, false, true, false, false},
    {"login failed",
     [](SessionHarness& home, const LoginUser& user) {
         home.open();
         home.initialize();
         LoginUser refused = user;
         refused.cookie = user.email + QStringLiteral("#refused");
         // The refusal shows twice: as an error in the awaited outcome, and as the verification
         // flag the row expects.
         const auto done = awaitOutcome(home.controller->completeLogin(loginOf(refused), {}));
         EXPECT_TRUE(done.error);
     },
     false, false, true, false, false},
    {"after logout",
     [](SessionHarness& home, const LoginUser& user) {
         home.givenStoredLogin(user, true);
         home.open();
         home.initialize();
         test::expectNoError(awaitOutcome(home.controller->logout()).error);
         EXPECT_TRUE(home.controller->hasLoggedOut());
     },
     false, false, false, false, false},
    {"after return to login",
     [](SessionHarness& home, const LoginUser& user) {
         // The failed sync raises practiceDataSyncFailed first, as the earlier row shows, so the
         // false expected here proves that returnToLogin() resets it.
         home.sync->failBeforeHome = true;
         home.givenStoredLogin(user, true);
         home.open();
         home.initialize();
         test::expectNoError(awaitOutcome(home.controller->returnToLogin()).error);
         EXPECT_TRUE(home.controller->hasLoggedOut());
         // The auto-login record and the device token stay for the saved-record login.
         EXPECT_TRUE(home.secure.values().contains(LoginStorage::kAutoLoginKey));
         EXPECT_FALSE(home.storedDeviceToken().isEmpty());
     },
     false, false, false, false, false},
};

class AuthSessionStateTableTest : public ::testing::TestWithParam<StateRow> {
protected:
    testing::DevServer m_server;
};

TEST_P(AuthSessionStateTableTest, flagsMatchTheSituation) {
    ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
    const StateRow& row = GetParam();
    const LoginUser user = test::givenSignedIn(m_server, kEmail);
    // Local to the body, so it is destroyed before the server member it refers to.
    SessionHarness home(m_server);
    row.drive(home, user);

    const AuthSessionController& session = *home.controller;
    EXPECT_EQ(session.isRestoring(), row.isRestoring);
    EXPECT_EQ(session.isLoadingAccountData(), row.isLoadingAccountData);
    EXPECT_EQ(session.sessionVerificationFailed(), row.sessionVerificationFailed);
    EXPECT_EQ(session.practiceDataSyncFailed(), row.practiceDataSyncFailed);
    EXPECT_EQ(session.isAuthenticated(), row.signedIn);
    // Rows that expect nobody signed in have no user to dereference.
    if (row.signedIn) {
        EXPECT_EQ(session.currentUser()->email, kEmail);
    }
}

INSTANTIATE_TEST_SUITE_P(States, AuthSessionStateTableTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<StateRow>& info) {
                             // GoogleTest accepts letters, digits and underscores here, so
                             // "restore failed: credential expired" becomes
                             // "restore_failed__credential_expired", with one underscore each for
                             // the colon and the space.
                             QString name = QString::fromUtf8(info.param.situation);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });

// Resume rules, on a fake clock. The device checks go to an address that does not answer.
class AuthSessionResumeTest : public ::testing::Test {
protected:
    // The user is set without initialize() or a login, so no sync has been counted when a test
    // begins. The cookie is made up; these tests do not need the backend to accept it.
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning());
        m_home.open(kUnreachable);
        LoginUser user;
        user.email = kEmail;
        user.cookie = kEmail + QStringLiteral("#token");
        m_home.controller->updateUser(user);
    }

    // Away for `away`, then back in front.
    int resumeAfter(std::chrono::seconds away) {
        // The clock moves between the two state changes, so the controller sees exactly `away` as
        // the absence. Pending events run before the counter is read. The result is the running
        // total of syncs, not the number for this return: an unchanged total means that no sync
        // ran.
        m_home.controller->didChangeAppLifecycleState(Qt::ApplicationInactive);
        m_home.now = m_home.now.addSecs(away.count());
        m_home.controller->didChangeAppLifecycleState(Qt::ApplicationActive);
        QCoreApplication::processEvents();
        return m_home.sync->afterResume;
    }

    // Must stay above m_home, which is constructed from it.
    testing::DevServer m_server;
    SessionHarness m_home{m_server};
};

TEST_F(AuthSessionResumeTest, syncRunsOnlyAfterLongAbsencesOrAFailureOutsideTheRetryGate) {
    using std::chrono::minutes;
    using std::chrono::seconds;
    // No sync has run yet: the first return syncs.
    EXPECT_EQ(resumeAfter(seconds(0)), 1);
    // 10 minutes away, last sync 10 minutes old: no sync, but the secure images and the device
    // session are looked after on every return.
    const qsizetype preparedBefore = m_home.prepared.size();
    EXPECT_EQ(resumeAfter(minutes(10)), 1);
    EXPECT_EQ(m_home.prepared.size(), preparedBefore + 1);
    // 31 minutes away: sync.
    EXPECT_EQ(resumeAfter(minutes(31)), 2);
    // A failing sync closes the gate for 30 s ...
    m_home.sync->failAfterResume = true;
    // The fake counts a call before it throws, so the failed attempt is included in the 3.
    EXPECT_EQ(resumeAfter(minutes(31)), 3);
    m_home.sync->failAfterResume = false;
    // This return comes 10 s after the failure, inside the gate. The next adds 25 s, which makes
    // 35 s since the failure, so it syncs although the absence itself was short.
    EXPECT_EQ(resumeAfter(seconds(10)), 3);
    // ... then the next return syncs whatever the time away.
    EXPECT_EQ(resumeAfter(seconds(25)), 4);
    // The sync before this one succeeded, so the failure no longer counts and one second away is
    // again too short.
    EXPECT_EQ(resumeAfter(seconds(1)), 4);
}

TEST_F(AuthSessionResumeTest, nothingSyncsWithoutASignedInLearner) {
    // Two hours away with no earlier sync would start one for a signed-in learner, so the zero
    // comes from the missing user alone.
    test::expectNoError(awaitOutcome(m_home.controller->returnToLogin()).error);
    EXPECT_EQ(resumeAfter(std::chrono::hours(2)), 0);
}

// GIVEN a signed-in learner WHEN a sync merged answers from another computer, and a restored
// data set goes up and fails THEN each is told once, in the interface's language, and the
// upload went through the coordinator
TEST_F(AuthSessionResumeTest, mergedAnswersAndAFailedUploadOfRestoredDataAreTold) {
    // No events are processed before the check, so the message has to be shown while the signal is
    // being emitted.
    Q_EMIT PracticeDataSyncNotices::instance().answersMergedIn();
    EXPECT_EQ(m_home.successes,
              QStringList{UiI18n::tr(QStringLiteral("cloudData.sync.answersMerged"))});

    m_home.sync->failReplacedUpload = true;
    // The coordinator throws, yet the awaited call reports no error: the controller turns the
    // exception's text into the message checked below.
    test::expectNoError(awaitOutcome(m_home.controller->uploadReplacedPracticeData()).error);
    EXPECT_EQ(m_home.sync->replacedUploads, 1);
    ASSERT_EQ(m_home.errors.size(), 1);
    EXPECT_EQ(m_home.errors.front(),
              UiI18n::tr(QStringLiteral("cloudSync.failed"), {QStringLiteral("upload failed")}));

    m_home.sync->failReplacedUpload = false;
    test::expectNoError(awaitOutcome(m_home.controller->uploadReplacedPracticeData()).error);
    EXPECT_EQ(m_home.sync->replacedUploads, 2);
    // Still the one message from the failed attempt, since a successful upload adds none.
    EXPECT_EQ(m_home.errors.size(), 1);
}

}  // namespace
}  // namespace corvanta
