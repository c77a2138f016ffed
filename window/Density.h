#pragma once

#include <windows.h>

namespace window {

// The density (dots per inch) of the screen the window is on; the system's
// where Windows cannot tell one window's density.
int DensityOf(HWND window);

// The system's density: that of the main screen when the user logged on,
// and of every screen under Wine.
int SystemDensity();

// The outer size of a window of this style with a client area of this size,
// at this density.
SIZE OuterSizeFor(SIZE client, DWORD style, DWORD exStyle, int dpi);

} // namespace window
