/*
 * Sends the sign-in requests and fetches the two group pictures. The login methods post the
 * address with a code or token and build a LoginUser from the reply's data. Both picture methods
 * go through one helper that returns the picture's source only when it is of an allowed kind, and
 * an empty string otherwise.
 */
#include "services/backend/auth_api.h"

#include "services/backend/backend_call.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// 1 MB of base64 and its header.
constexpr qsizetype kMaxImageDataUrlLength = 1024 * 1024 / 3 * 4 + 256;

// The path is taken by value so that it belongs to the coroutine. The key is only a pointer read
// after the wait, so it must outlive the task, as the string literals passed below do.
QCoro::Task<QString> groupImage(BackendHttpClient& client, QString path, const char* key) {
    BackendCall call;
    call.path = std::move(path);
    const Json reply = co_await backendPost(client, std::move(call));
    const QString source = backend_reply::textAt(backendData(reply), key);
    // The page shows this picture; it may only come from the web, the app's own assets, or an
    // image data URL of at most about 1 MB (the help centre decodes and checks it itself).
    const QString head = source.left(40).trimmed().toLower();
    // Only the first 40 characters are trimmed and lower-cased, enough to see the prefix without
    // copying a long payload. The limit applies to the whole source: 349525 * 4 + 256 = 1398356
    // characters.
    const bool dataImage = head.startsWith(QStringLiteral("data:image/")) &&
                           source.size() <= kMaxImageDataUrlLength;
    // The condition is the whole "or", so passing either test returns the source unchanged.
    co_return backend_reply::isAllowedImageReference(source) || dataImage ? source : QString();
}

}  // namespace

QCoro::Task<VerifyCodeResult> AuthApi::requestVerifyCode(const QString& email,
                                                         const QString& uiLocale) {
    BackendCall call;
    call.path = QStringLiteral("/member/get-verifycode");
    call.fields["user_email"] = email.toStdString();
    const QString locale = jsTrim(uiLocale);
    // A blank locale is left out of the request.
    if (!locale.isEmpty()) {
        call.fields["ui_locale"] = locale.toStdString();
    }
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return VerifyCodeResult::fromReply(reply);
}

QCoro::Task<LoginUser> AuthApi::emailLogin(const QString& email, const QString& code) {
    BackendCall call;
    call.path = QStringLiteral("/member/email-login");
    call.fields["user_email"] = email.toStdString();
    call.fields["user_verify_code"] = code.toStdString();
    const Json reply = co_await backendPost(m_client, std::move(call));
    // The address given by the caller is passed along with the reply's data, so that string must
    // live until the task ends.
    co_return LoginUser::fromJson(backendData(reply), email);
}

QCoro::Task<LoginUser> AuthApi::tokenLogin(const QString& email, const QString& loginType,
                                           const QString& token) {
    BackendCall call;
    call.path = QStringLiteral("/member/check-login-token");
    call.fields["user_email"] = email.toStdString();
    call.fields["user_token"] = token.toStdString();
    // The login type is sent exactly as given; nothing here limits its values.
    call.fields["login_type"] = loginType.toStdString();
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return LoginUser::fromJson(backendData(reply), email);
}

QCoro::Task<QString> AuthApi::getHelpGroupImage() {
    return groupImage(m_client, QStringLiteral("/member/get-help-group-img"), "help_group_src");
}

QCoro::Task<QString> AuthApi::getTelegramGroupImage() {
    return groupImage(m_client, QStringLiteral("/member/get-telegram-group-img"),
                      "telegram_group_src");
}

}  // namespace corvanta
