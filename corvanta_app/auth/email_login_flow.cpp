/*
 * Checks e-mail login input and forwards login requests to the session's backend API. The request
 * methods first store the address where one was typed, then start the API call and wait for it
 * through a named task. Their parameters are taken by value and so live in the coroutine frame for
 * as long as the call needs them. The remaining functions sort out an expired automatic login from
 * other errors and filter the help picture's address.
 */
#include "email_login_flow.h"

#include "services/auth/login_storage.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_api_exception.h"
#include "services/utils/text_semantics.h"
#include "services/utils/web_address.h"
#include "uii18n.h"

#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

namespace corvanta {

namespace {

// The backend's answer to a token that is no longer accepted.
constexpr int kAutoLoginExpiredCode = -2;

// ECMAScript's \s, which QRegularExpression's \s does not match in full (U+FEFF, U+00A0 ...).
#define CORVANTA_EMAIL_SPACE                                                             \
    "\\t\\n\\x0B\\f\\r \\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}" \
    "\\x{205F}\\x{3000}\\x{FEFF}"

const QRegularExpression& emailPattern() {
    // \A and \z: "$" would also accept a final line break.
    static const QRegularExpression pattern(
        QStringLiteral("\\A[^@" CORVANTA_EMAIL_SPACE "]+@[^@" CORVANTA_EMAIL_SPACE
                       "]+\\.[^@" CORVANTA_EMAIL_SPACE "]+\\z"));
    return pattern;
}

#undef CORVANTA_EMAIL_SPACE

// Leading zeros count, so "012345" matches, while "12345" or six digits followed by a line break
// do not.
const QRegularExpression& codePattern() {
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{6}\\z"));
    return pattern;
}

// An exception of an unknown type gives an empty text, which cannot contain the expiry text looked
// for below.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const BackendApiException& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return {};
    }
}

}  // namespace

EmailLoginFlow::EmailLoginFlow(BackendApi* api, LoginStorage* storage)
    : m_api(api), m_storage(storage) {}

bool EmailLoginFlow::isValidEmail(const QString& text) {
    return emailPattern().match(text).hasMatch();
}

bool EmailLoginFlow::isValidCode(const QString& text) {
    return codePattern().match(text).hasMatch();
}

BackendApi& EmailLoginFlow::api() const {
    if (!m_api) {
        // Inside the coroutines this surfaces through the returned task, and the e-mail has been
        // saved by then.
        throw std::logic_error("the session's backend API is gone");
    }
    return *m_api;
}

QCoro::Task<VerifyCodeResult> EmailLoginFlow::requestVerifyCode(QString email, QString localeTag) {
    // The address is saved before the request, so it is remembered even when the request fails.
    // Without a storage the request is still sent.
    if (m_storage) {
        m_storage->saveLastEmail(email);
    }
    auto requesting = api().requestVerifyCode(email, localeTag);
    co_return co_await std::move(requesting);
}

QCoro::Task<LoginUser> EmailLoginFlow::login(QString email, QString code) {
    if (m_storage) {
        m_storage->saveLastEmail(email);
    }
    auto loggingIn = api().emailLogin(email, code);
    co_return co_await std::move(loggingIn);
}

QCoro::Task<LoginUser> EmailLoginFlow::tokenLogin(LoginAutoRecord record) {
    // Kept in this frame: the API reads them by reference after its first wait.
    const QString email = record.email();
    const QString token = record.token();
    const QString loginType = record.isEmailLogin() ? kEmailLoginType : kWechatLoginType;
    auto checking = api().tokenLogin(email, loginType, token);
    co_return co_await std::move(checking);
}

bool EmailLoginFlow::isAutoLoginExpiredError(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const BackendApiException& failure) {
        // Another backend code does not settle the matter; control goes on to the text comparison
        // below.
        if (failure.code() == kAutoLoginExpiredCode) {
            return true;
        }
    } catch (...) {
    }
    // A blank text would be found in every message.
    const QString expired = UiI18n::tr(QStringLiteral("automatic.logging.fails"));
    return !jsIsBlank(expired) && errorText(error).contains(expired);
}

// Blank input and addresses that fail strict parsing both end as the empty text. An accepted
// address is returned as trimmed text, not in a form rewritten by QUrl.
QString resolveHelpImageUrl(const QString& text) {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        return {};
    }
    return isWebAddress(QUrl(trimmed, QUrl::StrictMode)) ? trimmed : QString();
}

}  // namespace corvanta
