#pragma once

#include "models/login_user.h"
#include "services/utils/json.h"

namespace corvanta {

class LoginUserMapper {
public:
    // The user with the server's payload laid over it; absent or empty texts keep the current
    // value, and the flags change only when their key is present.
    static LoginUser merge(const LoginUser& user, const Json& data);
};

}  // namespace corvanta
