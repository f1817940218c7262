#include "services/network/network_errors.h"

#include <QNetworkReply>

namespace corvanta {

NetworkException::NetworkException(int code, const QString& message)
    : std::runtime_error(message.toStdString()), m_code(code) {}

NetworkTimeoutException::NetworkTimeoutException(const QString& message)
    : NetworkException(QNetworkReply::TimeoutError, message) {}

FormatException::FormatException(const QString& message)
    : std::runtime_error(message.toStdString()) {}

}  // namespace corvanta
