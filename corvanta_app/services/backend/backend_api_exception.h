#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace corvanta {

// A failed backend call. `code` is set only by the success check of a reply.
class BackendApiException : public std::exception {
public:
    explicit BackendApiException(QString rawMessage, std::optional<int> code = std::nullopt);

    const QString& rawMessage() const { return m_rawMessage; }
    std::optional<int> code() const { return m_code; }
    // The raw message cleaned for the learner (URLs, ports and HTML pages removed).
    const QString& message() const { return m_message; }
    QString toString() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_rawMessage;
    std::optional<int> m_code;
    QString m_message;
    std::string m_what;
};

}  // namespace corvanta
