#pragma once

#include <string>
#include <string_view>

namespace os {

// wchar_t and char16_t are both UTF-16 code units on Windows.
inline std::wstring ToWide(std::u16string_view text) {
    return {text.begin(), text.end()};
}
inline std::u16string FromWide(std::wstring_view text) {
    return {text.begin(), text.end()};
}

// The system's description of a Win32 error code.
std::u16string SystemErrorText(unsigned long error);

} // namespace os
