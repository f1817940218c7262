/*
 * Reads, writes and clears the stored login, and passes the usable authorization on to the
 * runtime. Public methods capture the stores and, except for the clears, a Guard at the call, then
 * queue a function ending in Now on one process-wide queue. That function checks the guard again
 * after its waits, so work from an older generation stops early. The clears raise the generation
 * before they queue, which retires earlier work, and their removals run after it. The pending QR
 * login's own methods, the consent and the last e-mail go straight to the stores.
 */
#include "services/auth/login_storage.h"

#include "models/json_value_utils.h"
#include "preference_store.h"
#include "secure_store.h"
#include "services/auth/app_secure_store.h"
#include "services/auth/guest_email_domain.h"
#include "services/backend/corvanta_authorization.h"
#include "services/storage/app_preferences.h"
#include "services/utils/serial_queue.h"
#include "services/utils/text_semantics.h"

#include <QLoggingCategory>

#include <functional>
#include <utility>

namespace corvanta {

// Guards compare against this object, which the instance changes while its operations are still
// queued or waiting.
struct LoginStorageSession {
    qint64 sessionGeneration = 0;
    // Set by clearAutoLoginRecord. While true, every guard fails although the generations match,
    // until beginLoginSession or clearCurrentSession resets it.
    bool invalidated = false;
};

namespace {

Q_LOGGING_CATEGORY(lcLoginStorage, "corvanta.login_storage")

struct CredentialState {
    // The tail of every instance's credential operations.
    SerialQueue queue;
    qint64 generation = 0;
};

CredentialState& credentialState() {
    // Never destroyed: queued work may still run while the process winds down.
    static auto* instance = new CredentialState;
    return *instance;
}

// Copied by value into the queued lambdas, so an operation needs the stores but not the
// LoginStorage that started it.
struct Stores {
    SecureStore* secure;
    PreferenceStore* preferences;
};

// Captured when a guarded operation is called, checked when it starts and after every wait.
struct Guard {
    std::shared_ptr<const LoginStorageSession> session;
    qint64 captured;

