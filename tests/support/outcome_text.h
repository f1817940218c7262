#pragma once

#include "task_outcome.h"

#include <exception>
#include <string>

namespace corvanta::test {

// What an error says (std::exception::what), for failure messages; empty without one.
inline std::string errorText(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "an error that is no std::exception";
    }
}

// What the outcome's error says, the same way.
template <typename T>
std::string errorText(const Outcome<T>& outcome) {
    return errorText(outcome.error);
}

}  // namespace corvanta::test
