/*
 * Finds a top-level window of a given process and sends it messages with a time limit, so that a
 * hung window fails the test instead of blocking it.
 */
#include "ProcessWindows.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace testing_support {

HWND FindWindowOf(DWORD processId, const wchar_t* className, const wchar_t* caption,
                  TVisibility visibility) {
    HWND found = nullptr;
    // Passing the last match back resumes the search after it, since other processes may own
    // windows of the same class and caption.
    while ((found = ::FindWindowExW(nullptr, found, className, caption)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(found, &owner);
        if (owner == processId &&
            (visibility == TVisibility::Any || ::IsWindowVisible(found) != FALSE)) {
            return found;
        }
    }
    return nullptr;
}

LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    // The return value tells only whether the call succeeded; the window's reply arrives
    // separately, so a reply of 0 is still valid.
    if (::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL,
                              static_cast<UINT>(kAnswerLimit.count()), &answer) == 0) {
        std::array<char, 256> className{};
        ::GetClassNameA(window, className.data(), static_cast<int>(className.size()));
        std::array<char, 16> number{};
        std::snprintf(number.data(), number.size(), "0x%04X", message);
        throw std::runtime_error("the " + std::string(className.data()) +
                                 " window gave no answer to message " + number.data() + " within " +
                                 std::to_string(kAnswerLimit.count() / 1000) + " s");
    }
    return static_cast<LRESULT>(answer);
}

} // namespace testing_support
