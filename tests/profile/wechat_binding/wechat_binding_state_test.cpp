#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "services/utils/user_facing_error_message.h"
#include "wechat_binding_dialog_state.h"
#include "wechat_binding_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using State = WechatBindingDialogState::ViewState;
using test::BindingLog;
using test::learner;
using test::qrCode;
using test::wechatPollAnswer;

class WechatBindingStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_state = std::make_unique<WechatBindingDialogState>(
            test::fakeBindingDependencies(m_log, m_timers));
        m_state->setUser(learner());
    }
    // The state holds timers of the fake: it goes first.
    void TearDown() override { m_state.reset(); }

    qint64 now() { return m_timers.clock()().toSecsSinceEpoch(); }

    // GIVEN a shown code issued `age` seconds before the client's now
    void givenWaitingCode(const QString& uuid, std::optional<qint64> age = 0) {
        m_state->startBinding();
        ASSERT_FALSE(m_log->qr.empty());
        ASSERT_EQ(m_state->viewState(), State::loading);
        m_log->qr.back()->answerWith(
            qrCode(uuid, age ? std::optional<qint64>(now() - *age) : std::nullopt));
        ASSERT_EQ(m_state->viewState(), State::waiting);
    }

    void givenExpiredCode() {
        givenWaitingCode(QStringLiteral("old"), 70);
        m_timers.advance(1000);
        ASSERT_EQ(m_state->viewState(), State::expired);
    }

    void givenFailedCode() {
        m_state->startBinding();
        m_log->qr.back()->failWith(QStringLiteral("offline"));
        ASSERT_EQ(m_state->viewState(), State::failed);
    }

    std::shared_ptr<BindingLog> m_log = std::make_shared<BindingLog>();
    testing::FakeTimers m_timers;
    std::unique_ptr<WechatBindingDialogState> m_state;
};

struct CountdownCase {
    const char* name;
    std::optional<qint64> age;  // seconds before now; negative: from the future; none: no `ut`
    int seconds;
};

void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.name;
}

