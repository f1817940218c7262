#include "device_test_support.h"

#include "services/backend/corvanta_authorization.h"

#include <QCoroTask>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::describe;
using test::run;
using test::awaitOutcome;

const QString kEmail = QStringLiteral("device.owner@corvanta.test");
const QString kTokenKey = DeviceManagementClient::kDeviceTokenKey;
const QString kAccountKey = DeviceManagementClient::kDeviceTokenAccountKey;

// One installation: its own preference and secure stores, and a client over the stand-in.
struct Installation {
    MemoryPreferenceStore preferences;
    MemorySecureStore secure;
    std::unique_ptr<DeviceManagementClient> client;
};

class DeviceClientDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        clearCorvantaAuthorization();
        openClient(m_device);
        m_user = test::givenSignedIn(m_server, kEmail);
        ASSERT_FALSE(m_user.cookie.isEmpty());
    }
    void TearDown() override { clearCorvantaAuthorization(); }

    void openClient(Installation& installation) {
        installation.client = std::make_unique<DeviceManagementClient>(
            test::newBackendApi(m_server.baseUrl(), m_server.caFile()), installation.secure,
            installation.preferences, [this] { return m_now; });
    }

    QString givenRegistered(Installation& installation) {
        const auto registered = run(installation.client->registerLogin(
            m_user, QStringLiteral("email_login"), DeviceLocation{}));
        EXPECT_FALSE(registered.error) << describe(registered.error).toStdString();
        return registered.value.value_or(std::nullopt).value_or(QString());
    }

    template <typename T>
    static std::optional<DeviceManagementException> failureOf(const test::Outcome<T>& outcome) {
        return test::errorAs<DeviceManagementException>(outcome);
    }

    testing::DevServer m_server;
    QDateTime m_now = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    Installation m_device;
    LoginUser m_user;
};

TEST_F(DeviceClientDevServerTest, registeredDeviceValidatesAndListsItselfAsCurrent) {
    // GIVEN a signed-in learner WHEN this device is registered
    const QString token = givenRegistered(m_device);

    // THEN the token sits in the secure store only, with its account beside it in lower case
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(m_device.secure.values().value(kTokenKey), token);
    EXPECT_EQ(m_device.preferences.getString(kAccountKey), kEmail);
    EXPECT_FALSE(test::preferenceTexts(m_device.preferences).join('\n').contains(token));
    // AND the process-wide authorization was not touched by the attempt
    EXPECT_EQ(readCorvantaAuthorization(), QString());

    // WHEN a later run validates the stored session
    openClient(m_device);
    const auto restored = run(m_device.client->restoreSession());
    ASSERT_TRUE(restored.value);
    EXPECT_EQ(restored.value->state, DeviceSessionRestoreState::restored);
    ASSERT_TRUE(restored.value->user);
    EXPECT_EQ(restored.value->user->email, kEmail);

    // AND the device list shows this device, as Linux, marked current
    const auto listed = run(m_device.client->listDevices(m_user));
    ASSERT_FALSE(listed.error) << describe(listed.error).toStdString();
    ASSERT_EQ(listed.value->size(), 1u);
    const ManagedDevice& device = listed.value->front();
    EXPECT_EQ(device.deviceId, m_device.client->identity().deviceId);
    EXPECT_EQ(device.environment, QStringLiteral("Linux"));
    EXPECT_EQ(device.deviceName, QStringLiteral("common.linux.desktop.client"));
    EXPECT_TRUE(device.isCurrent);
    EXPECT_GT(device.lastSeenAt, 0);
}

TEST_F(DeviceClientDevServerTest, revokedDeviceIsInvalidAndItsTokenForgotten) {
    // GIVEN a registered device that another device revoked
    givenRegistered(m_device);
    ASSERT_TRUE(m_server.revokeDevice(kEmail, m_device.client->identity().deviceId));

    // WHEN the session is validated THEN it is invalid and the token is gone from the stores
    const auto restored = run(m_device.client->restoreSession());
    EXPECT_EQ(restored.value->state, DeviceSessionRestoreState::invalid);
    EXPECT_FALSE(m_device.secure.values().contains(kTokenKey));
    EXPECT_FALSE(m_device.preferences.contains(kAccountKey));
    // AND the next check finds no local session at all
    EXPECT_EQ(run(m_device.client->restoreSession()).value->state,
              DeviceSessionRestoreState::noLocalSession);
}

