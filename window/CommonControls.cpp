#include "CommonControls.h"

#include "SystemLibrary.h"

#include <stdexcept>

namespace window {

namespace {

// The library and the few functions of it that the window uses.
struct TCommonControls {
    template <typename TFunction> TFunction Need(const char* name) const {
        const auto function = Library.Find<TFunction>(name);
        if (function == nullptr) {
            throw std::runtime_error("comctl32.dll lacks a function the window needs");
        }
        return function;
    }

    // First, as the functions below are found in it.
    os::TSystemLibrary Library{L"comctl32.dll"};
    decltype(&::InitCommonControlsEx) Init =
        Need<decltype(&::InitCommonControlsEx)>("InitCommonControlsEx");
    decltype(&::SetWindowSubclass) SetSubclass =
        Need<decltype(&::SetWindowSubclass)>("SetWindowSubclass");
    decltype(&::RemoveWindowSubclass) RemoveSubclass =
        Need<decltype(&::RemoveWindowSubclass)>("RemoveWindowSubclass");
    decltype(&::DefSubclassProc) DefProc = Need<decltype(&::DefSubclassProc)>("DefSubclassProc");
};

const TCommonControls& CommonControls() {
    static const TCommonControls functions;
    return functions;
}

} // namespace

void InitCommonControls(DWORD classes) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, classes};
    if (!CommonControls().Init(&controls)) {
        throw std::runtime_error("The common controls could not be set up");
    }
}

void InstallSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
    if (!CommonControls().SetSubclass(hwnd, procedure, id, data)) {
        throw std::runtime_error("A control could not be subclassed");
    }
}

void RemoveSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id) {
    CommonControls().RemoveSubclass(hwnd, procedure, id);
}

LRESULT DefaultSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CommonControls().DefProc(hwnd, message, wParam, lParam);
}

} // namespace window
