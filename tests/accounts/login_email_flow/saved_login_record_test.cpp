#include "login_flow_fixture.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::tr;

const QString kSaved = QStringLiteral("saved.record@corvanta.test");
const QString kOther = QStringLiteral("saved.other@corvanta.test");

class SavedLoginRecordTest : public test::LoginFlowTest {};

TEST_F(SavedLoginRecordTest, theFormShowsTheRecordOrTheLastEmail) {
    // GIVEN a saved record whose token is not tried yet
    const LoginUser user = givenStoredLogin(kSaved);
    m_tokenLogins.run = false;
    initializeSession();
    ASSERT_FALSE(awaitOutcome(m_session->returnToLogin()).error);
    LoginController& login = openPage();

    EXPECT_TRUE(login.hasLoginRecord());
    ASSERT_TRUE(login.loginRecord());
    EXPECT_EQ(login.loginRecord()->authorization, user.cookie);
    EXPECT_EQ(login.emailText(), kSaved);
    EXPECT_EQ(login.codeText(), QStringLiteral("******"));
    EXPECT_TRUE(login.autoLogin());
    EXPECT_TRUE(login.agreementAccepted());
    EXPECT_EQ(m_tokenLogins.started, 1);

    // GIVEN no record, only the last e-mail and a consent bound to another address
    LoginStorage storage(m_secure, m_preferences);
    ASSERT_FALSE(awaitOutcome(storage.clearAutoLoginRecord()).error);
    storage.saveLastEmail(kSaved);
    storage.saveAgreementConsent(AgreementConsentRecord::acceptNow(kOther));
    m_restored = false;
    LoginController& next = openPage();
    EXPECT_FALSE(next.hasLoginRecord());
    EXPECT_EQ(next.emailText(), kSaved);
    EXPECT_EQ(next.codeText(), QString());
    EXPECT_FALSE(next.autoLogin());
    EXPECT_FALSE(next.agreementAccepted());
    EXPECT_EQ(m_tokenLogins.started, 1);
}

// The learner went back to the login page (the only way on after a failed sync before home):
// the saved record on show must still log in.
TEST_F(SavedLoginRecordTest, afterReturnToLoginTheSavedRecordLogsIn) {
    givenStoredLogin(kSaved);
    initializeSession();
    ASSERT_TRUE(m_session->isAuthenticated());
    ASSERT_FALSE(awaitOutcome(m_session->returnToLogin()).error);
    ASSERT_TRUE(m_session->hasLoggedOut());

    // WHEN the login page opens, shows the record and starts its token login
    LoginController& login = openPage();

    // THEN the login completed
    EXPECT_EQ(m_tokenLogins.finished, 1);
    EXPECT_TRUE(m_session->isAuthenticated());
    EXPECT_EQ(m_session->currentEmail(), kSaved);
    EXPECT_FALSE(m_session->hasLoggedOut());
    EXPECT_TRUE(messages(AppInfoMessageType::error).isEmpty());
    EXPECT_FALSE(login.tokenLoginRetryAvailable());
    EXPECT_FALSE(login.tokenLoginBusy());
}

TEST_F(SavedLoginRecordTest, aLogoutDuringTheTokenLoginDropsIt) {
    givenStoredLogin(kSaved);
    m_tokenLogins.run = false;
    LoginController& login = openPage();
    ASSERT_TRUE(login.hasLoginRecord());

    // GIVEN a token login under way
    auto running = login.tokenLogin();
    ASSERT_TRUE(login.tokenLoginBusy());
    // WHEN the learner logs out before the answer lands
    ASSERT_FALSE(awaitOutcome(m_session->logout()).error);
    ASSERT_FALSE(awaitOutcome(std::move(running)).error);

    // THEN no login happened and nothing was said; the page keeps the record on show
    EXPECT_FALSE(m_session->isAuthenticated());
    EXPECT_TRUE(m_session->hasLoggedOut());
    EXPECT_TRUE(messages(AppInfoMessageType::error).isEmpty());
    EXPECT_TRUE(login.hasLoginRecord());
    EXPECT_FALSE(login.tokenLoginBusy());
}

TEST_F(SavedLoginRecordTest, anOfflineFailureOffersARetryThatCompletesOnceOnline) {
    givenStoredLogin(kSaved, QStringLiteral("device_qr_login"));
    m_relay->setOffline(true);

    // WHEN the page's token login cannot reach the backend
    LoginController& login = openPage();

    // THEN it says so, keeps the record, and offers to try again
    const QStringList errors = messages(AppInfoMessageType::error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors[0].startsWith(tr("login.operation.failed").section(QStringLiteral("{0}"), 0, 0)))
        << errors[0].toStdString();
    EXPECT_TRUE(login.tokenLoginRetryAvailable());
    EXPECT_TRUE(login.hasLoginRecord());
    EXPECT_FALSE(m_session->isAuthenticated());
    ASSERT_TRUE(storedRecord());

    // WHEN the backend is back and the learner retries
    m_relay->setOffline(false);
    ASSERT_FALSE(awaitOutcome(login.tokenLogin()).error);

    // THEN the login completes with the record's own type
    EXPECT_TRUE(m_session->isAuthenticated());
    EXPECT_FALSE(login.tokenLoginRetryAvailable());
    const std::optional<LoginAutoRecord> record = storedRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->cookieType, QStringLiteral("device_qr_login"));
}

