#include "login_flow_fixture.h"

#include "services/backend/backend_api.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::tr;

const QString kLearner = QStringLiteral("code.learner@corvanta.test");
const QString kTestAccount = QStringLiteral("demo@corvanta.test");

class EmailCodeLoginTest : public test::LoginFlowTest {
protected:
    void SetUp() override {
        LoginFlowTest::SetUp();
        initializeSession();
    }

    LoginController& givenPageWithConsent() {
        LoginController& login = openPage();
        login.handleAgreementChanged(true);
        return login;
    }
};

TEST_F(EmailCodeLoginTest, codeRequestStartsThe20SecondCountdownAndARepeatRestartsIt) {
    LoginController& login = givenPageWithConsent();
    login.setEmailText(QStringLiteral("  ") + kLearner + QStringLiteral(" "));

    // WHEN a code is asked for
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);

    // THEN the stand-in sent one, the address is kept for the next page, and the button waits
    EXPECT_EQ(codesPrintedFor(kLearner), 1);
    EXPECT_EQ(lastEmail(), kLearner);
    EXPECT_EQ(messages(AppInfoMessageType::success), QStringList{QStringLiteral("验证码已发送")});
    EXPECT_TRUE(login.codeCountdownActive());
    EXPECT_EQ(login.codeCountdownSeconds(), 20);
    EXPECT_TRUE(login.scanPanelLockedByEmail());
    m_timers.advance(5000);
    EXPECT_EQ(login.codeCountdownSeconds(), 15);

    // WHEN the controller is asked again during the countdown, it sends and starts over
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);
    EXPECT_EQ(codesPrintedFor(kLearner), 2);
    EXPECT_EQ(login.codeCountdownSeconds(), 20);
    EXPECT_EQ(m_timers.activeTimers(1000), 1);

    m_timers.advance(19000);
    EXPECT_TRUE(login.codeCountdownActive());
    EXPECT_EQ(login.codeCountdownSeconds(), 1);
    m_timers.advance(1000);
    EXPECT_FALSE(login.codeCountdownActive());
    EXPECT_EQ(login.codeCountdownSeconds(), 20);
    EXPECT_EQ(m_timers.activeTimers(1000), 0);
    EXPECT_FALSE(login.sendingCode());
}

TEST_F(EmailCodeLoginTest, testAccountMayAskAgainAtOnceAndStillGetsTheMessage) {
    LoginController& login = givenPageWithConsent();
    login.setEmailText(kLearner);
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);
    ASSERT_TRUE(login.codeCountdownActive());

    // WHEN a test account asks, the running countdown stops
    login.setEmailText(kTestAccount);
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);

    EXPECT_EQ(messages(AppInfoMessageType::success).size(), 2);
    EXPECT_FALSE(login.codeCountdownActive());
    EXPECT_EQ(login.codeCountdownSeconds(), 20);
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(EmailCodeLoginTest, invalidInputWarnsAndSendsNothing) {
    LoginController& login = givenPageWithConsent();
    struct Case {
        const char* name;
        QString email;
        QString code;
        const char* warning;
    };
    const Case cases[] = {
        {"address without a dot after the at sign", QStringLiteral("a@corvanta"),
         QStringLiteral("123456"), "login.invalid.email"},
        {"five digits", kLearner, QStringLiteral("12345"), "login.invalid.code"},
        {"space inside the code", kLearner, QStringLiteral("123 456"), "login.invalid.code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        login.setEmailText(c.email);
        login.setCodeText(c.code);
        ASSERT_FALSE(awaitOutcome(login.emailLoginSubmit()).error);
        EXPECT_EQ(messages(AppInfoMessageType::warn), QStringList{tr(c.warning)});
        EXPECT_FALSE(login.submitInProgress());
        EXPECT_FALSE(login.emailLoginBusy());
    }
    login.setEmailText(QStringLiteral("a@corvanta"));
    m_messages.clear();
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);
    EXPECT_EQ(messages(AppInfoMessageType::warn), QStringList{tr("login.invalid.email")});
    EXPECT_EQ(codesPrintedFor(QStringLiteral("a@corvanta")), 0);
    EXPECT_EQ(m_prompts.autoLoginAsks, 0);
    EXPECT_FALSE(m_session->isAuthenticated());
}