TEST_F(DeviceClientDevServerTest, revokingAnotherDeviceRemovesItFromTheListAndEndsItsSession) {
    // GIVEN two installations of the same account, both registered
    Installation other;
    openClient(other);
    givenRegistered(m_device);
    givenRegistered(other);
    const QString otherId = other.client->identity().deviceId;
    ASSERT_NE(otherId, m_device.client->identity().deviceId);
    const auto before = run(m_device.client->listDevices(m_user));
    ASSERT_EQ(before.value->size(), 2u);

    // WHEN this device revokes the other one
    const auto revoked = awaitOutcome(m_device.client->revokeDevice(m_user, otherId));
    ASSERT_FALSE(revoked.error) << describe(revoked.error).toStdString();

    // THEN only this device is listed, and the other one's session is invalid
    const auto after = run(m_device.client->listDevices(m_user));
    ASSERT_EQ(after.value->size(), 1u);
    EXPECT_EQ(after.value->front().deviceId, m_device.client->identity().deviceId);
    EXPECT_EQ(run(other.client->restoreSession()).value->state, DeviceSessionRestoreState::invalid);
}

TEST_F(DeviceClientDevServerTest, logoutReachesTheServerEvenWhenTheCallerClearsCredentialsAtOnce) {
    // GIVEN a registered device whose session runs on the runtime authorization
    writeCorvantaAuthorization(m_user.cookie);
    const QString token = givenRegistered(m_device);

    // WHEN the device logout starts and the caller clears the authorization right away
    auto logout = m_device.client->logoutCurrentDevice(m_user);
    clearCorvantaAuthorization();
    const auto done = awaitOutcome(std::move(logout));

    // THEN it succeeds and the token is gone locally
    ASSERT_FALSE(done.error) << describe(done.error).toStdString();
    EXPECT_FALSE(m_device.secure.values().contains(kTokenKey));
    // AND the server closed the session: the old token no longer validates
    Installation replay;
    replay.preferences.setString(DeviceManagementClient::kDeviceIdKey,
                                 m_device.client->identity().deviceId);
    run(replay.secure.write(kTokenKey, token));
    openClient(replay);
    EXPECT_EQ(run(replay.client->restoreSession()).value->state,
              DeviceSessionRestoreState::invalid);
}

TEST_F(DeviceClientDevServerTest, failedLogoutStillClearsTheTokenAndReportsTheFailure) {
    givenRegistered(m_device);
    // GIVEN the backend is gone WHEN logging out
    m_server.stop();
    const auto done = awaitOutcome(m_device.client->logoutCurrentDevice(m_user));

    // THEN the failure is reported without a code, and the token is cleared anyway
    const auto failure = failureOf(done);
    ASSERT_TRUE(failure) << describe(done.error).toStdString();
    EXPECT_FALSE(failure->code());
    EXPECT_FALSE(m_device.secure.values().contains(kTokenKey));
}

TEST_F(DeviceClientDevServerTest, unreachableValidationIsUnavailableAndRecordedUnderItsStage) {
    givenRegistered(m_device);
    QStringList stages;
    DeviceManagementClient::setErrorRecorder(
        [&stages](const std::exception_ptr&, const QString& stage) { stages << stage; });
    m_server.stop();

    const auto restored = run(m_device.client->restoreSession());

    DeviceManagementClient::setErrorRecorder({});
    EXPECT_EQ(restored.value->state, DeviceSessionRestoreState::unavailable);
    EXPECT_EQ(stages, QStringList{QStringLiteral("验证设备会话")});
    // The token survives a check that did not complete.
    EXPECT_TRUE(m_device.secure.values().contains(kTokenKey));
}

