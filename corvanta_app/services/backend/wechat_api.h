#pragma once

#include "models/login_user.h"
#include "services/backend/wechat_results.h"
#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace corvanta {

class BackendHttpClient;

class WechatApi {
public:
    explicit WechatApi(BackendHttpClient& client) : m_client(client) {}

    // The login QR (empty e-mail) or the binding QR of the signed-in account.
    QCoro::Task<WechatQrCodeResult> getWechatQrCode(const QString& email = {});

    static WechatAuthPollResult interpretWechatLoginStatusResponse(const Json& reply);
    static WechatAuthPollResult interpretWechatBindStatusResponse(const Json& reply,
                                                                  const LoginUser& user);

private:
    BackendHttpClient& m_client;
};

}  // namespace corvanta
