#pragma once

#include <windows.h>

namespace window {

// Registers a window class of the launcher's: arrow cursor, button-face
// background.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         HICON bigIcon = nullptr, HICON smallIcon = nullptr);

} // namespace window
