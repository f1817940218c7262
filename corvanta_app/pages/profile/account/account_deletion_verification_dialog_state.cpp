/*
 * Runs the e-mailed code step of an account deletion: a request sends the code and starts a
 * countdown, and a confirm hands the typed code to the supplied callback, ending in deleted() or
 * an error line. Both run as detached coroutines that can outlive this object, so each checks a
 * QPointer to it after its await before touching a member. State changes are announced through the
 * single changed() signal.
 */
#include "account_deletion_verification_dialog_state.h"

#include "l10n/uii18n.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

#include <QPointer>
#include <QRegularExpression>

namespace corvanta {

namespace {

constexpr int kCountdownSeconds = 60;

}  // namespace

// An empty factory falls back to Qt timers, so m_timers can be called without a check later.
AccountDeletionVerificationDialogState::AccountDeletionVerificationDialogState(
    QString email, RequestCode requestCode, Confirm confirm, TimerFactory timers, QObject* parent)
    : QObject(parent),
      m_email(std::move(email)),
      m_requestCode(std::move(requestCode)),
      m_confirm(std::move(confirm)),
      m_timers(timers ? std::move(timers) : qtTimerFactory()) {}

AccountDeletionVerificationDialogState::~AccountDeletionVerificationDialogState() = default;

void AccountDeletionVerificationDialogState::setCode(const QString& code) {
    // Digits only, at most six.
    QString digits;
    // Other characters are dropped rather than refused: "12a 345678" becomes "123456".
    for (const QChar ch : code) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && digits.size() < 6) {
            digits.append(ch);
        }
    }
    // An unchanged code still goes on while an error is showing, so that the error is cleared.
    // Otherwise nothing is emitted.
    if (digits == m_code && m_errorLine.isEmpty()) {
        return;
    }
    m_code = digits;
    m_errorLine.clear();
    emit changed();
}

// Six digits alone are not enough: a request must have succeeded, and starting a new one makes the
// code invalid again until it succeeds.
bool AccountDeletionVerificationDialogState::hasValidCode() const {
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    return m_codeSent && sixDigits.match(jsTrim(m_code)).hasMatch();
}

// Sending takes precedence over the countdown, and the countdown over the plain request label.
QString AccountDeletionVerificationDialogState::requestLabel() const {
    if (m_sending) {
        return UiI18n::tr(QStringLiteral("common.sending"));
    }
    return m_countdown == 0 ? UiI18n::tr(QStringLiteral("common.get.verification.code"))
                            : UiI18n::tr(QStringLiteral("common.value.s.tryAgain"), {m_countdown});
}

void AccountDeletionVerificationDialogState::requestCode() {
    startDetached(requestVerificationCode());
}

void AccountDeletionVerificationDialogState::confirm() {
    startDetached(confirmDeletion());
}

QCoro::Task<> AccountDeletionVerificationDialogState::requestVerificationCode() {
    QPointer self(this);
    if (!canRequestCode()) {
        co_return;
    }
    m_sending = true;
    // Stays false if the request fails, so the earlier code cannot be confirmed after a failed
    // resend.
    m_codeSent = false;
    m_infoLine.clear();
    m_errorLine.clear();
    emit changed();
    try {
        const QString message = co_await m_requestCode();
        if (!self) {
            co_return;
        }
        m_sending = false;
        m_codeSent = true;
        // Set only after a successful send; a failure leaves the countdown as it was.
        m_countdown = kCountdownSeconds;
        m_infoLine = jsTrim(message).isEmpty()
                         ? UiI18n::tr(QStringLiteral("common.verification.code.sentCheckMailbox"))
                         : message;
        m_countdownTimer = m_timers();
        m_countdownTimer->start(1000, true, [this] { tick(); });
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_sending = false;
        m_errorLine = UiI18n::tr(QStringLiteral("common.verification.code.sendingFailedValue"),
                                 {std::current_exception()});
    }
    emit changed();
}

// From 60, the first 59 ticks lead down to 1, and the sixtieth sets 0 and stops the timer. Each
// tick emits, which keeps the label's seconds current.
void AccountDeletionVerificationDialogState::tick() {
    if (m_countdown > 1) {
        --m_countdown;
    } else {
        m_countdown = 0;
        if (m_countdownTimer) {
            m_countdownTimer->stop();
        }
    }
    emit changed();
}

QCoro::Task<> AccountDeletionVerificationDialogState::confirmDeletion() {
    QPointer self(this);
    // Copied before the await, so typing during the confirmation does not alter the code being
    // sent.
    const QString code = jsTrim(m_code);
    if (!hasValidCode() || m_confirming) {
        co_return;
    }
    m_confirming = true;
    m_errorLine.clear();
    emit changed();
    try {
        co_await m_confirm(code);
        // m_confirming stays true after a success, so a further confirm() returns at once. Only a
        // failure resets it and allows another try.
        if (self) {
            emit deleted();
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_confirming = false;
        m_errorLine = UiI18n::tr(QStringLiteral("common.cancellation.failure.value"),
                                 {std::current_exception()});
        emit changed();
    }
}

}  // namespace corvanta
