/*
 * Tests how LoginController drives its two QR logins, WeChat and device: starting, resuming,
 * cancelling and reporting them, and signing the learner in. The fixture keeps one set of stores
 * for the whole test, so a controller can be destroyed and rebuilt over them like an application
 * restart. Each test makes a controller, attaches the page and waits until the search for a
 * pending code has ended before it acts. Most run against a test server, with flow time moved by
 * fake timers; the last few replace the backends with scripted flows to force failures, held
 * requests and rare answers.
 */
#include "qr_flow_fixtures.h"

#include "app_info_message.h"
#include "auth/auth_session_scope.h"
#include "auth/login_controller.h"
#include "services/auth/pending_wechat_qr_session.h"
#include "uii18n.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::settle;

const QString kEmail = QStringLiteral("qr.learner@corvanta.test");

// The region lookup of the device QR form asks the stand-in, over the test CA; set before
// anything reads the configuration.
struct StandInRegionLookup {
    explicit StandInRegionLookup(testing::DevServer& server) {
        // Environment variables belong to the whole process, so each fixture writes them again
        // with the values of its own server.
        qputenv("CORVANTA_REGION_LOOKUP_URL", server.regionLookupUrl().toUtf8());
        qputenv("CORVANTA_BACKEND_CA_FILE", server.caFile().toUtf8());
    }
};

// Wraps the controller's own restore step so that a test can see when it has ended. The flag is
// set only after the restore has completed, and what the restore returned is ignored, since a test
// needs to wait whether or not a code was found. The flag is shared, so it stays valid even if the
// fixture has moved on to a new one.
QCoro::Task<> restoreAndMark(LoginController& login, std::shared_ptr<bool> done) {
    QCoro::Task<bool> restoring = login.restorePendingWechatQrSession();
    co_await std::move(restoring);
    *done = true;
}

// Answers yes to both the agreement and the auto-login prompt, so no test stops at a question.
QCoro::Task<bool> accept() {
    co_return true;
}

class LoginControllerQrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        openSession();
    }

    void TearDown() override {
        // The controller goes first because it was given a raw pointer to m_processing.
        m_controller.reset();
        m_processing.reset();
    }

    // A session controller over the installation's stores, as a fresh start builds one.
    void openSession() {
        // Provided on m_page before a login controller is attached to that same object. A restart
        // calls this again, which puts a new session controller in place over the unchanged
        // stores.
        AuthSessionScope::provide(&m_page, &m_home.open());
        m_home.initialize();
    }

    // Builds a controller, taking down any earlier one first, so references returned by previous
    // calls are dead afterwards. Flows left unset by the caller stay empty; only the restore step
    // is replaced here, whatever was passed in.
    LoginController& make(LoginController::Flows flows = {}) {
        m_controller.reset();
        // The processing controller runs on real Qt timers, while the login flows get the fake
        // ones below. Advancing m_timers therefore moves polls and countdowns but not this object.
        m_processing =
            std::make_unique<AppProcessingController>(nullptr, qtTimerFactory());
        LoginController::Dependencies deps;
        deps.processing = m_processing.get();
        deps.startupProgress = &m_home.progress;
        deps.clock = m_clock.clock();
        deps.timers = m_timers.factory();
        // Text and type go into two parallel lists, so entry i of one belongs to entry i of the
        // other.
        deps.showMessage = [this](const QString& text, AppInfoMessageType type) {
            m_messages << text;
            m_types << type;
        };
        deps.prompts.askAgreement = [](bool, std::function<void(LegalDocumentType)>) {
            return accept();
        };
        deps.prompts.confirmAutoLogin = [] { return accept(); };
        // A new flag for each controller. If it were reused after a restart, it would already be
        // true from the first controller, and the wait would end before the second had looked for
        // its code.
        m_initialized = std::make_shared<bool>(false);
        flows.restorePendingWechatQrSession = [done = m_initialized](LoginController& login) {
            return restoreAndMark(login, done);
        };
        m_controller = std::make_unique<LoginController>(deps, std::move(flows));
        return *m_controller;
    }

    // Attaches the page and waits until the start of the page has looked for a pending code.
    void attachAndInitialize(LoginController& login) {
        login.attach(&m_page);
        // The restore runs asynchronously, so acting earlier could let it overlap with the code a
        // test requests itself.
        ASSERT_TRUE(settle([&] { return *m_initialized; }));
    }

    // Looks into the secure store itself rather than asking the controller, so it shows what a
    // later start would find.
    bool pendingCodeStored() const {
        return m_home.secure.values().contains(LoginStorage::kPendingWechatQrKey);
    }
    std::optional<PendingWechatQrSession> storedPendingCode() const {
        return PendingWechatQrSession::tryParse(
            m_home.secure.values().value(LoginStorage::kPendingWechatQrKey));
    }
    bool signedInAs(const QString& email) const {
        // The session controller may not exist yet, and that counts as not signed in.
        const auto user = m_home.controller ? m_home.controller->currentUser() : std::nullopt;
        return user && user->email == email;
    }

    // A code over the stand-in, kept in the store.
    void givenWechatCodeOnShow(LoginController& login) {
        test::expectNoError(awaitOutcome(login.getWechatQrCode()).error);
        ASSERT_TRUE(login.wechatFlow()->state().waiting);
        // The code can be on show before its copy reaches the store, so saving is waited for
        // separately.
        ASSERT_TRUE(settle([&] { return pendingCodeStored(); }));
    }

    // The order of these members matters. The server comes first because the region lookup and the
    // session harness are built from it, and the lookup's environment is set before the harness
    // exists. Members are destroyed in reverse, so the controller and its processing object go
    // before the page, the stores and the server.
    testing::DevServer m_server;
    StandInRegionLookup m_regionLookup{m_server};
    test::SessionHarness m_home{m_server};
    QObject m_page;
    testing::FakeTimers m_timers;
    test::TestClock m_clock{m_timers};
    QStringList m_messages;
    QList<AppInfoMessageType> m_types;
    std::shared_ptr<bool> m_initialized = std::make_shared<bool>(false);
    std::unique_ptr<AppProcessingController> m_processing;
    std::unique_ptr<LoginController> m_controller;
};

TEST_F(LoginControllerQrTest, aConfirmedWechatScanSignsTheLearnerIn) {
    LoginController& login = make();
    attachAndInitialize(login);
    // Chosen before the code is requested, because the choice is saved together with the pending
    // code and checked there below.
    login.setAutoLogin(true);

    // GIVEN a WeChat code on show, kept as the pending login
    givenWechatCodeOnShow(login);
    const WechatQrState shown = login.wechatFlow()->state();
    EXPECT_TRUE(login.hasActiveQrSession());
    EXPECT_TRUE(login.emailPanelLockedByScan());
    ASSERT_TRUE(storedPendingCode());
    EXPECT_EQ(storedPendingCode()->uuid, shown.uuid);
    EXPECT_EQ(storedPendingCode()->expiresAt, shown.expiresAt);
    EXPECT_TRUE(storedPendingCode()->autoLogin);

    // WHEN the learner confirms the scan and the next poll comes
    ASSERT_TRUE(m_server.confirmWeChat(shown.uuid, kEmail));
    // WeChat codes are polled after 1 s, not after 2 s like device tickets.
    m_timers.advance(1000);

    // THEN the session is signed in as a WeChat login, and the pending code is gone
    ASSERT_TRUE(settle([&] { return signedInAs(kEmail); }, 15000));
    ASSERT_TRUE(settle([&] { return !pendingCodeStored(); }));
    LoginStorage storage(m_home.secure, m_home.preferences);
    const auto record = awaitOutcome(storage.readAutoLoginRecord());
    // Two levels to check: the read must have given a result, and that result must hold a record.
    ASSERT_TRUE(record.value && *record.value);
    EXPECT_EQ((*record.value)->cookieType, QStringLiteral("wechat_login"));
    EXPECT_FALSE(login.wechatFlow()->state().counting);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(" | ").toStdString();
    EXPECT_EQ(m_processing->entryCount(), 0);
}

