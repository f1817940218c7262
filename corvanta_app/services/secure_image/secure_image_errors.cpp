/*
 * Passes messages and codes on to AppException. The HTTP exception hands its status over as the
 * code, which statusCode() reads back, and as it is a state exception too, handlers for it must
 * come first.
 */
#include "services/secure_image/secure_image_errors.h"

#include <utility>

namespace corvanta {

SecureImageStateException::SecureImageStateException(const QString& message,
                                                     std::optional<int> code)
    : AppException(message, code) {}

SecureImageHttpException::SecureImageHttpException(int statusCode, const QString& message)
    : SecureImageStateException(message, statusCode) {}

SecureImageArgumentException::SecureImageArgumentException(QString name, const QString& message)
    : AppException(message), m_name(std::move(name)) {}

SecureImageCipherException::SecureImageCipherException(const QString& message)
    : AppException(message) {}

}  // namespace corvanta
