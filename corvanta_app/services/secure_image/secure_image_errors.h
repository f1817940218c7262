#pragma once

#include <QString>

#include <stdexcept>

namespace corvanta {

// A secure-image operation refused in the object's current state (disposed, cleared, no key),
// or a backend answer that ends the operation. The text is a contract for some callers: the
// session controller looks for "secure image crypto session failed: 401".
class SecureImageStateException : public std::runtime_error {
public:
    explicit SecureImageStateException(const QString& message);
};

// A non-2xx answer to an image request; the recovery skips 403 and 404.
class SecureImageHttpException : public SecureImageStateException {
public:
    SecureImageHttpException(int statusCode, const QString& message);
    int statusCode() const { return m_statusCode; }

private:
    int m_statusCode;
};

// A bad argument; `name` is the parameter it names ("imageId").
class SecureImageArgumentException : public std::invalid_argument {
public:
    SecureImageArgumentException(QString name, const QString& message);
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

// The AES-GCM tag did not authenticate the material (wrong key, nonce, AAD or tampered bytes).
class SecureImageCipherException : public std::runtime_error {
public:
    explicit SecureImageCipherException(const QString& message);
};

}  // namespace corvanta
