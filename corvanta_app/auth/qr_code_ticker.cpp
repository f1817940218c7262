#include "qr_code_ticker.h"

namespace corvanta {

QrCodeTicker::QrCodeTicker(QObject* owner, TimerFactory timers,
                           std::function<void(QrCodeTicker::Generation generation)> poll)
    : m_owner(owner), m_timers(std::move(timers)), m_poll(std::move(poll)) {
    if (!m_timers) {
        m_timers = qtTimerFactory();
    }
}

void QrCodeTicker::startCountdown(QrCodeTicker::Generation generation, int tickMs,
                                  std::function<void()> tick) {
    if (!m_countdownTimer) {
        m_countdownTimer = m_timers();
    }
    m_countdownTimer->start(tickMs, true,
                            [owner = m_owner, this, generation, tick = std::move(tick)] {
                                if (!owner) {
                                    return;
                                }
                                if (!isCurrent(generation)) {
                                    m_countdownTimer->stop();
                                    return;
                                }
                                tick();
                            });
}

void QrCodeTicker::stopCountdown() {
    if (m_countdownTimer) {
        m_countdownTimer->stop();
    }
}

void QrCodeTicker::schedulePoll(QrCodeTicker::Generation generation, int delayMs) {
    if (!m_pollTimer) {
        m_pollTimer = m_timers();
    }
    m_pollTimer->start(delayMs, false, [owner = m_owner, this, generation] {
        if (owner && m_poll) {
            m_poll(generation);
        }
    });
}

bool QrCodeTicker::deferPollWhileBusy(QrCodeTicker::Generation generation, int retryMs) {
    if (!m_pollInFlight) {
        return false;
    }
    schedulePoll(generation, retryMs);
    return true;
}

void QrCodeTicker::cancelTimers() {
    stopCountdown();
    if (m_pollTimer) {
        m_pollTimer->stop();
    }
}

void QrCodeTicker::stop() {
    m_generation.advance();
    cancelTimers();
}

bool QrCodeTicker::dispose() {
    if (m_disposed) {
        return false;
    }
    m_disposed = true;
    stop();
    return true;
}

}  // namespace corvanta