    bool holds() const;
};

// Two events break a guard besides invalidation: its own instance moved on, or another instance
// raised the process-wide counter. With captured 3, a new login on the same instance sets both
// numbers to 4, while one on another instance raises only the counter to 4; either way the guard
// fails.
bool Guard::holds() const {
    return !session->invalidated && session->sessionGeneration == captured &&
           credentialState().generation == captured;
}

// A QCoro task starts running at the call, so the operation takes its place in the queue right
// then, before the caller awaits anything. Call order is therefore queue order.
QCoro::Task<> enqueueCredentialOperation(std::function<QCoro::Task<>()> operation) {
    QCoro::Task<> done = credentialState().queue.enqueue(std::move(operation));
    co_await std::move(done);
}

template <typename T>
QCoro::Task<T> enqueueCredentialOperation(std::function<QCoro::Task<T>()> operation) {
    // The queue carries tasks without a result, so the value travels through this shared slot. T
    // is itself an optional for the reads here: the outer optional says that the operation
    // finished, the inner one whether it found something. The last line dereferences the outer
    // one, so it relies on the await above it raising when the operation failed.
    auto result = std::make_shared<std::optional<T>>();
    QCoro::Task<> done = credentialState().queue.enqueue(
        [operation = std::move(operation), result]() -> QCoro::Task<> {
            result->emplace(co_await operation());
        });
    co_await std::move(done);
    co_return std::move(**result);
}

// Missing, empty, "null", invalid JSON and non-objects give nothing.
std::optional<Json> decodeObject(const std::optional<QString>& text) {
    if (!text || text->isEmpty() || *text == QLatin1String("null")) {
        return std::nullopt;
    }
    std::optional<Json> decoded = jsonDecode(*text);
    if (!decoded || !decoded->is_object()) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<LoginAutoRecord> decodeAutoRecord(const std::optional<QString>& text) {
    const std::optional<Json> object = decodeObject(text);
    if (!object) {
        return std::nullopt;
    }
    return LoginAutoRecord::fromJson(*object);
}

std::optional<LoginUser> decodeCurrentUser(const std::optional<QString>& text) {
    const std::optional<Json> object = decodeObject(text);
    if (!object) {
        return std::nullopt;
    }
    return LoginUser::fromCachedJson(*object, guestEmailDomain());
}

QString encode(const Json& json) {
    return QString::fromStdString(jsonDump(json));
}

bool removePreference(PreferenceStore& preferences, const QString& key) {
    // A missing key counts as removed, so false means only that an existing entry was refused.
    if (!preferences.contains(key)) {
        return true;
    }
    if (preferences.remove(key)) {
        return true;
    }
    qCWarning(lcLoginStorage).noquote() << "the preferences did not remove" << key;
    return false;
}

// The secure entry under key. A copy an earlier version kept in the preferences moves into the
// secure store when that has none and the guard (if any) still holds; the plain copy goes in
// every case.
QCoro::Task<std::optional<QString>> readProtected(Stores stores, QString key,
                                                  std::optional<Guard> guard) {
    std::optional<QString> value = co_await credential_vault::read(*stores.secure, key);
    if (!stores.preferences->contains(key)) {
        co_return value;
    }
    const std::optional<QString> plain = stores.preferences->getString(key);
    // The guard is asked after the secure read because a login or logout may have happened during
    // that wait. Moving the old copy then would put a former credential into the secure store.
    // With a broken guard the result stays empty.
    if (!value && plain && (!guard || guard->holds())) {
        // Written before the plain copy is removed: if this throws, the removal is not reached and
        // the credential still exists in one place.
        co_await credential_vault::write(*stores.secure, key, *plain);
        value = plain;
    }
    removePreference(*stores.preferences, key);
    co_return value;
}

// False when a store may still hold the entry.
QCoro::Task<bool> removeProtected(Stores stores, QString key) {
    // Both removals run before the results are combined, so a refusal by the secure store does not
    // leave the plain copy behind.
    const bool removed = co_await credential_vault::remove(*stores.secure, key);
    const bool plainRemoved = removePreference(*stores.preferences, key);
    const bool complete = removed && plainRemoved;
    co_return complete;
}

QCoro::Task<bool> removePendingWechatQr(Stores stores) {
    co_return co_await removeProtected(stores, LoginStorage::kPendingWechatQrKey);
}

// Its errors never matter: the entry is only cleaned up.
QCoro::Task<> deleteLegacyGuestEntry(Stores stores) {
    co_await removeProtected(stores, LoginStorage::kLegacyGuestAutoLoginKey);
}

QCoro::Task<std::optional<LoginAutoRecord>> readAutoRecordNow(Stores stores, Guard guard) {
    // The operation may have waited in the queue behind others, so the generation can be outdated
    // before the first read.
    if (!guard.holds()) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> read =
        readProtected(stores, LoginStorage::kAutoLoginKey, guard);
    const std::optional<QString> text = co_await std::move(read);
    if (!guard.holds()) {
        co_return std::nullopt;
    }
    co_return decodeAutoRecord(text);
}

// Prefers the stored user and falls back to the auto-login record. Each source sets the runtime
// authorization only right after a guard check, with no wait in between, so an outdated read
// cannot bring back a former authorization.
QCoro::Task<std::optional<LoginUser>> readCurrentUserNow(Stores stores, Guard guard) {
    if (!guard.holds()) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> read =
        readProtected(stores, LoginStorage::kCurrentUserKey, guard);
    const std::optional<QString> text = co_await std::move(read);
    if (!guard.holds()) {
        co_return std::nullopt;
    }
    const std::optional<LoginUser> stored = decodeCurrentUser(text);
    // A stored user without a cookie cannot authorize anything and is treated like a missing one.
    if (stored && !stored->cookie.isEmpty()) {
        writeCorvantaAuthorization(stored->cookie);
        co_return stored;
    }
    // Calls the inner function directly. Going through readAutoLoginRecord would queue a second
    // operation behind the running one and then wait for it, and neither would ever finish.
    const std::optional<LoginAutoRecord> record = co_await readAutoRecordNow(stores, guard);
    if (!guard.holds() || !record || record->authorization.isEmpty()) {
        co_return std::nullopt;
    }
    writeCorvantaAuthorization(record->authorization);
    // The record holds no full profile, so only the fields it can supply are set. For a record
    // that is not a guest's, guestEmail stays empty.
    LoginUser minimal;
    minimal.email = record->email();
    minimal.cookie = record->authorization;
    minimal.isGuest = record->isGuest;
    minimal.guestEmail = record->isGuest ? record->email() : QString();
    co_return minimal;
}

QCoro::Task<> writeCurrentUserNow(Stores stores, Guard guard, LoginUser user) {
    if (!guard.holds() || user.cookie.isEmpty()) {
        co_return;
    }
    const QString encoded = encode(user.toJson(LoginUser::IncludeCredential::Yes));
    // Set before the store is awaited, so the runtime uses the new authorization while the write
    // is still pending, and also if it fails.
    writeCorvantaAuthorization(user.cookie);
    co_await credential_vault::write(*stores.secure, LoginStorage::kCurrentUserKey, encoded);
    // The entry just written is not taken back here. When a clear ended the generation, its
    // removal is queued behind this operation and deletes the entry.
    if (!guard.holds()) {
        co_return;
    }
    if (!user.email.isEmpty()) {
        // Only a convenience for the login form: a refusal does not concern the login.
        stores.preferences->setString(LoginStorage::kLastLoginEmailKey, user.email);
    }
    const std::optional<LoginAutoRecord> record = co_await readAutoRecordNow(stores, guard);
    if (!guard.holds()) {
        co_return;
    }
    // A guest has become a full account. Left alone, the auto-login record would still carry the
    // guest's authorization and sign the guest in at the next start. The learner's autoLogin
    // choice is kept: a guest record with autoLogin true and a new user with cookie U give a
    // record with isGuest false, autoLogin true and authorization U.
    if (record && record->isGuest && !user.isGuest) {
        LoginAutoRecord upgraded;
        upgraded.authorization = user.cookie;
        upgraded.autoLogin = record->autoLogin;
        upgraded.cookieType = LoginAutoRecord::kDefaultCookieType;
        upgraded.isGuest = false;
        co_await credential_vault::write(*stores.secure, LoginStorage::kAutoLoginKey,
                                         encode(upgraded.toJson()));
        if (!guard.holds()) {
            co_return;
        }
    }
    co_await deleteLegacyGuestEntry(stores);
}

QCoro::Task<> saveLoginNow(Stores stores, Guard guard, bool autoLogin, QString cookieType,
                           LoginUser user) {
    if (!guard.holds() || user.cookie.isEmpty()) {
        co_return;
    }
    co_await writeCurrentUserNow(stores, guard, user);
    // writeCurrentUserNow returns normally when its guard breaks, so its completion does not prove
    // that the login is still current.
    if (!guard.holds()) {
        co_return;
    }
    co_await removePendingWechatQr(stores);
    if (!autoLogin || !guard.holds()) {
        co_return;
    }
    LoginAutoRecord record;
    record.authorization = user.cookie;
    record.autoLogin = true;
    record.cookieType = cookieType;
    record.isGuest = user.isGuest;
    // Comes last on purpose: it replaces a record that the guest upgrade in writeCurrentUserNow
    // may just have written with the default cookie type, and stores the caller's type instead.
    co_await credential_vault::write(*stores.secure, LoginStorage::kAutoLoginKey,
                                     encode(record.toJson()));
}

QCoro::Task<> clearAutoLoginRecordNow(Stores stores) {
    bool complete = co_await removeProtected(stores, LoginStorage::kAutoLoginKey);
    // The await stands left of && so that every removal runs even after an earlier one failed. If
    // the first gives false, this one is still carried out and complete stays false.
    complete = co_await removeProtected(stores, LoginStorage::kCurrentUserKey) && complete;
    complete = removePreference(*stores.preferences, LoginStorage::kLastLoginEmailKey) && complete;
    co_await deleteLegacyGuestEntry(stores);
    complete = co_await removePendingWechatQr(stores) && complete;
    clearCorvantaAuthorization();
    // Thrown only after every removal was tried and the runtime authorization is gone, so a
    // refusing store cannot cut the logout short. The legacy guest entry does not count towards
    // the result.
    if (!complete) {
        throw LoginStorageException("the stored login could not be removed everywhere");
    }
}

// Leaves the auto-login record in place, so a later readCurrentUser can rebuild a minimal user
// from it.
QCoro::Task<> clearCurrentSessionNow(Stores stores) {
    bool complete = co_await removeProtected(stores, LoginStorage::kCurrentUserKey);
    complete = co_await removePendingWechatQr(stores) && complete;
    clearCorvantaAuthorization();
    if (!complete) {
        throw LoginStorageException("the stored session could not be removed everywhere");
    }
}

}  // namespace

LoginStorage::LoginStorage() : LoginStorage(appSecureStore(), appPreferenceStore()) {}

LoginStorage::LoginStorage(SecureStore& secureStore, PreferenceStore& preferences)
    : m_secureStore(&secureStore),
      m_preferences(&preferences),
      m_session(std::make_shared<LoginStorageSession>()) {
    // A new instance joins the current generation, so its guards hold at once and until another
    // instance advances the counter.
    m_session->sessionGeneration = credentialState().generation;
}

qint64 LoginStorage::credentialGeneration() {
    return credentialState().generation;
}

qint64 LoginStorage::sessionGeneration() const {
    return m_session->sessionGeneration;
}

bool LoginStorage::isInvalidated() const {
    return m_session->invalidated;
}

// The advancing instance keeps up with the counter while all others fall behind. With A and B both
// at 3, a call on A makes the counter and A 4; B stays at 3, and its guarded operations do nothing
// until B advances itself.
void LoginStorage::advanceGeneration(bool invalidated) {
    credentialState().generation += 1;
    m_session->sessionGeneration = credentialState().generation;
    m_session->invalidated = invalidated;
}

// Removes nothing from the stores. On an instance invalidated by clearAutoLoginRecord it has to
// run before saveLogin, which would otherwise return without writing.
void LoginStorage::beginLoginSession() {
    advanceGeneration(false);
}

QCoro::Task<std::optional<LoginUser>> LoginStorage::readCurrentUser() {
    const Stores stores{m_secureStore, m_preferences};
    // Captured at the call and not inside the lambda. There, a read queued before a logout would
    // pick up the newer generation and pass its own check.
    const Guard guard{m_session, m_session->sessionGeneration};
    return enqueueCredentialOperation<std::optional<LoginUser>>(
        [stores, guard] { return readCurrentUserNow(stores, guard); });
}

QCoro::Task<std::optional<LoginAutoRecord>> LoginStorage::readAutoLoginRecord() {
    const Stores stores{m_secureStore, m_preferences};
    const Guard guard{m_session, m_session->sessionGeneration};
    return enqueueCredentialOperation<std::optional<LoginAutoRecord>>(
        [stores, guard]() -> QCoro::Task<std::optional<LoginAutoRecord>> {
            std::optional<LoginAutoRecord> record = co_await readAutoRecordNow(stores, guard);
            if (record && !record->authorization.isEmpty()) {
                writeCorvantaAuthorization(record->authorization);
            }
            co_return record;
        });
}

QCoro::Task<> LoginStorage::updateCurrentUser(LoginUser user) {
    const Stores stores{m_secureStore, m_preferences};
    const Guard guard{m_session, m_session->sessionGeneration};
    return enqueueCredentialOperation(
        [stores, guard, user] { return writeCurrentUserNow(stores, guard, user); });
}

// Drops every failure, so the caller cannot tell from the result whether the user was stored.
QCoro::Task<> LoginStorage::updateCurrentUserSafely(LoginUser user) {
    QCoro::Task<> update = updateCurrentUser(std::move(user));
    try {
        co_await std::move(update);
    } catch (...) {
    }
}

QCoro::Task<> LoginStorage::saveLogin(bool autoLogin, QString cookieType, LoginUser user) {
    const Stores stores{m_secureStore, m_preferences};
    const Guard guard{m_session, m_session->sessionGeneration};
    return enqueueCredentialOperation([stores, guard, autoLogin, cookieType, user] {
        return saveLoginNow(stores, guard, autoLogin, cookieType, user);
    });
}

QCoro::Task<> LoginStorage::clearAutoLoginRecord() {
    // Advanced before the removal is queued: guarded work already waiting then ends without
    // writing, and the removal behind it deletes what a running write has left. The queued
    // function takes no guard, since this very call would make it fail.
    advanceGeneration(true);
    clearCorvantaAuthorization();
    const Stores stores{m_secureStore, m_preferences};
    return enqueueCredentialOperation([stores] { return clearAutoLoginRecordNow(stores); });
}

QCoro::Task<> LoginStorage::clearCurrentSession() {
    // The same order as in clearAutoLoginRecord, but the instance stays valid and can read and
    // write again at once, behind the removal.
    advanceGeneration(false);
    clearCorvantaAuthorization();
    const Stores stores{m_secureStore, m_preferences};
    return enqueueCredentialOperation([stores] { return clearCurrentSessionNow(stores); });
}

QCoro::Task<std::optional<PendingWechatQrSession>> LoginStorage::readPendingWechatQrSession() {
    const Stores stores{m_secureStore, m_preferences};
    try {
        // No guard is passed, so an old plain copy moves whatever the credential generation is.
        // The await and the parsing both stand inside the try, which turns any failure into no
        // session.
        QCoro::Task<std::optional<QString>> read =
            readProtected(stores, kPendingWechatQrKey, std::nullopt);
        const std::optional<QString> text = co_await std::move(read);
        if (!text) {
            co_return std::nullopt;
        }
        co_return PendingWechatQrSession::tryParse(*text);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> LoginStorage::savePendingWechatQrSession(PendingWechatQrSession session) {
    const Stores stores{m_secureStore, m_preferences};
    co_await credential_vault::write(*stores.secure, kPendingWechatQrKey, encode(session.toJson()));
    removePreference(*stores.preferences, kPendingWechatQrKey);
}

QCoro::Task<> LoginStorage::clearPendingWechatQrSession() {
    const Stores stores{m_secureStore, m_preferences};
    co_await removePendingWechatQr(stores);
}

std::optional<AgreementConsentRecord> LoginStorage::readAgreementConsent() const {
    const std::optional<Json> object = decodeObject(m_preferences->getString(kAgreementConsentKey));
    if (!object) {
        return std::nullopt;
    }
    return AgreementConsentRecord::fromJson(*object);
}

void LoginStorage::saveAgreementConsent(const AgreementConsentRecord& record) {
    if (!m_preferences->setString(kAgreementConsentKey, encode(record.toJson()))) {
        throw LoginStorageException("the agreement consent could not be stored");
    }
}

void LoginStorage::clearAgreementConsent() {
    removePreference(*m_preferences, kAgreementConsentKey);
}

QString LoginStorage::readLastEmail() const {
    return m_preferences->getString(kLastLoginEmailKey).value_or(QString());
}

void LoginStorage::saveLastEmail(const QString& email) {
    const QString trimmed = jsTrim(email);
    // A text of blanks trims to nothing and leaves the former address in place.
    if (!trimmed.isEmpty()) {
        m_preferences->setString(kLastLoginEmailKey, trimmed);
    }
}

CredentialPersistence LoginStorage::credentialPersistence() const {
    return credential_vault::persistence(*m_secureStore);
}

QCoro::Task<CredentialPersistence> LoginStorage::checkCredentialPersistence() {
    // Copied before the wait so that nothing after it goes through this instance, which may be
    // gone by then.
    SecureStore* store = m_secureStore;
    co_await store->checkKeyring();
    co_return credential_vault::persistence(*store);
}

}  // namespace corvanta
