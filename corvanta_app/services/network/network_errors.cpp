/*
 * Hands each failure's message to AppException; network failures add a code, which for a time-out
 * is fixed to QNetworkReply::TimeoutError.
 */
#include "services/network/network_errors.h"

#include <QNetworkReply>

namespace corvanta {

NetworkException::NetworkException(int code, const QString& message)
    : AppException(message, code) {}

NetworkTimeoutException::NetworkTimeoutException(const QString& message)
    : NetworkException(QNetworkReply::TimeoutError, message) {}

FormatException::FormatException(const QString& message) : AppException(message) {}

}  // namespace corvanta
