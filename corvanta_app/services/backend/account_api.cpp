/*
 * Sends the account requests of one member: reading the profile again, asking for a deletion code,
 * and deleting a member or guest account. Each method fills a BackendCall with the user's cookie
 * as authorization, awaits the shared client, and turns the reply into a typed result. The two
 * deletions first run their refusal check, so bad input raises a translated failure before any
 * request is built.
 */
#include "services/backend/account_api.h"

#include "services/backend/backend_call.h"
#include "services/backend/backend_interface_text.h"
#include "services/backend/backend_reply_readers.h"
#include "services/backend/login_user_mapper.h"
#include "services/utils/text_semantics.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

// These are interface-text keys, not messages; they become readable text only when
// BackendInterfaceText::tr is called for a failure.
const char* const kBlankEmailKey = "common.cancellation.account.loginMailbox";
const char* const kBadCodeKey = "common.auth.emailCode";

// Does nothing without a key. Called inside a coroutine, the exception is kept in the task and
// reaches the caller when the task is awaited.
void refuseWith(const std::optional<QString>& key) {
    if (key) {
        throwBackendFailure(BackendInterfaceText::tr(*key));
    }
}

}  // namespace

std::optional<QString> AccountApi::deletionRefusal(const LoginUser& user, const QString& code) {
    if (jsTrim(user.email).isEmpty()) {
        return QString::fromLatin1(kBlankEmailKey);
    }
    // Compiled once and shared by later calls. The anchors demand the whole code: "012345" passes,
    // while "12345" and "12a456" are refused.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (!sixDigits.match(jsTrim(code)).hasMatch()) {
        return QString::fromLatin1(kBadCodeKey);
    }
    return std::nullopt;
}

// A guest has no code to check, so guest origin is tested instead. A blank address and a non-guest
// user give the same key.
std::optional<QString> AccountApi::guestDeletionRefusal(const LoginUser& user) {
    if (jsTrim(user.email).isEmpty() || !user.isGuestOrigin()) {
        return QString::fromLatin1(kBlankEmailKey);
    }
    return std::nullopt;
}

QCoro::Task<LoginUser> AccountApi::getAllMemberInfo(const LoginUser& user) {
    BackendCall call;
    call.path = QStringLiteral("/member/get-all-info");
    call.authorization = user.cookie;
    call.fields["user_email"] = user.email.toStdString();
    // The copy lives in the coroutine frame, so the merge after the wait does not depend on the
    // caller's object still existing.
    const LoginUser base = user;
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return LoginUserMapper::merge(base, backendData(reply));
}

QCoro::Task<QString> AccountApi::requestAccountDeletionCode(const LoginUser& user,
                                                            const QString& uiLocale) {
    const QString email = jsTrim(user.email);
    if (email.isEmpty()) {
        throwBackendFailure(BackendInterfaceText::tr(QString::fromLatin1(kBlankEmailKey)));
    }
    BackendCall call;
    call.path = QStringLiteral("/member/get-verifycode");
    call.authorization = user.cookie;
    call.fields["user_email"] = email.toStdString();
    const QString locale = jsTrim(uiLocale);
    // A blank locale leaves the field out rather than sending an empty one.
    if (!locale.isEmpty()) {
        call.fields["ui_locale"] = locale.toStdString();
    }
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return backend_reply::textAt(reply, "msg");
}

QCoro::Task<AccountDeletionResult> AccountApi::deleteAccount(const LoginUser& user,
                                                             const QString& code) {
    refuseWith(deletionRefusal(user, code));
    BackendCall call;
    call.path = QStringLiteral("/member/delete-account");
    call.authorization = user.cookie;
    // Address and code are trimmed here just as in the check, so what was checked is what is sent.
    call.fields["user_email"] = jsTrim(user.email).toStdString();
    call.fields["user_verify_code"] = jsTrim(code).toStdString();
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return AccountDeletionResult::fromJson(backendData(reply));
}

QCoro::Task<AccountDeletionResult> AccountApi::deleteGuestAccount(const LoginUser& user) {
    refuseWith(guestDeletionRefusal(user));
    const QString email = jsTrim(user.email);
    QString guestEmail = jsTrim(user.guestEmail);
    // The request carries both addresses; a user without a separate guest address sends the
    // account address in both fields.
    if (guestEmail.isEmpty()) {
        guestEmail = email;
    }
    BackendCall call;
    call.path = QStringLiteral("/member/delete-account");
    call.authorization = user.cookie;
    call.fields["user_email"] = email.toStdString();
    call.fields["guest_email"] = guestEmail.toStdString();
    call.fields["is_guest"] = true;
    // The backend knows guest deletion under this platform name only.
    call.fields["client_platform"] = "ios";
    // The header has to name the same platform as the client_platform field above.
    call.extraHeaders.set(QStringLiteral("X-Corvanta-Guest-Platform"), QStringLiteral("ios"));
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return AccountDeletionResult::fromJson(backendData(reply));
}

}  // namespace corvanta