TEST_F(EmailCodeLoginTest, aSecondPressWhileAPromptIsOpenDoesNothing) {
    LoginController& login = openPage();
    login.setEmailText(kLearner);
    login.setCodeText(QStringLiteral("123456"));

    // GIVEN the agreement prompt open for a first press
    QPromise<void> agreementGate;
    agreementGate.start();
    m_prompts.agreementGate = agreementGate.future();
    m_prompts.agree = false;
    auto first = login.emailLoginSubmit();
    ASSERT_TRUE(login.submitInProgress());
    // WHEN the button is pressed again
    ASSERT_FALSE(awaitOutcome(login.emailLoginSubmit()).error);
    // THEN nothing more is asked; declining ends the first submission
    EXPECT_EQ(m_prompts.agreementAsks, 1);
    agreementGate.finish();
    ASSERT_FALSE(awaitOutcome(std::move(first)).error);
    EXPECT_FALSE(login.submitInProgress());

    // GIVEN the auto-login prompt open for a first press
    m_prompts.agreementGate.reset();
    m_prompts.agree = true;
    typeFreshCode(login, kLearner);
    QPromise<void> autoLoginGate;
    autoLoginGate.start();
    m_prompts.autoLoginGate = autoLoginGate.future();
    const int asksBefore = m_prompts.autoLoginAsks;
    auto second = login.emailLoginSubmit();
    ASSERT_EQ(m_prompts.autoLoginAsks, asksBefore + 1);
    ASSERT_FALSE(awaitOutcome(login.emailLoginSubmit()).error);
    ASSERT_FALSE(awaitOutcome(login.requestVerifyCode()).error);
    EXPECT_EQ(m_prompts.autoLoginAsks, asksBefore + 1);

    // WHEN the learner declines automatic login, the one login still goes through
    autoLoginGate.finish();
    ASSERT_FALSE(awaitOutcome(std::move(second)).error);
    EXPECT_TRUE(m_session->isAuthenticated());
    EXPECT_FALSE(login.autoLogin());
    EXPECT_FALSE(login.submitInProgress());
    EXPECT_FALSE(login.emailLoginBusy());
}

struct BindingCase {
    const char* name;
    QString email;
    bool wechatBound;
    bool suppressed;
    bool offered;
};

void PrintTo(const BindingCase& c, std::ostream* os) {
    *os << c.name;
}

class WechatBindingOfferTest : public EmailCodeLoginTest,
                               public ::testing::WithParamInterface<BindingCase> {
protected:
    // A WeChat login on the stand-in gives the account an openid.
    void givenWechatBound(const QString& email) {
        std::unique_ptr<BackendApi> api(test::newBackendApi(m_server.baseUrl(), m_server.caFile()));
        auto code = awaitOutcome(api->getWechatQrCode());
        ASSERT_TRUE(code.value) << "no QR code";
        ASSERT_TRUE(m_server.confirmWeChat(code.value->uuid, email));
        ASSERT_FALSE(awaitOutcome(api->pollWechatLoginStatus(code.value->uuid)).error);
        api->dispose();
    }
};

