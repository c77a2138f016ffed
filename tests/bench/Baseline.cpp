// The start-up baseline: a minimal Win32 program that opens one empty window
// with the launcher's client size. Its traced build records the same steps
// as the launcher's. Built with BASELINE_COMMON_CONTROLS (and the launcher's
// manifest) it loads common controls 6 as the launcher does, and shows what
// they cost an empty window.

#include "ReferenceWindow.h"
#include "StartupTrace.h"

#include <windows.h>

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    window::TraceStartup(L"wWinMain");
#ifdef BASELINE_COMMON_CONTROLS
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
#endif
    reference::RegisterWindowClass(instance, L"TBaseline");
    RECT outer{0, 0, 239, 296};
    ::AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = ::CreateWindowExW(0, L"TBaseline", L"Baseline", WS_OVERLAPPEDWINDOW,
                                    CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                                    outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    window::TraceStartup(L"Form1 created");
    return reference::ShowAndRun(window, showCommand);
}
