/*
 * Stands in for the binding backend so that a test can hold each request open and answer it when
 * it likes. Each backend call adds an entry to the shared log and suspends; the test finds the
 * entry there and answers or fails it, which resumes the waiting coroutine. The log is shared by
 * the test and every backend created from the same dependencies, so it can still be read after a
 * backend is gone.
 */
#pragma once

#include "fake_timers.h"
#include "wechat_binding_dialog_state.h"
#include "wechat_poll_answer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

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
        // One turn may only resume the backend's coroutine; the further turns let the code that
        // awaits its result go on as well.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
    bool given = false;

Q_SIGNALS:
    void ready();
};

struct QrCall {
    QString email;
    std::optional<WechatQrCodeResult> value;
    QString error;
    PendingAnswer answer;

    // The result is stored before the signal, because the resumed coroutine reads it from this
    // call.
    void answerWith(WechatQrCodeResult result) {
        value = std::move(result);
        answer.give();
    }
    void failWith(QString text) {
        error = std::move(text);
        answer.give();
    }
};

struct PollCall {
    LoginUser user;
    QString email;
    QString uuid;
    std::optional<WechatAuthPollResult> value;
    QString error;
    PendingAnswer answer;

    void answerWith(WechatAuthPollResult result) {
        value = std::move(result);
        answer.give();
    }
    void failWith(QString text) {
        error = std::move(text);
        answer.give();
    }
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
        // The call is logged before the coroutine suspends, so the test can find it while it is
        // unanswered. The log and the coroutine both own it, which keeps the signal's sender alive
        // during the wait.
        m_log->qr.push_back(call);
        co_await qCoro(&call->answer, &PendingAnswer::ready);
        // An empty error means success, so failWith needs a text that is not empty; otherwise the
        // value, which was not set, would be read.
        if (!call->error.isEmpty()) {
            throw std::runtime_error(call->error.toStdString());
        }
        co_return *call->value;
    }
    QCoro::Task<WechatAuthPollResult> pollWechatBindStatus(LoginUser user, QString email,
                                                           QString uuid) override {
        auto call = std::make_shared<PollCall>();
        call->user = user;
        call->email = email;
        call->uuid = uuid;
        m_log->polls.push_back(call);
        co_await qCoro(&call->answer, &PendingAnswer::ready);
        if (!call->error.isEmpty()) {
            throw std::runtime_error(call->error.toStdString());
        }
        co_return *call->value;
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
    // Timers and clock come from the same object, so advancing it moves the polling and the time
    // the dialog reads together.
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
    QElapsedTimer elapsed;
    elapsed.start();
    // The condition is tested before the time, so one that already holds returns true without
    // running any events. The bound is only looked at between turns of the loop, so a slow handler
    // can stretch the wait beyond it.
    while (!condition()) {
        if (elapsed.elapsed() > boundMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace corvanta::test
