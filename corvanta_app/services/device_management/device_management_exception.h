#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace corvanta {

// A failed device operation. `message` is already localised and meant to be shown; `code` is
// the backend's reply code when the failure came from a reply.
class DeviceManagementException : public std::exception {
public:
    explicit DeviceManagementException(QString message, std::optional<int> code = std::nullopt);

    const QString& message() const { return m_message; }
    std::optional<int> code() const { return m_code; }
    QString toString() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::optional<int> m_code;
    std::string m_what;
};

// The backend refused every credential the client holds for the account, so this device can
// no longer be signed in with them: the session has to end and the learner log in again.
class DeviceLoginRejected : public DeviceManagementException {
public:
    static constexpr int kCode = 401;
    DeviceLoginRejected();
};

}  // namespace corvanta
