#pragma once

#include "fake_timers.h"
#include "wechat_binding_dialog_state.h"
#include "wechat_poll_answer.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <QCoro/QCoroSignal>

#include <memory>
#include <stdexcept>
#include <vector>

namespace corvanta::test {

// An answer the test gives when it chooses.
class PendingAnswer : public QObject {
    Q_OBJECT

public:
    // The awaiting side resumes from the event loop: the answer is handled on return.
    void give() {
        given = true;
        Q_EMIT ready();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
    bool given = false;

Q_SIGNALS:
    void ready();
};

// One request of the fake backend: it resumes with a value or fails with a text, when the test
// gives either.
template <typename Result>
struct PendingCall {
    std::optional<Result> value;
    QString error;
    PendingAnswer answer;

    void answerWith(Result result) {
        value = std::move(result);
        answer.give();
    }
    void failWith(QString text) {
        error = std::move(text);
        answer.give();
    }
    QCoro::Task<Result> awaitAnswer() {
        co_await qCoro(&answer, &PendingAnswer::ready);
        if (!error.isEmpty()) {
            throw std::runtime_error(error.toStdString());
        }
        co_return *value;
    }
};

struct QrCall : PendingCall<WechatQrCodeResult> {
    QString email;
};

struct PollCall : PendingCall<WechatAuthPollResult> {
    LoginUser user;
    QString email;
    QString uuid;
};

// Everything the fake backend was asked, in order; answers stay open until the test gives them.
struct BindingLog {
    std::vector<std::shared_ptr<QrCall>> qr;
    std::vector<std::shared_ptr<PollCall>> polls;
    int disposed = 0;
};

class FakeBindingBackend final : public WechatBindingBackend {
public:
    explicit FakeBindingBackend(std::shared_ptr<BindingLog> log) : m_log(std::move(log)) {}

    QCoro::Task<WechatQrCodeResult> getWechatQrCode(QString email) override {
        auto call = std::make_shared<QrCall>();
        call->email = email;
        m_log->qr.push_back(call);
        co_return co_await call->awaitAnswer();
    }
    QCoro::Task<WechatAuthPollResult> pollWechatBindStatus(LoginUser user, QString email,
                                                           QString uuid) override {
        auto call = std::make_shared<PollCall>();
        call->user = user;
        call->email = email;
        call->uuid = uuid;
        m_log->polls.push_back(call);
        co_return co_await call->awaitAnswer();
    }
    void dispose() override { ++m_log->disposed; }

private:
    std::shared_ptr<BindingLog> m_log;
};

// A binding over the fake backend, on the fake timers and their clock.
inline WechatBindingDependencies fakeBindingDependencies(std::shared_ptr<BindingLog> log,
                                                         testing::FakeTimers& timers) {
    WechatBindingDependencies dependencies;
    dependencies.createBackend = [log = std::move(log)] {
        return std::make_unique<FakeBindingBackend>(log);
    };
    dependencies.timers = timers.factory();
    dependencies.clock = timers.clock();
    return dependencies;
}

inline WechatQrCodeResult qrCode(const QString& uuid, std::optional<qint64> issueTime) {
    WechatQrCodeResult result;
    result.url = QStringLiteral("https://qr.test/") + uuid + QStringLiteral(".png");
    result.uuid = uuid;
    result.issueTime = issueTime;
    return result;
}

inline LoginUser learner(QString openid = {}) {
    LoginUser user;
    user.email = QStringLiteral("binding.learner@corvanta.test");
    user.cookie = QStringLiteral("binding.learner@corvanta.test#token");
    user.memberId = QStringLiteral("20001");
    user.openid = std::move(openid);
    return user;
}

// Runs the event loop until the condition holds, at most for the bound.
template <typename Condition>
bool spinUntil(Condition condition, int boundMs = 10000) {
    return QTest::qWaitFor(std::move(condition), boundMs);
}

}  // namespace corvanta::test
