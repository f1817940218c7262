#include "session_fixtures.h"

#include "services/device_management/device_management_models.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::SessionHarness;

const QString kEmail = QStringLiteral("restore.learner@corvanta.test");
const QString kOtherEmail = QStringLiteral("other.learner@corvanta.test");
const QString kUnreachable = QStringLiteral("https://127.0.0.1:9/api");
const QString kRegistrationStage = QStringLiteral("startup.loading.deviceRegistration");
constexpr int kMonitorMs = 900 * 1000;

class AuthSessionRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        m_user = test::givenSignedIn(m_server, kEmail);
        ASSERT_FALSE(m_user.cookie.isEmpty());
    }

    void expectSignedInAs(const QString& email) {
        const AuthSessionController& session = *m_home.controller;
        ASSERT_TRUE(session.currentUser()) << "no user";
        EXPECT_EQ(session.currentUser()->email, email);
        EXPECT_FALSE(session.isRestoring());
        EXPECT_FALSE(session.sessionVerificationFailed());
        EXPECT_FALSE(session.isLoadingAccountData());
        EXPECT_TRUE(session.isDeviceSessionMonitorRunning());
        EXPECT_EQ(m_home.boundAccount, email);
    }

    testing::DevServer m_server;
    SessionHarness m_home{m_server};
    LoginUser m_user;
};

TEST_F(AuthSessionRestoreTest, validDeviceSessionRestoresWithoutTokenLogin) {
    // GIVEN a stored login and this device registered for it
    m_home.givenStoredLogin(m_user, true);
    const QString token = m_home.storedDeviceToken();
    m_home.open();

    // WHEN the session is restored at start
    m_home.initialize();

    // THEN the learner is signed in, synced and monitored, without a token login or a new
    // registration, and the stages came in the documented order
    expectSignedInAs(kEmail);
    EXPECT_EQ(m_home.sync->beforeHome, 1);
    EXPECT_EQ(m_home.storedDeviceToken(), token);
    qsizetype at = -1;
    for (const char* key :
         {"startup.loading.localData", "startup.loading.agreement", "startup.loading.localAccount",
          "startup.loading.session", "startup.loading.deviceSession", "startup.loading.account",
          "startup.loading.syncCheck"}) {
        const qsizetype found = m_home.progress.keys.indexOf(QString::fromUtf8(key), at + 1);
        EXPECT_GT(found, at) << key;
        at = std::max(at, found);
    }
    EXPECT_FALSE(m_home.progress.keys.contains(kRegistrationStage));
    EXPECT_EQ(m_home.prepared, QStringList{m_user.cookie});
    // AND the runtime authorization is the account's, in memory only
    EXPECT_EQ(readCorvantaAuthorization(), m_user.cookie);
    for (const QString& key : m_home.preferences.keys()) {
        EXPECT_FALSE(m_home.preferences.getString(key).value_or(QString()).contains(
            m_user.cookie.section('#', 1)))
            << key.toStdString();
    }
}

TEST_F(AuthSessionRestoreTest, missingOrUnusableDeviceSessionFallsBackToTokenLoginAndRegisters) {
    struct Case {
        const char* name;
        bool registered;
        bool revoked;
    };
    for (const Case& c :
         {Case{"no device token", false, false}, Case{"revoked device session", true, true}}) {
        SCOPED_TRACE(c.name);
        SessionHarness home(m_server);
        home.givenStoredLogin(m_user, c.registered);
        if (c.revoked) {
            std::unique_ptr<DeviceManagementClient> device(home.newDeviceClient());
            ASSERT_TRUE(m_server.revokeDevice(kEmail, device->identity().deviceId));
        }
        home.open();
        home.initialize();

        // THEN the stored credential was checked again and the device registered anew
        ASSERT_TRUE(home.controller->currentUser());
        EXPECT_EQ(home.controller->currentUser()->email, kEmail);
        EXPECT_TRUE(home.progress.keys.contains(kRegistrationStage));
        EXPECT_FALSE(home.storedDeviceToken().isEmpty());
        EXPECT_TRUE(home.progress.stages.isEmpty()) << home.progress.stages.join(',').toStdString();
        // AND the fresh registration validates on the next check
        std::unique_ptr<DeviceManagementClient> check(home.newDeviceClient());
        EXPECT_EQ(awaitOutcome(check->restoreSession()).value->state,
                  DeviceSessionRestoreState::restored);
    }
}

