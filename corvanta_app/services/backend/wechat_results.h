#pragma once

#include "models/login_user.h"
#include "services/utils/json.h"

#include <QString>

#include <optional>

namespace corvanta {

class WechatQrCodeResult {
public:
    static constexpr qint64 kLifetimeSeconds = 60;

    QString url;
    QString uuid;
    std::optional<qint64> issueTime;

    // Reads `url`, `uuid` and `ut` from the reply's data; an image address the page may not
    // load counts as absent.
    static WechatQrCodeResult fromData(const Json& data);

    bool isValid() const;
    qint64 remainingSeconds(qint64 nowSeconds) const;
    qint64 remainingSeconds() const;
};

enum class WechatAuthPollState { waiting, succeeded, requiresEmailBinding, failed };

class WechatAuthPollResult {
public:
    WechatAuthPollState state = WechatAuthPollState::failed;
    std::optional<LoginUser> user;
    QString message;
};

}  // namespace corvanta