TEST_P(WechatBindingOfferTest, offeredAfterTheOverlayClosedOnlyToUnboundLearners) {
    const BindingCase& c = GetParam();
    if (c.wechatBound) {
        givenWechatBound(c.email);
    }
    m_profile.suppressed = c.suppressed;
    LoginController& login = givenPageWithConsent();
    login.toggleAutoLogin();
    typeFreshCode(login, c.email);

    // WHEN the learner logs in with the code
    const auto done = awaitOutcome(login.emailLoginSubmit());

    // THEN the session holds the account, with the e-mail type and automatic login kept
    test::expectNoError(done.error);
    ASSERT_TRUE(m_session->isAuthenticated());
    EXPECT_EQ(m_session->currentEmail(), c.email);
    const std::optional<LoginAutoRecord> record = storedRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->cookieType, QStringLiteral("email_login"));
    EXPECT_TRUE(record->autoLogin);
    EXPECT_FALSE(login.emailLoginBusy());
    // AND the binding offer follows the rule, over the page and not under the login overlay
    ASSERT_EQ(m_profile.offers.size(), c.offered ? 1u : 0u);
    if (c.offered) {
        EXPECT_EQ(m_profile.offers[0].context, &m_page);
        EXPECT_EQ(m_profile.offers[0].user.email, c.email);
        EXPECT_FALSE(m_profile.offers[0].overlayOpen);
    }
    if (c.wechatBound) {
        EXPECT_EQ(m_profile.suppressionAsks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WechatBindingOfferTest,
    ::testing::Values(
        BindingCase{"unbound", QStringLiteral("unbound@corvanta.test"), false, false, true},
        BindingCase{"silenced", QStringLiteral("silenced@corvanta.test"), false, true, false},
        BindingCase{"bound", QStringLiteral("bound@corvanta.test"), true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmailCodeLoginTest, helpDialogShowsTheGroupPictureTheBackendNames) {
    LoginController& login = openPage();
    m_prompts.compact = true;

    // WHEN the help is asked for and the stand-in answers its https address with blanks around
    ASSERT_FALSE(awaitOutcome(login.showHelpDialog()).error);

    ASSERT_EQ(m_prompts.helpDialogs.size(), 1u);
    const LoginHelpDialogRequest& shown = m_prompts.helpDialogs[0];
    // Keys, which the open dialog resolves in the language of the moment.
    EXPECT_EQ(shown.title, QStringLiteral("login.help.title"));
    EXPECT_EQ(shown.description, QStringLiteral("login.help.description"));
    // THEN the trimmed address replaces the built-in picture (no scheme keeps it: the rules'
    // table)
    EXPECT_EQ(shown.groupImageUrl, m_server.origin() + QStringLiteral("/wechat/qr/help-group"));
    EXPECT_EQ(shown.personalImageAsset,
              QStringLiteral("assets/app_images/help_center/wechat_personal.webp"));
    EXPECT_TRUE(shown.compact);
    EXPECT_TRUE(messages(AppInfoMessageType::warn).isEmpty());
    EXPECT_FALSE(login.helpLoading());
}

TEST_F(EmailCodeLoginTest, helpDialogOpensAfterAFailedRequestButNotAfterACancel) {
    LoginController& login = openPage();
    m_relay->setOffline(true);

    // WHEN the picture cannot be fetched, a warning shows and the dialog still opens
    ASSERT_FALSE(awaitOutcome(login.showHelpDialog()).error);
    EXPECT_EQ(messages(AppInfoMessageType::warn),
              QStringList{tr("common.helping.two.dimensionalCodeCode")});
    ASSERT_EQ(m_prompts.helpDialogs.size(), 1u);
    EXPECT_EQ(m_prompts.helpDialogs[0].groupImageUrl, login.helpImageUrl());

    // WHEN the page navigates while the picture loads, no dialog opens
    m_relay->setOffline(false);
    auto loading = login.showHelpDialog();
    ASSERT_TRUE(login.helpLoading());
    login.cancelPageOperations();
    ASSERT_FALSE(awaitOutcome(std::move(loading)).error);
    EXPECT_EQ(m_prompts.helpDialogs.size(), 1u);
    EXPECT_FALSE(login.helpLoading());
}

}  // namespace
}  // namespace corvanta
