#pragma once

#include <string_view>

namespace os {

// A path's last name, after its last backslash; all of it without one.
inline std::wstring_view LastNameOf(std::wstring_view path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

} // namespace os