TEST_F(DeviceClientDevServerTest, deviceQrLoginConfirmedOnAnotherDeviceSavesTheToken) {
    // GIVEN a device that is not signed in asks for a QR login
    const auto created = run(m_device.client->createQrLogin(DeviceLocation{}));
    ASSERT_FALSE(created.error) << describe(created.error).toStdString();
    const DeviceQrLoginRequest request = *created.value;
    ASSERT_TRUE(request.isValid());
    EXPECT_GT(request.expiresAt, 0);

    // WHEN polled before any confirmation THEN it is waiting, with a message
    const auto waiting = run(m_device.client->pollQrLogin(request));
    ASSERT_FALSE(waiting.error) << describe(waiting.error).toStdString();
    EXPECT_TRUE(waiting.value->isWaiting());
    EXPECT_FALSE(waiting.value->message.isEmpty());

    // WHEN a signed-in device confirms it and this one polls again
    ASSERT_TRUE(m_server.confirmDeviceQr(request.loginId, kEmail));
    const auto confirmed = run(m_device.client->pollQrLogin(request));

    // THEN the login succeeded with the account's user, a login credential and a device token
    ASSERT_FALSE(confirmed.error) << describe(confirmed.error).toStdString();
    ASSERT_TRUE(confirmed.value->isSucceeded());
    EXPECT_EQ(confirmed.value->user->email, kEmail);
    EXPECT_TRUE(confirmed.value->user->cookie.startsWith(kEmail + QLatin1Char('#')));
    EXPECT_EQ(m_device.secure.values().value(kTokenKey), confirmed.value->deviceToken);
    EXPECT_EQ(m_device.preferences.getString(kAccountKey), kEmail);
    // AND the device session it carries is valid
    EXPECT_EQ(run(m_device.client->restoreSession()).value->state,
              DeviceSessionRestoreState::restored);
}

TEST_F(DeviceClientDevServerTest, unconfirmedQrLoginExpires) {
    const auto created = run(m_device.client->createQrLogin(DeviceLocation{}));
    ASSERT_TRUE(created.value);
    ASSERT_TRUE(m_server.advanceClock(121));

    const auto polled = run(m_device.client->pollQrLogin(*created.value));

    ASSERT_FALSE(polled.error) << describe(polled.error).toStdString();
    EXPECT_TRUE(polled.value->isExpired());
    EXPECT_TRUE(polled.value->deviceToken.isEmpty());
    EXPECT_FALSE(m_server.confirmDeviceQr(created.value->loginId, kEmail));
}

TEST_F(DeviceClientDevServerTest, aRefusedCredentialIsSkippedForTheNextOneOnThatRequestOnly) {
    // GIVEN the user's own cookie is refused but a second login of the account is held as the
    // runtime authorization
    const LoginUser second = test::givenSignedIn(m_server, kEmail);
    ASSERT_TRUE(m_server.rejectDeviceRegistration(m_user.cookie));
    writeCorvantaAuthorization(second.cookie);

    // WHEN registering THEN the second credential is accepted
    EXPECT_FALSE(givenRegistered(m_device).isEmpty());
    // AND the runtime authorization is what it was: nothing was written per attempt
    EXPECT_EQ(readCorvantaAuthorization(), second.cookie);
}

// The login is no longer accepted when every credential is refused: the caller is told so by
// a distinct exception, so that the session can end instead of staying signed in.
TEST_F(DeviceClientDevServerTest, registrationRefusedByEveryCredentialIsALoginRejection) {
    const LoginUser second = test::givenSignedIn(m_server, kEmail);
    ASSERT_TRUE(m_server.rejectDeviceRegistration(m_user.cookie));
    ASSERT_TRUE(m_server.rejectDeviceRegistration(second.cookie));
    writeCorvantaAuthorization(second.cookie);

    const auto registered = run(m_device.client->registerLogin(
        m_user, QStringLiteral("auto_login_recovery"), DeviceLocation{}));

    const auto rejected = test::errorAs<DeviceLoginRejected>(registered);
    ASSERT_TRUE(rejected) << describe(registered.error).toStdString();
    EXPECT_EQ(rejected->code(), 401);
    EXPECT_EQ(rejected->message(), QStringLiteral("common.credential.expired.loginAgain"));
    EXPECT_FALSE(m_device.secure.values().contains(kTokenKey));
}

TEST_F(DeviceClientDevServerTest, revokedDeviceListReRegistersWhileTheLoginIsAccepted) {
    givenRegistered(m_device);
    ASSERT_TRUE(m_server.revokeDevice(kEmail, m_device.client->identity().deviceId));

    const auto listed = run(m_device.client->listDevices(m_user));

    ASSERT_FALSE(listed.error) << describe(listed.error).toStdString();
    ASSERT_EQ(listed.value->size(), 1u);
    EXPECT_TRUE(listed.value->front().isCurrent);
}

