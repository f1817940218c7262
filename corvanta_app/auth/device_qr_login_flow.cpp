/*
 * Runs one device QR login from ticket to signed-in user. loadQrCode fetches a ticket, starts the
 * countdown and schedules the first poll; pollOnce then either schedules the next poll or ends the
 * code. A generation number from the ticker ties timers and waiting coroutines to the code they
 * were started for, so results for an older code are discarded. State changes go through setState,
 * whose signal may run handlers that destroy the flow, which is why the coroutines keep a QPointer
 * to it.
 */
#include "device_qr_login_flow.h"

#include "qr_login_poll.h"

#include "services/device_management/device_management_client.h"
#include "services/utils/time_of_day.h"
#include "services/utils/user_facing_error_message.h"
#include "uii18n.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace corvanta {

namespace {

// A free coroutine keeps its parameters in its own frame, whereas a coroutine lambda would lose
// its captures once the lambda is destroyed. The client is tested when the call is made, and a
// missing one surfaces as an exception from the task.
QCoro::Task<DeviceQrLoginRequest> createTicket(QPointer<DeviceManagementClient> client,
                                               DeviceLocation location) {
    if (!client) {
        throw std::runtime_error("the device client has closed");
    }
    QCoro::Task<DeviceQrLoginRequest> creating = client->createQrLogin(std::move(location));
    co_return co_await std::move(creating);
}

QCoro::Task<DeviceQrLoginStatus> pollTicket(QPointer<DeviceManagementClient> client,
                                            DeviceQrLoginRequest request) {
    if (!client) {
        throw std::runtime_error("the device client has closed");
    }
    QCoro::Task<DeviceQrLoginStatus> polling = client->pollQrLogin(std::move(request));
    co_return co_await std::move(polling);
}

}  // namespace

// An argument left out keeps the present value. For example, copyWith(expired, false) on a
// snapshot showing 37 seconds gives an expired one that still has its ticket and the 37.
DeviceQrLoginSnapshot DeviceQrLoginSnapshot::copyWith(std::optional<DeviceQrLoginPhase> newPhase,
                                                      std::optional<bool> newCounting,
                                                      std::optional<int> newSeconds) const {
    DeviceQrLoginSnapshot next = *this;
    next.phase = newPhase.value_or(phase);
    next.counting = newCounting.value_or(counting);
    next.seconds = newSeconds.value_or(seconds);
    return next;
}

DeviceQrLoginFlow::Client DeviceQrLoginFlow::Client::over(DeviceManagementClient& client) {
    // The bound functions can outlive the client, so they hold it weakly.
    QPointer<DeviceManagementClient> target(&client);
    Client bound;
    bound.createQrLogin = [target](DeviceLocation location) {
        return createTicket(target, std::move(location));
    };
    bound.pollQrLogin = [target](DeviceQrLoginRequest request) {
        return pollTicket(target, std::move(request));
    };
    return bound;
}

DeviceQrLoginFlow::DeviceQrLoginFlow(Client client, LocationLookup lookupLocation,
                                     std::function<QCoro::Task<>(LoginUser)> onSucceeded,
                                     std::function<void(const QString&)> onMessage,
                                     std::function<QDateTime()> clock, TimerFactory timers,
                                     QObject* parent)
    : DeviceLoginFlowHandle(parent),
      m_client(std::move(client)),
      m_lookupLocation(std::move(lookupLocation)),
      m_onSucceeded(std::move(onSucceeded)),
      m_onMessage(std::move(onMessage)),
      m_clock(std::move(clock)),
      m_ticker(this, std::move(timers),
               [this](QrCodeTicker::Generation generation) { pollOnce(generation); }) {
    if (!m_clock) {
        m_clock = [] { return clockNowUtc(); };
    }
}

DeviceQrLoginFlow::~DeviceQrLoginFlow() {
    dispose();
}

DeviceQrSnapshot DeviceQrLoginFlow::snapshot() const {
    DeviceQrSnapshot snapshot;
    snapshot.request = m_snapshot.request;
    snapshot.seconds = m_snapshot.seconds;
    snapshot.counting = m_snapshot.counting;
    // The page's snapshot type calls the waiting phase counting; the other phases keep their
    // names.
    switch (m_snapshot.phase) {
        case DeviceQrLoginPhase::idle:
            snapshot.phase = DeviceQrPhase::idle;
            break;
        case DeviceQrLoginPhase::loading:
            snapshot.phase = DeviceQrPhase::loading;
            break;
        case DeviceQrLoginPhase::waiting:
            snapshot.phase = DeviceQrPhase::counting;
            break;
        case DeviceQrLoginPhase::expired:
            snapshot.phase = DeviceQrPhase::expired;
            break;
    }
    return snapshot;
}

void DeviceQrLoginFlow::setState(DeviceQrLoginSnapshot snapshot) {
    // After disposal the last snapshot stays and no further change is announced.
    if (m_ticker.isDisposed()) {
        return;
    }
    m_snapshot = std::move(snapshot);
    Q_EMIT changed();
}

