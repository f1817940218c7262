#pragma once

#include "services/utils/app_exception.h"

#include <QString>

namespace corvanta {

// A failure of the HTTP client itself: connection, TLS, a refused redirect, an abort by
// `close`, or a broken body stream. `code` is the QNetworkReply::NetworkError value.
class NetworkException : public AppException {
public:
    NetworkException(int code, const QString& message);
    // Always set here, so the plain number.
    int code() const { return AppException::code().value_or(0); }
};

// A call that did not finish within its time-out; the exchange has been aborted.
class NetworkTimeoutException : public NetworkException {
public:
    explicit NetworkTimeoutException(const QString& message);
};

// Text or bytes that do not have the expected form (base64, padding, gzip, UTF-8, JSON,
// a numeric header).
class FormatException : public AppException {
public:
    explicit FormatException(const QString& message);
};

}  // namespace corvanta
