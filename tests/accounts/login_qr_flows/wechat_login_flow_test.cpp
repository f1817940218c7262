/*
 * Runs WechatLoginFlow through the life of a QR code, from loading, ticking and polling to expiry,
 * sign-in, cancelling or restoring, on fake timers instead of real waiting. The fixture builds a
 * flow over a backend and points its callbacks at a shared Reports object; a test then advances
 * the timers and reads the snapshot, the script's record of polled uuids and the reports. The
 * clock and the timers share one fake time, so an advance moves expiry and ticks together. A
 * scripted answer has to be queued before the advance that makes the flow poll, because an empty
 * poll script answers waiting.
 */
#include "qr_flow_fixtures.h"

#include "services/utils/user_facing_error_message.h"
#include "uii18n.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::Gate;
using test::WechatScript;

// What the flow reports to the controller.
struct Reports : test::FlowReports {
    int bindingRequired = 0;
    // Kept as the text a user would see, because two exception_ptr values cannot be compared by
    // what they say.
    QStringList errors;
};

class WechatLoginFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<WechatLoginFlow> make(WechatLoginFlow::Backend backend) {
        WechatLoginFlow::Callbacks callbacks;
        // The callbacks share ownership of the reports, so a completion still running can write to
        // them. They point at the same object as the fixture, which is why a test resets it by
        // assigning through the pointer: a new object would leave flows made earlier reporting to
        // the old one.
        callbacks.onSucceeded = [reports = m_reports](LoginUser user) {
            return test::recordSuccess(reports, std::move(user));
        };
        callbacks.onEmailBindingRequired = [reports = m_reports] { ++reports->bindingRequired; };
        callbacks.onMessage = [reports = m_reports](const QString& text) {
            reports->messages << text;
        };
        callbacks.onError = [reports = m_reports](const std::exception_ptr& error) {
            reports->errors << UserFacingErrorMessage::from(error);
        };
        // The clock handed over calls back into m_clock, so a flow must be gone before the fixture
        // is.
        return std::make_unique<WechatLoginFlow>(std::move(backend), std::move(callbacks),
                                                 m_clock.clock(), m_timers.factory());
    }

    std::unique_ptr<WechatLoginFlow> makeScripted() { return make(test::scriptedWechat(m_script)); }

    // A loaded code whose issue time leaves `seconds` of its life.
    void givenCodeWithSecondsLeft(WechatLoginFlow& flow, const QString& uuid, int seconds) {
        // Works back from the wanted remainder: with a lifetime of 60 s and 4 s wanted, the code
        // was issued 56 s ago and runs out at now + 4.
        m_script->codes.push_back(test::wechatCode(
            uuid, m_clock.nowSeconds() - WechatLoginSnapshot::kLifetimeSeconds + seconds));
        // These assertions need a void function, and a failure leaves this helper but not the test
        // that called it. The countdown and the first poll's delay start with this load, so a
        // caller's advances count from here.
        ASSERT_FALSE(awaitOutcome(flow.loadQrCode()).error);
        ASSERT_EQ(flow.snapshot().seconds, seconds);
    }

    testing::FakeTimers m_timers;
    // Built from m_timers, so it has to be declared after it.
    test::TestClock m_clock{m_timers};
    std::shared_ptr<WechatScript> m_script = std::make_shared<WechatScript>();
    std::shared_ptr<Reports> m_reports = std::make_shared<Reports>();
};