TEST_F(AuthSessionRestoreTest, unreachableDeviceCheckStillRestoresThroughTheStoredCredential) {
    // GIVEN a registered device whose device endpoints cannot be reached
    m_home.givenStoredLogin(m_user, true);
    m_home.open(kUnreachable);

    m_home.initialize();

    // THEN the token login restores the account; the failed registration is only recorded
    expectSignedInAs(kEmail);
    EXPECT_TRUE(m_home.progress.keys.contains(kRegistrationStage));
    EXPECT_TRUE(m_home.progress.stages.contains(QStringLiteral("登记本机设备")));
}

TEST_F(AuthSessionRestoreTest, registrationRefusedForEveryCredentialReturnsToLogin) {
    // GIVEN a stored login without a device token, and the backend refusing the registration
    m_home.givenStoredLogin(m_user, false);
    ASSERT_TRUE(m_server.rejectDeviceRegistration(m_user.cookie));
    m_home.open();

    m_home.initialize();

    // THEN the learner is not signed in, and the useless stored login is gone
    const AuthSessionController& session = *m_home.controller;
    EXPECT_FALSE(session.currentUser());
    EXPECT_TRUE(session.sessionVerificationFailed());
    EXPECT_FALSE(session.isRestoring());
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kAutoLoginKey));
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kCurrentUserKey));
    EXPECT_EQ(m_home.sync->beforeHome, 0);
}

TEST_F(AuthSessionRestoreTest, foreignDeviceTokenIsForgottenAndNeverSwapsTheAccount) {
    // GIVEN the stored login of one learner, and a device token of another account
    const LoginUser other = test::givenSignedIn(m_server, kOtherEmail);
    m_home.givenStoredLogin(m_user, false);
    m_home.givenDeviceRegisteredFor(other);
    ASSERT_EQ(m_home.storedDeviceAccount(), kOtherEmail);
    m_home.open();

    m_home.initialize();

    // THEN the stored learner is signed in through the token login, and the device token now
    // belongs to that learner
    expectSignedInAs(kEmail);
    EXPECT_TRUE(m_home.progress.keys.contains(kRegistrationStage));
    EXPECT_EQ(m_home.storedDeviceAccount(), kEmail);
}

TEST_F(AuthSessionRestoreTest, deviceSessionAloneRestoresItsOwnAccount) {
    // GIVEN only a device token, no stored user
    m_home.givenDeviceRegisteredFor(m_user);
    LoginStorage(m_home.secure, m_home.preferences)
        .saveAgreementConsent(AgreementConsentRecord::acceptNow(kEmail));
    m_home.open();

    m_home.initialize();

    // THEN the device session's account is restored
    expectSignedInAs(kEmail);
}

TEST_F(AuthSessionRestoreTest, storedGuestIsSignedOutAtStart) {
    LoginUser guest = m_user;
    guest.isGuest = true;
    m_home.givenStoredLogin(guest, true);
    m_home.open();

    m_home.initialize();

    EXPECT_FALSE(m_home.controller->currentUser());
    EXPECT_FALSE(m_home.controller->sessionVerificationFailed());
    EXPECT_TRUE(m_home.storedDeviceToken().isEmpty());
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kAutoLoginKey));
}

TEST_F(AuthSessionRestoreTest, expiredStoredTokenClearsTheStoredLogin) {
    // GIVEN a stored credential the backend no longer accepts, and no device session
    LoginUser stale = m_user;
    stale.cookie = kEmail + QStringLiteral("#not-a-valid-token");
    m_home.givenStoredLogin(stale, false);
    m_home.open();

    m_home.initialize();

    EXPECT_FALSE(m_home.controller->currentUser());
    EXPECT_TRUE(m_home.controller->sessionVerificationFailed());
    EXPECT_TRUE(m_home.progress.stages.contains(QStringLiteral("恢复登录会话")));
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kAutoLoginKey));
}

TEST_F(AuthSessionRestoreTest, logoutDuringRestoreDropsTheRestoreResult) {
    // GIVEN a restore in flight
    m_home.givenStoredLogin(m_user, true);
    m_home.open();
    AuthSessionController& session = *m_home.controller;
    auto restore = session.initialize();

    // WHEN the learner logs out before it ends
    test::expectNoError(awaitOutcome(session.logout()).error);
    test::expectNoError(awaitOutcome(std::move(restore)).error);

    // THEN the learner stays signed out and nothing of the restore was published
    EXPECT_FALSE(session.currentUser());
    EXPECT_TRUE(session.hasLoggedOut());
    EXPECT_FALSE(session.isDeviceSessionMonitorRunning());
    EXPECT_EQ(m_home.sync->beforeHome, 0);
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kAutoLoginKey));
}

