#pragma once

#include <windows.h>

namespace window {

// Registers a window class of the launcher's: arrow cursor, button-face
// background. Throws when the class cannot be registered.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         HICON bigIcon = nullptr, HICON smallIcon = nullptr);

} // namespace window
