#pragma once

#include "LaunchError.h"

#include <filesystem>
#include <string>

namespace testing_support {

// The message of the TLaunchError that the action throws.
template <typename Action> std::u16string ErrorOf(Action action) {
    try {
        action();
    } catch (const settings::TLaunchError& error) {
        return error.Message();
    }
    return u"(no failure)";
}

#ifdef _WIN32
// "Cannot <verb> file "<config>". <the system's text for error>", as the
// settings file layer words it.
std::u16string FileErrorText(std::u16string_view verb, const std::filesystem::path& config,
                             unsigned long error);
#endif

} // namespace testing_support
