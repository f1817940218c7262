#pragma once

#include "services/utils/generation_counter.h"
#include "services/utils/timers.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// The timing a QR code on show shares wherever it is used: a countdown, a status poll with one
// request in flight at a time, and the generation that every load, expiry, stop and cancel
// moves, so that the ticks and answers of an older code are dropped. The timers are made on
// first use; a stopped one is kept, as it may be the one whose callback is running.
class QrCodeTicker {
public:
    using Generation = GenerationCounter::Value;

    // `poll` runs one status request of a generation; neither it nor a tick runs once `owner`
    // is gone. Without a factory the timers are Qt's.
    QrCodeTicker(QObject* owner, TimerFactory timers,
                 std::function<void(Generation generation)> poll);

    QrCodeTicker(const QrCodeTicker&) = delete;
    QrCodeTicker& operator=(const QrCodeTicker&) = delete;

    Generation generation() const { return m_generation.current(); }
    // A new generation, which it returns.
    Generation advance() { return m_generation.advance(); }
    // The latest generation, and not disposed.
    bool isCurrent(Generation generation) const {
        return !m_disposed && m_generation.isCurrent(generation);
    }
    bool isDisposed() const { return m_disposed; }

    bool pollInFlight() const { return m_pollInFlight; }
    void setPollInFlight(bool inFlight) { m_pollInFlight = inFlight; }

    // `tick` runs every `tickMs` while `generation` is current; the first tick after it moved on
    // stops the countdown instead.
    void startCountdown(Generation generation, int tickMs, std::function<void()> tick);
    void stopCountdown();
    // A login code's snapshot one tick on: a second less, or after the last one the code ends
    // and shows its initial seconds again under the refresh prompt.
    template <typename Snapshot, typename Phase>
    Snapshot countDown(const Snapshot& shown, Phase expired, int initial) {
        if (shown.seconds > 1) {
            return shown.copyWith(std::nullopt, std::nullopt, shown.seconds - 1);
        }
        stop();
        return shown.copyWith(expired, false, initial);
    }
    // One poll of `generation` after `delayMs`.
    void schedulePoll(Generation generation, int delayMs);
    // While a request is in flight the poll is put off by `retryMs`; true when it was.
    bool deferPollWhileBusy(Generation generation, int retryMs);
    void cancelTimers();
    // Ends the code on show: a new generation and no timer running.
    void stop();
    // For good, as `stop`; false when it was disposed before.
    bool dispose();

private:
    QPointer<QObject> m_owner;
    TimerFactory m_timers;
    std::function<void(Generation)> m_poll;
    std::unique_ptr<Timer> m_countdownTimer;
    std::unique_ptr<Timer> m_pollTimer;
    bool m_pollInFlight = false;
    GenerationCounter m_generation;
    bool m_disposed = false;
};

}  // namespace corvanta
