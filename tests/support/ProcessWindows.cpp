#include "ProcessWindows.h"

namespace testing_support {

HWND FindWindowOf(DWORD processId, const wchar_t* className, const wchar_t* caption,
                  TVisibility visibility) {
    HWND found = nullptr;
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

} // namespace testing_support
