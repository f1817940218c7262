// The agreement consent and the auto-login offer of the login page.
#include "login_controller.h"

#include "login_profile_services.h"
#include "services/auth/auth_session_controller.h"
#include "services/auth/login_storage.h"
#include "services/utils/serial_queue.h"
#include "services/utils/text_semantics.h"

#include <QQuickItem>

namespace corvanta {

// The typed address wins over the saved record's. A field holding only blanks trims to empty and
// so falls back to the record; with neither, the id built here comes from an empty string.
QString LoginController::agreementAccountId() const {
    QString id = jsTrim(m_emailText);
    if (id.isEmpty() && m_loginRecord) {
        id = m_loginRecord->email();
    }
    return AgreementConsentRecord::normalizeAccountId(id);
}

// Null when the page is gone or is not a `QQuickItem`.
QQuickItem* LoginController::contextItem() const {
    return qobject_cast<QQuickItem*>(m_context.data());
}

bool LoginController::isCompactLayout() const {
    return m_deps.prompts.isCompact ? m_deps.prompts.isCompact() : false;
}

// Returns true at once when the consent in memory covers this login; otherwise it prompts and
// replaces that consent. With `accountKnown` false, a current consent given for another address is
// enough.
QCoro::Task<bool> LoginController::ensureAgreementAccepted(bool accountKnown) {
    QPointer self(this);
    const QString id = agreementAccountId();
    if (m_agreementAccepted && m_agreementRecord && m_agreementRecord->isCurrentVersion()) {
        if (!accountKnown || m_agreementRecord->isValidForAccount(id)) {
            co_return true;
        }
        if (m_agreementRecord->accountId.isEmpty() && !id.isEmpty()) {
            // A consent given before any address was typed now belongs to this one.
            m_agreementRecord = m_agreementRecord->copyWith(id);
            safeNotify();
            // Not awaited: the login goes on while the write waits its turn in the queue.
            persistAgreementConsent(*m_agreementRecord);
            co_return true;
        }
    }

    // Copied: the prompt may outlive this controller, and its captures with it.
    const auto ask = m_deps.prompts.askAgreement;
    bool accepted = false;
    if (ask) {
        std::function<void(LegalDocumentType)> openDocument = [self](LegalDocumentType type) {
            if (self) {
                self->openLegalDocument(type);
            }
        };
        auto asking = ask(isCompactLayout(), std::move(openDocument));
        accepted = co_await std::move(asking);
    }
    // `self` is tested first because the members after it may be read only while the controller
    // exists.
    if (!self || m_disposed || !hasContext() || !accepted) {
        co_return false;
    }
    // Without a known account the record carries an empty id, which a later call with
    // `accountKnown` true binds to the address present by then.
    const AgreementConsentRecord record =
        AgreementConsentRecord::acceptNow(accountKnown ? id : QString());
    m_agreementAccepted = true;
    m_agreementRecord = record;
    safeNotify();
    auto saving = persistAgreementConsent(record);
    // A failed write is swallowed in the queue, so the answer is still true. No member is touched
    // after this wait.
    co_await std::move(saving);
    co_return true;
}

void LoginController::handleAgreementChanged(bool ticked) {
    if (ticked) {
        const AgreementConsentRecord record =
            AgreementConsentRecord::acceptNow(agreementAccountId());
        m_agreementAccepted = true;
        m_agreementRecord = record;
        safeNotify();
        persistAgreementConsent(record);
        return;
    }
    m_agreementAccepted = false;
    m_agreementRecord.reset();
    safeNotify();
    clearAgreementConsent();
}

// Moves only the tick, never the record. After consent for one address, typing another clears the
// tick, and typing the first again restores it while the record is still valid.
void LoginController::handleLoginEmailChanged(const QString& text) {
    if (!m_agreementRecord) {
        return;
    }
    // A consent given before any address holds for every address.
    if (m_agreementRecord->accountId.isEmpty() && m_agreementRecord->isCurrentVersion() &&
        m_agreementAccepted) {
        return;
    }
    const bool valid = m_agreementRecord->isValidForAccount(text);
    if (valid != m_agreementAccepted && !m_disposed && hasContext()) {
        m_agreementAccepted = valid;
        safeNotify();
    }
}

QCoro::Task<> LoginController::openLegalDocument(LegalDocumentType type) {
    if (m_disposed || !hasContext()) {
        co_return;
    }
    const auto open = loginProfileServices().openLegalDocumentPage;
    auto opening = open(contextItem(), type, QStringLiteral("login-legal-document"));
    co_await std::move(opening);
}

// The agreement comes first; declining it ends the sequence before the auto-login offer appears.
QCoro::Task<bool> LoginController::ensureLoginOptionsSelected() {
    QPointer self(this);
    const bool accepted = co_await askAgreement(false);
    if (!self || !accepted) {
        co_return false;
    }
    co_return co_await promptAutoLoginIfNeeded();
}

// The result tells whether the login may go on, not whether automatic login is on; `m_autoLogin`
// holds that.
QCoro::Task<bool> LoginController::promptAutoLoginIfNeeded() {
    QPointer self(this);
    if (m_disposed || !hasContext()) {
        co_return false;
    }
    if (m_autoLogin) {
        co_return true;
    }
    // A second call while the dialog is open gets false, so only the call that opened it can
    // continue.
    if (m_autoLoginPromptOpen) {
        co_return false;
    }
    m_autoLoginPromptOpen = true;
    const auto confirm = m_deps.prompts.confirmAutoLogin;
    bool confirmed = false;
    std::exception_ptr failure;
    try {
        if (confirm) {
            auto confirming = confirm();
            confirmed = co_await std::move(confirming);
        }
    } catch (...) {
        // Held until the open flag is reset below. Thrown straight through, it would leave the
        // flag set and make later calls return false while automatic login is off.
        failure = std::current_exception();
    }
    if (!self) {
        co_return false;
    }
    m_autoLoginPromptOpen = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (m_disposed || !hasContext()) {
        co_return false;
    }
    if (confirmed) {
        m_autoLogin = true;
        safeNotify();
    }
    // Declining only leaves automatic login off; the login goes on.
    co_return true;
}

void LoginController::toggleAutoLogin() {
    m_autoLogin = !m_autoLogin;
    safeNotify();
}

QCoro::Task<> LoginController::persistAgreementConsent(AgreementConsentRecord record) {
    // The record is captured by value, so a later change to `m_agreementRecord` does not alter a
    // write already queued.
    return enqueueAgreementWrite(
        [record](LoginStorage& storage) { storage.saveAgreementConsent(record); });
}

QCoro::Task<> LoginController::clearAgreementConsent() {
    return enqueueAgreementWrite([](LoginStorage& storage) { storage.clearAgreementConsent(); });
}

// Saves and clears share one queue, so ticking and then quickly unticking runs the save before the
// clear and storage ends without a consent.
QCoro::Task<> LoginController::enqueueAgreementWrite(std::function<void(LoginStorage&)> write) {
    if (!m_agreementWriteChain) {
        m_agreementWriteChain = std::make_shared<SerialQueue>();
    }
    QPointer<AuthSessionController> session = m_authSession;
    SerialQueue::Job job = [session, write]() -> QCoro::Task<> {
        // A failed write is dropped without a message; the page keeps what the learner set.
        try {
            // Checked when the job runs, not when it is queued, since the session may end in
            // between; the write is then skipped.
            if (session && !session->isDisposed()) {
                write(session->loginStorage());
            }
        } catch (...) {
        }
        co_return;
    };
    // The queue is shared with the jobs, so a write queued before a dispose still lands.
    const std::shared_ptr<SerialQueue> chain = m_agreementWriteChain;
    auto queued = chain->enqueue(std::move(job));
    co_await std::move(queued);
}

}  // namespace corvanta
