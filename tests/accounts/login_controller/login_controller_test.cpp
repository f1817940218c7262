/*
 * Drives a LoginController by hand: fake QR flows supply the scan state, m_now supplies the time,
 * m_timers fires the timeouts, and a session harness talks to a local dev server. A test calls
 * make() to wire these in, then attach(&m_page), after which m_wechat and m_device point at the
 * fakes. Pushing a state with show() emits changed(), and the test then reads the controller's
 * locks, busy flags and messages. The fixture keeps ownership of what the controller sees through
 * raw pointers, so the teardown order matters.
 */
#include "../session/session_fixtures.h"

#include "app_info_message.h"
#include "auth/auth_session_scope.h"
#include "auth/login_controller.h"

#include <QSignalSpy>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::SessionHarness;

const QString kEmail = QStringLiteral("login.page@corvanta.test");

// Holds a state the test sets directly. dispose() only records the call and frees nothing, so the
// object stays valid until TearDown deletes it.
class FakeWechatFlow final : public WechatLoginFlowHandle {
public:
    WechatQrState state() const override { return current; }
    void cancel() override {
        ++cancelled;
        // Cleared before the signal, so a slot that reads state() during changed() already sees
        // the idle state.
        current = {};
        Q_EMIT changed();
    }
    void dispose() override { disposed = true; }
    void show(WechatQrState next) {
        current = std::move(next);
        Q_EMIT changed();
    }
    WechatQrState current;
    int cancelled = 0;
    bool disposed = false;
};

// Works like the WeChat fake: state first, signal second, and the fixture deletes it.
class FakeDeviceFlow final : public DeviceLoginFlowHandle {
public:
    DeviceQrSnapshot snapshot() const override { return current; }
    void cancel() override {
        ++cancelled;
        current = {};
        Q_EMIT changed();
    }
    void dispose() override { disposed = true; }
    void show(DeviceQrSnapshot next) {
        current = std::move(next);
        Q_EMIT changed();
    }
    DeviceQrSnapshot current;
    int cancelled = 0;
    bool disposed = false;
};

// A filled request for the device rows. The counting and expired rows share it, so only the
// seconds and the phase tell them apart.
DeviceQrLoginRequest ticket() {
    DeviceQrLoginRequest request;
    request.loginId = QStringLiteral("login-1");
    request.qrPayload = QStringLiteral("corvanta-device-login:login-1");
    return request;
}

class LoginControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        m_home.open();
        // Has to follow open(), because the raw pointer is read from m_home.controller at this
        // moment. A test that opens the harness again must provide it again.
        AuthSessionScope::provide(&m_page, m_home.controller.get());
    }

    // Fills in only the factories a test left empty, so a test can replace one flow and keep the
    // fakes for the rest. The reference stays valid until TearDown resets m_controller.
    LoginController& make(LoginController::Flows flows = {}) {
        m_processing =
            std::make_unique<AppProcessingController>(nullptr, qtTimerFactory());
        LoginController::Dependencies deps;
        deps.processing = m_processing.get();
        deps.startupProgress = &m_home.progress;
        // Reads m_now on each call, so a test moves time by assigning it. That alone fires no
        // timer; m_timers does this separately.
        deps.clock = [this] { return m_now; };
        deps.timers = m_timers.factory();
        deps.showMessage = [this](const QString& text, AppInfoMessageType) { m_messages << text; };
        // The learner agrees whenever asked.
        deps.prompts.askAgreement =
            [](bool, std::function<void(LegalDocumentType)>) -> QCoro::Task<bool> {
            co_return true;
        };
        if (!flows.createWechatFlow) {
            flows.createWechatFlow = [this](LoginController&) {
                // The raw pointer is kept as well as returned, which lets the test push states
                // into the flow the controller is using.
                m_wechat = new FakeWechatFlow;
                return m_wechat;
            };
        }
        if (!flows.createDeviceFlow) {
            flows.createDeviceFlow = [this](LoginController&) {
                m_device = new FakeDeviceFlow;
                return m_device;
            };
        }
        m_lookup = std::make_shared<QTimer>();
        // The lambda shares ownership of the timer, so the awaited object exists as long as the
        // lambda does, whatever happens to m_lookup.
        deps.lookupDeviceLocation = [lookup = m_lookup](LoginUser) -> QCoro::Task<DeviceLocation> {
            // Never answers: the timer is never started.
            co_await qCoro(lookup.get(), &QTimer::timeout);
            co_return DeviceLocation{QStringLiteral("late"), {}, {}};
        };
        m_controller = std::make_unique<LoginController>(deps, std::move(flows));
        return *m_controller;
    }

    void TearDown() override {
        // The controller goes first, while the flow handles it was given still exist. Deleting a
        // fake that was never created is harmless, since the pointer is then null.
        m_controller.reset();
        delete m_wechat;
        delete m_device;
    }

    // Members are destroyed in reverse order, so the controller goes before the processing object,
    // the timers, the page and the session it was given, and the server goes last.
    testing::DevServer m_server;
    SessionHarness m_home{m_server};
    QObject m_page;
    QDateTime m_now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    test::ManualTimers m_timers;
    QStringList m_messages;
    std::shared_ptr<QTimer> m_lookup;
    std::unique_ptr<AppProcessingController> m_processing;
    std::unique_ptr<LoginController> m_controller;
    FakeWechatFlow* m_wechat = nullptr;
    FakeDeviceFlow* m_device = nullptr;
};

