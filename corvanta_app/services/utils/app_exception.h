#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace corvanta {

// The base of the application's own errors: a message meant for the learner and, where the
// failure came with one, a code (a reply code, a network error, an HTTP status).
class AppException : public std::exception {
public:
    explicit AppException(QString userMessage, std::optional<int> code = std::nullopt)
        : m_userMessage(std::move(userMessage)), m_code(code),
          m_what(m_userMessage.toStdString()) {}

    const QString& userMessage() const { return m_userMessage; }
    std::optional<int> code() const { return m_code; }
    QString toString() const { return m_userMessage; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_userMessage;
    std::optional<int> m_code;
    std::string m_what;
};

}  // namespace corvanta
