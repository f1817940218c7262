#pragma once

#include "services/utils/app_exception.h"

namespace corvanta {

// A failed update check or manifest read; the message is already fit to show.
class AppUpdateException : public AppException {
public:
    explicit AppUpdateException(QString message, std::optional<int> code = std::nullopt)
        : AppException(std::move(message), code) {}

    const QString& message() const { return userMessage(); }
};

}  // namespace corvanta
