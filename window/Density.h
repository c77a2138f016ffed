#pragma once

#include <windows.h>

namespace window {

// Asks Windows to let the launcher draw itself at the density of whichever
// screen its window is on: per-monitor v2 where Windows has it (10, version
// 1703 on), per-monitor where it does not (8.1; Wine), the system's density
// before that. Done first thing at start: the request only counts before
// any window exists.
void AskForPerMonitorDensity();

// The density (dots per inch) of the screen the window is on; the system's
// where Windows cannot tell one window's density.
int DensityOf(HWND window);

// The outer size of a window of this style with a client area of this size,
// at this density.
SIZE OuterSizeFor(SIZE client, DWORD style, DWORD exStyle, int dpi);

} // namespace window
