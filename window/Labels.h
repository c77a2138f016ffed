#pragma once

#include <windows.h>

namespace window {

// Draws an owner-drawn label: its text in the window-text colour, or, while
// it is disabled, embossed (highlight one pixel right and down, shadow over
// it in place).
void DrawLabel(const DRAWITEMSTRUCT& item);

// The size of a label's text in its font, which is the label's size.
SIZE MeasureLabel(HWND label);

} // namespace window
