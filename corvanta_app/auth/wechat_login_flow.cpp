#include "wechat_login_flow.h"

#include "qr_login_poll.h"

#include "services/backend/backend_api.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"
#include "uii18n.h"

#include <algorithm>
#include <stdexcept>

namespace corvanta {

namespace {

QCoro::Task<WechatQrCodeResult> fetchCode(QPointer<BackendApi> api) {
    if (!api) {
        throw std::runtime_error("the backend client has closed");
    }
    QCoro::Task<WechatQrCodeResult> fetching = api->getWechatQrCode();
    co_return co_await std::move(fetching);
}

QCoro::Task<WechatAuthPollResult> pollStatus(QPointer<BackendApi> api, QString uuid) {
    if (!api) {
        throw std::runtime_error("the backend client has closed");
    }
    QCoro::Task<WechatAuthPollResult> polling = api->pollWechatLoginStatus(uuid);
    co_return co_await std::move(polling);
}

int clampSeconds(qint64 seconds) {
    return static_cast<int>(std::clamp<qint64>(seconds, 1, WechatLoginSnapshot::kLifetimeSeconds));
}

}  // namespace

WechatLoginSnapshot WechatLoginSnapshot::copyWith(std::optional<WechatLoginPhase> newPhase,
                                                  std::optional<bool> newCounting,
                                                  std::optional<int> newSeconds) const {
    WechatLoginSnapshot next = *this;
    next.phase = newPhase.value_or(phase);
    next.counting = newCounting.value_or(counting);
    next.seconds = newSeconds.value_or(seconds);
    return next;
}

WechatLoginFlow::Backend WechatLoginFlow::Backend::over(BackendApi& api) {
    QPointer<BackendApi> target(&api);
    Backend backend;
    backend.getWechatQrCode = [target] { return fetchCode(target); };
    backend.pollWechatLoginStatus = [target](QString uuid) {
        return pollStatus(target, std::move(uuid));
    };
    return backend;
}

WechatLoginFlow::WechatLoginFlow(Backend backend, Callbacks callbacks,
                                 std::function<QDateTime()> clock, TimerFactory timers,
                                 QObject* parent)
    : QObject(parent),
      m_backend(std::move(backend)),
      m_callbacks(std::move(callbacks)),
      m_clock(std::move(clock)),
      m_ticker(this, std::move(timers),
               [this](QrCodeTicker::Generation generation) { pollOnce(generation); }) {
    if (!m_clock) {
        m_clock = [] { return clockNowUtc(); };
    }
}

WechatLoginFlow::~WechatLoginFlow() {
    dispose();
}

void WechatLoginFlow::setState(WechatLoginSnapshot snapshot) {
    if (m_ticker.isDisposed()) {
        return;
    }
    m_snapshot = std::move(snapshot);
    Q_EMIT changed();
}

qint64 WechatLoginFlow::nowSeconds() const {
    return m_clock().toSecsSinceEpoch();
}

QCoro::Task<> WechatLoginFlow::loadQrCode() {
    if (m_snapshot.phase == WechatLoginPhase::loading) {
        co_return;
    }
    QPointer self(this);
    const QrCodeTicker::Generation generation = m_ticker.advance();
    m_ticker.cancelTimers();
    setState(WechatLoginSnapshot::loading());

    WechatQrCodeResult code;
    try {
        QCoro::Task<WechatQrCodeResult> fetching = m_backend.getWechatQrCode();
        code = co_await std::move(fetching);
    } catch (...) {
        if (self && m_ticker.isCurrent(generation)) {
            setState(WechatLoginSnapshot::idle());
        }
        throw;
    }
    if (!self || !m_ticker.isCurrent(generation)) {
        co_return;
    }
    const qint64 now = nowSeconds();
    // The issue time is the server's: a code issued a while ago has only the rest of its life.
    const qint64 expiresAt = code.issueTime.value_or(now) + WechatLoginSnapshot::kLifetimeSeconds;
    showCode(code.url, code.uuid, expiresAt, clampSeconds(expiresAt - now), generation);
}

QCoro::Task<bool> WechatLoginFlow::restoreQrCode(qint64 expiresAt, QString url, QString uuid) {
    url = jsTrim(url);
    uuid = jsTrim(uuid);
    const qint64 remaining = expiresAt - nowSeconds();
    if (url.isEmpty() || uuid.isEmpty() || expiresAt <= 0 || remaining <= 0) {
        co_return false;
    }
    const QrCodeTicker::Generation generation = m_ticker.advance();
    m_ticker.cancelTimers();
    showCode(std::move(url), std::move(uuid), expiresAt, clampSeconds(remaining), generation);
    co_return true;
}

void WechatLoginFlow::showCode(QString url, QString uuid, qint64 expiresAt, int seconds,
                               QrCodeTicker::Generation generation) {
    WechatLoginSnapshot next;
    next.phase = WechatLoginPhase::waiting;
    next.url = std::move(url);
    next.uuid = std::move(uuid);
    next.counting = true;
    next.seconds = seconds;
    next.expiresAt = expiresAt;
    setState(std::move(next));
    m_ticker.startCountdown(generation, kTickMs, [this, seconds] {
        setState(m_ticker.countDown(m_snapshot, WechatLoginPhase::expired, seconds));
    });
    m_ticker.schedulePoll(generation, kFirstPollMs);
}

QCoro::Task<> WechatLoginFlow::pollOnce(QrCodeTicker::Generation generation) {
    if (!m_ticker.isCurrent(generation) || !m_snapshot.counting || m_snapshot.uuid.isEmpty()) {
        co_return;
    }
    QPointer self(this);
    using Answer = QrLoginPollAnswer<WechatAuthPollResult>;
    // Named tasks: this compiler mishandles temporaries inside a co_await expression.
    QCoro::Task<Answer> polling = pollLoginCode<WechatAuthPollResult>(
        m_ticker, this, generation, kBusyRetryMs,
        [this] { return m_backend.pollWechatLoginStatus(m_snapshot.uuid); });
    const Answer answer = co_await std::move(polling);
    if (answer.outcome == Answer::Outcome::deferred || answer.outcome == Answer::Outcome::dropped) {
        co_return;
    }
    if (answer.outcome == Answer::Outcome::failed) {
        setState(WechatLoginSnapshot::idle());
        if (self && m_callbacks.onError) {
            m_callbacks.onError(answer.failure);
        }
        co_return;
    }
    const WechatAuthPollResult& result = *answer.status;
    if (result.state == WechatAuthPollState::waiting) {
        m_ticker.schedulePoll(generation, kNextPollMs);
        m_ticker.setPollInFlight(false);
        co_return;
    }

    m_ticker.stop();
    // A success without a credential would sign in an empty account: it counts as failed.
    const bool signedIn = result.state == WechatAuthPollState::succeeded && result.user &&
                          !jsTrim(result.user->cookie).isEmpty();
    if (!signedIn) {
        m_ticker.setPollInFlight(false);
        setState(WechatLoginSnapshot::idle());
        if (!self) {
            co_return;
        }
        if (result.state == WechatAuthPollState::requiresEmailBinding) {
            if (m_callbacks.onEmailBindingRequired) {
                m_callbacks.onEmailBindingRequired();
            }
            if (self && m_callbacks.onMessage) {
                m_callbacks.onMessage(
                    UiI18n::tr(QStringLiteral("message.linked.mailbox.yetFirstLog")));
            }
        } else if (m_callbacks.onMessage) {
            m_callbacks.onMessage(result.message);
        }
        co_return;
    }
    setState(WechatLoginSnapshot::idle());
    if (!self) {
        co_return;
    }
    QCoro::Task<QrSignInEnd> finishing =
        finishQrSignIn(m_ticker, this, m_callbacks.onSucceeded, *result.user);
    const QrSignInEnd end = co_await std::move(finishing);
    if (!end.flowGone && end.failure && m_callbacks.onError) {
        m_callbacks.onError(end.failure);
    }
}

void WechatLoginFlow::cancel() {
    m_ticker.stop();
    m_ticker.setPollInFlight(false);
    setState(WechatLoginSnapshot::idle());
}

void WechatLoginFlow::dispose() {
    m_ticker.dispose();
}

EnabledWechatLoginFlow::EnabledWechatLoginFlow(WechatLoginFlow* flow, QObject* parent)
    : WechatLoginFlowHandle(parent), m_flow(flow) {
    if (m_flow) {
        m_flow->setParent(this);
        connect(m_flow, &WechatLoginFlow::changed, this, &LoginQrFlow::changed);
    }
}

WechatQrState EnabledWechatLoginFlow::state() const {
    if (!m_flow) {
        return {};
    }
    const WechatLoginSnapshot& snapshot = m_flow->snapshot();
    WechatQrState state;
    state.qrCodeUrl = snapshot.url;
    state.seconds = snapshot.seconds;
    state.loading = snapshot.phase == WechatLoginPhase::loading;
    state.counting = snapshot.counting;
    state.expired = snapshot.phase == WechatLoginPhase::expired;
    state.waiting = snapshot.phase == WechatLoginPhase::waiting;
    state.uuid = snapshot.uuid;
    state.expiresAt = snapshot.expiresAt;
    return state;
}

QCoro::Task<> EnabledWechatLoginFlow::loadQrCode() {
    if (!m_flow) {
        co_return;
    }
    QCoro::Task<> loading = m_flow->loadQrCode();
    co_await std::move(loading);
}

QCoro::Task<bool> EnabledWechatLoginFlow::restoreQrCode(qint64 expiresAt, QString url,
                                                        QString uuid) {
    if (!m_flow) {
        co_return false;
    }
    QCoro::Task<bool> restoring = m_flow->restoreQrCode(expiresAt, std::move(url), std::move(uuid));
    co_return co_await std::move(restoring);
}

void EnabledWechatLoginFlow::cancel() {
    if (m_flow) {
        m_flow->cancel();
    }
}

void EnabledWechatLoginFlow::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    if (m_flow) {
        disconnect(m_flow, nullptr, this, nullptr);
        m_flow->dispose();
    }
}

EnabledWechatLoginFlow* createWechatLoginFlow(
    BackendApi& api, std::function<void(const std::exception_ptr&)> onError,
    std::function<QCoro::Task<>(LoginUser)> onSucceeded,
    std::function<void(const QString&)> onMessage, std::function<void()> onEmailBindingRequired,
    std::function<QDateTime()> clock, TimerFactory timers, QObject* parent) {
    WechatLoginFlow::Callbacks callbacks;
    callbacks.onSucceeded = std::move(onSucceeded);
    callbacks.onEmailBindingRequired = std::move(onEmailBindingRequired);
    callbacks.onMessage = std::move(onMessage);
    callbacks.onError = std::move(onError);
    auto* flow = new WechatLoginFlow(WechatLoginFlow::Backend::over(api), std::move(callbacks),
                                     std::move(clock), std::move(timers));
    return new EnabledWechatLoginFlow(flow, parent);
}

}  // namespace corvanta

#include "moc_wechat_login_flow.cpp"