TEST_F(SavedLoginRecordTest, dismissingTheOverlayDuringTheTokenLoginOffersARetry) {
    givenStoredLogin(kSaved);
    m_tokenLogins.run = false;
    LoginController& login = openPage();
    auto running = login.tokenLogin();
    ASSERT_TRUE(login.tokenLoginBusy());

    m_loginProcessing->cancelActive();
    ASSERT_FALSE(awaitOutcome(std::move(running)).error);

    EXPECT_FALSE(m_session->isAuthenticated());
    EXPECT_FALSE(login.tokenLoginBusy());
    EXPECT_TRUE(login.tokenLoginRetryAvailable());
}

TEST_F(SavedLoginRecordTest, anExpiredTokenClearsTheRecordAndTheDeviceTokenWithoutAnError) {
    const LoginUser user = givenStoredLogin(kSaved);
    ASSERT_FALSE(storedDeviceToken().isEmpty());
    // GIVEN the stored record's token is no longer accepted
    LoginUser stale = user;
    stale.cookie = kSaved + QStringLiteral("#no-longer-valid");
    LoginStorage storage(m_secure, m_preferences);
    ASSERT_FALSE(awaitOutcome(storage.saveLogin(true, QStringLiteral("email_login"), stale)).error);
    clearCorvantaAuthorization();

    LoginController& login = openPage();

    EXPECT_TRUE(messages(AppInfoMessageType::error).isEmpty());
    EXPECT_EQ(messages(AppInfoMessageType::success), QStringList{tr("login.record.cleared")});
    EXPECT_FALSE(storedRecord());
    EXPECT_TRUE(storedDeviceToken().isEmpty());
    EXPECT_TRUE(lastEmail().isEmpty());
    EXPECT_FALSE(login.hasLoginRecord());
    EXPECT_EQ(login.emailText(), QString());
    EXPECT_EQ(login.mobileView(), LoginController::MobileLoginView::email);
    EXPECT_FALSE(login.tokenLoginRetryAvailable());
    EXPECT_FALSE(m_session->isAuthenticated());
}

TEST_F(SavedLoginRecordTest, aConsentForAnotherAccountIsAskedForBeforeTheTokenCheck) {
    givenStoredLogin(kSaved);
    LoginStorage(m_secure, m_preferences)
        .saveAgreementConsent(AgreementConsentRecord::acceptNow(kOther));
    m_prompts.agree = false;

    LoginController& login = openPage();

    EXPECT_EQ(m_prompts.agreementAsks, 1);
    EXPECT_EQ(m_prompts.autoLoginAsks, 0);
    EXPECT_FALSE(m_session->isAuthenticated());
    EXPECT_TRUE(login.hasLoginRecord());
    EXPECT_FALSE(login.tokenLoginBusy());
}

struct ClearCase {
    const char* name;
    QString consentAccount;
    bool tickKept;
};

void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearLoginRecordTest : public SavedLoginRecordTest,
                             public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearLoginRecordTest, resetsTheFormAndKeepsOnlyAnUnboundTick) {
    givenStoredLogin(kSaved);
    LoginStorage(m_secure, m_preferences)
        .saveAgreementConsent(AgreementConsentRecord::acceptNow(GetParam().consentAccount));
    m_tokenLogins.run = false;
    LoginController& login = openPage();
    login.selectScanMode(true);
    if (GetParam().consentAccount.isEmpty()) {
        // An unbound consent ticks the box only once given for a QR code, where no account is
        // known yet.
        ASSERT_TRUE(awaitOutcome(login.ensureAgreementAccepted(false)).value.value_or(false));
    }
    ASSERT_TRUE(login.agreementAccepted());

    // WHEN the learner confirms removing the record
    ASSERT_FALSE(awaitOutcome(login.confirmClearLoginRecord()).error);

    EXPECT_EQ(m_prompts.clearAsks, 1);
    EXPECT_FALSE(storedRecord());
    EXPECT_TRUE(storedDeviceToken().isEmpty());
    EXPECT_FALSE(login.hasLoginRecord());
    EXPECT_FALSE(login.autoLogin());
    EXPECT_EQ(login.emailText(), QString());
    EXPECT_EQ(login.codeText(), QString());
    EXPECT_EQ(login.mobileView(), LoginController::MobileLoginView::email);
    EXPECT_FALSE(login.deviceScanMode());
    EXPECT_EQ(login.agreementAccepted(), GetParam().tickKept);
    EXPECT_TRUE(login.agreementRecord());
    EXPECT_EQ(messages(AppInfoMessageType::success), QStringList{tr("login.record.cleared")});
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearLoginRecordTest,
                         ::testing::Values(ClearCase{"unboundConsent", QString(), true},
                                           ClearCase{"boundConsent", kSaved, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
