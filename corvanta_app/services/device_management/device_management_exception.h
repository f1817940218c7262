#pragma once

#include "services/utils/app_exception.h"

#include <QString>

#include <optional>

namespace corvanta {

// A failed device operation. `message` is already localised and meant to be shown; `code` is
// the backend's reply code when the failure came from a reply.
class DeviceManagementException : public AppException {
public:
    using AppException::AppException;

    const QString& message() const { return userMessage(); }
};

// The backend refused every credential the client holds for the account, so this device can
// no longer be signed in with them: the session has to end and the learner log in again.
class DeviceLoginRejected : public DeviceManagementException {
public:
    static constexpr int kCode = 401;
    DeviceLoginRejected();
};

}  // namespace corvanta
