/*
 * Calls four comctl32.dll functions through pointers held in function-local statics, each set up
 * when its wrapper first runs and reused afterwards. Needed checks the pointer on every call, so a
 * missing function becomes an exception instead of a call through null.
 */
#include "CommonControls.h"

#include "SystemLibrary.h"

#include <stdexcept>

namespace window {

namespace {

// A function of comctl32.dll that the window cannot do without.
template <typename TFunction> TFunction Needed(const os::TSystemFunction<TFunction>& function) {
    if (function.get() == nullptr) {
        throw std::runtime_error("comctl32.dll lacks a function the window needs");
    }
    return function.get();
}

} // namespace

void InitCommonControls(DWORD classes) {
    static const os::TSystemFunction<decltype(&::InitCommonControlsEx)> init(
        L"comctl32.dll", "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX controls{sizeof controls, classes};
    // The size member must hold the structure's size, or InitCommonControlsEx refuses the call;
    // classes is a mask of ICC_ flags.
    if (!Needed(init)(&controls)) {
        throw std::runtime_error("The common controls could not be set up");
    }
}

// Procedure and id together identify a subclass: installing the same pair again only replaces
// data, and RemoveSubclass needs the same pair.
void InstallSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
    static const os::TSystemFunction<decltype(&::SetWindowSubclass)> setSubclass(
        L"comctl32.dll", "SetWindowSubclass");
    if (!Needed(setSubclass)(hwnd, procedure, id, data)) {
        throw std::runtime_error("A control could not be subclassed");
    }
}

void RemoveSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id) {
    static const os::TSystemFunction<decltype(&::RemoveWindowSubclass)> removeSubclass(
        L"comctl32.dll", "RemoveWindowSubclass");
    // The result is dropped, so removing a subclass that is not installed passes silently.
    Needed(removeSubclass)(hwnd, procedure, id);
}

LRESULT DefaultSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static const os::TSystemFunction<decltype(&::DefSubclassProc)> defaultProc(L"comctl32.dll",
                                                                               "DefSubclassProc");
    return Needed(defaultProc)(hwnd, message, wParam, lParam);
}

} // namespace window