// Walks through the QR states and checks which locks follow. With an image and 50 seconds left the
// session is active, so the e-mail panel and the tabs lock although scanBusy is false. The same 50
// seconds without an image lock nothing, and neither does an image at 0 seconds.
TEST_F(LoginControllerTest, locksFollowTheFlowsAndTheBusyFlags) {
    LoginController& login = make();
    login.attach(&m_page);
    struct Case {
        const char* name;
        WechatQrState wechat;
        DeviceQrSnapshot device;
        bool scanBusy;
        bool activeQr;
        bool tabsLocked;
    };
    const Case cases[] = {
        {"idle", {}, {}, false, false, false},
        {"wechat loading", {{}, 0, true, false, false}, {}, true, false, true},
        {"wechat counting",
         {"https://qr.test/a.png", 50, false, true, false},
         {},
         false,
         true,
         true},
        {"wechat counting without image", {{}, 50, false, true, false}, {}, false, false, false},
        {"wechat expired",
         {"https://qr.test/a.png", 0, false, true, true},
         {},
         false,
         false,
         false},
        {"device loading", {}, {std::nullopt, 0, DeviceQrPhase::loading, false}, true, false, true},
        {"device counting", {}, {ticket(), 100, DeviceQrPhase::counting, true}, false, true, true},
        {"device expired", {}, {ticket(), 0, DeviceQrPhase::expired, true}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fakes are set for each row, so nothing from the row before remains when the checks
        // run. Between the two calls the controller sees a mixed state, which is why nothing is
        // checked there.
        m_wechat->show(c.wechat);
        m_device->show(c.device);
        EXPECT_EQ(login.scanBusy(), c.scanBusy);
        EXPECT_EQ(login.hasActiveQrSession(), c.activeQr);
        EXPECT_EQ(login.emailPanelLockedByScan(), c.scanBusy || c.activeQr);
        EXPECT_EQ(login.scanTabsLocked(), c.tabsLocked);
    }
    // Any e-mail-side activity locks the scan panel.
    EXPECT_FALSE(login.scanPanelLockedByEmail());
    login.setCodeCountdownActive(true);
    EXPECT_TRUE(login.scanPanelLockedByEmail());
}

// The signal belongs to the change from unlocked to locked, not to each update. Loading, 60 and 59
// are one locked stretch and give one signal.
TEST_F(LoginControllerTest, focusLeavesTheEmailFieldsOnceWhenTheQrLocksThem) {
    LoginController& login = make();
    login.attach(&m_page);
    QSignalSpy focus(&login, &LoginController::focusRemovalRequested);
    m_wechat->show({{}, 0, true, false, false});
    m_wechat->show({"https://qr.test/a.png", 60, false, true, false});
    m_wechat->show({"https://qr.test/a.png", 59, false, true, false});
    EXPECT_EQ(focus.count(), 1);
    // Back to idle, which unlocks the e-mail panel. Without this step the next loading state would
    // continue the same stretch and the count would stay at 1.
    m_wechat->cancel();
    m_wechat->show({{}, 0, true, false, false});
    EXPECT_EQ(focus.count(), 2);
}

TEST_F(LoginControllerTest, switchingMethodsCancelsBothQrFlowsAndSecondAttachKeepsThem) {
    LoginController& login = make();
    login.attach(&m_page);
    // Saved because a second run of the factory would overwrite m_wechat, and the comparison below
    // would then pass with a new flow.
    FakeWechatFlow* firstWechat = m_wechat;
    login.attach(&m_page);
    EXPECT_EQ(login.wechatFlow(), firstWechat);

    login.selectScanMode(true);
    EXPECT_TRUE(login.deviceScanMode());
    EXPECT_EQ(m_wechat->cancelled, 1);
    EXPECT_EQ(m_device->cancelled, 1);
    ASSERT_FALSE(awaitOutcome(login.openMobileWechat()).error);
    EXPECT_EQ(login.mobileView(), LoginController::MobileLoginView::wechat);
    EXPECT_FALSE(login.deviceScanMode());
    ASSERT_FALSE(awaitOutcome(login.openMobileDevice()).error);
    EXPECT_EQ(login.mobileView(), LoginController::MobileLoginView::device);
    EXPECT_TRUE(login.deviceScanMode());
    login.showMobileChoice();
    EXPECT_EQ(login.mobileView(), LoginController::MobileLoginView::choice);
    // One cancel for each switch: scan mode, mobile WeChat, mobile device and back to the choice.
    // The second attach() added none.
    EXPECT_EQ(m_wechat->cancelled, 4);
}

TEST_F(LoginControllerTest, lockedPanelMessageShowsAtMostOncePer800Ms) {
    LoginController& login = make();
    login.attach(&m_page);
    login.showPanelLockedMessage(QStringLiteral("scan locked"));
    // One millisecond short of the limit, so the same text is dropped. A different text at the
    // same moment still shows.
    m_now = m_now.addMSecs(799);
    login.showPanelLockedMessage(QStringLiteral("scan locked"));
    login.showPanelLockedMessage(QStringLiteral("email locked"));
    // Now 1599 ms from the start and exactly 800 ms after "email locked" first showed, so the
    // limit itself already lets the text through.
    m_now = m_now.addMSecs(800);
    login.showPanelLockedMessage(QStringLiteral("email locked"));
    EXPECT_EQ(m_messages, (QStringList{"scan locked", "email locked", "email locked"}));
}

TEST_F(LoginControllerTest, navigationCancelsAScopedRequestAndUnlocksAtOnce) {
    LoginController& login = make();
    login.attach(&m_page);
    QTimer gate;
    bool actionFinished = false;
    // A QCoro task starts running at the call, so the action is already waiting on the gate and
    // the busy flag is set when this returns.
    auto request = login.runScopedRequest(
        [&](AppProcessingTaskPtr task) -> QCoro::Task<> {
            co_await qCoro(&gate, &QTimer::timeout);
            actionFinished = !task->isCancelled();
        },
        [&](bool busy) { login.setTokenLoginBusy(busy); }, {}, QStringLiteral("common.logging"), {},
        QStringLiteral("startup.loading.login"));
    EXPECT_TRUE(login.tokenLoginBusy());
    EXPECT_TRUE(m_home.progress.isActive());

    // WHEN the page navigates away
    QCoreApplication::processEvents();
    // The gate has not been started yet, so the unlock checked next cannot come from the action
    // finishing.
    login.cancelPageOperations();

    // THEN the busy flag is cleared at once, and the action stops at its next check
    EXPECT_FALSE(login.tokenLoginBusy());
    // Lets the waiting action resume after the cancellation. If it gets as far as its check,
    // isCancelled() keeps actionFinished false.
    gate.start(0);
    // A cancelled request ends without an error, so callers need no special handling for
    // navigation.
    EXPECT_FALSE(awaitOutcome(std::move(request)).error);
    EXPECT_FALSE(actionFinished);
    EXPECT_FALSE(m_home.progress.isActive());
}

TEST_F(LoginControllerTest, slowLocationLookupIsBoundedAndTheLoginGoesOn) {
    const LoginUser user = test::givenSignedIn(m_server, kEmail);
    m_home.initialize();
    LoginController& login = make();
    login.attach(&m_page);

    // GIVEN a location lookup that does not answer
    bool accepted = false;
    auto completing = login.completeLogin(
        user, QStringLiteral("email_login"), true, [&] { accepted = true; }, nullptr);
    // WHEN 8 s pass
    ASSERT_TRUE(m_timers.fire(8000));
    const auto done = awaitOutcome(std::move(completing));

    // THEN the login completed with no location, leaving the diagnostic
    test::expectNoError(done.error);
    // Two levels: the outer value means the coroutine returned, the inner one that it produced a
    // login. Both must hold before the double dereference below.
    ASSERT_TRUE(done.value && *done.value);
    EXPECT_TRUE(accepted);
    EXPECT_EQ((*done.value)->user.email, kEmail);
    EXPECT_TRUE(m_home.progress.stages.contains(LoginController::kDeviceLocationStage));
    EXPECT_EQ(m_home.controller->currentUser()->email, kEmail);
    EXPECT_FALSE(m_home.progress.isActive());
}

TEST_F(LoginControllerTest, failedVerificationForgetsTheSavedRecordForThePageOnly) {
    // GIVEN a last restore that failed, and a saved record on show
    LoginUser stale;
    stale.email = kEmail;
    stale.cookie = kEmail + QStringLiteral("#expired-token");
    // Stored before the harness is opened and initialized again, so that the restore meets this
    // expired token.
    m_home.givenStoredLogin(stale, false);
    m_home.open();
    AuthSessionScope::provide(&m_page, m_home.controller.get());
    m_home.initialize();
    ASSERT_TRUE(m_home.controller->sessionVerificationFailed());

    int tokenLogins = 0;
    LoginController::Flows flows;
    // Puts a record, an address and a code on the page. After initializeLoginInputs() only the
    // address may remain.
    flows.restoreLoginInputs = [](LoginController& login) -> QCoro::Task<> {
        LoginAutoRecord record;
        record.authorization = kEmail + QStringLiteral("#expired-token");
        login.setLoginRecord(record);
        login.setEmailText(kEmail);
        // Not empty on purpose: the empty code expected at the end then proves it was cleared, not
        // merely never set.
        login.setCodeText(QStringLiteral("******"));
        co_return;
    };
    flows.tokenLogin = [&](LoginController&) -> QCoro::Task<> {
        ++tokenLogins;
        co_return;
    };
    LoginController& login = make(std::move(flows));
    login.attach(&m_page);
    ASSERT_FALSE(awaitOutcome(login.initializeLoginInputs()).error);

    // THEN the page shows the e-mail with an empty code and does not try the token
    EXPECT_FALSE(login.hasLoginRecord());
    EXPECT_EQ(login.emailText(), kEmail);
    EXPECT_EQ(login.codeText(), QString());
    EXPECT_EQ(tokenLogins, 0);
}

}  // namespace
}  // namespace corvanta