TEST_F(WechatLoginFlowTest, pollsOneSecondAfterTheCodeShowsThenFiveSecondsAfterEachWaitingAnswer) {
    testing::DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    std::unique_ptr<BackendApi> api(test::newBackendApi(server.baseUrl(), server.caFile()));
    // GIVEN the stand-in's API, with its polls counted
    WechatLoginFlow::Backend real = WechatLoginFlow::Backend::over(*api);
    int polls = 0;
    WechatLoginFlow::Backend counted{real.getWechatQrCode, [&polls, real](QString uuid) {
                                         // Counted when the flow asks, not when the answer comes,
                                         // so the count can be checked straight after an advance.
                                         ++polls;
                                         return real.pollWechatLoginStatus(std::move(uuid));
                                     }};
    auto flow = make(std::move(counted));

    // WHEN a code is loaded
    test::expectNoError(awaitOutcome(flow->loadQrCode()).error);
    const WechatLoginSnapshot shown = flow->snapshot();
    EXPECT_EQ(shown.phase, WechatLoginPhase::waiting);
    EXPECT_TRUE(shown.counting);
    EXPECT_EQ(shown.seconds, 60);
    EXPECT_TRUE(shown.url.startsWith(server.origin()));
    EXPECT_FALSE(shown.uuid.isEmpty());
    EXPECT_GE(shown.expiresAt, m_clock.nowSeconds() + 59);

    // THEN the first poll comes after 1 s, and each next one 5 s after a waiting answer
    m_timers.advance(999);
    EXPECT_EQ(polls, 0);
    m_timers.advance(1);
    EXPECT_EQ(polls, 1);
    // The answer needs the real event loop, and the 5 s wait begins with the answer. Advancing
    // before it has arrived would shift the next poll and break the exact 4999 + 1 ms check below.
    ASSERT_TRUE(test::settle([&] { return !flow->pollInFlight(); }));
    m_timers.advance(4999);
    EXPECT_EQ(polls, 1);
    m_timers.advance(1);
    EXPECT_EQ(polls, 2);
    ASSERT_TRUE(test::settle([&] { return !flow->pollInFlight(); }));
    EXPECT_EQ(flow->snapshot().phase, WechatLoginPhase::waiting);
    // 999 + 1 + 4999 + 1 ms make 6 s of fake time, so six ticks have gone from 60. The time spent
    // in settle does not count.
    EXPECT_EQ(flow->snapshot().seconds, 54);
    EXPECT_TRUE(m_reports->messages.isEmpty());
    EXPECT_TRUE(m_reports->errors.isEmpty());

    // AND a confirmed scan signs the account in through the next poll
    ASSERT_TRUE(server.confirmWeChat(shown.uuid, QStringLiteral("wechat.flow@corvanta.test")));
    m_timers.advance(5000);
    ASSERT_TRUE(test::settle([&] { return !m_reports->succeeded.isEmpty(); }));
    EXPECT_EQ(m_reports->succeeded.front().email, QStringLiteral("wechat.flow@corvanta.test"));
    EXPECT_TRUE(m_reports->succeeded.front().cookie.startsWith(
        QStringLiteral("wechat.flow@corvanta.test#")));
    // The flow goes idle before it reports the sign-in, so this holds as soon as the report is
    // there. With no active timer left, both the countdown and the polling have stopped.
    EXPECT_EQ(flow->snapshot(), WechatLoginSnapshot::idle());
    EXPECT_EQ(m_timers.activeCount(), 0);
    api->dispose();
}

TEST_F(WechatLoginFlowTest, aPollDueWhileOneIsInFlightIsRetriedEvery500Ms) {
    auto flow = makeScripted();
    givenCodeWithSecondsLeft(*flow, QStringLiteral("first"), 60);
    // GIVEN a poll of the first code that does not answer yet
    auto held = std::make_shared<Gate>();
    // The script hands this gate to the next poll and forgets it, so the first code's poll hangs
    // while a later one would answer at once.
    m_script->pollGate = held;
    m_timers.advance(1000);
    ASSERT_TRUE(flow->pollInFlight());

    // WHEN a new code shows and its first poll falls due
    givenCodeWithSecondsLeft(*flow, QStringLiteral("second"), 60);
    // The second code's poll falls due at 1000 ms and is tried again at 1500 ms. The held poll
    // blocks both attempts, so the list below still has one entry.
    m_timers.advance(1000);
    m_timers.advance(500);
    EXPECT_EQ(m_script->polledUuids, QStringList{"first"});

    // THEN the late answer of the old code is dropped, and the next retry polls the new one
    m_script->polls.push_back(
        test::wechatPollAnswer(WechatAuthPollState::failed, QStringLiteral("old code")));
    // Resumes the waiting coroutine inside this call, so the results can be checked without
    // pumping the event loop.
    held->release();
    EXPECT_FALSE(flow->pollInFlight());
    EXPECT_EQ(flow->snapshot().uuid, QStringLiteral("second"));
    EXPECT_TRUE(m_reports->messages.isEmpty());
    // Reaches 2000 ms after the second code showed, the next 500 ms retry, and now no poll is in
    // the way.
    m_timers.advance(500);
    EXPECT_EQ(m_script->polledUuids, (QStringList{"first", "second"}));
}