class CountdownStart : public WechatBindingStateTest,
                       public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownStart, startsFromTheIssueTime) {
    const CountdownCase& c = GetParam();
    givenWaitingCode(QStringLiteral("t1"), c.age);
    EXPECT_EQ(m_state->remainingSeconds(), c.seconds);
    EXPECT_TRUE(m_state->isReady());
    EXPECT_EQ(m_state->qrCodeUrl(), QStringLiteral("https://qr.test/t1.png"));
    // One tick takes one second off, down to the last one.
    m_timers.advance(999);
    EXPECT_EQ(m_state->remainingSeconds(), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(WechatBinding, CountdownStart,
                         ::testing::Values(CountdownCase{"fiftySecondsOld", 50, 10},
                                           CountdownCase{"fromTheFuture", -30, 60},
                                           CountdownCase{"withoutIssueTime", std::nullopt, 60},
                                           CountdownCase{"overAMinuteOld", 75, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WechatBindingStateTest, anOldCodeExpiresAfterOneTickAndStopsPolling) {
    // GIVEN a code issued more than 60 s ago
    givenWaitingCode(QStringLiteral("t1"), 75);
    const auto generation = m_state->generation();

    // WHEN one second passes
    m_timers.advance(1000);

    // THEN it has expired before its first poll, and nothing runs any more
    EXPECT_EQ(m_state->viewState(), State::expired);
    EXPECT_EQ(m_state->remainingSeconds(), 60);
    EXPECT_TRUE(m_state->qrCodeUrl().isEmpty());
    EXPECT_TRUE(m_state->uuid().isEmpty());
    EXPECT_GT(m_state->generation(), generation);
    EXPECT_TRUE(m_state->isRefreshable());
    EXPECT_EQ(m_timers.activeCount(), 0);
    m_timers.advance(60000);
    EXPECT_TRUE(m_log->polls.empty());
}

TEST_F(WechatBindingStateTest, countsDownEverySecondAndPollsAfterOneThenFiveSeconds) {
    givenWaitingCode(QStringLiteral("t1"), 0);
    EXPECT_EQ(m_log->qr.front()->email, learner().email);

    // THEN the first poll waits one second and asks for the user's ticket
    m_timers.advance(999);
    EXPECT_TRUE(m_log->polls.empty());
    m_timers.advance(1);
    ASSERT_EQ(m_log->polls.size(), 1u);
    EXPECT_EQ(m_log->polls[0]->uuid, QStringLiteral("t1"));
    EXPECT_EQ(m_log->polls[0]->email, learner().email);
    EXPECT_EQ(m_log->polls[0]->user, learner());
    EXPECT_EQ(m_state->remainingSeconds(), 59);
    EXPECT_TRUE(m_state->polling());

    // WHEN the answer is "waiting" THEN the next poll comes five seconds later
    m_log->polls[0]->answerWith(wechatPollAnswer(WechatAuthPollState::waiting));
    EXPECT_FALSE(m_state->polling());
    m_timers.advance(4999);
    EXPECT_EQ(m_log->polls.size(), 1u);
    m_timers.advance(1);
    ASSERT_EQ(m_log->polls.size(), 2u);
    EXPECT_EQ(m_state->remainingSeconds(), 54);
    EXPECT_EQ(m_state->viewState(), State::waiting);
}

TEST_F(WechatBindingStateTest, aBoundAnswerEndsWithTheMergedUser) {
    givenWaitingCode(QStringLiteral("t1"), 0);
    QSignalSpy bound(m_state.get(), &WechatBindingDialogState::bound);
    m_timers.advance(1000);
    LoginUser merged = learner(QStringLiteral("wx_123"));

    // WHEN the server reports the binding
    m_log->polls[0]->answerWith(wechatPollAnswer(WechatAuthPollState::succeeded, {}, merged));

    // THEN the state holds the merged user, reports it once, and stops its timers
    EXPECT_EQ(m_state->viewState(), State::succeeded);
    ASSERT_TRUE(m_state->boundUser());
    EXPECT_EQ(*m_state->boundUser(), merged);
    EXPECT_TRUE(m_state->isWechatBound());
    ASSERT_EQ(bound.count(), 1);
    EXPECT_EQ(bound.at(0).at(0).value<LoginUser>(), merged);
    EXPECT_EQ(m_state->boundUserValue().value<LoginUser>(), merged);
    EXPECT_EQ(m_timers.activeCount(), 0);
}

struct RefusalCase {
    const char* name;
    bool networkFailure;
    const char* message;
    const char* expectedKey;  // the fallback text's key, or null for the message itself
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusal : public WechatBindingStateTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, failsWithTheServerTextOrTheFallback) {
    const RefusalCase& c = GetParam();
    givenWaitingCode(QStringLiteral("t1"), 0);
    m_timers.advance(1000);
    if (c.networkFailure) {
        m_log->polls[0]->failWith(QString::fromUtf8(c.message));
    } else {
        m_log->polls[0]->answerWith(
            wechatPollAnswer(WechatAuthPollState::failed, QString::fromUtf8(c.message)));
    }
    EXPECT_EQ(m_state->viewState(), State::failed);
    const QString expected = c.expectedKey ? UiI18n::tr(QString::fromLatin1(c.expectedKey))
                             : c.networkFailure
                                 ? UserFacingErrorMessage::from(QString::fromUtf8(c.message))
                                 : QString::fromUtf8(c.message);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(m_state->failureText(), expected);
    EXPECT_TRUE(m_state->qrCodeUrl().isEmpty());
    EXPECT_TRUE(m_state->uuid().isEmpty());
    EXPECT_TRUE(m_state->isRefreshable());
    // Polling and the countdown stop.
    EXPECT_EQ(m_timers.activeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    WechatBinding, Refusal,
    ::testing::Values(RefusalCase{"serverMessage", false, "该微信已绑定其他账号", nullptr},
                      RefusalCase{"emptyMessage", false, "", "common.microsoft.link.failsReCode"},
                      RefusalCase{"requestFailed", true, "connection refused", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WechatBindingStateTest, aFailedCodeRequestShowsTheErrorText) {
    m_state->startBinding();
    EXPECT_TRUE(m_state->isLoading());
    m_log->qr.back()->failWith(QStringLiteral("HTTP 502 https://127.0.0.1:8443/api: bad gateway"));
    EXPECT_EQ(m_state->viewState(), State::failed);
    EXPECT_EQ(m_state->failureText(), UserFacingErrorMessage::from(QStringLiteral(
                                          "HTTP 502 https://127.0.0.1:8443/api: bad gateway")));
    EXPECT_FALSE(m_state->failureText().contains(QStringLiteral("127.0.0.1")));
}

TEST_F(WechatBindingStateTest, tappingTheQrAreaRestartsOnlyWhenExpiredOrFailed) {
    // GIVEN a waiting code WHEN the area is tapped THEN nothing happens
    givenWaitingCode(QStringLiteral("t1"), 0);
    const auto generation = m_state->generation();
    m_state->refresh();
    EXPECT_EQ(m_log->qr.size(), 1u);
    EXPECT_EQ(m_state->generation(), generation);
    EXPECT_EQ(m_state->viewState(), State::waiting);

    // GIVEN an expired code WHEN tapped THEN a new code is requested
    m_state.reset();
    SetUp();
    givenExpiredCode();
    const size_t requested = m_log->qr.size();
    m_state->refresh();
    EXPECT_EQ(m_log->qr.size(), requested + 1);
    EXPECT_TRUE(m_state->isLoading());
    EXPECT_EQ(m_state->remainingSeconds(), 60);

    // GIVEN a failed request WHEN tapped THEN a new code is requested
    givenFailedCode();
    const size_t afterFailure = m_log->qr.size();
    m_state->refresh();
    EXPECT_EQ(m_log->qr.size(), afterFailure + 1);
    EXPECT_TRUE(m_state->isLoading());
    EXPECT_TRUE(m_state->failureMessage().isEmpty());
}

TEST_F(WechatBindingStateTest, aStatusAnswerStillInFlightAtExpiryIsIgnored) {
    // GIVEN a code with two seconds left whose first poll is in flight
    givenWaitingCode(QStringLiteral("t1"), 58);
    m_timers.advance(1000);
    ASSERT_EQ(m_log->polls.size(), 1u);

    // WHEN the code expires and the answer then says "bound"
    m_timers.advance(1000);
    ASSERT_EQ(m_state->viewState(), State::expired);
    m_log->polls[0]->answerWith(
        wechatPollAnswer(WechatAuthPollState::succeeded, {}, learner(QStringLiteral("wx_late"))));

    // THEN the answer is dropped; only the polling flag is cleared
    EXPECT_EQ(m_state->viewState(), State::expired);
    EXPECT_FALSE(m_state->boundUser());
    EXPECT_FALSE(m_state->polling());
    EXPECT_EQ(m_timers.activeCount(), 0);
}

TEST_F(WechatBindingStateTest, aPollWhileAnotherIsInFlightRetriesEveryHalfSecond) {
    // GIVEN an old code's poll still in flight after the learner fetched a new code
    givenWaitingCode(QStringLiteral("old"), 58);
    m_timers.advance(1000);
    m_timers.advance(1000);
    ASSERT_EQ(m_state->viewState(), State::expired);
    m_state->refresh();
    m_log->qr.back()->answerWith(qrCode(QStringLiteral("new"), now()));

    // WHEN the new code's first poll comes due THEN it waits, retrying after 500 ms
    m_timers.advance(1000);
    EXPECT_EQ(m_log->polls.size(), 1u);
    m_timers.advance(500);
    EXPECT_EQ(m_log->polls.size(), 1u);
    EXPECT_EQ(m_timers.activeTimers(500), 1);

    // WHEN the old answer arrives (and is dropped) THEN the next retry sends the new ticket
    m_log->polls[0]->answerWith(wechatPollAnswer(WechatAuthPollState::waiting));
    EXPECT_EQ(m_state->viewState(), State::waiting);
    m_timers.advance(500);
    ASSERT_EQ(m_log->polls.size(), 2u);
    EXPECT_EQ(m_log->polls[1]->uuid, QStringLiteral("new"));
}

TEST_F(WechatBindingStateTest, aStaleCodeAnswerIsDroppedAfterARestart) {
    // GIVEN two code requests, the first superseded by the second
    m_state->startBinding();
    givenFailedCode();
    m_state->refresh();
    ASSERT_EQ(m_log->qr.size(), 3u);

    // WHEN the newest answers first and a superseded one answers late
    m_log->qr[2]->answerWith(qrCode(QStringLiteral("newest"), now()));
    m_log->qr[0]->answerWith(qrCode(QStringLiteral("stale"), now()));

    // THEN the newest code stays
    EXPECT_EQ(m_state->uuid(), QStringLiteral("newest"));
    EXPECT_EQ(m_state->viewState(), State::waiting);
}

TEST_F(WechatBindingStateTest, aBoundUserStartsNothingAndDestructionDisposesTheBackend) {
    // GIVEN a user who already has a WeChat id WHEN the first frame runs THEN nothing is asked
    m_state->setUser(learner(QStringLiteral("wx_1")));
    m_state->start();
    EXPECT_EQ(m_state->viewState(), State::idle);
    EXPECT_TRUE(m_state->isWechatBound());
    EXPECT_TRUE(m_log->qr.empty());

    // GIVEN an unbound user's binding in flight WHEN the state goes THEN its backend is disposed
    m_state->setUser(learner());
    m_state->start();
    ASSERT_EQ(m_log->qr.size(), 1u);
    m_state.reset();
    EXPECT_EQ(m_log->disposed, 1);
    m_log->qr[0]->answerWith(qrCode(QStringLiteral("late"), now()));
}

}  // namespace
}  // namespace corvanta
