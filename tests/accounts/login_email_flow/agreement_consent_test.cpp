#include "login_flow_fixture.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

const QString kFirst = QStringLiteral("Consent.First@corvanta.test");
const QString kOther = QStringLiteral("consent.other@corvanta.test");

class AgreementConsentTest : public test::LoginFlowTest {
protected:
    void SetUp() override {
        LoginFlowTest::SetUp();
        initializeSession();
    }

    void givenStoredConsent(const QString& accountId, const QString& lastEmail) {
        LoginStorage storage(m_secure, m_preferences);
        storage.saveAgreementConsent(AgreementConsentRecord::acceptNow(accountId));
        storage.saveLastEmail(lastEmail);
    }
};

TEST_F(AgreementConsentTest, consentGivenBeforeAnyAddressIsBoundToTheFirstWithoutASecondPrompt) {
    LoginController& login = openPage();
    // GIVEN the box ticked while the address field is empty
    login.handleAgreementChanged(true);
    ASSERT_TRUE(storedConsent());
    EXPECT_EQ(storedConsent()->accountId, QString());

    // WHEN a code is asked for with the first address
    login.setEmailText(kFirst);
    login.handleLoginEmailChanged(kFirst);
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);

    // THEN no prompt showed, the code went out, and the consent now belongs to that address
    EXPECT_EQ(m_prompts.agreementAsks, 0);
    EXPECT_EQ(codesPrintedFor(kFirst), 1);
    const QString bound = AgreementConsentRecord::normalizeAccountId(kFirst);
    ASSERT_TRUE(login.agreementRecord());
    EXPECT_EQ(login.agreementRecord()->accountId, bound);
    ASSERT_TRUE(storedConsent());
    EXPECT_EQ(storedConsent()->accountId, bound);
}

TEST_F(AgreementConsentTest, theTickFollowsTheTypedAddressAndAnotherAddressPromptsAgain) {
    givenStoredConsent(kFirst, kFirst);
    LoginController& login = openPage();
    ASSERT_EQ(login.emailText(), kFirst);
    ASSERT_TRUE(login.agreementAccepted());

    // WHEN another address is typed the box unticks; back to the first, it ticks again
    login.setEmailText(kOther);
    login.handleLoginEmailChanged(kOther);
    EXPECT_FALSE(login.agreementAccepted());
    login.setEmailText(QStringLiteral(" CONSENT.first@corvanta.test"));
    login.handleLoginEmailChanged(login.emailText());
    EXPECT_TRUE(login.agreementAccepted());

    // WHEN a code is asked for with the other address
    login.setEmailText(kOther);
    login.handleLoginEmailChanged(kOther);
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);

    // THEN the prompt asked again, and the new consent replaced the old one
    EXPECT_EQ(m_prompts.agreementAsks, 1);
    EXPECT_EQ(codesPrintedFor(kOther), 1);
    ASSERT_TRUE(storedConsent());
    EXPECT_EQ(storedConsent()->accountId, kOther);
    EXPECT_TRUE(login.agreementAccepted());
}

TEST_F(AgreementConsentTest, untickingDeletesTheConsentAndTheNextLoginPrompts) {
    givenStoredConsent(kFirst, kFirst);
    LoginController& login = openPage();
    login.handleAgreementChanged(false);
    EXPECT_FALSE(storedConsent());
    EXPECT_FALSE(login.agreementAccepted());

    // WHEN a code is asked for and the learner dismisses the prompt, nothing is sent
    m_prompts.agree = false;
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);
    EXPECT_EQ(m_prompts.agreementAsks, 1);
    EXPECT_EQ(codesPrintedFor(kFirst), 0);
    EXPECT_FALSE(storedConsent());
}

TEST_F(AgreementConsentTest, declinedAutoLoginStillSendsAndAutoLoginOnAsksNothing) {
    LoginController& login = openPage();
    login.handleAgreementChanged(true);
    login.setEmailText(kFirst);

    // WHEN the learner presses "not now"
    m_prompts.enableAutoLogin = false;
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);
    EXPECT_EQ(m_prompts.autoLoginAsks, 1);
    EXPECT_EQ(codesPrintedFor(kFirst), 1);
    EXPECT_FALSE(login.autoLogin());

    // WHEN automatic login is on, no prompt shows
    login.toggleAutoLogin();
    m_timers.advance(20000);
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);
    EXPECT_EQ(m_prompts.autoLoginAsks, 1);
    EXPECT_EQ(codesPrintedFor(kFirst), 2);
    EXPECT_TRUE(login.autoLogin());
}

TEST_F(AgreementConsentTest, fastTicksAndUnticksLandInOrder) {
    LoginController& login = openPage();
    login.setEmailText(kFirst);
    login.handleAgreementChanged(true);
    login.handleAgreementChanged(false);
    login.handleAgreementChanged(true);
    login.handleAgreementChanged(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(storedConsent());

    login.handleAgreementChanged(true);
    login.handleAgreementChanged(false);
    login.handleAgreementChanged(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(storedConsent());
    EXPECT_EQ(storedConsent()->accountId, AgreementConsentRecord::normalizeAccountId(kFirst));
}

TEST_F(AgreementConsentTest, aDocumentLinkInThePromptOpensTheDocumentWithoutConsent) {
    LoginController& login = openPage();
    login.setEmailText(kFirst);
    m_prompts.followLink = LegalDocumentType::privacyPolicy;

    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);

    ASSERT_EQ(m_profile.documents.size(), 1u);
    EXPECT_EQ(m_profile.documents[0].context, &m_page);
    EXPECT_EQ(m_profile.documents[0].type, LegalDocumentType::privacyPolicy);
    EXPECT_EQ(m_profile.documents[0].pageId, QStringLiteral("login-legal-document"));
    EXPECT_FALSE(storedConsent());
    EXPECT_EQ(codesPrintedFor(kFirst), 0);
}

TEST_F(AgreementConsentTest, qrActionsNeedTheAgreementButNoAccount) {
    LoginController& login = openPage();
    ASSERT_TRUE(awaitOutcome(login.ensureLoginOptionsSelected()).value.value_or(false));
    EXPECT_EQ(m_prompts.agreementAsks, 1);
    EXPECT_EQ(m_prompts.autoLoginAsks, 1);
    ASSERT_TRUE(storedConsent());
    EXPECT_EQ(storedConsent()->accountId, QString());
}

}  // namespace
}  // namespace corvanta
