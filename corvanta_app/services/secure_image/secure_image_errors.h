#pragma once

#include "services/utils/app_exception.h"

#include <QString>

namespace corvanta {

// A secure-image operation refused in the object's current state (disposed, cleared, no key),
// or a backend answer that ends the operation. The text is a contract for some callers: the
// session controller looks for "secure image crypto session failed: 401".
class SecureImageStateException : public AppException {
public:
    explicit SecureImageStateException(const QString& message,
                                       std::optional<int> code = std::nullopt);
};

// A non-2xx answer to an image request; the recovery skips 403 and 404.
class SecureImageHttpException : public SecureImageStateException {
public:
    SecureImageHttpException(int statusCode, const QString& message);
    int statusCode() const { return code().value_or(0); }
};

// A bad argument; `name` is the parameter it names ("imageId").
class SecureImageArgumentException : public AppException {
public:
    SecureImageArgumentException(QString name, const QString& message);
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

// The AES-GCM tag did not authenticate the material (wrong key, nonce, AAD or tampered bytes).
class SecureImageCipherException : public AppException {
public:
    explicit SecureImageCipherException(const QString& message);
};

}  // namespace corvanta
