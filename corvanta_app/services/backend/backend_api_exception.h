#pragma once

#include "services/utils/app_exception.h"

#include <QString>

#include <optional>

namespace corvanta {

// A failed backend call. `code` is set only by the success check of a reply; the user message
// is the raw message cleaned for the learner (URLs, ports and HTML pages removed).
class BackendApiException : public AppException {
public:
    explicit BackendApiException(QString rawMessage, std::optional<int> code = std::nullopt);

    const QString& rawMessage() const { return m_rawMessage; }
    const QString& message() const { return userMessage(); }

private:
    QString m_rawMessage;
};

}  // namespace corvanta