TEST_F(LoginControllerQrTest, aConfirmedDeviceTicketSignsInWithoutRegisteringTheDeviceAgain) {
    test::givenSignedIn(m_server, kEmail);
    LoginController& login = make();
    attachAndInitialize(login);
    // True selects the device code tab, false the WeChat one.
    login.selectScanMode(true);

    test::expectNoError(awaitOutcome(login.getDeviceQrCode()).error);
    ASSERT_TRUE(login.deviceQrRequest());
    EXPECT_TRUE(login.deviceQrCounting());
    EXPECT_EQ(login.deviceQrSeconds(), 120);
    EXPECT_FALSE(login.deviceQrPayload().isEmpty());

    // WHEN another device confirms the ticket
    m_home.secure.clearCalls();
    // The recorded store calls were cleared just before this, so the count below covers only
    // writes made from the confirmation on.
    ASSERT_TRUE(m_server.confirmDeviceQr(login.deviceQrRequest()->loginId, kEmail));
    m_timers.advance(2000);

    // THEN the learner is signed in, and the only device token written is the ticket's
    ASSERT_TRUE(settle([&] { return signedInAs(kEmail); }, 15000));
    // Signing in with a device ticket already brings a device token. A second write would mean the
    // device had been registered again after the login, replacing the token that came with the
    // ticket.
    int tokenWrites = 0;
    for (const MemorySecureStore::Call& call : m_home.secure.calls()) {
        if (call.kind == MemorySecureStore::Call::Kind::Write &&
            call.key == DeviceManagementClient::kDeviceTokenKey) {
            ++tokenWrites;
        }
    }
    EXPECT_EQ(tokenWrites, 1);
    EXPECT_EQ(m_home.storedDeviceAccount(), kEmail);
    EXPECT_FALSE(login.deviceQrCounting());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(" | ").toStdString();
}

TEST_F(LoginControllerQrTest, aCodeOnShowAtCloseResumesAfterARestartWithItsRemainingSeconds) {
    LoginController& first = make();
    attachAndInitialize(first);
    first.setAutoLogin(true);
    givenWechatCodeOnShow(first);
    const WechatQrState shown = first.wechatFlow()->state();
    m_timers.advance(40000);
    // The controller hands out its WeChat flow through an interface that does not tell whether a
    // poll is running, so the test reaches for the flow inside the wrapper.
    auto* wrapped = dynamic_cast<EnabledWechatLoginFlow*>(first.wechatFlow());
    ASSERT_TRUE(wrapped);
    // Lets the polls started during the 40 s finish, so that no request is open when the
    // controller is destroyed.
    ASSERT_TRUE(settle([&] { return !wrapped->flow()->pollInFlight(); }));

    // WHEN the application closes and starts again over the same stores
    m_controller.reset();
    // Runs after the first login controller is gone, so from here on neither first nor wrapped may
    // be used.
    openSession();
    LoginController& second = make();
    attachAndInitialize(second);

    // THEN the page opens on WeChat with the same code and the seconds it has left
    const WechatQrState resumed = second.wechatFlow()->state();
    EXPECT_TRUE(resumed.waiting);
    EXPECT_EQ(resumed.uuid, shown.uuid);
    // The remaining time comes from the stored absolute expiry and not from a stored countdown.
    // The 40 s used before the close stay used: a code shown with 60 s would resume with 20.
    EXPECT_EQ(resumed.seconds, shown.expiresAt - m_clock.nowSeconds());
    EXPECT_LE(resumed.seconds, 21);
    EXPECT_EQ(second.mobileView(), LoginController::MobileLoginView::wechat);
    EXPECT_FALSE(second.deviceScanMode());
    // The second controller was never told to log in automatically; the choice came back with the
    // stored code.
    EXPECT_TRUE(second.autoLogin());
    EXPECT_TRUE(pendingCodeStored());

    // AND its first poll, 1 s later, collects the confirmed scan
    ASSERT_TRUE(m_server.confirmWeChat(shown.uuid, kEmail));
    m_timers.advance(1000);
    ASSERT_TRUE(settle([&] { return signedInAs(kEmail); }, 15000));
}

