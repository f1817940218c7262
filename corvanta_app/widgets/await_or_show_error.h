#pragma once

#include "app_info_message.h"
#include "services/utils/user_facing_error_message.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace corvanta {

// Awaits a page's service call. A failure shows its message as an error toast, unless
// `stillShown` says the page went meanwhile, and gives none.
template <typename T>
QCoro::Task<std::optional<T>> awaitOrShowError(QCoro::Task<T> call,
                                               std::function<bool()> stillShown) {
    try {
        co_return co_await std::move(call);
    } catch (const std::exception& error) {
        if (stillShown()) {
            AppInfoMessage::showError(UserFacingErrorMessage::from(error));
        }
    }
    co_return std::nullopt;
}

// The same for a call without a result: true when it succeeded.
inline QCoro::Task<bool> awaitOrShowError(QCoro::Task<> call, std::function<bool()> stillShown) {
    try {
        co_await std::move(call);
        co_return true;
    } catch (const std::exception& error) {
        if (stillShown()) {
            AppInfoMessage::showError(UserFacingErrorMessage::from(error));
        }
    }
    co_return false;
}

}  // namespace corvanta
