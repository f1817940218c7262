#pragma once

#include "../session/session_fixtures.h"

#include "auth/device_qr_login_flow.h"
#include "auth/wechat_login_flow.h"
#include "fake_timers.h"
#include "services/backend/wechat_results.h"
#include "services/device_management/device_management_models.h"
#include "wechat_poll_answer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace corvanta::test {

// Holds the coroutines that await it until the test releases them: a backend answer that
// arrives exactly when the test wants. Copies share one state, because the coroutine promise
// takes an awaitable by value.
class Gate {
public:
    bool await_ready() const noexcept { return m_state->open; }
    void await_suspend(std::coroutine_handle<> handle) { m_state->waiters.push_back(handle); }
    void await_resume() const noexcept {}
    void release() {
        m_state->open = true;
        for (std::coroutine_handle<> handle : std::exchange(m_state->waiters, {})) {
            handle.resume();
        }
    }

private:
    struct State {
        bool open = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The fake timers' time on top of the wall clock at the start, so that the stand-in's issue and
// expiry times (its own clock) line up with the flows' clock.
class TestClock {
public:
    explicit TestClock(testing::FakeTimers& timers)
        : m_fake(timers.clock()), m_origin(m_fake()), m_base(QDateTime::currentDateTimeUtc()) {}
    std::function<QDateTime()> clock() {
        return [this] { return now(); };
    }
    QDateTime now() const { return m_base.addMSecs(m_origin.msecsTo(m_fake())); }
    qint64 nowSeconds() const { return now().toSecsSinceEpoch(); }

private:
    std::function<QDateTime()> m_fake;
    QDateTime m_origin;
    QDateTime m_base;
};

template <typename T>
using Answer = std::variant<T, std::exception_ptr>;

template <typename T>
T take(std::deque<Answer<T>>& answers, T fallback) {
    if (answers.empty()) {
        return fallback;
    }
    Answer<T> answer = std::move(answers.front());
    answers.pop_front();
    if (auto* error = std::get_if<std::exception_ptr>(&answer)) {
        std::rethrow_exception(*error);
    }
    return std::get<T>(std::move(answer));
}

inline std::exception_ptr failure(const char* text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

// A WeChat backend that answers from a script and records what it is asked. An empty poll
// script answers waiting.
struct WechatScript {
    std::deque<Answer<WechatQrCodeResult>> codes;
    std::deque<Answer<WechatAuthPollResult>> polls;
    std::shared_ptr<Gate> codeGate;
    std::shared_ptr<Gate> pollGate;
    int codeRequests = 0;
    QStringList polledUuids;
};

inline QCoro::Task<WechatQrCodeResult> scriptedCode(std::shared_ptr<WechatScript> script) {
    ++script->codeRequests;
    if (std::shared_ptr<Gate> gate = script->codeGate) {
        co_await *gate;
    }
    co_return take(script->codes, WechatQrCodeResult{});
}

inline QCoro::Task<WechatAuthPollResult> scriptedPoll(std::shared_ptr<WechatScript> script,
                                                      QString uuid) {
    script->polledUuids << uuid;
    if (std::shared_ptr<Gate> gate = std::exchange(script->pollGate, nullptr)) {
        co_await *gate;
    }
    WechatAuthPollResult waiting;
    waiting.state = WechatAuthPollState::waiting;
    co_return take(script->polls, waiting);
}

inline WechatLoginFlow::Backend scriptedWechat(std::shared_ptr<WechatScript> script) {
    WechatLoginFlow::Backend backend;
    backend.getWechatQrCode = [script] { return scriptedCode(script); };
    backend.pollWechatLoginStatus = [script](QString uuid) {
        return scriptedPoll(script, std::move(uuid));
    };
    return backend;
}

inline WechatQrCodeResult wechatCode(const QString& uuid, std::optional<qint64> issueTime) {
    WechatQrCodeResult code;
    code.url = QStringLiteral("https://qr.corvanta.test/") + uuid;
    code.uuid = uuid;
    code.issueTime = issueTime;
    return code;
}

// A device client that answers from a script. An empty poll script answers pending.
struct DeviceScript {
    std::deque<Answer<DeviceQrLoginRequest>> tickets;
    std::deque<Answer<DeviceQrLoginStatus>> polls;
    std::shared_ptr<Gate> ticketGate;
    std::shared_ptr<Gate> pollGate;
    QList<DeviceLocation> locations;
    QStringList polledIds;
};

inline QCoro::Task<DeviceQrLoginRequest> scriptedTicket(std::shared_ptr<DeviceScript> script,
                                                        DeviceLocation location) {
    script->locations << location;
    if (std::shared_ptr<Gate> gate = script->ticketGate) {
        co_await *gate;
    }
    co_return take(script->tickets, DeviceQrLoginRequest{});
}

inline QCoro::Task<DeviceQrLoginStatus> scriptedDevicePoll(std::shared_ptr<DeviceScript> script,
                                                           DeviceQrLoginRequest request) {
    script->polledIds << request.loginId;
    if (std::shared_ptr<Gate> gate = std::exchange(script->pollGate, nullptr)) {
        co_await *gate;
    }
    co_return take(script->polls, DeviceQrLoginStatus{DeviceQrLoginStatus::kPending, std::nullopt,
                                                      QString(), QString()});
}

inline DeviceQrLoginFlow::Client scriptedDevice(std::shared_ptr<DeviceScript> script) {
    DeviceQrLoginFlow::Client client;
    client.createQrLogin = [script](DeviceLocation location) {
        return scriptedTicket(script, std::move(location));
    };
    client.pollQrLogin = [script](DeviceQrLoginRequest request) {
        return scriptedDevicePoll(script, std::move(request));
    };
    return client;
}

inline DeviceQrLoginRequest deviceTicket(const QString& loginId, qint64 expiresAt) {
    DeviceQrLoginRequest request;
    request.loginId = loginId;
    request.secret = QStringLiteral("secret-") + loginId;
    request.qrPayload = QStringLiteral("corvanta://device-login?login_id=") + loginId;
    request.expiresAt = expiresAt;
    return request;
}

inline LoginUser learner(const QString& email, const QString& cookie) {
    LoginUser user;
    user.email = email;
    user.cookie = cookie;
    return user;
}

// What a flow hands its callbacks; each flow's test adds its own.
struct FlowReports {
    QList<LoginUser> succeeded;
    QStringList messages;
    bool failCompletion = false;
};

// The completion of a sign-in: recorded, and failed when the test asks it to.
inline QCoro::Task<> recordSuccess(std::shared_ptr<FlowReports> reports, LoginUser user) {
    reports->succeeded << user;
    if (reports->failCompletion) {
        throw std::runtime_error("completion failed");
    }
    co_return;
}

// Pumps the event loop until `done` holds, for at most `boundMs`.
template <typename Predicate>
bool settle(Predicate done, int boundMs = 10000) {
    return QTest::qWaitFor(done, boundMs);
}

}  // namespace corvanta::test