TEST_F(LoginControllerQrTest, aStoredCodeWhoseTimeHasRunOutIsDeletedAndNotShown) {
    PendingWechatQrSession stale;
    stale.url = QStringLiteral("https://qr.corvanta.test/old");
    stale.uuid = QStringLiteral("old");
    // Expiry equal to the present second, the edge case: zero seconds left already counts as run
    // out.
    stale.expiresAt = m_clock.nowSeconds();
    // Set so that the last check means something: the choice kept with a dead code must not be
    // taken over.
    stale.autoLogin = true;
    LoginStorage storage(m_home.secure, m_home.preferences);
    test::expectNoError(awaitOutcome(storage.savePendingWechatQrSession(stale)).error);
    ASSERT_TRUE(pendingCodeStored());

    LoginController& login = make();
    attachAndInitialize(login);

    EXPECT_FALSE(pendingCodeStored());
    EXPECT_FALSE(login.wechatFlow()->state().waiting);
    EXPECT_EQ(login.mobileView(), LoginController::MobileLoginView::choice);
    EXPECT_FALSE(login.autoLogin());
}

TEST_F(LoginControllerQrTest, switchingToTheDeviceTabDeletesTheStoredCode) {
    LoginController& login = make();
    attachAndInitialize(login);
    givenWechatCodeOnShow(login);

    login.selectScanMode(true);

    EXPECT_TRUE(login.deviceScanMode());
    EXPECT_FALSE(login.wechatFlow()->state().waiting);
    // The flow stops as soon as the tab changes, but the deletion from the store completes later
    // and has to be waited for.
    ASSERT_TRUE(settle([&] { return !pendingCodeStored(); }));
}

// Flows over scripted backends, wired to the controller the way its own are.
LoginController::Flows scriptedFlows(std::shared_ptr<test::WechatScript> wechat,
                                     std::shared_ptr<test::DeviceScript> device,
                                     std::function<QDateTime()> clock,
                                     TimerFactory timers) {
    LoginController::Flows flows;
    // The script, clock and timers are captured by value, because the controller calls this
    // factory later, when the arguments of scriptedFlows() are gone.
    flows.createWechatFlow = [wechat, clock, timers](LoginController& login) {
        QPointer<LoginController> self(&login);
        WechatLoginFlow::Callbacks callbacks;
        callbacks.onError = [self](const std::exception_ptr& error) {
            self->handleWechatFlowError(error);
        };
        callbacks.onMessage = [self](const QString& text) { self->handleQrFlowMessage(text); };
        callbacks.onEmailBindingRequired = [self] { self->handleWechatEmailBindingRequired(); };
        auto* flow =
            new WechatLoginFlow(test::scriptedWechat(wechat), std::move(callbacks), clock, timers);
        return new EnabledWechatLoginFlow(flow, &login);
    };
    flows.createDeviceFlow = [device, clock, timers](LoginController& login) {
        QPointer<LoginController> self(&login);
        // Has no captures, so the coroutine depends on nothing in the lambda object, which may be
        // gone when it runs. It reports that no location is known.
        auto noLocation = []() -> QCoro::Task<std::optional<DeviceLocation>> {
            co_return std::nullopt;
        };
        // The success callback is left empty: no test that uses these flows scripts a confirmed
        // device ticket.
        return new DeviceQrLoginFlow(
            test::scriptedDevice(device), noLocation, {},
            [self](const QString& text) { self->handleQrFlowMessage(text); }, clock, timers,
            &login);
    };
    return flows;
}