QCoro::Task<> DeviceQrLoginFlow::loadQrCode() {
    // A request that is still loading is left to finish. From the other phases a call replaces the
    // current code.
    if (m_snapshot.phase == DeviceQrLoginPhase::loading) {
        co_return;
    }
    QPointer self(this);
    // Taking a new generation before the first wait makes the answers and timers of the previous
    // code stale.
    const QrCodeTicker::Generation generation = m_ticker.advance();
    m_ticker.cancelTimers();
    setState(DeviceQrLoginSnapshot::loading());

    DeviceQrLoginRequest request;
    try {
        std::optional<DeviceLocation> location;
        if (m_lookupLocation) {
            QCoro::Task<std::optional<DeviceLocation>> looking = m_lookupLocation();
            location = co_await std::move(looking);
        }
        // The flow may have been destroyed or the code replaced during the lookup. The pointer is
        // tested first because the ticker is a member of the flow. The same check follows the
        // ticket request.
        if (!self || !m_ticker.isCurrent(generation)) {
            co_return;
        }
        // With no lookup function, or a lookup without a result, the ticket is requested with a
        // default location.
        QCoro::Task<DeviceQrLoginRequest> creating =
            m_client.createQrLogin(location.value_or(DeviceLocation{}));
        request = co_await std::move(creating);
    } catch (...) {
        // Only the current request may reset the page; an outdated one would wipe out its
        // successor's state. The error goes on to the caller either way.
        if (self && m_ticker.isCurrent(generation)) {
            setState(DeviceQrLoginSnapshot::idle());
        }
        throw;
    }
    if (!self || !m_ticker.isCurrent(generation)) {
        co_return;
    }
    const qint64 now = m_clock().toSecsSinceEpoch();
    // The remaining life is kept between 1 and 120 seconds, which also absorbs a device clock that
    // is off. A ticket expiring 45 seconds from now gives 45, one expiring in 300 gives 120, and
    // one already past gives 1.
    const int seconds = static_cast<int>(
        std::clamp<qint64>(request.expiresAt - now, 1, DeviceQrLoginSnapshot::kLifetimeSeconds));
    DeviceQrLoginSnapshot next;
    next.phase = DeviceQrLoginPhase::waiting;
    next.request = std::move(request);
    next.counting = true;
    next.seconds = seconds;
    setState(std::move(next));
    // The tick reads the snapshot afresh but keeps the starting seconds of this code by value.
    m_ticker.startCountdown(generation, kTickMs, [this, seconds] {
        setState(m_ticker.countDown(m_snapshot, DeviceQrLoginPhase::expired, seconds));
    });
    m_ticker.schedulePoll(generation, kPollMs);
}

QCoro::Task<> DeviceQrLoginFlow::pollOnce(QrCodeTicker::Generation generation) {
    // A timer may fire after its code was replaced or has run out. The check also guarantees that
    // the poll below has a ticket to send.
    if (!m_ticker.isCurrent(generation) || !m_snapshot.counting || !m_snapshot.request) {
        co_return;
    }
    QPointer self(this);
    using Answer = QrLoginPollAnswer<DeviceQrLoginStatus>;
    // Named tasks: this compiler mishandles temporaries inside a co_await expression.
    QCoro::Task<Answer> polling = pollLoginCode<DeviceQrLoginStatus>(
        m_ticker, this, generation, kBusyRetryMs,
        [this] { return m_client.pollQrLogin(*m_snapshot.request); });
    const Answer answer = co_await std::move(polling);
    // Neither outcome carries an answer to act on, so the coroutine leaves before it touches a
    // member.
    if (answer.outcome == Answer::Outcome::deferred || answer.outcome == Answer::Outcome::dropped) {
        co_return;
    }
    if (answer.outcome == Answer::Outcome::failed) {
        setState(DeviceQrLoginSnapshot::idle());
        // The state change above runs handlers that may delete the flow, so the pointer is tested
        // before the message callback is read.
        if (self && m_onMessage) {
            m_onMessage(UiI18n::tr(QStringLiteral("common.equipment.scan.codeLogFailure"),
                                   {UserFacingErrorMessage::from(answer.failure)}));
        }
        co_return;
    }
    const DeviceQrLoginStatus& status = *answer.status;
    if (status.isWaiting()) {
        // The code is still unconfirmed: the next poll is due in 2000 ms, and the in-flight mark
        // is taken back because this one has ended.
        m_ticker.schedulePoll(generation, kPollMs);
        m_ticker.setPollInFlight(false);
        co_return;
    }
    if (status.isExpired()) {
        m_ticker.stop();
        // The server's word ends the code at once; the seconds on show stay.
        m_ticker.setPollInFlight(false);
        setState(m_snapshot.copyWith(DeviceQrLoginPhase::expired, false));
        co_return;
    }
    m_ticker.stop();
    // An answer that is neither waiting, expired nor successful ends the code. The server's own
    // message is preferred, with a general text when it is empty.
    if (!status.isSucceeded()) {
        m_ticker.setPollInFlight(false);
        setState(DeviceQrLoginSnapshot::idle());
        if (self && m_onMessage) {
            m_onMessage(status.message.isEmpty()
                            ? UiI18n::tr(QStringLiteral("common.installation.code.failure"))
                            : status.message);
        }
        co_return;
    }
    // The code leaves the screen before sign-in starts, so a finished ticket is not shown while
    // the session is being set up.
    setState(DeviceQrLoginSnapshot::idle());
    if (!self) {
        co_return;
    }
    QCoro::Task<QrSignInEnd> finishing =
        finishQrSignIn(m_ticker, this, m_onSucceeded, *status.user);
    const QrSignInEnd end = co_await std::move(finishing);
    // The flag is tested first because the callback is a member and may have gone with the flow
    // during sign-in.
    if (!end.flowGone && end.failure && m_onMessage) {
        m_onMessage(UserFacingErrorMessage::from(end.failure));
    }
}

// Going back to idle also lifts the loading guard in loadQrCode, so a new code can be requested at
// once.
void DeviceQrLoginFlow::cancel() {
    m_ticker.stop();
    m_ticker.setPollInFlight(false);
    setState(DeviceQrLoginSnapshot::idle());
}

// Once the ticker is disposed, setState does nothing, so destruction sends no change signal.
void DeviceQrLoginFlow::dispose() {
    m_ticker.dispose();
}

}  // namespace corvanta

#include "moc_device_qr_login_flow.cpp"
