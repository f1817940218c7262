#pragma once

#include "task_outcome.h"

#include <exception>
#include <string>

namespace corvanta::test {

// What the outcome's error says (std::exception::what), for failure messages; empty without one.
template <typename T>
std::string errorText(const Outcome<T>& outcome) {
    if (!outcome.error) {
        return {};
    }
    try {
        std::rethrow_exception(outcome.error);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an error that is no std::exception";
    }
}

}  // namespace corvanta::test
