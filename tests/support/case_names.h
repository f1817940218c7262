#pragma once

#include <cctype>
#include <string>

namespace corvanta::testing {

// A text as a parameterised case's name: every character but a letter or a digit becomes '_'.
inline std::string caseName(std::string text) {
    for (char& ch : text) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return text;
}

// Names each case after its parameter's `name`.
struct NameOfCase {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace corvanta::testing
