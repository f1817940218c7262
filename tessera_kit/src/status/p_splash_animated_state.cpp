/*
 * Runs the splash animation's timing and its status text. start() launches the first bar at once,
 * the other two after their delays, and the message timer; dispose() ends all of it for good. The
 * timers come from an injected factory, and their callbacks check m_disposed before touching
 * state. The status line is computed on demand from messages, index and progress, so a change to
 * any of these emits statusChanged.
 */
#include "p_splash_animated_state.h"

#include "p_splash_logic.h"

namespace tessera {

PSplashAnimatedState::PSplashAnimatedState(QObject* parent)
    : PSplashAnimatedState(qtKitTimerFactory(), parent) {}

PSplashAnimatedState::PSplashAnimatedState(KitTimerFactory timers, QObject* parent)
    : QObject(parent), m_timers(std::move(timers)) {}

PSplashAnimatedState::~PSplashAnimatedState() {
    dispose();
}

void PSplashAnimatedState::start() {
    // Runs once per object: a second call, or one after dispose(), does nothing.
    if (m_started || m_disposed)
        return;
    m_started = true;
    startBar(0);
    const int delays[] = {kGreenDelayMs, kOrangeDelayMs};
    for (int i = 0; i < 2; ++i) {
        auto timer = m_timers();
        // Bar 0 is already running, so i = 0 starts bar 1 and i = 1 starts bar 2. The callback
        // captures this copy by value because the loop is over when it fires.
        const int bar = i + 1;
        timer->start(delays[i], false, [this, bar] {
            if (!m_disposed)
                startBar(bar);
        });
        // Ownership moves to the member, which keeps the timer alive past this loop and lets
        // dispose() stop it.
        m_pendingStarts.push_back(std::move(timer));
    }
    startMessageTimer();
}

void PSplashAnimatedState::dispose() {
    if (m_disposed)
        return;
    // Set before the timers are stopped, so that callbacks and later start() calls see it.
    m_disposed = true;
    if (m_messageTimer)
        m_messageTimer->stop();
    for (const auto& timer : m_pendingStarts)
        timer->stop();
    // Read before the flags are cleared, so three running bars give one signal and none gives no
    // signal.
    const bool wasRunning = m_running[0] || m_running[1] || m_running[2];
    m_running[0] = m_running[1] = m_running[2] = false;
    if (wasRunning)
        Q_EMIT runningChanged();
}

void PSplashAnimatedState::startBar(int bar) {
    if (m_running[bar])
        return;
    m_running[bar] = true;
    Q_EMIT runningChanged();
}

// Called by start() and after a change of messages. The old period is stopped first, so a new list
// gets a full period for its current message; before start() or after dispose() nothing is
// started.
void PSplashAnimatedState::startMessageTimer() {
    if (m_messageTimer)
        m_messageTimer->stop();
    if (m_disposed || !m_started)
        return;
    // With no messages there is nothing to rotate, so the index returns to 0 and the timer stays
    // stopped.
    if (m_messages.isEmpty()) {
        setMessageIndex(0);
        return;
    }
    if (!m_messageTimer)
        m_messageTimer = m_timers();
    m_messageTimer->start(PSplashLogic::kMessagePeriodMs, true, [this] {
        if (!m_disposed)
            setMessageIndex(PSplashLogic::nextMessageIndex(m_messageIndex, m_messages.size()));
    });
}

void PSplashAnimatedState::setMessages(const QVariant& messages) {
    const QStringList list = PSplashLogic::toMessages(messages);
    // The raw value is stored even when it parses to the same list; in that case no signal is sent
    // and the running period is left alone.
    m_messagesValue = messages;
    if (list == m_messages)
        return;
    m_messages = list;
    Q_EMIT messagesChanged();
    // A shorter list must not leave the index past its end.
    if (m_messageIndex != PSplashLogic::keptMessageIndex(m_messageIndex, m_messages.size()))
        setMessageIndex(PSplashLogic::keptMessageIndex(m_messageIndex, m_messages.size()));
    else
        Q_EMIT statusChanged();
    startMessageTimer();
}

void PSplashAnimatedState::setProgress(const QVariant& progress) {
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
    Q_EMIT statusChanged();
}

void PSplashAnimatedState::setShowProgress(bool show) {
    if (show == m_showProgress)
        return;
    m_showProgress = show;
    Q_EMIT showProgressChanged();
    Q_EMIT statusChanged();
}

void PSplashAnimatedState::setShowSubtitle(bool show) {
    if (show == m_showSubtitle)
        return;
    m_showSubtitle = show;
    Q_EMIT showSubtitleChanged();
    Q_EMIT statusChanged();
}

QString PSplashAnimatedState::statusLine() const {
    return PSplashLogic::statusLine(m_messages, m_messageIndex, m_progress, m_showProgress);
}

bool PSplashAnimatedState::subtitleVisible() const {
    // Depends on the status line too, which is why setShowSubtitle also emits statusChanged.
    return m_showSubtitle && statusLine().isEmpty();
}

// Emits statusChanged only for a real change of index, so setMessages emits it itself when the
// index stays but the texts differ.
void PSplashAnimatedState::setMessageIndex(int index) {
    if (index == m_messageIndex)
        return;
    m_messageIndex = index;
    Q_EMIT statusChanged();
}

}  // namespace tessera