TEST_F(WechatLoginFlowTest, theLastTickExpiresTheCodeShowingItsInitialSecondsAndStopsPolling) {
    auto flow = makeScripted();
    givenCodeWithSecondsLeft(*flow, QStringLiteral("short"), 4);

    // WHEN the code runs out; its first poll answered waiting, so the next would come at 6 s
    m_timers.advance(3000);
    EXPECT_EQ(flow->snapshot().seconds, 1);
    EXPECT_EQ(flow->snapshot().phase, WechatLoginPhase::waiting);
    // The fourth tick would bring the count from 1 to 0. The flow expires the code instead and
    // puts the initial 4 back, so a count of 0 is not shown.
    m_timers.advance(1000);

    // THEN it shows expired with its initial seconds, and that poll never runs
    const WechatLoginSnapshot expired = flow->snapshot();
    EXPECT_EQ(expired.phase, WechatLoginPhase::expired);
    EXPECT_FALSE(expired.counting);
    EXPECT_EQ(expired.seconds, 4);
    EXPECT_EQ(expired.uuid, QStringLiteral("short"));
    // Goes well past the 6 s mark where the next poll would have come.
    m_timers.advance(10000);
    EXPECT_EQ(m_script->polledUuids.size(), 1);
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(WechatLoginFlowTest, theIssueTimeDecidesTheSecondsShown) {
    struct Case {
        const char* name;
        // Negative when the code was issued in the future.
        std::optional<qint64> issuedSecondsAgo;
        int seconds;
        // The expiry is the issue time plus 60 s and is not clamped, while the seconds shown are
        // kept between 1 and 60. Issued 100 s ago gives -40 here but shows 1; issued 30 s ahead
        // gives 90 but shows 60.
        qint64 expiresInSeconds;
    };
    const Case cases[] = {
        {"no issue time", std::nullopt, 60, 60},
        {"issued 20 s ago", 20, 40, 40},
        {"issued more than 60 s ago", 100, 1, -40},
        {"issued in the future", -30, 60, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto flow = makeScripted();
        // Read afresh for each case, because the case that expires moves the fake time on by a
        // second.
        const qint64 now = m_clock.nowSeconds();
        std::optional<qint64> issueTime;
        if (c.issuedSecondsAgo) {
            issueTime = now - *c.issuedSecondsAgo;
        }
        m_script->codes.push_back(test::wechatCode(QStringLiteral("code"), issueTime));
        ASSERT_FALSE(awaitOutcome(flow->loadQrCode()).error);
        EXPECT_EQ(flow->snapshot().seconds, c.seconds);
        EXPECT_EQ(flow->snapshot().expiresAt, now + c.expiresInSeconds);
        if (c.seconds == 1) {
            // A code issued long ago expires at the first tick, before its first poll.
            m_timers.advance(1000);
            EXPECT_EQ(flow->snapshot().phase, WechatLoginPhase::expired);
            EXPECT_EQ(flow->snapshot().seconds, 1);
            EXPECT_TRUE(m_script->polledUuids.isEmpty());
        }
        flow->dispose();
    }
}

TEST_F(WechatLoginFlowTest, cancellingWhileTheCodeLoadsDropsTheLateAnswer) {
    auto flow = makeScripted();
    auto held = std::make_shared<Gate>();
    m_script->codeGate = held;
    m_script->codes.push_back(test::wechatCode(QStringLiteral("late"), std::nullopt));
    // The load runs up to the gate within this call, so the loading phase shows before the task is
    // awaited.
    auto loading = flow->loadQrCode();
    EXPECT_EQ(flow->snapshot().phase, WechatLoginPhase::loading);
    // A second request while loading does nothing.
    auto again = flow->loadQrCode();
    EXPECT_EQ(m_script->codeRequests, 1);

    // Has to come before the release, so that the code arrives at a flow that has already gone
    // idle. If that code were accepted, it would start the countdown and polling again.
    flow->cancel();
    held->release();

    // A cancelled load and a repeated one both finish normally; the caller gets no error for
    // either.
    EXPECT_FALSE(awaitOutcome(std::move(loading)).error);
    EXPECT_FALSE(awaitOutcome(std::move(again)).error);
    EXPECT_EQ(flow->snapshot(), WechatLoginSnapshot::idle());
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(WechatLoginFlowTest, aFailedFetchLeavesTheFlowIdleAndReachesTheCaller) {
    auto flow = makeScripted();
    m_script->codes.push_back(test::failure("no network"));
    const auto loaded = awaitOutcome(flow->loadQrCode());
    // A load has a caller waiting on its task, so the error travels there. A poll is started by a
    // timer and has no such caller, which is why its errors go to onError.
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(UserFacingErrorMessage::from(loaded.error), QStringLiteral("no network"));
    EXPECT_EQ(flow->snapshot(), WechatLoginSnapshot::idle());
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(WechatLoginFlowTest, eachPollOutcomeEndsIdleAndReachesItsCallback) {
    // The text expected when an e-mail must be bound first: the application's own translated
    // message, in place of the one the backend sent.
    const QString bindFirst = UiI18n::tr(QStringLiteral("message.linked.mailbox.yetFirstLog"));
    const LoginUser signedIn =
        test::learner(QStringLiteral("a@corvanta.test"), QStringLiteral("a@corvanta.test#t"));
    struct Case {
        const char* name;
        test::Answer<WechatAuthPollResult> answer;
        bool failCompletion;
        // Counts completions started, not finished: recordSuccess notes the user before it throws,
        // so the failing completion expects 1 here and an error as well.
        int succeeded;
        int bindingRequired;
        // A list holding one empty string means onMessage was called with empty text; an empty
        // list means it was not called.
        QStringList messages;
        QStringList errors;
    };
    const Case cases[] = {
        {"succeeded",
         test::wechatPollAnswer(WechatAuthPollState::succeeded, {}, signedIn),
         false,
         1,
         0,
         {},
         {}},
        {"completion fails",
         test::wechatPollAnswer(WechatAuthPollState::succeeded, {}, signedIn),
         true,
         1,
         0,
         {},
         {"completion failed"}},
        // A success without a credential would sign in an empty account.
        {"succeeded without a credential",
         test::wechatPollAnswer(WechatAuthPollState::succeeded, {}, LoginUser{}),
         false,
         0,
         0,
         {""},
         {}},
        {"needs an e-mail first",
         test::wechatPollAnswer(WechatAuthPollState::requiresEmailBinding,
                                QStringLiteral("未绑定")),
         false,
         0,
         1,
         {bindFirst},
         {}},
        {"failed with a message",
         test::wechatPollAnswer(WechatAuthPollState::failed, QStringLiteral("二维码无效")),
         false,
         0,
         0,
         {"二维码无效"},
         {}},
        {"failed without a message",
         test::wechatPollAnswer(WechatAuthPollState::failed),
         false,
         0,
         0,
         {""},
         {}},
        {"poll request fails", test::failure("poll failed"), false, 0, 0, {}, {"poll failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *m_reports = Reports{};
        // Set after the reset above, which would clear it, and before the poll that starts the
        // completion.
        m_reports->failCompletion = c.failCompletion;
        auto flow = makeScripted();
        givenCodeWithSecondsLeft(*flow, QStringLiteral("code"), 60);
        m_script->polls.push_back(c.answer);

        // With no gate in the script, the poll and its callbacks finish inside this advance, so
        // nothing has to be settled before the checks.
        m_timers.advance(1000);

        EXPECT_EQ(m_reports->succeeded.size(), c.succeeded);
        EXPECT_EQ(m_reports->bindingRequired, c.bindingRequired);
        EXPECT_EQ(m_reports->messages, c.messages);
        EXPECT_EQ(m_reports->errors, c.errors);
        EXPECT_EQ(flow->snapshot(), WechatLoginSnapshot::idle());
        EXPECT_FALSE(flow->pollInFlight());
        EXPECT_EQ(m_timers.activeCount(), 0);
    }
}

// GIVEN a listener that deletes the flow as soon as it goes idle WHEN a poll ends the code THEN
// nothing more runs on the deleted flow and none of its callbacks is reached.
TEST_F(WechatLoginFlowTest, aListenerMayDeleteTheFlowWhenAPollEndsTheCode) {
    const LoginUser signedIn =
        test::learner(QStringLiteral("a@corvanta.test"), QStringLiteral("a@corvanta.test#t"));
    const std::pair<const char*, test::Answer<WechatAuthPollResult>> cases[] = {
        {"succeeded", test::wechatPollAnswer(WechatAuthPollState::succeeded, {}, signedIn)},
        {"needs an e-mail first",
         test::wechatPollAnswer(WechatAuthPollState::requiresEmailBinding, QStringLiteral("x"))},
        {"failed", test::wechatPollAnswer(WechatAuthPollState::failed, QStringLiteral("x"))},
        {"poll request fails", test::failure("poll failed")},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        *m_reports = Reports{};
        // The listener below deletes the flow, so the unique_ptr has to give it up or it would be
        // deleted twice.
        WechatLoginFlow* flow = makeScripted().release();
        givenCodeWithSecondsLeft(*flow, QStringLiteral("code"), 60);
        // Becomes null when the flow is destroyed, so the deletion can be checked without touching
        // the dead object.
        QPointer<WechatLoginFlow> watched(flow);
        QObject::connect(flow, &WechatLoginFlow::changed, [flow] {
            if (flow->snapshot() == WechatLoginSnapshot::idle()) {
                // Deletes the sender in the middle of its own signal. After emitting the idle
                // change the flow may not use its members, and callbacks that would follow are
                // skipped.
                delete flow;
            }
        });
        m_script->polls.push_back(answer);

        m_timers.advance(1000);

        ASSERT_TRUE(test::settle([&] { return watched.isNull(); }));
        EXPECT_TRUE(m_reports->succeeded.isEmpty());
        EXPECT_EQ(m_reports->bindingRequired, 0);
        EXPECT_TRUE(m_reports->messages.isEmpty());
        EXPECT_TRUE(m_reports->errors.isEmpty());
        EXPECT_EQ(m_timers.activeCount(), 0);
    }
}

TEST_F(WechatLoginFlowTest, aRestoredCodeCountsItsRemainingSecondsAndPollsOneSecondLater) {
    struct Case {
        const char* name;
        qint64 expiresIn;
        QString url;
        QString uuid;
        bool restored;
        // In the refused cases 60 is what the idle snapshot shows, not a remainder of the saved
        // code.
        int seconds;
    };
    // The first case has blanks around both texts, and the checks expect them trimmed. With 200 s
    // left the count is capped at 60, yet the expiry keeps the full 200.
    const Case cases[] = {
        {"20 s left", 20, " https://qr.corvanta.test/k ", " kept ", true, 20},
        {"more than a lifetime left", 200, "https://qr.corvanta.test/k", "kept", true, 60},
        {"no time left", 0, "https://qr.corvanta.test/k", "kept", false, 60},
        {"blank ticket", 20, "https://qr.corvanta.test/k", "  ", false, 60},
        {"blank address", 20, "", "kept", false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is shared by the cases, so polls of an earlier one would otherwise be counted
        // here.
        m_script->polledUuids.clear();
        auto flow = makeScripted();
        const qint64 expiresAt = m_clock.nowSeconds() + c.expiresIn;
        const auto restored = awaitOutcome(flow->restoreQrCode(expiresAt, c.url, c.uuid));
        ASSERT_TRUE(restored.value);
        EXPECT_EQ(*restored.value, c.restored);
        EXPECT_EQ(flow->snapshot().seconds, c.seconds);
        if (!c.restored) {
            EXPECT_EQ(flow->snapshot(), WechatLoginSnapshot::idle());
            continue;
        }
        EXPECT_EQ(flow->snapshot().phase, WechatLoginPhase::waiting);
        EXPECT_EQ(flow->snapshot().url, QStringLiteral("https://qr.corvanta.test/k"));
        EXPECT_EQ(flow->snapshot().expiresAt, expiresAt);
        m_timers.advance(999);
        EXPECT_TRUE(m_script->polledUuids.isEmpty());
        m_timers.advance(1);
        EXPECT_EQ(m_script->polledUuids, QStringList{"kept"});
        flow->dispose();
    }
}

TEST_F(WechatLoginFlowTest, theWrapperGivesTheControllerTheFlowsStateAndForwardsChanges) {
    // The plain pointer is kept so that the flow itself can be asked about its state after the
    // wrapper is disposed.
    auto* flow = makeScripted().release();
    EnabledWechatLoginFlow wrapper(flow);
    int changes = 0;
    QObject::connect(&wrapper, &LoginQrFlow::changed, [&] { ++changes; });
    m_script->codes.push_back(test::wechatCode(QStringLiteral("wrapped"), std::nullopt));

    ASSERT_FALSE(awaitOutcome(wrapper.loadQrCode()).error);

    const WechatQrState state = wrapper.state();
    EXPECT_EQ(state.qrCodeUrl, QStringLiteral("https://qr.corvanta.test/wrapped"));
    EXPECT_EQ(state.uuid, QStringLiteral("wrapped"));
    EXPECT_TRUE(state.waiting);
    EXPECT_TRUE(state.counting);
    EXPECT_FALSE(state.loading);
    EXPECT_EQ(state.seconds, 60);
    EXPECT_EQ(state.expiresAt, m_clock.nowSeconds() + 60);
    // The load goes from loading to waiting, one change for each. The timers have not been
    // advanced, so no tick has added to them.
    EXPECT_EQ(changes, 2);

    // After dispose nothing ticks or reaches the controller any more.
    wrapper.dispose();
    EXPECT_TRUE(flow->isDisposed());
    // Long enough for five ticks and the first poll, had they not been stopped.
    m_timers.advance(5000);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace corvanta
