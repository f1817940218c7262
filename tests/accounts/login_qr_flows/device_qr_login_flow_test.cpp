/*
 * Tests DeviceQrLoginFlow with time driven by fake timers, so countdowns and polls happen only
 * when a test advances them. One fixture builds the flow over a scripted client, where tickets,
 * poll answers and gates are queued in a shared script; the derived fixture builds it over a
 * running test server. In both, a test sets up the location, gate or script first, makes the flow,
 * loads a code, advances the timers and then reads the snapshot and the shared reports. Over the
 * server, answers arrive in real time, so those tests also wait for a poll to settle before
 * advancing again.
 */
#include "qr_flow_fixtures.h"

#include "services/utils/user_facing_error_message.h"
#include "uii18n.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::DeviceScript;
using test::Gate;

const QString kEmail = QStringLiteral("device.flow@corvanta.test");

// Adds a count of location lookups to the shared reports. The flow's callbacks hold it through a
// shared_ptr, so what they record stays readable after the flow has finished.
struct Reports : test::FlowReports {
    int lookups = 0;
};

// A free coroutine rather than a coroutine lambda: its by-value parameters are copied into the
// coroutine frame and stay alive while it is suspended on the gate, whereas the captures of a
// lambda would live only as long as the lambda object.
QCoro::Task<std::optional<DeviceLocation>> lookUp(std::shared_ptr<Reports> reports,
                                                  std::shared_ptr<Gate> gate,
                                                  std::optional<DeviceLocation> location) {
    // Counted before the gate, so a lookup that is still being held already shows in the count.
    ++reports->lookups;
    if (gate) {
        co_await *gate;
    }
    co_return location;
}

class DeviceQrLoginFlowTest : public ::testing::Test {
protected:
    // The gate and the location are copied into the lookup here. A test must set m_lookupGate and
    // m_location before it makes the flow; later changes to those members do not reach a flow that
    // already exists.
    std::unique_ptr<DeviceQrLoginFlow> make(DeviceQrLoginFlow::Client client) {
        auto lookup = [reports = m_reports, gate = m_lookupGate, location = m_location] {
            return lookUp(reports, gate, location);
        };
        auto onSucceeded = [reports = m_reports](LoginUser user) {
            return test::recordSuccess(reports, std::move(user));
        };
        auto onMessage = [reports = m_reports](const QString& text) { reports->messages << text; };
        return std::make_unique<DeviceQrLoginFlow>(std::move(client), std::move(lookup),
                                                   std::move(onSucceeded), std::move(onMessage),
                                                   m_clock.clock(), m_timers.factory());
    }

    std::unique_ptr<DeviceQrLoginFlow> makeScripted() {
        return make(test::scriptedDevice(m_script));
    }

    // The expiry handed to the flow is an absolute time, the test clock's present second plus the
    // wanted seconds. The ticket is queued before loadQrCode() because the load takes it from the
    // script. It may be called again on the same flow, which replaces the ticket on show. A failed
    // ASSERT leaves only this helper, and the test body goes on.
    void givenTicketWithSecondsLeft(DeviceQrLoginFlow& flow, const QString& loginId, int seconds) {
        m_script->tickets.push_back(test::deviceTicket(loginId, m_clock.nowSeconds() + seconds));
        ASSERT_FALSE(awaitOutcome(flow.loadQrCode()).error);
        ASSERT_EQ(flow.loginSnapshot().phase, DeviceQrLoginPhase::waiting);
    }

    // Declared before m_clock, which is built from it. Flows are locals of the test bodies, so
    // they are destroyed before these members.
    testing::FakeTimers m_timers;
    test::TestClock m_clock{m_timers};
    std::shared_ptr<DeviceScript> m_script = std::make_shared<DeviceScript>();
    std::shared_ptr<Reports> m_reports = std::make_shared<Reports>();
    // Null means the lookup completes without suspending; a gate holds it until the test releases
    // it.
    std::shared_ptr<Gate> m_lookupGate;
    // When left empty, the ticket is requested with a default-constructed DeviceLocation.
    std::optional<DeviceLocation> m_location;
};

