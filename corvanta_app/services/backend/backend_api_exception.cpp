/*
 * The base class is initialised before the member, so sanitize reads rawMessage while it still
 * holds its text; the move comes afterwards.
 */
#include "services/backend/backend_api_exception.h"

#include "services/utils/user_facing_error_message.h"

namespace corvanta {

BackendApiException::BackendApiException(QString rawMessage, std::optional<int> code)
    : AppException(UserFacingErrorMessage::sanitize(rawMessage), code),
      m_rawMessage(std::move(rawMessage)) {}

}  // namespace corvanta