TEST_F(LoginControllerQrTest, aFailedCodeRequestShowsWhyAsAnError) {
    auto wechat = std::make_shared<test::WechatScript>();
    auto device = std::make_shared<test::DeviceScript>();
    wechat->codes.push_back(test::failure("no network"));
    device->tickets.push_back(test::failure("no network"));
    LoginController& login =
        make(scriptedFlows(wechat, device, m_clock.clock(), m_timers.factory()));
    attachAndInitialize(login);

    // Called directly, a flow gives a failed request back to its caller. Here the controller takes
    // the error and shows it, so the awaited task ends without one.
    test::expectNoError(awaitOutcome(login.getWechatQrCode()).error);
    test::expectNoError(awaitOutcome(login.getDeviceQrCode()).error);

    // The same reason appears in two different texts, one for each kind of code, and in the order
    // of the two requests.
    EXPECT_EQ(
        m_messages,
        (QStringList{
            UiI18n::tr(QStringLiteral("login.operation.failed"), {"no network"}),
            UiI18n::tr(QStringLiteral("common.equipment.scan.codeLogFailure"), {"no network"}),
        }));
    EXPECT_EQ(m_types,
              (QList<AppInfoMessageType>{AppInfoMessageType::error, AppInfoMessageType::error}));
    EXPECT_FALSE(login.scanBusy());
    EXPECT_EQ(m_processing->entryCount(), 0);
}

TEST_F(LoginControllerQrTest, dismissingTheLoadingOverlayDropsTheCodeOnItsWay) {
    auto wechat = std::make_shared<test::WechatScript>();
    auto held = std::make_shared<test::Gate>();
    wechat->codeGate = held;
    wechat->codes.push_back(test::wechatCode(QStringLiteral("late"), std::nullopt));
    LoginController& login = make(scriptedFlows(wechat, std::make_shared<test::DeviceScript>(),
                                                m_clock.clock(), m_timers.factory()));
    attachAndInitialize(login);

    auto fetching = login.getWechatQrCode();
    // Waits until the request is really under way; only then is there an overlay entry to cancel.
    ASSERT_TRUE(settle([&] { return login.wechatQrLoading(); }));
    EXPECT_TRUE(login.emailPanelLockedByScan());
    // Cancels through the processing controller, as dismissing the overlay does, and not through
    // the login controller. It must come before the gate is released, or the code would arrive
    // first and be shown.
    m_processing->cancelActive();
    held->release();

    test::expectNoError(awaitOutcome(std::move(fetching)).error);
    EXPECT_FALSE(login.wechatQrLoading());
    EXPECT_FALSE(login.wechatQrCounting());
    EXPECT_TRUE(login.wechatQrCodeUrl().isEmpty());
    EXPECT_TRUE(m_messages.isEmpty());
    // The dropped code must not reach the store either, or the next start would try to resume it.
    EXPECT_FALSE(pendingCodeStored());
}

TEST_F(LoginControllerQrTest, aWechatAccountWithoutEmailSendsTheCompactPageToTheEmailCard) {
    auto wechat = std::make_shared<test::WechatScript>();
    wechat->codes.push_back(test::wechatCode(QStringLiteral("unbound"), std::nullopt));
    wechat->polls.push_back(test::wechatPollAnswer(WechatAuthPollState::requiresEmailBinding,
                                                   QStringLiteral("未绑定邮箱")));
    LoginController& login = make(scriptedFlows(wechat, std::make_shared<test::DeviceScript>(),
                                                m_clock.clock(), m_timers.factory()));
    attachAndInitialize(login);
    // Puts the compact page on its WeChat view first, so that the later move to the email view is
    // a visible change.
    ASSERT_FALSE(awaitOutcome(login.openMobileWechat()).error);
    ASSERT_EQ(login.mobileView(), LoginController::MobileLoginView::wechat);
    test::expectNoError(awaitOutcome(login.getWechatQrCode()).error);

    // Reaches the first poll, whose scripted answer is handled during the advance, so no wait is
    // needed.
    m_timers.advance(1000);

    EXPECT_EQ(login.mobileView(), LoginController::MobileLoginView::email);
    // The learner sees the translated text for this case, not the message that came with the
    // poll's answer, and sees it as a warning rather than an error.
    EXPECT_EQ(m_messages,
              QStringList{UiI18n::tr(QStringLiteral("message.linked.mailbox.yetFirstLog"))});
    EXPECT_EQ(m_types, QList<AppInfoMessageType>{AppInfoMessageType::warn});
    EXPECT_FALSE(login.hasActiveQrSession());
}

}  // namespace
}  // namespace corvanta
