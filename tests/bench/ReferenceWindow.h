#pragma once

// What the bench's reference programs share: a window class that ends the
// program when its window goes, and the show, the first paint and the
// message loop, traced with the steps the launcher's start-up records.

#include "StartupTrace.h"

#include <windows.h>

namespace reference {

inline LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

inline void RegisterWindowClass(HINSTANCE instance, const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    ::RegisterClassExW(&windowClass);
}

inline int ShowAndRun(HWND window, int showCommand) {
    ::ShowWindow(window, showCommand);
    window::TraceStartup(L"shown");
    ::UpdateWindow(window);
    window::TraceStartup(L"first paint");
    MSG message{};
    for (;;) {
        window::TraceIdle();
        if (::GetMessageW(&message, nullptr, 0, 0) <= 0) {
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

} // namespace reference
