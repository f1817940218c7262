#pragma once

#include "services/utils/app_exception.h"
#include "models/agreement_consent_record.h"
#include "models/login_user.h"
#include "services/auth/credential_vault.h"
#include "services/auth/login_auto_record.h"
#include "services/auth/pending_wechat_qr_session.h"

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace corvanta {

class PreferenceStore;
class SecureStore;
struct LoginStorageSession;

// A store refused a change that the caller has to know about (a removal, the consent).
class LoginStorageException : public AppException {
public:
    explicit LoginStorageException(const std::string& message) : AppException(QString::fromStdString(message)) {}
};

// The learner's credentials between runs, and the runtime authorization that goes with them.
//
// The current user, the auto-login record and the pending WeChat QR login (its ticket is a
// bearer secret) live in the secure store only; the last e-mail and the consent in the
// preferences. Credential work runs one operation at a time on a queue shared by every instance,
// and a guarded operation of an older credential generation ends silently, so a read or write
// queued before a login, logout or session clear never touches the new credentials.
//
// No store error ends a login: a credential the keyring will not keep is held in memory for this
// run, and credentialPersistence() then says that auto-login is unavailable.
//
// Each owner makes its own instance; the queue and the generation are process-wide. For the UI
// thread only. The stores must outlive every operation started through the instance.
class LoginStorage {
public:
    static inline const QString kCurrentUserKey = QStringLiteral("corvanta_current_user_v1");
    static inline const QString kAutoLoginKey = QStringLiteral("corvanta_auto_login_v1");
    static inline const QString kLastLoginEmailKey = QStringLiteral("corvanta_last_login_email_v1");
    static inline const QString kAgreementConsentKey =
        QStringLiteral("corvanta_agreement_consent_v1");
    static inline const QString kPendingWechatQrKey =
        QStringLiteral("corvanta_pending_wechat_qr_v1");
    // Left by versions that had a guest login; only ever deleted.
    static inline const QString kLegacyGuestAutoLoginKey =
        QStringLiteral("corvanta_guest_auto_login_v1");

    // The app's secure store and preference store.
    LoginStorage();
    LoginStorage(SecureStore& secureStore, PreferenceStore& preferences);

    // Queued and guarded: nothing once the credentials changed after this instance's generation.
    // The stored user (the fallback: a minimal user from the auto-login record); its
    // authorization becomes the runtime authorization.
    QCoro::Task<std::optional<LoginUser>> readCurrentUser();
    // A non-empty authorization of the record becomes the runtime authorization.
    QCoro::Task<std::optional<LoginAutoRecord>> readAutoLoginRecord();
    // A user without authorization is not written. Never fails for a store's sake.
    QCoro::Task<> updateCurrentUser(LoginUser user);
    QCoro::Task<> updateCurrentUserSafely(LoginUser user);
    // Stores the user and, with autoLogin, the auto-login record; clears the pending QR login.
    QCoro::Task<> saveLogin(bool autoLogin, QString cookieType, LoginUser user);

    // Queued, not guarded. Invalidates this instance at once, then removes the current user, the
    // auto-login record, the last e-mail, the legacy guest entry and the pending QR login.
    // Throws LoginStorageException when a store kept something (this run no longer sees it).
    QCoro::Task<> clearAutoLoginRecord();
    // Starts a fresh generation at once, then removes the current user and the pending QR login;
    // the auto-login record, the last e-mail and the consent stay. Throws as above.
    QCoro::Task<> clearCurrentSession();

    // Direct, neither queued nor guarded.
    void beginLoginSession();
    // Nothing when missing, invalid or unreadable. A copy an earlier version kept in the
    // preferences moves into the secure store and leaves the preferences.
    QCoro::Task<std::optional<PendingWechatQrSession>> readPendingWechatQrSession();
    QCoro::Task<> savePendingWechatQrSession(PendingWechatQrSession session);
    QCoro::Task<> clearPendingWechatQrSession();

    std::optional<AgreementConsentRecord> readAgreementConsent() const;
    // Throws LoginStorageException when the preferences refuse it.
    void saveAgreementConsent(const AgreementConsentRecord& record);
    void clearAgreementConsent();
    QString readLastEmail() const;
    // Trimmed; an empty address is not written.
    void saveLastEmail(const QString& email);

    // Whether the credentials of this run reach the next start.
    CredentialPersistence credentialPersistence() const;
    bool autoLoginAvailable() const {
        return credentialPersistence() != CredentialPersistence::SessionOnly;
    }
    // Asks the keyring once if nothing has yet.
    QCoro::Task<CredentialPersistence> checkCredentialPersistence();

    // The process-wide credential generation.
    static qint64 credentialGeneration();
    qint64 sessionGeneration() const;
    bool isInvalidated() const;

private:
    // Counter + 1, taken by this instance.
    void advanceGeneration(bool invalidated);

    SecureStore* m_secureStore;
    PreferenceStore* m_preferences;
    // Shared with the queued operations, which may outlive this instance.
    std::shared_ptr<LoginStorageSession> m_session;
};

}  // namespace corvanta
