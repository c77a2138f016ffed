/*
 * Measures a window's text, then copies it into a string.
 */
#include "WindowText.h"

namespace window {

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    // The returned count excludes the null: "abc" shrinks from 4 to 3.
    text.resize(
        static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace window
