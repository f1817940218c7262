/*
 * Builds the error for refused credentials from a localised text and code 401, ready to show.
 */
#include "services/device_management/device_management_exception.h"

#include "services/backend/backend_interface_text.h"

namespace corvanta {


DeviceLoginRejected::DeviceLoginRejected()
    : DeviceManagementException(
          BackendInterfaceText::tr(QStringLiteral("common.credential.expired.loginAgain")), kCode) {
}

}  // namespace corvanta
