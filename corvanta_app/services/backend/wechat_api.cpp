/*
 * Fetches WeChat QR codes and interprets the replies to polling for login or binding. Both
 * interpreters first reduce the reply to a code, a message and a data object, then map these to a
 * poll state. They send nothing themselves, so the polling belongs to the caller. A success
 * carries a user, and the other states carry the server's message.
 */
#include "services/backend/wechat_api.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_call.h"
#include "services/backend/backend_interface_text.h"
#include "services/backend/backend_reply_readers.h"
#include "services/backend/login_user_mapper.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

constexpr qint64 kCodeSuccess = 200;
constexpr qint64 kCodeWaiting = 100;
constexpr qint64 kCodeNotYetScanned = -1;
// Used when the reply's code is missing or cannot be read. It equals none of the codes above, so
// such a reply cannot pass for success or waiting.
constexpr qint64 kCodeUnreadable = -999;

struct PollReply {
    qint64 code;
    QString message;
    Json data;
};

PollReply readPollReply(const Json& reply) {
    const Json& data = jsonValueAt(reply, "data");
    return {backend_reply::tolerantInt(jsonValueAt(reply, "code"), kCodeUnreadable),
            backend_reply::textAt(reply, "msg"), data.is_object() ? data : Json::object()};
}

WechatAuthPollResult withMessage(WechatAuthPollState state, const QString& message) {
    WechatAuthPollResult result;
    result.state = state;
    result.message = message;
    return result;
}

bool messageContainsText(const QString& message, const char* key) {
    const QString text = BackendInterfaceText::tr(QString::fromLatin1(key));
    // Every string contains the empty string, so an empty interface text has to be ruled out or it
    // would match any message.
    return !text.isEmpty() && message.contains(text);
}

}  // namespace

WechatAuthPollResult WechatApi::interpretWechatLoginStatusResponse(const Json& reply) {
    const PollReply poll = readPollReply(reply);
    if (poll.code == kCodeSuccess) {
        WechatAuthPollResult result;
        result.state = WechatAuthPollState::succeeded;
        result.user = LoginUser::fromJson(poll.data, backend_reply::textAt(poll.data, "email"));
        return result;
    }
    // Code -1 counts as waiting only when the message contains the common.update text. Otherwise
    // it goes on to the binding test below and, failing that, ends as failed.
    if (poll.code == kCodeWaiting ||
        (poll.code == kCodeNotYetScanned && messageContainsText(poll.message, "common.update"))) {
        return withMessage(WechatAuthPollState::waiting, poll.message);
    }
    if (messageContainsText(poll.message, "common.connected")) {
        return withMessage(WechatAuthPollState::requiresEmailBinding, poll.message);
    }
    return withMessage(WechatAuthPollState::failed, poll.message);
}

WechatAuthPollResult WechatApi::interpretWechatBindStatusResponse(const Json& reply,
                                                                  const LoginUser& user) {
    const PollReply poll = readPollReply(reply);
    if (poll.code == kCodeWaiting) {
        return withMessage(WechatAuthPollState::waiting, poll.message);
    }
    if (poll.code == kCodeSuccess) {
        WechatAuthPollResult result;
        result.state = WechatAuthPollState::succeeded;
        // The merge starts from the user passed in, so whatever the reply leaves out keeps its
        // current value.
        result.user = LoginUserMapper::merge(user, poll.data);
        return result;
    }
    return withMessage(WechatAuthPollState::failed, poll.message);
}

QCoro::Task<WechatQrCodeResult> WechatApi::getWechatQrCode(const QString& email) {
    BackendCall call;
    call.path = QStringLiteral("/member/get-wechat-qrcode");
    call.fields["user_email"] = jsTrim(email).toStdString();
    const Json reply = co_await backendPost(m_client, std::move(call));
    WechatQrCodeResult result = WechatQrCodeResult::fromData(backendData(reply));
    // An image address refused by fromData arrives here as empty, so it fails the same way as a
    // missing one.
    if (!result.isValid()) {
        throwBackendFailure(
            BackendInterfaceText::tr(QStringLiteral("server.does.return.validMicroscopeCode")));
    }
    co_return result;
}

}  // namespace corvanta