TEST_F(DeviceClientDevServerTest, revokedDeviceListWithRefusedReRegistrationIsALoginRejection) {
    // GIVEN a revoked device whose account credential the backend no longer accepts
    givenRegistered(m_device);
    ASSERT_TRUE(m_server.revokeDevice(kEmail, m_device.client->identity().deviceId));
    ASSERT_TRUE(m_server.rejectDeviceRegistration(m_user.cookie));

    // WHEN the device list is asked for
    const auto listed = run(m_device.client->listDevices(m_user));

    // THEN the caller learns that the login is rejected, and no device token is left
    EXPECT_TRUE(test::errorAs<DeviceLoginRejected>(listed)) << describe(listed.error).toStdString();
    EXPECT_FALSE(m_device.secure.values().contains(kTokenKey));
}

TEST_F(DeviceClientDevServerTest,
       refusingSecureStoreKeepsTheTokenForThisRunOnlyAndNeverInPlainStorage) {
    // GIVEN a secure store that refuses every write
    m_device.secure.setFailing(true);

    // WHEN the device registers THEN it still works for this run
    const QString token = givenRegistered(m_device);
    ASSERT_FALSE(token.isEmpty());
    const auto listed = run(m_device.client->listDevices(m_user));
    ASSERT_FALSE(listed.error) << describe(listed.error).toStdString();
    EXPECT_EQ(listed.value->size(), 1u);
    // AND the token went nowhere else
    EXPECT_FALSE(test::preferenceTexts(m_device.preferences).join('\n').contains(token));
    EXPECT_TRUE(m_device.secure.values().isEmpty());

    // AND the next run has no session to restore
    openClient(m_device);
    EXPECT_EQ(run(m_device.client->restoreSession()).value->state,
              DeviceSessionRestoreState::noLocalSession);
}

TEST_F(DeviceClientDevServerTest, tokenOfAnotherAccountIsDroppedAndTheListRegistersAnew) {
    // GIVEN a stored token that belongs to another account
    givenRegistered(m_device);
    m_device.preferences.setString(kAccountKey, QStringLiteral("someone.else@corvanta.test"));
    openClient(m_device);

    // WHEN this account lists its devices THEN the device registers again under this account
    const auto listed = run(m_device.client->listDevices(m_user));
    ASSERT_FALSE(listed.error) << describe(listed.error).toStdString();
    EXPECT_EQ(listed.value->size(), 1u);
    EXPECT_EQ(m_device.preferences.getString(kAccountKey), kEmail);
}

TEST_F(DeviceClientDevServerTest, dailyRegionReportIsSentOncePerDay) {
    givenRegistered(m_device);
    int lookups = 0;
    const DeviceManagementClient::LocationLookup lookup =
        [&lookups]() -> QCoro::Task<DeviceLocation> {
        ++lookups;
        co_return DeviceLocation{QStringLiteral("中国"), QStringLiteral("上海"),
                                 QStringLiteral("上海")};
    };

    // WHEN the report runs twice on one day THEN it is sent once, and the list shows the place
    const auto first = run(m_device.client->refreshCurrentDeviceLocationDaily(m_user, lookup));
    ASSERT_FALSE(first.error) << describe(first.error).toStdString();
    EXPECT_TRUE(*first.value);
    EXPECT_FALSE(*run(m_device.client->refreshCurrentDeviceLocationDaily(m_user, lookup)).value);
    EXPECT_EQ(lookups, 1);
    const auto listed = run(m_device.client->listDevices(m_user));
    EXPECT_EQ(listed.value->front().location.label(), QStringLiteral("中国 · 上海"));

    // AND a registration that carried today's place makes the next day's report unneeded too
    m_now = m_now.addDays(1);
    run(m_device.client->registerLogin(m_user, QStringLiteral("email_login"),
                                       DeviceLocation{QStringLiteral("中国"), {}, {}}));
    EXPECT_FALSE(*run(m_device.client->refreshCurrentDeviceLocationDaily(m_user, lookup)).value);
    EXPECT_EQ(lookups, 1);
}

}  // namespace
}  // namespace corvanta
