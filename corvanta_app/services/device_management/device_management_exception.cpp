#include "services/device_management/device_management_exception.h"

#include "services/backend/backend_interface_text.h"

namespace corvanta {

DeviceManagementException::DeviceManagementException(QString message, std::optional<int> code)
    : m_message(std::move(message)), m_code(code), m_what(m_message.toStdString()) {}

DeviceLoginRejected::DeviceLoginRejected()
    : DeviceManagementException(
          BackendInterfaceText::tr(QStringLiteral("common.credential.expired.loginAgain")), kCode) {
}

}  // namespace corvanta
