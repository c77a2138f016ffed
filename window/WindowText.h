#pragma once

#include <windows.h>

#include <string>

namespace window {

// A window's whole text, at any length.
std::wstring WindowText(HWND hwnd);

} // namespace window
