#include "devserver_fixture.h"
#include "fake_timers.h"
#include "services/backend/backend_api.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/wire_network_client.h"
#include "task_outcome.h"
#include "wechat_binding_dialog_state.h"
#include "wechat_binding_support.h"

#include <QSslCertificate>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using State = WechatBindingDialogState::ViewState;
using test::awaitOutcome;
using test::spinUntil;

const QString kEmail = QStringLiteral("wechat.binding@corvanta.test");

BackendApi* newApi(const testing::DevServer& server) {
    auto* network = new WireNetworkClient(QSslCertificate::fromPath(server.caFile()), nullptr);
    return new BackendApi(new BackendHttpClient(network, BackendCrypto(), server.baseUrl()));
}

// The binding against the stand-in: its timers are fake, its clock is the real one (the
// stand-in stamps its codes with the real time).
class WechatBindingDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        m_user = givenSignedIn(kEmail);
        ASSERT_FALSE(m_user.cookie.isEmpty());
        WechatBindingDependencies dependencies;
        dependencies.createBackend = [this] { return wechatBindingBackendOver(newApi(m_server)); };
        dependencies.timers = m_timers.factory();
        m_state = std::make_unique<WechatBindingDialogState>(dependencies);
        m_state->setUser(m_user);
    }
    void TearDown() override {
        m_state.reset();
        clearCorvantaAuthorization();
    }

    LoginUser givenSignedIn(const QString& email) {
        std::unique_ptr<BackendApi> api(newApi(m_server));
        const qsizetype seen = m_server.outputLines().size();
        EXPECT_FALSE(awaitOutcome(api->requestVerifyCode(email, QStringLiteral("en"))).error);
        const QString code = m_server.lastLoginCode(email, seen);
        auto login = awaitOutcome(api->emailLogin(email, code));
        EXPECT_FALSE(login.error);
        api->dispose();
        const LoginUser user = login.value.value_or(LoginUser{});
        writeCorvantaAuthorization(user.cookie);
        return user;
    }

    void givenWaitingCode() {
        m_state->start();
        ASSERT_TRUE(spinUntil([&] { return !m_state->isLoading(); }));
        ASSERT_EQ(m_state->viewState(), State::waiting) << m_state->failureText().toStdString();
    }

    // Fires the due poll and waits for its answer.
    void pollAfter(int ms) {
        m_timers.advance(ms);
        ASSERT_TRUE(m_state->polling());
        ASSERT_TRUE(spinUntil([&] { return !m_state->polling(); }));
    }

    testing::DevServer m_server;
    testing::FakeTimers m_timers;
    LoginUser m_user;
    std::unique_ptr<WechatBindingDialogState> m_state;
};

TEST_F(WechatBindingDevServerTest, aConfirmedTicketBindsTheSignedInAccount) {
    // GIVEN a binding code of the signed-in account, not yet scanned
    ASSERT_TRUE(m_user.openid.isEmpty());
    givenWaitingCode();
    EXPECT_TRUE(m_state->qrCodeUrl().startsWith(m_server.origin() + QStringLiteral("/wechat/qr/")));
    EXPECT_GE(m_state->remainingSeconds(), 58);
    EXPECT_LE(m_state->remainingSeconds(), 60);

    // WHEN it is polled before the scan THEN the stand-in answers "waiting"
    pollAfter(1000);
    EXPECT_EQ(m_state->viewState(), State::waiting);
    EXPECT_EQ(m_timers.activeTimers(5000), 1);

    // WHEN WeChat confirms the ticket and the next poll runs
    ASSERT_TRUE(m_server.confirmWeChat(m_state->uuid(), kEmail));
    pollAfter(5000);

    // THEN the account is bound and the user carries the new WeChat id, credential kept
    ASSERT_EQ(m_state->viewState(), State::succeeded) << m_state->failureText().toStdString();
    ASSERT_TRUE(m_state->boundUser());
    EXPECT_FALSE(m_state->boundUser()->openid.isEmpty());
    EXPECT_EQ(m_state->boundUser()->email, m_user.email);
    EXPECT_EQ(m_state->boundUser()->cookie, m_user.cookie);
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(WechatBindingDevServerTest, aTicketThatRanOutOnTheServerFailsWithItsMessage) {
    // GIVEN a binding code WHEN the server's clock passes its life before the first poll
    givenWaitingCode();
    ASSERT_TRUE(m_server.advanceClock(61));
    pollAfter(1000);

    // THEN the binding fails with the server's text and can be started again
    EXPECT_EQ(m_state->viewState(), State::failed);
    EXPECT_FALSE(m_state->failureMessage().isEmpty());
    EXPECT_TRUE(m_state->isRefreshable());
    EXPECT_EQ(m_timers.activeCount(), 0);
}

}  // namespace
}  // namespace corvanta
