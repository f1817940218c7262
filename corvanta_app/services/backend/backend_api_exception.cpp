#include "services/backend/backend_api_exception.h"

#include "services/utils/user_facing_error_message.h"

namespace corvanta {

BackendApiException::BackendApiException(QString rawMessage, std::optional<int> code)
    : m_rawMessage(std::move(rawMessage)),
      m_code(code),
      m_message(UserFacingErrorMessage::sanitize(m_rawMessage)),
      m_what(m_message.toStdString()) {}

}  // namespace corvanta
