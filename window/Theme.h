#pragma once

#include <windows.h>

namespace window {

// The two visual-style calls the panels make, from uxtheme.dll in the
// system folder. Without that library the panels take the classic look.
bool IsAppThemed();
void DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* area);

} // namespace window
