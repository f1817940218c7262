#include "services/secure_image/secure_image_errors.h"

#include <utility>

namespace corvanta {

SecureImageStateException::SecureImageStateException(const QString& message)
    : std::runtime_error(message.toStdString()) {}

SecureImageHttpException::SecureImageHttpException(int statusCode, const QString& message)
    : SecureImageStateException(message), m_statusCode(statusCode) {}

SecureImageArgumentException::SecureImageArgumentException(QString name, const QString& message)
    : std::invalid_argument(message.toStdString()), m_name(std::move(name)) {}

SecureImageCipherException::SecureImageCipherException(const QString& message)
    : std::runtime_error(message.toStdString()) {}

}  // namespace corvanta