// Over the stand-in: a device client of one installation, and an account to confirm with.
class DeviceQrLoginFlowServerTest : public DeviceQrLoginFlowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        test::givenSignedIn(m_server, kEmail);
        m_device.reset(m_home.newDeviceClient());
    }
    void TearDown() override { m_device.reset(); }

    // Puts a counter around the real poll call and leaves ticket creation as it is. The count
    // rises when a request starts, not when its answer comes, so a test can check it right after
    // advancing the timers. The wrapper captures the fixture, so the flow must not outlive it.
    std::unique_ptr<DeviceQrLoginFlow> makeOverServer() {
        DeviceQrLoginFlow::Client real = DeviceQrLoginFlow::Client::over(*m_device);
        DeviceQrLoginFlow::Client counted{real.createQrLogin,
                                          [this, real](DeviceQrLoginRequest request) {
                                              ++m_polls;
                                              return real.pollQrLogin(std::move(request));
                                          }};
        return make(std::move(counted));
    }

    testing::DevServer m_server;
    test::SessionHarness m_home{m_server};
    std::unique_ptr<DeviceManagementClient> m_device;
    int m_polls = 0;
};

TEST_F(DeviceQrLoginFlowServerTest, pollsEveryTwoSecondsAndAConfirmedTicketSignsIn) {
    // Set before the flow is made, because the lookup takes its copy of the location at that
    // point.
    m_location = DeviceLocation{QStringLiteral("中国"), QStringLiteral("上海"), QString()};
    auto flow = makeOverServer();

    // WHEN a ticket is created
    test::expectNoError(awaitOutcome(flow->loadQrCode()).error);
    const DeviceQrLoginSnapshot shown = flow->loginSnapshot();
    ASSERT_EQ(shown.phase, DeviceQrLoginPhase::waiting);
    ASSERT_TRUE(shown.request);
    EXPECT_FALSE(shown.request->qrPayload.isEmpty());
    EXPECT_TRUE(shown.counting);
    EXPECT_EQ(shown.seconds, 120);
    EXPECT_EQ(m_reports->lookups, 1);
    const DeviceQrSnapshot seen = flow->snapshot();
    EXPECT_EQ(seen.phase, DeviceQrPhase::counting);
    EXPECT_EQ(seen.request->loginId, shown.request->loginId);

    // THEN it is polled every 2 s while pending
    m_timers.advance(1999);
    // The first poll waits a full interval: nothing at 1999 ms, one request at 2000 ms.
    EXPECT_EQ(m_polls, 0);
    m_timers.advance(1);
    EXPECT_EQ(m_polls, 1);
    // The answer comes from a real server and does not follow the fake timers. Without this wait
    // the next poll could fall due while this one is still in flight; it would then be put off,
    // and the count below would be wrong.
    ASSERT_TRUE(test::settle([&] { return !flow->pollInFlight(); }));
    m_timers.advance(2000);
    EXPECT_EQ(m_polls, 2);
    ASSERT_TRUE(test::settle([&] { return !flow->pollInFlight(); }));
    // 1999 + 1 + 2000 ms have passed since the code was shown, so 120 - 4 = 116 seconds remain.
    EXPECT_EQ(flow->loginSnapshot().seconds, 116);

    // AND a confirmation on the other device signs the account in, its device token saved
    ASSERT_TRUE(m_server.confirmDeviceQr(shown.request->loginId, kEmail));
    m_timers.advance(2000);
    ASSERT_TRUE(test::settle([&] { return !m_reports->succeeded.isEmpty(); }));
    EXPECT_EQ(m_reports->succeeded.front().email, kEmail);
    EXPECT_FALSE(m_home.storedDeviceToken().isEmpty());
    EXPECT_EQ(m_home.storedDeviceAccount(), kEmail);
    EXPECT_EQ(flow->loginSnapshot().phase, DeviceQrLoginPhase::idle);
    EXPECT_TRUE(m_reports->messages.isEmpty());
    // Neither the countdown nor the poll timer may stay armed once the flow is idle.
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(DeviceQrLoginFlowServerTest, theServersExpiredAnswerEndsTheCodeAtOnceKeepingItsSeconds) {
    auto flow = makeOverServer();
    test::expectNoError(awaitOutcome(flow->loadQrCode()).error);
    m_timers.advance(2000);
    ASSERT_TRUE(test::settle([&] { return !flow->pollInFlight(); }));

    // WHEN the ticket has run out on the server's clock before the local one
    ASSERT_TRUE(m_server.advanceClock(200));
    // The server has moved 200 s on, past the ticket's 120 s, while the local countdown has used
    // only 4 s. The expired state can therefore only come from the poll's answer.
    m_timers.advance(2000);
    ASSERT_TRUE(test::settle([&] { return !flow->pollInFlight(); }));

    // THEN it shows expired at once, with the seconds it showed
    const DeviceQrLoginSnapshot expired = flow->loginSnapshot();
    EXPECT_EQ(expired.phase, DeviceQrLoginPhase::expired);
    EXPECT_FALSE(expired.counting);
    // 120 s less the two advances of 2 s. The count is frozen where the server's answer found it,
    // unlike an expiry by countdown, which goes back to the initial seconds.
    EXPECT_EQ(expired.seconds, 116);
    // An expired code keeps its request, whereas cancelling clears it.
    EXPECT_TRUE(expired.request);
    EXPECT_TRUE(m_reports->messages.isEmpty());
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(DeviceQrLoginFlowTest, theTicketsExpiryDecidesTheSecondsAndTheCountdownEndsOnThem) {
    m_location = DeviceLocation{QStringLiteral("Deutschland"), QString(), QStringLiteral("Berlin")};
    struct Case {
        const char* name;
        qint64 expiresIn;
        int seconds;
    };
    // The seconds left are held between 1 and 120: -30 becomes 1, 3 stays 3 and 500 becomes 120.
    // The lower bound means that even a ticket already past its expiry is shown for one second
    // before it expires.
    const Case cases[] = {
        {"already past", -30, 1},
        {"three seconds left", 3, 3},
        {"more than the longest life", 500, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto flow = makeScripted();
        // The clock has moved on during the earlier cases, so each expiry is worked out afresh
        // from the present second.
        m_script->tickets.push_back(
            test::deviceTicket(QStringLiteral("t"), m_clock.nowSeconds() + c.expiresIn));
        ASSERT_FALSE(awaitOutcome(flow->loadQrCode()).error);
        EXPECT_EQ(m_script->locations.back(), *m_location);
        EXPECT_EQ(flow->loginSnapshot().seconds, c.seconds);

        // Stops one second before the end. With 3 seconds this advances 2000 ms and leaves 1 on
        // show; with 1 second it advances nothing, and the code must still be waiting.
        m_timers.advance((c.seconds - 1) * 1000);
        EXPECT_EQ(flow->loginSnapshot().phase, DeviceQrLoginPhase::waiting);
        EXPECT_EQ(flow->loginSnapshot().seconds, 1);
        m_timers.advance(1000);

        // Expired by the countdown, it shows its initial seconds again.
        EXPECT_EQ(flow->loginSnapshot().phase, DeviceQrLoginPhase::expired);
        EXPECT_EQ(flow->loginSnapshot().seconds, c.seconds);
        EXPECT_EQ(m_timers.activeCount(), 0);
    }
}

TEST_F(DeviceQrLoginFlowTest, cancellingWhileTheTicketIsRequestedDropsTheLateTicket) {
    struct Case {
        const char* name;
        bool holdLookup;
        int ticketRequests;
    };
    const Case cases[] = {
        {"while the location is looked up", true, 0},
        {"while the ticket is created", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto held = std::make_shared<Gate>();
        // The same gate holds just one of the two steps in each case: the location lookup, or the
        // creation of the ticket that follows it. The other step gets no gate and runs through.
        m_lookupGate = c.holdLookup ? held : nullptr;
        // A new script for each case, so the recorded locations count only this case's requests.
        m_script = std::make_shared<DeviceScript>();
        m_script->ticketGate = c.holdLookup ? nullptr : held;
        m_script->tickets.push_back(
            test::deviceTicket(QStringLiteral("late"), m_clock.nowSeconds() + 120));
        auto flow = makeScripted();
        auto loading = flow->loadQrCode();
        EXPECT_EQ(flow->loginSnapshot().phase, DeviceQrLoginPhase::loading);

        // Cancelled before the gate opens, so the held step completes into a flow that has already
        // given up on it.
        flow->cancel();
        held->release();

        // A cancelled load still finishes, and without an error: the caller is not told of a
        // failure.
        EXPECT_FALSE(awaitOutcome(std::move(loading)).error);
        // A cancel during the lookup stops the flow before it asks for a ticket, giving 0
        // requests. When creation is already under way the request has gone out, giving 1, and
        // only its result is dropped.
        EXPECT_EQ(m_script->locations.size(), c.ticketRequests);
        EXPECT_EQ(flow->loginSnapshot().phase, DeviceQrLoginPhase::idle);
        EXPECT_FALSE(flow->loginSnapshot().request);
        EXPECT_EQ(m_timers.activeCount(), 0);
    }
}

TEST_F(DeviceQrLoginFlowTest, aFailedTicketRequestLeavesTheFlowIdleAndReachesTheCaller) {
    auto flow = makeScripted();
    m_script->tickets.push_back(test::failure("no network"));
    const auto loaded = awaitOutcome(flow->loadQrCode());
    // The failure travels through the awaited task to whoever called loadQrCode(), so the caller
    // decides how to show it.
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(UserFacingErrorMessage::from(loaded.error), QStringLiteral("no network"));
    // No location came: the ticket was asked for with the empty one.
    EXPECT_EQ(m_script->locations, QList<DeviceLocation>{DeviceLocation{}});
    EXPECT_EQ(flow->loginSnapshot().phase, DeviceQrLoginPhase::idle);
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(DeviceQrLoginFlowTest, eachPollOutcomeEndsIdleAndReachesItsCallback) {
    const LoginUser confirmed = test::learner(kEmail, kEmail + QStringLiteral("#t"));
    const auto status = [](QString state, std::optional<LoginUser> user, QString token,
                           QString message) {
        return test::Answer<DeviceQrLoginStatus>(DeviceQrLoginStatus{
            std::move(state), std::move(user), std::move(token), std::move(message)});
    };
    struct Case {
        const char* name;
        test::Answer<DeviceQrLoginStatus> answer;
        bool failCompletion;
        int succeeded;
        QStringList messages;
    };
    // Only a confirmed status with both a user and a device token reaches the success callback,
    // and its own message is then not shown. Otherwise the status message is reported, or a
    // general text when that is empty. If the completion itself fails, the success is still
    // recorded once and the failure's text is reported after it. A failed request has its reason
    // placed inside a translated text.
    const Case cases[] = {
        {"confirmed", status("confirmed", confirmed, "token", "登录成功"), false, 1, {}},
        {"completion fails",
         status("confirmed", confirmed, "token", ""),
         true,
         1,
         {"completion failed"}},
        {"confirmed without a device token",
         status("confirmed", confirmed, "", "缺少设备令牌"),
         false,
         0,
         {"缺少设备令牌"}},
        {"confirmed without a user or a message",
         status("confirmed", std::nullopt, "token", ""),
         false,
         0,
         {UiI18n::tr(QStringLiteral("common.installation.code.failure"))}},
        {"refused", status("rejected", std::nullopt, "", "已拒绝"), false, 0, {"已拒绝"}},
        {"poll request fails",
         test::failure("network down"),
         false,
         0,
         {UiI18n::tr(QStringLiteral("common.equipment.scan.codeLogFailure"), {"network down"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *m_reports = Reports{};
        // Has to follow the reset of the reports above, which would clear it.
        m_reports->failCompletion = c.failCompletion;
        auto flow = makeScripted();
        givenTicketWithSecondsLeft(*flow, QStringLiteral("t"), 120);
        m_script->polls.push_back(c.answer);

        // Reaches the first poll. The scripted answer completes during the advance, so the checks
        // follow directly, with no wait.
        m_timers.advance(2000);

        EXPECT_EQ(m_reports->succeeded.size(), c.succeeded);
        EXPECT_EQ(m_reports->messages, c.messages);
        EXPECT_EQ(flow->loginSnapshot().phase, DeviceQrLoginPhase::idle);
        EXPECT_FALSE(flow->loginSnapshot().request);
        EXPECT_FALSE(flow->pollInFlight());
        EXPECT_EQ(m_timers.activeCount(), 0);
    }
}

TEST_F(DeviceQrLoginFlowTest, aPollDueWhileOneIsInFlightIsRetriedEvery500Ms) {
    auto flow = makeScripted();
    givenTicketWithSecondsLeft(*flow, QStringLiteral("first"), 120);
    auto held = std::make_shared<Gate>();
    // Holds the first ticket's poll open, so the flow stays in flight while the ticket is
    // replaced.
    m_script->pollGate = held;
    m_timers.advance(2000);
    ASSERT_TRUE(flow->pollInFlight());

    // WHEN a new ticket shows and its first poll falls due
    givenTicketWithSecondsLeft(*flow, QStringLiteral("second"), 120);
    // Counted from the second ticket, its first poll is due at 2000 ms and finds the old request
    // still open; the retry at 2500 ms finds the same. Neither sends a request, so the script has
    // seen only the first id.
    m_timers.advance(2000);
    m_timers.advance(500);
    EXPECT_EQ(m_script->polledIds, QStringList{"first"});

    // THEN the old ticket's late answer is dropped and the next retry polls the new ticket
    held->release();
    EXPECT_FALSE(flow->pollInFlight());
    // The answer to the first ticket's poll must not disturb the one now on show.
    EXPECT_EQ(flow->loginSnapshot().request->loginId, QStringLiteral("second"));
    // Brings the time to 3000 ms, the next retry, which now finds no poll in flight and goes out
    // with the new id.
    m_timers.advance(500);
    EXPECT_EQ(m_script->polledIds, (QStringList{"first", "second"}));
}

}  // namespace
}  // namespace corvanta