TEST_F(AuthSessionRestoreTest, periodicCheckReRegistersAndNeverSwapsAccounts) {
    m_home.givenStoredLogin(m_user, true);
    m_home.open();
    m_home.initialize();
    expectSignedInAs(kEmail);

    // GIVEN the signed-in account changed, so the device session now names another account
    const LoginUser other = test::givenSignedIn(m_server, kOtherEmail);
    m_home.controller->updateUser(other);

    // WHEN the 900 s check runs
    ASSERT_TRUE(m_home.timers.fire(kMonitorMs));
    // The check runs on its own; wait until it registered the device again.
    for (int i = 0; i < 200 && m_home.storedDeviceAccount() != kOtherEmail; ++i) {
        QTest::qWait(25);
    }

    // THEN the device belongs to the signed-in account, which was not swapped for the one the
    // device session named
    EXPECT_EQ(m_home.storedDeviceAccount(), kOtherEmail);
    expectSignedInAs(kOtherEmail);
    EXPECT_EQ(m_home.controller->currentUser()->cookie, other.cookie);
}

TEST_F(AuthSessionRestoreTest, periodicCheckEndsTheSessionWhenEveryCredentialIsRefused) {
    m_home.givenStoredLogin(m_user, true);
    m_home.open();
    m_home.initialize();
    expectSignedInAs(kEmail);

    // GIVEN the device revoked elsewhere and its registration refused from now on
    std::unique_ptr<DeviceManagementClient> device(m_home.newDeviceClient());
    ASSERT_TRUE(m_server.revokeDevice(kEmail, device->identity().deviceId));
    ASSERT_TRUE(m_server.rejectDeviceRegistration(m_user.cookie));

    // WHEN the periodic check runs
    QSignalSpy spy(m_home.controller.get(), &AuthSessionController::changed);
    ASSERT_TRUE(m_home.timers.fire(kMonitorMs));
    ASSERT_TRUE(spy.wait(10000));

    // THEN the session ends, the learner is sent to the login page, and the login is gone
    const AuthSessionController& session = *m_home.controller;
    EXPECT_FALSE(session.currentUser());
    EXPECT_TRUE(session.hasLoggedOut());
    EXPECT_FALSE(session.isDeviceSessionMonitorRunning());
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kAutoLoginKey));
    EXPECT_EQ(readCorvantaAuthorization(), QString());
    EXPECT_EQ(m_home.errors.size(), 1);
}

TEST_F(AuthSessionRestoreTest, logoutClosesTheDeviceSessionWithTheAccountsAuthorization) {
    m_home.givenStoredLogin(m_user, true);
    m_home.open();
    m_home.initialize();
    expectSignedInAs(kEmail);
    // A second installation of the same account sees both devices.
    SessionHarness other(m_server);
    other.givenDeviceRegisteredFor(m_user);
    std::unique_ptr<DeviceManagementClient> watcher(other.newDeviceClient());
    ASSERT_EQ(awaitOutcome(watcher->listDevices(m_user)).value->size(), 2u);

    // WHEN the learner logs out
    AuthSessionController& session = *m_home.controller;
    auto logout = session.logout();
    // THEN the local sign-out is immediate
    EXPECT_EQ(readCorvantaAuthorization(), QString());
    test::expectNoError(awaitOutcome(std::move(logout)).error);

    // AND the backend closed this device's session
    EXPECT_FALSE(session.currentUser());
    EXPECT_EQ(m_home.closedSecureImage, 1);
    EXPECT_TRUE(m_home.storedDeviceToken().isEmpty());
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kAutoLoginKey));
    const auto remaining = awaitOutcome(watcher->listDevices(m_user));
    ASSERT_TRUE(remaining.value);
    EXPECT_EQ(remaining.value->size(), 1u);
    // AND a later update is ignored
    session.updateUser(m_user);
    EXPECT_FALSE(session.currentUser());
}

TEST_F(AuthSessionRestoreTest, logoutThatCannotReachTheBackendStillSignsOut) {
    // GIVEN a signed-in learner whose device endpoints do not answer
    m_home.givenStoredLogin(m_user, true);
    m_home.open(kUnreachable);
    m_home.initialize();
    ASSERT_TRUE(m_home.controller->currentUser());
    ASSERT_FALSE(m_home.storedDeviceToken().isEmpty());

    // WHEN the learner logs out
    test::expectNoError(awaitOutcome(m_home.controller->logout()).error);

    // THEN the learner is signed out with the device token and the stored login removed
    EXPECT_FALSE(m_home.controller->currentUser());
    EXPECT_TRUE(m_home.storedDeviceToken().isEmpty());
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kAutoLoginKey));
    EXPECT_FALSE(m_home.secure.values().contains(LoginStorage::kCurrentUserKey));
}

}  // namespace
}  // namespace corvanta
