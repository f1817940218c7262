#pragma once

#include "models/login_user.h"
#include "services/backend/wechat_results.h"

#include <QString>

#include <optional>
#include <utility>

namespace corvanta::test {

// A WeChat status answer as the backend gives it, for fakes to hand out.
inline WechatAuthPollResult wechatPollAnswer(WechatAuthPollState state, QString message = {},
                                             std::optional<LoginUser> user = std::nullopt) {
    WechatAuthPollResult result;
    result.state = state;
    result.message = std::move(message);
    result.user = std::move(user);
    return result;
}

}  // namespace corvanta::test
