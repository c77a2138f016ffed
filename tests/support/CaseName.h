#pragma once

#include <cctype>
#include <string>

namespace testing_support {

// A parameterised case's description as a valid GoogleTest name.
struct TCaseName {
    template <typename Info> std::string operator()(const Info& info) const {
        std::string name;
        for (const char c : std::string(info.param.Name)) {
            name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    }
};

} // namespace testing_support
